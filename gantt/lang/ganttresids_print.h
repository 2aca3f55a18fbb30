#pragma once

// Interface texts of printing, the print preview and its dialogs, legends: ids as in ganttresources.h, defaults in
// tables/print/default.txt, language texts in tables/print/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  and a trailing backslash; add a block
// under a comment naming its topic, above the closing comment.
#define QUORVATEL_RESOURCE_IDS_PRINT(X) \
    /* print-preview window: time-scale zoom units and print profiles */ \
    X(rsPpTimeScale, Lang) /* "Zeitskala" */ \
    X(rsPpDays, Lang) /* "Tage" */ \
    X(rsPpWeeks, Lang) /* "Wochen" */ \
    X(rsPpMonths, Lang) /* "Monate" */ \
    X(rsPpYears, Lang) /* "Jahre" */ \
    X(rsPpProfiles, Lang) /* "Druckprofile:" */ \
    X(rsPpNewProfile, Lang) /* "Neues Druckprofil anlegen" */ \
    X(rsPpSaveProfile, Lang) /* "Aktuelle Einstellungen unter neuem Druckprofil speichern" */ \
    X(rsPpRenameProfile, Lang) /* "Druckprofil umbenennen" */ \
    X(rsPpDeleteProfile, Lang) /* "Druckprofil löschen" */ \
    X(rsPpAskDeleteProfile, Lang) /* "Wollen Sie wirklich das Profil " */ \
    X(rsPpAskDeleteProfileEnd, Lang) /* " löschen?" */ \
    X(rsPpCopyOf, Lang) /* "Kopie von " */ \
    /* save-profile and rename-profile dialogs */ \
    X(rsProfileRenameCaption, Lang) /* "Druckprofil umbenennen" */ \
    X(rsProfileLabel, Lang) /* "Druckprofil" */ \
    X(rsProfileSaveAs, Lang) /* "Druckprofil speichern unter" */ \
    X(rsProfileExisting, Lang) /* "Bestehendem Profil" */ \
    X(rsProfileNew, Lang) /* "Neuem Profil" */ \
    /* print preview component, print-preview command, page geometry */                                    \
    X(rsPrintProfileStandard, Lang)   /* "Standard" */                                                       \
    X(rsPrintXmlNotInitialized, Lang) /* "XML document not initialized!" */                                  \
    X(rsPrintTooManyPages, Lang)      /* "Zu viele Seiten" */                                                \
    X(rsPrintPageCountBefore, Lang)   /* "Mit den aktuellen Druckeinstellungen werden " */                  \
    X(rsPrintPageCountAfter, Lang)    /* " Seiten erstellt." */                                             \
    X(rsPrintNoPrinters, Lang)        /* "Es wurden keine Drucker auf Ihrem System gefunden." */            \
    X(rsPrintUsePdfInstead, Lang)     /* "Stattdessen in eine PDF-Datei drucken?" */                         \
    /* print-preview window, print dialog and print progress */                                             \
    X(rsPpCaption, Lang)               /* "Druckvorschau" */ \
    X(rsPpMenuDocument, Lang)          /* "Dokument" */ \
    X(rsPpMenuView, Lang)              /* "Ansicht" */ \
    X(rsPpPrintMenu, Lang)             /* "Drucken..." */ \
    X(rsPpPrint, Lang)                 /* "Drucken" */ \
    X(rsPpPageSetupMenu, Lang)         /* "Seite einrichten..." */ \
    X(rsPpPageSetup, Lang)             /* "Seite einrichten" */ \
    X(rsPpExit, Lang)                  /* "Beenden" */ \
    X(rsPpFirstPage, Lang)             /* "Erste Seite" */ \
    X(rsPpPrevPage, Lang)              /* "Vorherige Seite" */ \
    X(rsPpNextPage, Lang)              /* "Nächste Seite" */ \
    X(rsPpLastPage, Lang)              /* "Letzte Seite" */ \
    X(rsPpThumbnails, Lang)            /* "Thumbnails" */ \
    X(rsPpZoomIn, Lang)                /* "Vorschau vergößern" */ \
    X(rsPpZoomOut, Lang)               /* "Vorschau verkleinern" */ \
    X(rsPpZoomAdjust, Lang)            /* "Zoom anpassen" */ \
    X(rsPpPageWidth, Lang)             /* "Auf Seitenbreite anpassen" */ \
    X(rsPpAllPages, Lang)              /* "Alle Seiten" */ \
    X(rsPpSinglePage, Lang)            /* "Einzelne Seite" */ \
    X(rsPpPrinter, Lang)               /* "Drucker:" */ \
    X(rsPpPaperOrientation, Lang)      /* "Papierformat und Ausrichtung" */ \
    X(rsPpLandscape, Lang)             /* "Querformat" */ \
    X(rsPpPortrait, Lang)              /* "Portrait" */ \
    X(rsPpGanttSettings, Lang)         /* "Einstellungen - Ganttdiagramm:" */ \
    X(rsPpTimeScaleZoom, Lang)         /* "Zeitskala - Zoom(%)" */ \
    X(rsPpAdjust, Lang)                /* "Anpassen" */ \
    X(rsPpScaling, Lang)               /* "Druck - Skalierung:" */ \
    X(rsPpFitToPage, Lang)             /* "Auf eine Seite anpassen" */ \
    X(rsPpScaleTo, Lang)               /* "Skalieren auf:" */ \
    X(rsPpOfDefaultSize, Lang)         /* "der Normalgröße" */ \
    X(rsPpAdjustTo, Lang)              /* "Anpassen auf:" */ \
    X(rsPpPageWidths, Lang)            /* "Seitenbreite(n)" */ \
    X(rsPpPageHeights, Lang)           /* "Seitenhöhe(n)" */ \
    X(rsPpPrintableColumns, Lang)      /* "Druckbare Spalten:" */ \
    X(rsPpSetPrintableColumns, Lang)   /* "Druckbare Spalten festlegen..." */ \
    X(rsPpDelete, Lang)                /* "Löschen" */ \
    X(rsPpAnchor, Lang)                /* "Ankerpunkt:" */ \
    X(rsPpTopLeft, Lang)               /* "Links Oben" */ \
    X(rsPpTopRight, Lang)              /* "Rechts Oben" */ \
    X(rsPpBottomRight, Lang)           /* "Rechts Unten" */ \
    X(rsPpBottomLeft, Lang)            /* "Links Unten" */ \
    X(rsPpAutoAnchor, Lang)            /* "Automatisch bestimmenn" */ \
    X(rsPpLargerPaper, Lang)           /* "Bitte wählen Sie ein größeres Papierformat aus, oder verkleinern Sie die Ränder." */ \
    X(rsPpPrintProgress, Lang)         /* "Drucken Fortschritt" */ \
    X(rsPfNoPrinter, Lang)             /* "kein Drucker verfügbar" */ \
    X(rsPfPrinter, Lang)               /* "Drucker" */ \
    X(rsPfRange, Lang)                 /* "Druckbereich" */ \
    X(rsPfCurrentPage, Lang)           /* "Aktuelle Seite" */ \
    X(rsPfPages, Lang)                 /* "Seiten" */ \
    X(rsPfRangeHint, Lang)             /* "(z.B. 1-4 oder 1,4)" */ \
    X(rsPfSettings, Lang)              /* "Einstellungen" */ \
    X(rsPfCopies, Lang)                /* "Kopien" */ \
    X(rsPfInvalidRange, Lang)          /* "Ungültige Seitenangabe. Bitte geben Sie Seiten wie 1-4 oder 1,4 ein." */ \
    X(rsPrintJobTitle, Lang)           /* "甘特图文档" */ \
    X(rsPrintErrorFile, Lang)          /* "Error printing file:" */ \
    X(rsPrintJobNotStarted, Lang)      /* "Der Druckauftrag konnte nicht gestartet werden." */ \
    X(rsPrintPageFailed, Lang)         /* "Eine Seite konnte nicht an den Drucker gesendet werden." */ \
    /* end of the list */
