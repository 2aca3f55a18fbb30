#pragma once

// Interface texts of the main window, the File page, the AI assistant and the splash window: ids as in ganttresources.h, defaults in
// tables/app/default.txt, language texts in tables/app/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  and a trailing backslash; add a block
// under a comment naming its topic, above the closing comment.
#define QUORVATEL_RESOURCE_IDS_APP(X) \
    X(rsOptions, Lang)  /* "Optionen" */                                                      \
    /* main window: ribbon, captions, messages; splash window */ \
    X(rsMainDay, Lang)            /* "Tag" */                                                                 \
    X(rsMainTextBar, Lang)        /* "Textbalken" */                                                          \
    X(rsMainImageBar, Lang)       /* "Bild" */                                                                \
    X(rsMainStartTab, Lang)       /* "Start" */                                                               \
    X(rsMainFile, Lang)           /* "Datei" */                                                               \
    X(rsMainNew, Lang)            /* "Neue" */                                                                \
    X(rsMainOpen, Lang)           /* "Öffnen" */                                                              \
    X(rsMainSave, Lang)           /* "Speichern" */                                                           \
    X(rsMainSaveAs, Lang)         /* "Speichern als" */                                                       \
    X(rsMainEdit, Lang)           /* "Bearbeiten" */                                                          \
    X(rsMainUndo, Lang)           /* "Rückgängig" */                                                          \
    X(rsMainRedo, Lang)           /* "Umschreiben" */                                                         \
    X(rsMainClear, Lang)          /* "Klar" */                                                                \
    X(rsMainClipboard, Lang)      /* "Zwischenablage" */                                                      \
    X(rsMainCut, Lang)            /* "Cut" */                                                                 \
    X(rsMainCopy, Lang)           /* "Copy" */                                                                \
    X(rsMainPaste, Lang)          /* "Paste" */                                                               \
    X(rsMainRow, Lang)            /* "Zeile" */                                                               \
    X(rsMainNumber, Lang)         /* "Nummer" */                                                              \
    X(rsMainHierarchical, Lang)   /* "Hierarchisch" */                                                        \
    X(rsMainContinuous, Lang)     /* "Kontinuierlich" */                                                      \
    X(rsMainAdd, Lang)            /* "Hinzufügen" */                                                          \
    X(rsMainInsert, Lang)         /* "Einsatz" */                                                             \
    X(rsMainDelete, Lang)         /* "löschen" */                                                             \
    X(rsMainUpgrade, Lang)        /* "Upgrade" */                                                             \
    X(rsMainDowngrade, Lang)      /* "Downgrade" */                                                           \
    X(rsMainColumns, Lang)        /* "Säule" */                                                               \
    X(rsMainLeft, Lang)           /* "Linke" */                                                               \
    X(rsMainRight, Lang)          /* "Richtige" */                                                            \
    X(rsMainCell, Lang)           /* "Zelle" */                                                               \
    X(rsMainBars, Lang)           /* "Balken" */                                                              \
    X(rsMainBarStyle, Lang)       /* "Stil" */                                                                \
    X(rsMainDeleteBar, Lang)      /* "Balken löschen" */                                                      \
    X(rsMainDeleteLink, Lang)     /* "Verbindung löschen" */                                                  \
    X(rsMainChart, Lang)          /* "Tabelle" */                                                             \
    X(rsMainChartStyle, Lang)     /* "Stil" */                                                                \
    X(rsMainGantt, Lang)          /* "Gantt" */                                                               \
    X(rsMainDCAD, Lang)           /* "DCAD" */                                                                \
    X(rsMainPERT, Lang)           /* "PERT" */                                                                \
    X(rsMainGanttHint, Lang)  /* "Gantt-Diagramm" */ \
    X(rsMainAOAHint, Lang)  /* "Zeitskaliertes Netzplandiagramm" */ \
    X(rsMainPertHint, Lang)  /* "Programmbewertungs- und Überprüfungstechnik" */ \
    X(rsMainProject, Lang)        /* "Projekt" */                                                             \
    X(rsMainView, Lang)           /* "Siehe" */                                                               \
    X(rsMainColor, Lang)          /* "Farbe" */                                                               \
    X(rsMainRowColor, Lang)       /* "Zeile Farbe" */                                                         \
    X(rsMainFrameColor, Lang)     /* "Rahmen Farbe" */                                                        \
    X(rsMainGridColor, Lang)      /* "Raster Farbe" */                                                        \
    X(rsMainMatchColor, Lang)     /* "Passende Farbe" */                                                      \
    X(rsMainTreeWidth, Lang)      /* "Baum Breite" */                                                         \
    X(rsMainCellWidth, Lang)      /* "Datum Breite" */                                                        \
    X(rsMainProjectStart, Lang)   /* "Startdatum des Projekts" */                                             \
    X(rsMainScrollStart, Lang)    /* "HorzScrollBar Startdatum" */                                            \
    X(rsMainScrollEnd, Lang)      /* "HorzScrollBar Enddatum" */                                              \
    X(rsMainFooter, Lang)         /* "Footer" */                                                              \
    X(rsMainPertGroup, Lang)      /* "PERT" */                                                                \
    X(rsMainPertGridColor, Lang)  /* "Raster Farbe" */                                                        \
    X(rsMainPertWidth, Lang)      /* "PERT Breite" */                                                         \
    X(rsMainPertHeight, Lang)     /* "PERT Höhe" */                                                           \
    X(rsMainPertTitle, Lang)      /* "PERT Titel" */                                                          \
    X(rsMainPertSubTitle, Lang)   /* "PERT Untertitel" */                                                     \
    X(rsMainSchedule, Lang)       /* "Zeitplan" */                                                            \
    X(rsMainDateTime, Lang)       /* "DateTime" */                                                            \
    X(rsMainTimeScale, Lang)      /* "Zeitskala" */                                                           \
    X(rsMainWeekday, Lang)        /* "Wochentag" */                                                           \
    X(rsMainHelp, Lang)           /* "Hilfe" */                                                               \
    X(rsMainAbout, Lang)          /* "Über" */                                                                \
    X(rsMainIndicatorCaption, Lang)/* "Nr" */                                                                 \
    X(rsMainColTaskName, Lang)    /* "Task Name" */                                                           \
    X(rsMainColDuration, Lang)    /* "Duration" */                                                            \
    X(rsMainColPredecessors, Lang)/* "Voraufgaben" */                                                         \
    X(rsMainColStart, Lang)       /* "Start date" */                                                          \
    X(rsMainColEnd, Lang)         /* "End date" */                                                            \
    X(rsMainColNotes, Lang)       /* "Anmerkungen" */                                                         \
    X(rsMainResource, Lang)       /* "Resource" */                                                            \
    X(rsMainHuman, Lang)          /* "Human" */                                                               \
    X(rsMainAssistant, Lang)      /* "Assistant" */                                                           \
    X(rsMainTitle, Lang)          /* "Titel" */                                                               \
    X(rsMainNewProject, Lang)     /* "NewProject" */                                                          \
    X(rsMainFileEdited, Lang)     /* "The file has been edited .." */                                         \
    X(rsMainNeedSave, Lang)       /* "Do you need to save it？" */                                             \
    X(rsMainRowHasLink, Lang)     /* "This line has a task bar connection! Please delete the connection of this line first!" */\
    X(rsMainSelectRow, Lang)      /* "Please click with the mouse to select an entire row!" */                \
    X(rsMainSelectBar, Lang)      /* "Please select a task bar first!" */                                     \
    X(rsMainSelectConnection, Lang)/* "Please select a connection first!" */                                  \
    X(rsMainSelectColumn, Lang)   /* "Please select a column first!" */                                       \
    X(rsMainNewColumn, Lang)      /* "New Column" */                                                          \
    X(rsMainEnterText, Lang)      /* "Please enter text:" */                                                  \
    X(rsSplashStarting, Lang)     /* "The hourglass of time is starting .." */                                \
    /* help page */                                                                              \
    X(rsMainHelpUnavailable, Lang)  /* "The help page could not be shown:" */                                 \
    /* predecessor column */                                                                     \
    X(rsPredInvalidInput, Lang)       /* "输入错误，请输入正确的数字序号或用逗号分隔的正确数字序号！" */ \
    X(rsPredErrorsFound, Lang)        /* "发现以下错误：" */                                      \
    X(rsPredOutOfRange, Lang)         /* "第 %d 个值 %d 超出范围或与本行序号相同（允许范围：1-%d 之间）" */ \
    X(rsPredLinkRefused, Lang)        /* "输入的紧前工作序号错误：已经存在连接或其他原因，请重新输入！" */ \
    X(rsPredBadLag, Lang)             /* "输入的延迟天数无效：%s" */                                 \
    X(rsPredNoLink, Lang)             /* "以下序号未创建链接（两行都需要任务或里程碑）：%s" */      \
    /* undo captions of the cell and colour commands */                                         \
    X(rsUndoCellColor, Lang)      /* "CellColor" */                                           \
    X(rsUndoCellAlignment, Lang)  /* "CellAlignment" */                                       \
    X(rsUndoFont, Lang)           /* "Font" */                                                \
    X(rsUndoFontColor, Lang)      /* "FontColor" */                                           \
    X(rsUndoFontSize, Lang)       /* "FontSize" */                                            \
    X(rsUndoFontStyle, Lang)      /* "FontStyle" */                                           \
    /* long work */                                                                            \
    X(rsPastingCells, Lang)       /* "Pasting…" */                                            \
    /* end of the list */
