#pragma once

// Interface texts of the project file commands and the File page with its recent files: ids as in ganttresources.h, defaults in
// tables/file/default.txt, language texts in tables/file/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  and a trailing backslash; add a block
// under a comment naming its topic, above the closing comment.
#define QUORVATEL_RESOURCE_IDS_FILE(X) \
    /* project commands and the File page */ \
    X(rsSaveTitle, Lang)  /* "Save..." */ \
    X(rsSaveAsTitle, Lang)  /* "Save as..." */ \
    X(rsOpenTitle, Lang)  /* "Open File.." */ \
    X(rsFileExists, Lang)  /* "A file with the same name already exists Is it covered?" */ \
    X(rsRecentOutOfMemory, Lang)  /* "Unable to allocate enough memory to open the data file!" */ \
    X(rsRecentOpenError, Lang)  /* "An error occurred while opening or parsing the file!" */ \
    X(rsOpenOutOfMemory, Fixed)  /* "Unable to allocate enough memory to open data file！" */ \
    X(rsOpenDamaged, Fixed)  /* "An error occurred while opening the file! Your file may be damaged!" */ \
    X(rsSaveFailed, Fixed)  /* "Exception:The file is not allowed to be edited！" */ \
    X(rsOpenWarnings, Fixed)  /* "The file was opened without these parts:" */ \
    X(rsMenuRecent, Lang)  /* "Neueste" */ \
    X(rsMenuPrint, Lang)  /* "Drucken" */ \
    X(rsMenuClose, Lang)  /* "Schließen" */ \
    X(rsMenuExit, Lang)  /* "Ausfahrt" */ \
    X(rsRecentFile, Lang)  /* "Letzte Datei" */ \
    X(rsOpeningProject, Lang)  /* "Opening the project…" */ \
    /* why a project file does not open or save */ \
    X(rsFileEmpty, Fixed)  /* "The file is empty: it holds no project." */ \
    X(rsFileNotProject, Fixed)  /* "The file is not a project file of this program, or it is damaged: %1" */ \
    X(rsFileNoArchive, Fixed)  /* "it is no project archive." */ \
    X(rsFileDuplicateEntry, Fixed)  /* "two entries of its archive have the same name." */ \
    X(rsFileNoDocument, Fixed)  /* "its archive holds no project document \"data.xml\"." */ \
    X(rsFileOtherPassword, Fixed)  /* "its archive is locked with a password that project files of this program do not use." */ \
    X(rsFileCannotUnpack, Fixed)  /* "its project document cannot be unpacked (%1)." */ \
    X(rsFileTooDeep, Fixed)  /* "its elements are nested more than %1 levels deep." */ \
    X(rsFileEntitiesNotExpanded, Fixed)  /* "The file declares entities of its own (%1). They are not expanded: ..." */ \
    X(rsFileFolderNotWritable, Fixed)  /* "The folder \"%1\" must be writable, ..." */ \
    /* what an open took otherwise than the file has it */ \
    X(rsOpenChangedValues, Fixed)  /* "The file was opened with these values changed:" */ \
    X(rsOpenPicturesNotShown, Fixed)  /* "These pictures cannot be shown; they are kept and saved as the file has them:" */ \
    /* why a picture's legend is not drawn (its picture is, in its place) */ \
    X(rsLegendNotRead, Fixed)  /* "the legend it carries cannot be read; its picture is drawn in its place" */ \
    X(rsLegendTooSlowToRead, Fixed)  /* "the legend it carries takes too long to read; its picture is drawn in its place" */ \
    /* end of the list */
