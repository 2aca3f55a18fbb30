#pragma once

// Interface texts and the run-time language switch.
//
// Every interface text has a stable id (TResId); callers read it with ResStr at the moment they
// show it, so a language switch reaches everything built afterwards. The texts are data: the
// defaults and one table per language lie in tables/ (format in ganttrestable.h) and are compiled
// in as Qt resources. A language table replaces only the texts it names; an id it does not name
// keeps the text it had. No operation restores the defaults.
//
// The switch and the readers run on the main thread.

#include <QString>

// Whether an interface text has language texts (Lang) or reads its default in every language
// (Fixed: it has no language texts; no language table may name it).
enum class TResKind { Lang, Fixed };

// The texts of the windows around the chart, one list per area, each with its own tables in
// tables/<area>/ (same format, same file names).
#include "ganttresids_ai.h"
#include "ganttresids_app.h"
#include "ganttresids_dialogs.h"
#include "ganttresids_file.h"
#include "ganttresids_network.h"
#include "ganttresids_print.h"

// The list of interface texts, grouped by where they are shown. To add a text: add its
// id here, its default to tables/default.txt and its language texts to the language tables. The
// comment after each id is its default text, for the reader of call sites; the data files hold.
#define QUORVATEL_RESOURCE_IDS(X)                                                               \
    /* undo captions and change notices of the chart's operations */               \
    X(rsEditRowNote, Lang)            /* "Zeilennotiz bearbeiten" */                           \
    X(rsInput, Lang)                  /* "Eingabe" */                                          \
    X(rsSort, Lang)                   /* "Sortieren" */                                        \
    X(rsFilter, Lang)                 /* "Filtern" */                                          \
    X(rsInsertTask, Lang)             /* "Vorgang einfügen" */                                 \
    X(rsAddColumn, Lang)              /* "Spalte hinzufügen" */                                \
    X(rsInsertColumn, Lang)           /* "Spalte einfügen" */                                  \
    X(rsRemoveColumn, Lang)           /* "Spalte entfernen" */                                 \
    X(rsMoveColumn, Lang)             /* "Spalte verschieben" */                               \
    X(rsRemoveAllColumns, Lang)       /* "Alle Spalte(n) löschen" */                           \
    X(rsClearContent, Lang)           /* "Inhalt löschen" */                                   \
    X(rsRemoveTask, Lang)             /* "Vorgang entfernen" */                                \
    X(rsRemoveTasks, Lang)            /* "Vorgänge entfernen" */                               \
    X(rsAddChildRow, Lang)            /* "Untervorgang hinzufügen" */                          \
    X(rsChangeHierarchy, Lang)        /* "Hierarchie ändern" */                                \
    X(rsGroupTasks, Lang)             /* "Vorgänge gruppieren" */                              \
    X(rsRowHeight, Lang)              /* "Zeilenhöhe" */                                       \
    X(rsColumnWidth, Lang)            /* "Spaltenbreite" */                                    \
    X(rsSplitter, Lang)               /* "Splitter" */                                         \
    X(rsAutoComplete, Lang)           /* "Zelleninhalt automatisch füllen" */                  \
    X(rsScrollDcaHorz, Fixed)         /* "Dca horizontal scrollen" */                          \
    X(rsScrollTable, Fixed)           /* "Tabelle scrollen" */                                 \
    X(rsScrollGanttVert, Fixed)       /* "Gantt vertikal scrollen" */                          \
    X(rsScrollGanttHorz, Fixed)       /* "Gantt horizontal scrollen" */                        \
    X(rsScrollAOAVert, Fixed)         /* "AOA vertikal scrollen" */                            \
    X(rsScrollAOAHorz, Fixed)         /* "AOA horizontal scrollen" */                          \
    X(rsScrollPertVert, Fixed)        /* "Pert vertikal scrollen" */                           \
    X(rsScrollPertHorz, Fixed)        /* "Pert horizontal scrollen" */                         \
    X(rsScrollDcaVert, Fixed)         /* "Dca vertikal scrollen" */                            \
    X(rsMoveRow, Lang)                /* "Zeile verschieben" */                                \
    X(rsAddProgressBar, Lang)         /* "IstBalken hinzufügen" */                             \
    X(rsAddMilestone, Lang)           /* "Meilenstein hinzufügen" */                           \
    X(rsAddSummaryBar, Lang)          /* "Sammelbalken hinzufügen" */                          \
    X(rsAddTextBar, Lang)             /* "Textbalken hinzufügen" */                            \
    X(rsAddImageBar, Lang)            /* "Imagebalken hinzufügen" */                           \
    X(rsAddPertBar, Lang)             /* "Pertbar hinzufügen" */                               \
    X(rsAddDcaBar, Lang)              /* "Dcabar hinzufügen" */                                \
    X(rsAddAOABar, Lang)              /* "AOAbar hinzufügen" */                                \
    X(rsDeleteBar, Lang)              /* "Balken löschen" */                                   \
    X(rsMoveBar, Lang)                /* "Balken verschieben" */                               \
    X(rsChangeBar, Lang)              /* "Balken verändern" */                                 \
    X(rsEditColumnTitle, Lang)        /* "Spaltentitel bearbeiten" */                          \
    X(rsRemoveLink, Lang)             /* "Verknüpfung entfernen" */                            \
    X(rsCreateLink, Lang)             /* "Verknüpfung erstellen" */                            \
    X(rsSetRowCount, Fixed)           /* "Zeileinanzahl setzen" */                             \
    X(rsAddTask, Fixed)               /* "Vorgang hinzufügen" */                               \
    X(rsRemoveCellContent, Lang)      /* "Zelleninhalt entfernen" */                           \
    X(rsAddTaskBar, Lang)             /* "Sollbalken hinzufügen" */                            \
    X(rsRowModeAutoSchedule, Lang)    /* "Zeilenmodus: Automatisches Planen" */                \
    /* column drop-down menu */                                                    \
    X(rsAll, Lang)                    /* "Alles" */                                            \
    X(rsFilterEmpty, Lang)            /* "(leer)" */                                           \
    X(rsCancelSort, Lang)             /* "Sortierung aufheben" */                              \
    X(rsCancelAllFilters, Lang)       /* "Alle Filter aufheben" */                             \
    X(rsCancel, Lang)                 /* "Abbrechen" */                                        \
    X(rsOK, Lang)                     /* "&OK" */                                              \
    X(rsSortAToZ, Lang)               /* "Von A bis Z sortieren" */                            \
    X(rsSortZToA, Lang)               /* "Von Z bis A sortieren" */                            \
    X(rsSortDateAscending, Lang)      /* "Nach Datum Aufsteigend" */                           \
    X(rsSortDateDescending, Lang)     /* "Nach Datum Absteigend" */                            \
    X(rsSort0To9, Lang)               /* "Von 0 bis 9 sortieren" */                            \
    X(rsSort9To0, Lang)               /* "Von 9 bis 0 sortieren" */                            \
    /* time scales */                                                              \
    X(rsCalendarWeekPrefix, Lang)     /* "KW" */                                               \
    X(rsWeekPrefix, Lang)             /* "W" */                                                \
    X(rsTimeScaleQuarter, Lang)       /* "Quartal" */                                          \
    X(rsQuarterPrefix, Lang)          /* "Q" */                                                \
    X(rsTimeScaleHour, Lang)          /* "Stunde" */                                           \
    X(rsTimeScaleWeek, Lang)          /* "Woche" */                                            \
    X(rsTimeScaleMonth, Lang)         /* "Monat" */                                            \
    X(rsTimeScaleYear, Lang)          /* "Jahr" */                                             \
    X(rsWorkingTime, Lang)            /* "Arbeitszeit" */                                      \
    X(rsNonWorkingTime, Lang)         /* "Arbeitsfreie Zeit" */                                \
    /* duration units, written after a number and a blank */                       \
    X(rsUnitHour, Lang)               /* "Stunde" */                                           \
    X(rsUnitHours, Lang)              /* "Stunden" */                                          \
    X(rsUnitDay, Lang)                /* "Tag" */                                              \
    X(rsUnitDays, Lang)               /* "Tage" */                                             \
    X(rsUnitWeek, Lang)               /* "Woche" */                                            \
    X(rsUnitWeeks, Lang)              /* "Wochen" */                                           \
    /* bar hints, drag information, info panel, link buttons */                    \
    X(rsTaskInRowPrefix, Lang)        /* "Vorgang in Zeile " */                                \
    X(rsCannotBeMovedSuffix, Lang)    /* " kann nicht verschoben werden." */                   \
    X(rsPressKeyToCancel, Lang)       /* "Drücken Sie        um die Aktion abzubrechen." */    \
    X(rsFixed, Lang)                  /* "(fixiert)" */                                        \
    X(rsHintFrom, Lang)               /* "von " */                                             \
    X(rsHintTo, Lang)                 /* " bis " */                                            \
    X(rsHintDuration, Lang)           /* "Dauer" (bar hint) */                                 \
    X(rsHintCriticalPath, Lang)       /* "Ist Teil des @b@1Kritischen Pfades" */               \
    X(rsCreateNewTask, Lang)          /* "Neuen Vorgang erstellen" */                          \
    X(rsTaskCannotBeCreated, Lang)    /* "Vorgang in Zeile %s kann nicht erstellt werden." */  \
    X(rsDoubleClickToEditNote, Lang)  /* "Doppelklicken Sie, um die Notiz zu bearbeiten." */   \
    X(rsDragMoveTask, Lang)           /* "Vorgang verschieben" */                              \
    X(rsDragStart, Lang)              /* "Anfang" (drag information) */                        \
    X(rsDragFinish, Lang)             /* "Ende" */                                             \
    X(rsDragDuration, Lang)           /* "Dauer" (drag information) */                         \
    X(rsDragMoveStart, Lang)          /* "Anfang verschieben" */                               \
    X(rsDragMoveFinish, Lang)         /* "Ende verschieben" */                                 \
    X(rsNoBarsOnSummaryRows, Lang)    /* "Auf Zeilen eines Sammelvorganges kann kein ..." */   \
    X(rsLinkFromStart, Lang)          /* "Verknüpfung erstellen (Anfang)" */                   \
    X(rsLinkButtonHint, Lang)         /* "Klicken Sie auf die Schaltfläche und bewegen ..." */ \
    X(rsLinkFromFinish, Lang)         /* "Verknüpfung erstellen (Ende)" */                     \
    X(rsTaskBar, Lang)                /* "Sollbalken" */                                       \
    X(rsProgressBar, Lang)            /* "Istbalken" */                                        \
    X(rsMilestone, Lang)              /* "Meilenstein" */                                      \
    X(rsSummaryBar, Lang)             /* "Sammelbalken" */                                     \
    /* messages of refused operations, each with one "%s" for the row number */    \
    X(rsTaskCannotBeRescheduled, Lang) /* "Vorgang in Zeile %s kann nicht verschoben ..." */   \
    X(rsTaskCannotBeExtended, Lang)   /* "Vorgang in Zeile %s kann nicht verlängert ..." */    \
    X(rsAskConvertToSummary, Lang)    /* "Durch das Eingliedern, wird die Zeile %s ..." */     \
    /* a schedule that runs past the calendar's last date: count, date, then the links */ \
    X(rsScheduleBeyondCalendar, Lang) /* "%1 Vorgänge konnten nicht eingeplant werden ..." */  \
    /* network diagrams */                                                         \
    X(rsNetworkPromptLine1, Lang)     /* "Ziehen Sie mit der Maus ein Rechteck auf," */        \
    X(rsNetworkPromptLine2, Lang)     /* "um einen Vorgang anzulegen." */                      \
    X(rsPertTitle, Lang)              /* "PERTDIAGRAMM" */                                     \
    X(rsPertSubtitle, Lang)           /* "Pertdarstellung des Ablaufplanes" */                 \
    X(rsDcaTitle, Lang)               /* "DCADIAGRAMM" */                                      \
    X(rsDcaSubtitle, Lang)            /* "DCAdarstellung des Ablaufplanes" */                  \
    /* refused cell input */                                                       \
    X(rsInvalidNumber, Lang)          /* "Keine gültige Zahl" */                               \
    X(rsInvalidCellText, Lang)        /* "\"%s\" ist kein gültiger Wert für diese Spalte." */   \
    /* default currency symbol of a new currency column */                         \
    X(rsCurrencySymbol, Lang)         /* "€" */                                                \
    QUORVATEL_RESOURCE_IDS_APP(X)                                                               \
    QUORVATEL_RESOURCE_IDS_FILE(X)                                                              \
    QUORVATEL_RESOURCE_IDS_AI(X)                                                                \
    QUORVATEL_RESOURCE_IDS_NETWORK(X)                                                           \
    QUORVATEL_RESOURCE_IDS_PRINT(X)                                                             \
    QUORVATEL_RESOURCE_IDS_DIALOGS(X)

