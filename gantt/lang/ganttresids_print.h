#pragma once

// Interface texts of printing, the print preview and its dialogs, legends: ids as in ganttresources.h, defaults in
// tables/print/default.txt, language texts in tables/print/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  and a trailing backslash; add a block
// under a comment naming its topic, above the closing comment.
#define QUORVATEL_RESOURCE_IDS_PRINT(X) \
    /* page setup, printable columns, legend files */          \
    X(rsPrintPageSetup, Lang) /* "Seite einrichten" */ \
    X(rsPrintLandscape, Lang) /* "Querformat" */ \
    X(rsPrintPortrait, Lang) /* "Portrait" */ \
    X(rsPrintFitToPage, Lang) /* "Auf eine Seite anpassen" */ \
    X(rsPrintScaleTo, Lang) /* "Skalieren auf:" */ \
    X(rsPrintAdjustTo, Lang) /* "Anpassen auf:" */ \
    X(rsPrintPagesWidth, Lang) /* "Seitenbreite(n)" */ \
    X(rsPrintPagesHeight, Lang) /* "Seitenhöhe(n)" */ \
    X(rsPrintLegendImages, Lang) /* "Legende/Bilder" */ \
    X(rsPrintAnchor, Lang) /* "Ankerpunkt:" */ \
    X(rsPrintTopLeft, Lang) /* "Links Oben" */ \
    X(rsPrintTopRight, Lang) /* "Rechts Oben" */ \
    X(rsPrintBottomRight, Lang) /* "Rechts Unten" */ \
    X(rsPrintBottomLeft, Lang) /* "Links Unten" */ \
    X(rsPrintAutoAlign, Lang) /* "Automatisch bestimmenn" */ \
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
    X(rsPsDeleteAllQuestion, Lang) /* "Wollen Sie wirklich alle Bilder sehen?" */ \
    X(rsPsDeleteQuestion, Lang) /* "Wollen Sie wirklich das Bild der ruinierten sehen?" */ \
    X(rsPsPictureUnreadable, Lang) /* "Das Bild \"%1\" konnte nicht gelesen werden." */ \
    X(rsPrintColumnsSelectCaption, Lang) /* "Druckbare Spalten" */ \
    X(rsPrintColumnsSelectPrompt, Lang) /* "Bitte wählen Sie die zu druckenden Spalten aus:" */ \
    X(rsLegendFileCannotOpen, Lang) /* "Die Legendendatei \"%1\" konnte nicht geöffnet werden." */ \
    X(rsLegendFileDamaged, Lang) /* "Die Legendendatei \"%1\" ist beschädigt und wurde nicht geladen." */ \
    X(rsLegendFileTooLarge, Lang) /* "Die Legendendatei \"%1\" enthält zu viele Zeilen, Zellen, Rahmen oder Bilder und wurde nicht geladen." */ \
    /* print preview component, print-preview command, page geometry */                                    \
    X(rsPrintProfileStandard, Lang)   /* "Standard" */                                                       \
    X(rsPrintXmlNotInitialized, Lang) /* "XML document not initialized!" */                                  \
    X(rsPrintTooManyPages, Lang)      /* "Zu viele Seiten" */                                                \
    X(rsPrintPageCountBefore, Lang)   /* "Mit den aktuellen Druckeinstellungen werden " */                  \
    X(rsPrintPageCountAfter, Lang)    /* " Seiten erstellt." */                                             \
    X(rsPrintNoPrinters, Lang)        /* "Es wurden keine Drucker auf Ihrem System gefunden." */            \
    X(rsPrintUsePdfInstead, Lang)     /* "Stattdessen in eine PDF-Datei drucken?" */                         \
    /* end of the list */
