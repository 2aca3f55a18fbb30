#pragma once

// Interface texts of printing, the print preview and its dialogs, legends: ids as in ganttresources.h, defaults in
// tables/print/default.txt, language texts in tables/print/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  and a trailing backslash; add a block
// under a comment naming its topic, above the closing comment.
#define QUORVATEL_RESOURCE_IDS_PRINT(X) \
    /* page setup, printable columns, legend files */          \
    X(rsPrintLegendImages, Lang) /* "Legende/Bilder" */ \
    X(rsPsPrintSettings, Lang) /* "Druckeinstellungen" */ \
    X(rsPsPrinterAndFormat, Lang) /* "Drucker und Format:" */ \
    X(rsPsSetupPrinter, Lang) /* "Drucker einrichten ..." */ \
    X(rsPsFormat, Lang) /* "Format:" */ \
    X(rsPsOrientation, Lang) /* "Ausrichtung:" */ \
    X(rsPsScaling, Lang) /* "Skalierung:" */ \
    X(rsPsPercentOfNormal, Lang) /* "% der Normalgröße" */ \
    X(rsPsMargins, Lang) /* "Seitenränder:" */ \
    X(rsPsHeader, Lang) /* "Kopfzeile:" */ \
    X(rsPsTitle, Lang) /* "Titelzeile" */ \
    X(rsPsTop, Lang) /* "Oben:" */ \
    X(rsPsLeft, Lang) /* "Links:" */ \
    X(rsPsRight, Lang) /* "Rechts:" */ \
    X(rsPsBottom, Lang) /* "Unten:" */ \
    X(rsPsFooter, Lang) /* "Fußzeile:" */ \
    X(rsPsPreview, Lang) /* "Vorschau" */ \
    X(rsPsHeaderFooter, Lang) /* "Kopf- und Fußzeile" */ \
    X(rsPsHeaderLeft, Lang) /* "Kopfzeile - Links" */ \
    X(rsPsHeaderCenter, Lang) /* "Kopfzeile - Mitte" */ \
    X(rsPsHeaderRight, Lang) /* "Kopfzeile - Rechts" */ \
    X(rsPsFooterLeft, Lang) /* "Fußzeile - Links" */ \
    X(rsPsFooterCenter, Lang) /* "Fußzeile - Mitte" */ \
    X(rsPsFooterRight, Lang) /* "Fußzeile - Rechts" */ \
    X(rsPsText, Lang) /* "Text" */ \
    X(rsPsImage, Lang) /* "Bild" */ \
    X(rsPsFont, Lang) /* "Schriftart" */ \
    X(rsPsSectionBackground, Lang) /* "Hintergrund" */ \
    X(rsPsAutoTextFields, Lang) /* "Autotext Felder" */ \
    X(rsPsViewMode, Lang) /* "Darstellungsmodus" */ \
    X(rsPsChoose, Lang) /* "Auswählen ..." */ \
    X(rsPsRemove, Lang) /* "Entfernen" */ \
    X(rsPsStretch, Lang) /* "Angepasst" */ \
    X(rsPsAlign, Lang) /* "Ausrichten" */ \
    X(rsPsTile, Lang) /* "Kacheln" */ \
    X(rsPsTitleTab, Lang) /* "Titel" */ \
    X(rsPsTitlePreview, Lang) /* "Titelzeile (Vorschau)" */ \
    X(rsPsTitleOnEachPage, Lang) /* "Titel auf jeder Seite" */ \
    X(rsPsGanttChart, Lang) /* "Ganttdiagramm" */ \
    X(rsPsBreaks, Lang) /* "Umbrüche:" */ \
    X(rsPsAvoidRowBreak, Lang) /* "Zeilenumbruch vermeiden" */ \
    X(rsPsAvoidColumnBreak, Lang) /* "Spaltenumbruch vermeiden" */ \
    X(rsPsTimeScaleBelow, Lang) /* "Zeitskala unterhalb anzeigen" */ \
    X(rsPsHeaderOnEachPage, Lang) /* "Spaltenkopf auf jede Seite" */ \
    X(rsPsColumnsOnEachPage, Lang) /* "Spalte(n) auf jeder Seite drucken:" */ \
    X(rsPsTimeRange, Lang) /* "Zeitbereich:" */ \
    X(rsPsTimeRangeAll, Lang) /* "Alles" */ \
    X(rsPsTimeRangeDefined, Lang) /* "Zeitbereich" */ \
    X(rsPsAdditionalDays, Lang) /* "Zusätzliche Tage anzeigen" */ \
    X(rsPsDays, Lang) /* "Tage" */ \
    X(rsPsStart, Lang) /* "Start:" */ \
    X(rsPsEnd, Lang) /* "Ende:" */ \
    X(rsPsMisc, Lang) /* "Sonstiges" */ \
    X(rsPsPrintFixed, Lang) /* "Darstellung `Fixiert` bei Balken drucken" */ \
    X(rsPsPrintConnections, Lang) /* "Verknüpfungen drucken" */ \
    X(rsPsImages, Lang) /* "Bilder:" */ \
    X(rsPsAdd, Lang) /* "Hinzufügen..." */ \
    X(rsPsDelete, Lang) /* "Löschen..." */ \
    X(rsPsDeleteAll, Lang) /* "Alle Löschen" */ \
    X(rsPsModify, Lang) /* "Ändern..." */ \
    X(rsPsProperties, Lang) /* "Eigenschaften:" */ \
    X(rsPsHeight, Lang) /* "Höhe:" */ \
    X(rsPsWidth, Lang) /* "Breite:" */ \
    X(rsPsProportional, Lang) /* "Proportional skalieren" */ \
    X(rsPsAutoSize, Lang) /* "Bildgröße an geändertes Papierformat anpassen" */ \
    X(rsPsBorderBackground, Lang) /* "Rahmen/Hintergrund" */ \
    X(rsPsBackground, Lang) /* "Hintergrund" */ \
    X(rsPsNone, Lang) /* "keinen" */ \
    X(rsPsColor, Lang) /* "Farbe:" */ \
    X(rsPsBackgroundImage, Lang) /* "Bild" */ \
    X(rsPsBorder, Lang) /* "Rahmen" */ \
    X(rsPsPrintBorder, Lang) /* "Rahmen drucken" */ \
    X(rsPsDeleteAllQuestion, Lang) /* "Wollen Sie wirklich alle Bilder löschen?" */ \
    X(rsPsDeleteQuestion, Lang) /* "Wollen Sie das Bild „%1“ wirklich löschen?" */ \
    X(rsPsPictureUnreadable, Lang) /* "Das Bild \"%1\" konnte nicht gelesen werden." */ \
    X(rsPrintColumnsSelectCaption, Lang) /* "Druckbare Spalten" */ \
    X(rsPrintColumnsSelectPrompt, Lang) /* "Bitte wählen Sie die zu druckenden Spalten aus:" */ \
    X(rsLegendFileCannotOpen, Lang) /* "Die Legendendatei \"%1\" konnte nicht geöffnet werden." */ \
    X(rsLegendFileDamaged, Lang) /* "Die Legendendatei \"%1\" ist beschädigt und wurde nicht geladen." */ \
    X(rsLegendFileTooLarge, Lang) /* "Die Legendendatei \"%1\" enthält zu viele Zeilen, Zellen, Rahmen oder Bilder und wurde nicht geladen." */ \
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