enum class TResId : int {
#define QUORVATEL_RES_ENUM(id, kind) id,
    QUORVATEL_RESOURCE_IDS(QUORVATEL_RES_ENUM)
#undef QUORVATEL_RES_ENUM
};

#define QUORVATEL_RES_COUNT(id, kind) +1
inline constexpr int ResIdCount = 0 QUORVATEL_RESOURCE_IDS(QUORVATEL_RES_COUNT);
#undef QUORVATEL_RES_COUNT

TResKind ResKind(TResId id);
QString ResIdName(TResId id);                         // "rsEditRowNote"
bool ResIdFromName(QStringView name, TResId& id);     // false for an unknown name

// The text of an interface text now: its default until a language names it.
QString ResStr(TResId id);
QString ResDefault(TResId id);
// Whether the text is that interface text in its default or in any language: a text the program
// put there, not one the user chose.
bool IsTextOfAnyLanguage(TResId id, const QString& text);

// Languages, by index (the LangIndex of Option.ini and the item index of the
// options dialog's language list): 0 Arabic, 1 Simplified Chinese, 2 Traditional Chinese,
// 3 English, 4 French, 5 German, 6 Hindi, 7 Italian, 8 Japanese, 9 Korean, 10 Portuguese,
// 11 Russian, 12 Spanish, 13 Swahili.
inline constexpr int LanguageCount = 14;
inline constexpr int EnglishLanguageIndex = 3;  // the default of Option.ini

