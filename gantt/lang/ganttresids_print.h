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
    /* end of the list */