// Applies the table of that language and returns true; an index outside 0..13 changes nothing
// and returns false. Each table is read once, on its first use; later switches only store one
// pointer per text of the table.
bool SetLanguage(int index);
int CurrentLanguageIndex();  // -1 while every text is at its default

QString LanguageListEntry(int index);  // "Arabic ", "简体中文,Chinese" ... as listed; empty outside 0..13
QString LanguageCode(int index);       // "ar", "zh_CN" ...: the name of the language's table file

// The language procedures, one per language.
void SetLanguageArabic();
void SetLanguageSimplifiedChinese();
void SetLanguageTraditionalChinese();
void SetLanguageEnglish();
void SetLanguageFrench();
void SetLanguageGerman();
void SetLanguageHindi();
void SetLanguageItalian();
void SetLanguageJapanese();
void SetLanguageKorean();
void SetLanguagePortuguese();
void SetLanguageRussian();
void SetLanguageSpanish();
void SetLanguageSwahili();

// One set of current texts. The application's set is the one ResStr reads; a fresh set starts
// at the defaults, which lets tests follow a sequence of switches from the start. The texts are
// shared with the loaded tables: reading one copies no characters.
class TResourceTexts {
public:
    TResourceTexts();

    const QString& Text(TResId id) const { return *FCurrent[static_cast<int>(id)]; }
    bool SetLanguage(int index);
    int LanguageIndex() const { return FLanguageIndex; }

private:
    const QString* FCurrent[ResIdCount];
    int FLanguageIndex = -1;
};
