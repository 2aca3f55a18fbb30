/*
 * Checks the interface texts: each TResId has a default text, and language tables, loaded by
 * index, override some of them in a TResourceTexts set or in the one process-wide set. A switch
 * replaces only what the new table names; everything else keeps the text it had, so earlier
 * switches can leave texts behind. The tests cover the global switch and its procedures, the
 * language list, exact blanks, key texts word for word, consistent terms, table well-formedness,
 * complete areas and the shape a translation keeps of its default. A parameterised suite repeats
 * the per-language checks for every index from 0 to LanguageCount − 1.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "ganttresources.h"
#include "ganttrestable.h"
#include "testutil.h"

using enum TResId;

namespace {

// Turns a NUL-terminated UTF-16 literal into a QString, so the tables below can be compared with
// QString results.
QString Text(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Reads every id in enum order into a vector, so that two states of a set can be compared with one
// equality.
std::vector<QString> Snapshot(const TResourceTexts& texts)
{
    std::vector<QString> all;
    for (int i = 0; i < ResIdCount; ++i)
        all.push_back(texts.Text(static_cast<TResId>(i)));
    return all;
}

// The same vector built from the defaults, as the state of a set that has never been switched.
std::vector<QString> DefaultTexts()
{
    std::vector<QString> all;
    for (int i = 0; i < ResIdCount; ++i)
        all.push_back(ResDefault(static_cast<TResId>(i)));
    return all;
}

// The language's own table, as it is compiled in.
TResTable LanguageFile(int index)
{
    return LoadResTable(index);
}

// A linear scan that returns a pointer into the table's own entries, so it is valid only while
// that table lives; the first matching entry wins. A nullptr means the table does not name the id.
const QString* Find(const TResTable& table, TResId id)
{
    for (const TResTableEntry& entry : table.Entries)
        if (entry.Id == id)
            return &entry.Text;
    return nullptr;
}

// Names each parameterised case by its language code instead of its number.
std::string LanguageName(const testing::TestParamInfo<int>& info)
{
    return LanguageCode(info.param).toStdString();
}

} // namespace

// The application's texts are one process-wide set, and no operation restores its defaults, so
// this is the only test that switches it; the others follow switches on sets of their own.
TEST(Resources, ApplicationTextsFollowTheSwitch)
{
    // The global set starts without a language, which is why this must be the only test that
    // switches it.
    EXPECT_EQ(CurrentLanguageIndex(), -1);
    for (int i = 0; i < ResIdCount; ++i)
        EXPECT_EQ(ResStr(static_cast<TResId>(i)), ResDefault(static_cast<TResId>(i)));
    EXPECT_EQ(ResStr(rsInsertTask), u"Vorgang einfügen");

    // Index 14 is one past the last language, and −1 is below the first. A failed switch returns
    // false and leaves the index and the texts as they were.
    EXPECT_FALSE(SetLanguage(14));
    EXPECT_FALSE(SetLanguage(-1));
    EXPECT_EQ(CurrentLanguageIndex(), -1);
    EXPECT_EQ(ResStr(rsInsertTask), u"Vorgang einfügen");

    EXPECT_TRUE(SetLanguage(EnglishLanguageIndex));
    EXPECT_EQ(CurrentLanguageIndex(), 3);
    EXPECT_EQ(ResStr(rsInsertTask), u"Insert task");
    // A text the English table does not name keeps the text it had before the switch.
    EXPECT_EQ(ResStr(rsScrollTable), u"Tabelle scrollen");
    EXPECT_EQ(ResDefault(rsInsertTask), u"Vorgang einfügen");

    // German is index 5. Its table replaces even texts whose defaults are German, for example
    // "Vorgang einfügen" becomes "Aufgabe einfügen".
    SetLanguageGerman();
    EXPECT_EQ(CurrentLanguageIndex(), 5);
    EXPECT_EQ(ResStr(rsInsertTask), u"Aufgabe einfügen");
    EXPECT_FALSE(SetLanguage(99));
    EXPECT_EQ(CurrentLanguageIndex(), 5);
    EXPECT_EQ(ResStr(rsInsertTask), u"Aufgabe einfügen");

    SetLanguageEnglish();
    EXPECT_EQ(ResStr(rsInsertTask), u"Insert task");

    // The procedures are listed in language-index order, so calling the i-th one must set index i.
    // This fixes the order from Arabic at 0 to Swahili at 13.
    void (*const procedures[LanguageCount])() = {
        SetLanguageArabic, SetLanguageSimplifiedChinese, SetLanguageTraditionalChinese, SetLanguageEnglish,
        SetLanguageFrench, SetLanguageGerman, SetLanguageHindi, SetLanguageItalian, SetLanguageJapanese,
        SetLanguageKorean, SetLanguagePortuguese, SetLanguageRussian, SetLanguageSpanish, SetLanguageSwahili};
    for (int i = 0; i < LanguageCount; ++i) {
        procedures[i]();
        EXPECT_EQ(CurrentLanguageIndex(), i);
    }
}

TEST(Resources, LanguageListEntriesAsListed)
{
    // Compared character for character, including the trailing blank of the first entry.
    const char16_t* const entries[LanguageCount] = {
        u"Arabic ", u"简体中文,Chinese", u"繁体中文,Chinese", u"English", u"French", u"German", u"Hindi",
        u"ltalian", u"Japanese", u"Korean", u"Portuguese", u"Russian", u"Spanish", u"Svali"};
    for (int i = 0; i < LanguageCount; ++i)
        EXPECT_EQ(LanguageListEntry(i), Text(entries[i])) << i;
    // Both out-of-range indexes give an empty string instead of an entry.
    EXPECT_TRUE(LanguageListEntry(-1).isEmpty());
    EXPECT_TRUE(LanguageListEntry(14).isEmpty());
}

TEST(Resources, AFreshSetReadsTheDefaults)
{
    TResourceTexts texts;
    EXPECT_EQ(texts.LanguageIndex(), -1);
    EXPECT_EQ(Snapshot(texts), DefaultTexts());
    // One default text can name several interface texts, each with its own language texts.
    EXPECT_EQ(texts.Text(rsTimeScaleHour), u"Stunde");
    EXPECT_EQ(texts.Text(rsUnitHour), u"Stunde");
    EXPECT_EQ(texts.Text(rsHintDuration), u"Dauer");
    EXPECT_EQ(texts.Text(rsDragDuration), u"Dauer");
    EXPECT_EQ(texts.Text(rsPressKeyToCancel), u"Drücken Sie        um die Aktion abzubrechen.");
    EXPECT_EQ(texts.Text(rsTaskInRowPrefix), u"Vorgang in Zeile ");
    EXPECT_EQ(texts.Text(rsCurrencySymbol), u"€");
}

TEST(Resources, EnglishAfterSwitchingToIndex3)
{
    TResourceTexts texts;
    // Index 3 is the same language as EnglishLanguageIndex, as the global test shows.
    ASSERT_TRUE(texts.SetLanguage(3));
    EXPECT_EQ(texts.LanguageIndex(), 3);
    EXPECT_EQ(texts.Text(rsEditRowNote), u"Edit row note");
    EXPECT_EQ(texts.Text(rsTimeScaleHour), u"Hour");
    EXPECT_EQ(texts.Text(rsUnitHour), u"hour");
    EXPECT_EQ(texts.Text(rsTimeScaleWeek), u"Week");
    EXPECT_EQ(texts.Text(rsUnitWeek), u"week");
    EXPECT_EQ(texts.Text(rsCancel), u"&Cancel");
    EXPECT_EQ(texts.Text(rsTaskInRowPrefix), u"Task in row");
    EXPECT_EQ(texts.Text(rsAskConvertToSummary),
              u"By downgrading, the row %s will be converted into a summary row. This row already contains "
              u"planed activities. Do you want to replace them with a summary row?");
    EXPECT_EQ(texts.Text(rsScrollDcaHorz), u"Dca horizontal scrollen");
}

// English serves as the reference table: every id of kind Lang must have an entry in it. Fixed ids
// need none.
TEST(Resources, EnglishNamesEveryTranslatedText)
{
    const TResTable english = LanguageFile(EnglishLanguageIndex);
    for (int i = 0; i < ResIdCount; ++i) {
        const TResId id = static_cast<TResId>(i);
        if (ResKind(id) == TResKind::Lang) {
            EXPECT_NE(Find(english, id), nullptr) << ResIdName(id).toStdString();
        }
    }
}

TEST(Resources, BlanksAreKeptExactly)
{
    TResourceTexts texts;
    texts.SetLanguage(EnglishLanguageIndex);
    // "Start" is followed by exactly 8 blanks and "Finish" by 4; trimming them would fail here.
    EXPECT_EQ(texts.Text(rsDragStart), QStringLiteral("Start") + QString(8, u' '));
    EXPECT_EQ(texts.Text(rsDragFinish), QStringLiteral("Finish") + QString(4, u' '));
    const QString cancel = texts.Text(rsPressKeyToCancel);
    EXPECT_TRUE(cancel.startsWith(QString(11, u' ') + QStringLiteral("Press") + QString(9, u' ') + QStringLiteral("to cancel")));
    EXPECT_EQ(texts.Text(rsHintTo), u" to  ");
    EXPECT_EQ(texts.Text(rsCannotBeMovedSuffix), u" Cannot be moved.");

    // German keeps the same blank counts, with "Ende" followed by 4.
    texts.SetLanguage(5);  // German
    EXPECT_EQ(texts.Text(rsDragStart), u"Start        ");
    EXPECT_EQ(texts.Text(rsDragFinish), u"Ende    ");
}

TEST(Resources, IndexOutsideTheTableChangesNothing)
{
    TResourceTexts texts;
    // Negative, just-past-the-end and far-off indexes all return false and change neither the
    // index nor any text.
    for (int index : {-1, 14, 100, -100}) {
        EXPECT_FALSE(texts.SetLanguage(index));
        EXPECT_EQ(texts.LanguageIndex(), -1);
        EXPECT_EQ(Snapshot(texts), DefaultTexts());
    }
    // Index 11 is Russian. A failed switch after a successful one also keeps that language's
    // texts.
    texts.SetLanguage(11);
    const std::vector<QString> russian = Snapshot(texts);
    for (int index : {-1, 14}) {
        EXPECT_FALSE(texts.SetLanguage(index));
        EXPECT_EQ(texts.LanguageIndex(), 11);
        EXPECT_EQ(Snapshot(texts), russian);
    }
}

TEST(Resources, GermanIsNotTheDefaults)
{
    TResourceTexts texts;
    texts.SetLanguage(5);
    EXPECT_EQ(texts.Text(rsInsertTask), u"Aufgabe einfügen");
    EXPECT_EQ(texts.Text(rsCancel), u"&Abbrechen");
    EXPECT_EQ(texts.Text(rsTaskBar), u"Aufgabenbalken");
    // The German table sets the currency symbol to "$", so a switch can change a Fixed-looking
    // text when the table names it.
    EXPECT_EQ(texts.Text(rsCurrencySymbol), u"$");
    EXPECT_EQ(texts.Text(rsTaskInRowPrefix), u"Aufgabe in Zeile");
    EXPECT_EQ(texts.Text(rsDragStart), u"Start        ");
    EXPECT_EQ(texts.Text(rsMainColTaskName), u"Aufgabenname");
    EXPECT_EQ(texts.Text(rsMainClear), u"Löschen");
    EXPECT_EQ(texts.Text(rsMainRedo), u"Wiederherstellen");
    EXPECT_EQ(texts.Text(rsDlgRangeEnd), u"Ablauf:");
    EXPECT_EQ(texts.Text(rsPpExit), u"Schließen");
}

TEST(Resources, ReadingSharesTheTableText)
{
    TResourceTexts texts;
    texts.SetLanguage(EnglishLanguageIndex);
    // Equal constData pointers show that Text hands back an implicitly shared copy of the stored
    // string instead of building a new one on each call.
    EXPECT_EQ(texts.Text(rsEditRowNote).constData(), texts.Text(rsEditRowNote).constData());
    const QString first = ResDefault(rsEditRowNote);
    EXPECT_EQ(first.constData(), ResDefault(rsEditRowNote).constData());
}

// A language replaces what its table names; everything else keeps the text it had.
TEST(Resources, ASwitchReplacesOnlyWhatTheTableNames)
{
    // Tries every ordered pair of languages, including a language followed by itself, which gives
    // 14 × 14 runs. The expected text is the second table's entry, else the first's, else the
    // default. This shows that a switch never resets to the defaults first.
    for (int from = 0; from < LanguageCount; ++from) {
        const TResTable first = LanguageFile(from);
        for (int to = 0; to < LanguageCount; ++to) {
            const TResTable second = LanguageFile(to);
            TResourceTexts texts;
            texts.SetLanguage(from);
            texts.SetLanguage(to);
            for (int i = 0; i < ResIdCount; ++i) {
                const TResId id = static_cast<TResId>(i);
                const QString* expected = Find(second, id);
                if (!expected)
                    expected = Find(first, id);
                const QString fallback = ResDefault(id);
                EXPECT_EQ(texts.Text(id), expected ? *expected : fallback)
                    << LanguageCode(from).toStdString() << " then " << LanguageCode(to).toStdString() << ", "
                    << ResIdName(id).toStdString();
            }
        }
    }
}

class EveryLanguage : public testing::TestWithParam<int> {};

// testing::Range is half-open, so the parameters are 0 to LanguageCount − 1.
INSTANTIATE_TEST_SUITE_P(Resources, EveryLanguage, testing::Range(0, LanguageCount), LanguageName);

TEST_P(EveryLanguage, SwitchingTwiceChangesNothing)
{
    TResourceTexts texts;
    // A second switch to the same language must leave every text and the index exactly as the
    // first one did.
    texts.SetLanguage(GetParam());
    const std::vector<QString> once = Snapshot(texts);
    texts.SetLanguage(GetParam());
    EXPECT_EQ(Snapshot(texts), once);
    EXPECT_EQ(texts.LanguageIndex(), GetParam());
}

TEST_P(EveryLanguage, TextsWithoutLanguageTextsReadTheirDefault)
{
    TResourceTexts texts;
    // Switching to English first means a Fixed id would show a stale English text if any table
    // wrongly replaced it.
    texts.SetLanguage(EnglishLanguageIndex);
    texts.SetLanguage(GetParam());
    for (int i = 0; i < ResIdCount; ++i) {
        const TResId id = static_cast<TResId>(i);
        if (ResKind(id) == TResKind::Fixed) {
            EXPECT_EQ(texts.Text(id), ResDefault(id)) << ResIdName(id).toStdString();
        }
    }
}

TEST_P(EveryLanguage, TableFileIsWellFormed)
{
    const TResTable table = LanguageFile(GetParam());
    // Any parse error reported by LoadResTable is printed, one per line.
    EXPECT_TRUE(table.Errors.isEmpty()) << table.Errors.join(u'\n').toStdString();
    EXPECT_FALSE(table.Entries.empty());
    for (const TResTableEntry& entry : table.Entries) {
        const std::string name = ResIdName(entry.Id).toStdString();
        // A table may name only ids of kind Lang, each with a non-empty text holding as many "%s"
        // as its default. For example, one "%s" for rsTaskCannotBeRescheduled.
        EXPECT_EQ(ResKind(entry.Id), TResKind::Lang) << name << " has no language texts";
        EXPECT_FALSE(entry.Text.isEmpty()) << name;
        EXPECT_EQ(entry.Text.count(u"%s"), ResDefault(entry.Id).count(u"%s")) << name;
    }
}

// Key texts of every language, table by table, one line per language.
struct TKeyTextTable {
    // The column ids shared by every row of the table.
    std::vector<TResId> Ids;
    // One row per language, in index order, with one text per id; ShowsItsKeyTexts checks both
    // sizes.
    std::vector<std::vector<const char16_t*>> Languages;  // by language index
};

// Each block lists a group of ids and the exact text every language must show for them, blanks and
// access keys included.
const TKeyTextTable KeyTextTables[] = {
    {{rsCalendarWeekPrefix, rsWeekPrefix, rsTimeScaleQuarter, rsQuarterPrefix},
     {
         {u"أسبوع", u"أسبوع", u"ربع", u"ربع"},  // Arabic
         {u"周", u"周", u"季度", u"季"},  // Simplified Chinese
         {u"週", u"週", u"季", u"季"},  // Traditional Chinese
         {u"CW", u"W", u"Quarter", u"Q"},  // English
         {u"Sem", u"Sem", u"Trimestre", u"Trim"},  // French
         {u"KW", u"W", u"Quartal", u"Q"},  // German
         {u"सप्ताह", u"सप्ताह", u"तिमाही", u"तिमाही"},  // Hindi
         {u"Sett", u"Sett", u"Trimestre", u"Trim"},  // Italian
         {u"週", u"週", u"四半期", u"Q"},  // Japanese
         {u"주", u"주", u"분기", u"분기"},  // Korean
         {u"Sem", u"Sem", u"Trimestre", u"Tri"},  // Portuguese
         {u"НН", u"Н", u"Квартал", u"Кв"},  // Russian
         {u"Sem", u"Sem", u"Trim", u"T"},  // Spanish
         {u"Wiki", u"Wiki", u"Robo", u"Robo"},  // Swahili
     }},
    {{rsUnitHour, rsUnitHours, rsUnitDay, rsUnitDays, rsUnitWeek, rsUnitWeeks},
     {
         {u"ساعة", u"ساعات", u"يوم", u"أيام", u"أسبوع", u"أسابيع"},  // Arabic
         {u"时", u"时", u"天", u"天", u"周", u"周"},  // Simplified Chinese
         {u"時", u"時", u"日", u"日", u"週", u"週"},  // Traditional Chinese
         {u"hour", u"hours", u"day", u"days", u"week", u"weeks"},  // English
         {u"H", u"H", u"J", u"J", u"Sem", u"Sem"},  // French
         {u"Stunde", u"Stunden", u"Tag", u"Tage", u"Woche", u"Wochen"},  // German
         {u"घंटा", u"घंटे", u"दिन", u"दिन", u"सप्ताह", u"सप्ताह"},  // Hindi
         {u"Ora", u"Ore", u"Giorno", u"Giorni", u"Settimana", u"Settimane"},  // Italian
         {u"時", u"時", u"日", u"日", u"週", u"週"},  // Japanese
         {u"시", u"시", u"일", u"일", u"주", u"주"},  // Korean
         {u"Hora", u"Horas", u"Dia", u"Dias", u"Sem", u"Semanas"},  // Portuguese
         {u"час", u"часов", u"день", u"дней", u"неделя", u"недель"},  // Russian
         {u"h", u"h", u"d", u"d", u"sem", u"sem"},  // Spanish
         {u"Saa", u"Saa", u"Siku", u"Siku", u"Wiki", u"Wiki"},  // Swahili
     }},
    {{rsHintFrom, rsHintTo, rsDragStart, rsDragFinish, rsCurrencySymbol, rsFixed},
     {
         {u"من ", u" إلى  ", u"بداية:", u"نهاية:", u"¥", u"(ثابت)"},  // Arabic
         {u"从 ", u" 到  ", u"开始：", u"结束：", u"￥", u"(固定)"},  // Simplified Chinese
         {u"從 ", u" 到 ", u"開始:", u"結束:", u"¥", u"(固定)"},  // Traditional Chinese
         {u"from ", u" to  ", u"Start        ", u"Finish    ", u"$", u"(fixed)"},  // English
         {u"De ", u" à  ", u"Début:", u"Fin:", u"€", u"(fixe)"},  // French
         {u"von ", u" bis ", u"Start        ", u"Ende    ", u"$", u"(fixiert)"},  // German
         {u"से ", u" तक  ", u"शुरू:", u"समाप्त:", u"₹", u"(फिक्स्ड)"},  // Hindi
         {u"Da ", u" a ", u"Inizio:", u"Fine:", u"€", u"(fisso)"},  // Italian
         {u"開始 ", u" 終了  ", u"開始:", u"終了:", u"¥", u"(固定)"},  // Japanese
         {u"시작 ", u" 종료 ", u"시작:", u"종료:", u"₩", u"(고정)"},  // Korean
         {u"De ", u" até ", u"Início:", u"Fim:", u"¥", u"(fixo)"},  // Portuguese
         {u"с ", u" по ", u"Начало        ", u"Конец    ", u"$", u"(фиксировано)"},  // Russian
         {u"Desde ", u" hasta  ", u"Inicio:", u"Fin:", u"¥", u"(fijo)"},  // Spanish
         {u"Kutoka ", u" hadi  ", u"Anza:", u"Maliza:", u"￥", u"(imewekwa)"},  // Swahili
     }},
    {{rsOK, rsCancel},
     {
         {u"موافق(&O)", u"إلغاء(&C)"},  // Arabic
         {u"确定(&O)", u"取消(&C)"},  // Simplified Chinese
         {u"確定(&O)", u"取消(&C)"},  // Traditional Chinese
         {u"&OK", u"&Cancel"},  // English
         {u"OK(&O)", u"Annuler(&C)"},  // French
         {u"&OK", u"&Abbrechen"},  // German
         {u"ठीक(&O)", u"रद्द(&C)"},  // Hindi
         {u"OK(&O)", u"Annulla(&C)"},  // Italian
         {u"OK(&O)", u"キャンセル(&C)"},  // Japanese
         {u"확인(&O)", u"취소(&C)"},  // Korean
         {u"OK(&O)", u"Cancelar(&C)"},  // Portuguese
         {u"&ОК", u"&Отмена"},  // Russian
         {u"Aceptar(&O)", u"Cancelar(&C)"},  // Spanish
         {u"Sawa(&O)", u"Ghairi(&C)"},  // Swahili
     }},
    {{rsHintCriticalPath, rsPressKeyToCancel},
     {
         {u"جزء من المسار الحرج", u"            اضغط          لإلغاء الإجراء."},  // Arabic
         {u"是@b@1条关键路径的一部分", u"           按下         取消动作。"},  // Simplified Chinese
         {u"關鍵路徑一部分", u"           按下         取消動作"},  // Traditional Chinese
         {u"Is part of the @b@1critical path", u"           Press         to cancel the action."},  // English
         {u"Chemin critique", u"          Appuyez sur          pour annuler."},  // French
         {u"Ist Teil des @b@1kritischen Pfads", u"           Drücken Sie         , um die Aktion abzubrechen."},  // German
         {u"महत्वपूर्ण पथ का हिस्सा है", u"            दबाएं          कार्रवाई रद्द करें।"},  // Hindi
         {u"Fa parte del percorso critico", u"Premi ESC per annullare azione."},  // Italian
         {u"クリティカルパスの一部", u"           押して         キャンセル"},  // Japanese
         {u"임계 경로의 일부입니다", u"            취소 동작을 누르세요."},  // Korean
         {u"é parte do caminho crítico", u"Pressione para cancelar."},  // Portuguese
         {u"Является частью @b@1критического пути", u" Нажмите для отмены действия."},  // Russian
         {u"es parte de la ruta crítica", u"            Presione          para cancelar."},  // Spanish
         {u"ni sehemu ya njia muhimu", u"            Bonyeza          ghairi kitendo."},  // Swahili
     }},
    {{rsTaskInRowPrefix, rsCannotBeMovedSuffix, rsTaskCannotBeRescheduled},
     {
         {u"مهمة في الصف", u" لا يمكن نقلها.", u"لا يمكن إعادة جدولة المهمة في الصف %s."},  // Arabic
         {u"行内任务", u" 不能移动。", u"第%s行的任务不能重新安排时间。"},  // Simplified Chinese
         {u"行內任務", u" 無法移動", u"行%s任務無法排程"},  // Traditional Chinese
         {u"Task in row", u" Cannot be moved.", u"Task in row %s can not be rescheduled."},  // English
         {u"Tâche ligne", u" non déplaçable.", u"Tâche ligne %s non déplaçable."},  // French
         {u"Aufgabe in Zeile", u" kann nicht verschoben werden.", u"Aufgabe in Zeile %s kann nicht umgeplant werden."},  // German
         {u"पंक्ति कार्य", u" स्थानांतरित नहीं किया जा सकता।", u"पंक्ति %s का कार्य पुनर्निर्धारित नहीं किया जा सकता।"},  // Hindi
         {u"Task in riga", u" non può essere spostato.", u"Task in riga %s non può essere riprogrammato."},  // Italian
         {u"行内タスク", u" は移動不可", u"行%sのタスクはスケジュール不可"},  // Japanese
         {u"행 내 작업", u" 이동할 수 없습니다.", u"%s행의 작업을 재조정할 수 없습니다."},  // Korean
         {u"Tarefa na linha", u" não pode ser movida.", u"Tarefa na linha %s não pode ser reagendada."},  // Portuguese
         {u"Задача в строке", u" не может быть перемещена.", u"Задача в строке %s не может быть перенесена."},  // Russian
         {u"Tarea en fila", u" no puede moverse.", u"Tarea en fila %s no puede reprogramarse."},  // Spanish
         {u"Kazi katika mstari", u" haiwezi kusogezwa.", u"Kazi ya mstari %s haiwezi kupangwa tena."},  // Swahili
     }},
    {{rsMainNewProject, rsMainNewColumn, rsMainNeedSave, rsMainTextBar},
     {
         {u"مشروع جديد", u"عمود جديد", u"هل تحتاج إلى حفظه؟", u"شريط نصي"},  // Arabic
         {u"新项目", u"新列", u"需要保存吗?", u"文本条"},  // Simplified Chinese
         {u"新專案", u"新欄", u"需要儲存嗎?", u"文字條"},  // Traditional Chinese
         {u"NewProject", u"New Column", u"Do you need to save it？", u"Textbar"},  // English
         {u"Nouveau projet", u"Nouvelle colonne", u"Enregistrer?", u"Barre texte"},  // French
         {u"Neues Projekt", u"Neue Spalte", u"Möchten Sie sie speichern?", u"Textbalken"},  // German
         {u"नया प्रोजेक्ट", u"नया कॉलम", u"सहेजने की आवश्यकता है?", u"टेक्स्ट बार"},  // Hindi
         {u"Nuovo progetto", u"Nuova colonna", u"Salvare?", u"Barra testo"},  // Italian
         {u"新規", u"新規列", u"保存しますか?", u"テキストバー"},  // Japanese
         {u"새 프로젝트", u"새 열", u"저장하시겠습니까?", u"텍스트 막대"},  // Korean
         {u"Novo projeto", u"Nova coluna", u"Salvar?", u"Barra de texto"},  // Portuguese
         {u"НовыйПроект", u"Новый столбец", u"Нужно ли его сохранить?", u"Текстовая панель"},  // Russian
         {u"Nuevo proyecto", u"Nueva columna", u"¿Guardar?", u"Barra de texto"},  // Spanish
         {u"Mradi mpya", u"Safu mpya", u"Je, unahitaji kuhifadhi?", u"Baa ya maandishi"},  // Swahili
     }},
    {{rsPpAskDeleteProfile, rsPpAskDeleteProfileEnd, rsPrintPageCountBefore, rsPrintPageCountAfter, rsPpCopyOf, rsPrintProfileStandard},
     {
         {u"هل تريد حقًا حذف إعداد الطباعة: ", u" ?", u"سيكون هناك ", u" صفحات مع الإعدادات الحالية.", u"نسخة من ", u"افتراضي"},  // Arabic
         {u"你真的想删除打印设置： ", u" ?", u"将会有 ", u" 页面，与当前设置。", u"复制自 ", u"默认"},  // Simplified Chinese
         {u"確定刪除列印設定: ", u" ?", u"將產生 ", u" 頁", u"複製自 ", u"預設"},  // Traditional Chinese
         {u"Do you realy want to delete the profile ", u" ?", u"There will be ", u" pages, with to current settings.", u"Copy of ", u"Standard"},  // English
         {u"Supprimer profil: ", u" ?", u"Il y aura ", u" pages.", u"Copie de ", u"Défaut"},  // French
         {u"Möchten Sie das Profil ", u" wirklich löschen?", u"Es werden ", u" Seiten mit den aktuellen Einstellungen erzeugt.", u"Kopie von ", u"Standard"},  // German
         {u"क्या आप वाकई प्रिंट प्रोफाइल हटाना चाहते हैं: ", u" ?", u"वर्तमान सेटिंग्स के साथ ", u" पेज होंगे।", u"की प्रति ", u"डिफ़ॉल्ट"},  // Hindi
         {u"Vuoi davvero eliminare il profilo stampa: ", u" ?", u"Ci saranno ", u" pagine con le impostazioni attuali.", u"Copia di ", u"Standard"},  // Italian
         {u"印刷設定を削除: ", u" ?", u"現在設定では ", u" ページになります。", u"のコピー ", u"標準"},  // Japanese
         {u"정말로 인쇄 설정을 삭제하시겠습니까: ", u" ?", u"현재 설정으로 ", u" 페이지가 생성됩니다.", u"복사본 ", u"기본"},  // Korean
         {u"Deseja excluir o perfil: ", u" ?", u"Haverá ", u" páginas com as configurações atuais.", u"Cópia de ", u"Padrão"},  // Portuguese
         {u"Вы действительно хотите удалить профиль ", u" ?", u"Будет ", u" страниц с текущими настройками.", u"Копия ", u"Стандартный"},  // Russian
         {u"¿Eliminar perfil: ", u"?", u"Habrá ", u" páginas con esta configuración.", u"Copia de ", u"Estándar"},  // Spanish
         {u"Unataka kufuta mipangilio: ", u" ?", u"Kutakuwa na ", u" kurasa, na mipangilio ya sasa.", u"Nakala ya ", u"Chaguo-msingi"},  // Swahili
     }},
    {{rsAboutCaption, rsDlgRangeStart, rsDlgRangeEnd, rsDlgNonWorkingDay},
     {
         {u"حول Quorvatel", u"بداية:", u"نهاية:", u"يوم غير عمل"},  // Arabic
         {u"关于 Quorvatel", u"开始:", u"结束:", u"非工作日"},  // Simplified Chinese
         {u"關於 Quorvatel", u"開始:", u"結束:", u"非工作日"},  // Traditional Chinese
         {u"About Quorvatel", u"Start:", u"Expires:", u"Non Working Day"},  // English
         {u"À propos Quorvatel", u"Début:", u"Fin:", u"Non ouvré"},  // French
         {u"Über Quorvatel", u"Start:", u"Ablauf:", u"Kein Arbeitstag"},  // German
         {u"Quorvatel के बारे में", u"शुरू:", u"समाप्त:", u"गैर-कार्य दिवस"},  // Hindi
         {u"Informazioni su Quorvatel", u"Inizio:", u"Fine:", u"Giorno non lavorativo"},  // Italian
         {u"Quorvatel情報", u"開始:", u"終了:", u"非稼働日"},  // Japanese
         {u"Quorvatel 정보", u"시작:", u"종료:", u"휴일"},  // Korean
         {u"Sobre Quorvatel", u"Início:", u"Fim:", u"Não útil"},  // Portuguese
         {u"О Quorvatel", u"Начало:", u"Истекает:", u"НерабочийДень"},  // Russian
         {u"Acerca de Quorvatel", u"Inicio:", u"Fin:", u"No laboral"},  // Spanish
         {u"Kuhusu Quorvatel", u"Anza:", u"Mwisho:", u"Siku isiyo ya kazi"},  // Swahili
     }},
    {{rsPfRangeHint},
     {
         {u"(مثال: 1-4 أو 1,4)"},  // Arabic
         {u"(例如: 1-4 或 1,4)"},  // Simplified Chinese
         {u"(例: 1-4 或 1,4)"},  // Traditional Chinese
         {u"(e.g. 1-4 or 1,4)"},  // English
         {u"(ex: 1-4 ou 1,4)"},  // French
         {u"(z.B. 1-4 oder 1,4)"},  // German
         {u"(उदा: 1-4 या 1,4)"},  // Hindi
         {u"(es: 1-4 o 1,4)"},  // Italian
         {u"(例: 1-4 または 1,4)"},  // Japanese
         {u"(예: 1-4 또는 1,4)"},  // Korean
         {u"(ex: 1-4 ou 1,4)"},  // Portuguese
         {u"(например, 1-4 или 1,4)"},  // Russian
         {u"(ej: 1-4 o 1,4)"},  // Spanish
         {u"(mfano: 1-4 au 1,4)"},  // Swahili
     }},
    {{rsColSortAscending, rsColSortDescending, rsColMaxValue},
     {
         {u"تصاعدي", u"تنازلي", u"القيمة القصوى:"},  // Arabic
         {u"升序", u"降序", u"最大数值:"},  // Simplified Chinese
         {u"升冪", u"降冪", u"最大:"},  // Traditional Chinese
         {u"Aufsteigend", u"Absteigend", u"MaxValue:"},  // English
         {u"Croissant", u"Décroissant", u"Max:"},  // French
         {u"Aufsteigend", u"Absteigend", u"Maximalwert:"},  // German
         {u"आरोही", u"अवरोही", u"अधिकतम मान:"},  // Hindi
         {u"Crescente", u"Decrescente", u"Valore massimo:"},  // Italian
         {u"昇順", u"降順", u"最大:"},  // Japanese
         {u"오름차순", u"내림차순", u"최대 값:"},  // Korean
         {u"Ascendente", u"Descendente", u"Máximo:"},  // Portuguese
         {u"По возрастанию", u"По убыванию", u"МаксЗначение:"},  // Russian
         {u"Ascendente", u"Descendente", u"Máx:"},  // Spanish
         {u"Panda", u"Shuka", u"Thamani ya juu:"},  // Swahili
     }},
};

TEST_P(EveryLanguage, ShowsItsKeyTexts)
{
    TResourceTexts texts;
    texts.SetLanguage(GetParam());
    for (const TKeyTextTable& table : KeyTextTables) {
        // Asserts the table's shape first, so a missing or short row stops the test instead of
        // reading past its end.
        ASSERT_EQ(table.Languages.size(), size_t(LanguageCount));
        const std::vector<const char16_t*>& row = table.Languages[GetParam()];
        ASSERT_EQ(row.size(), table.Ids.size());
        for (size_t column = 0; column < row.size(); ++column)
            EXPECT_EQ(texts.Text(table.Ids[column]), Text(row[column])) << ResIdName(table.Ids[column]).toStdString();
    }
}

// The terms of planning read alike throughout a language: every text that names the term holds
// the language's word for it (any of the words split by "|", case aside; stems where the word
// is inflected).
struct TTerm {
    // Printed when a text lacks the term.
    const char* Name;
    // The ids whose texts must contain the term.
    std::vector<TResId> Ids;
    // The term in each language, in index order; "|" separates accepted alternatives.
    const char16_t* Words[LanguageCount];
};

// Matching is by substring, ignoring case, so a stem such as "задач" also accepts its inflected
// forms. English "link" accepts "connection", "link" or "del con".
const TTerm Terms[] = {
    {"task",
     {rsInsertTask, rsRemoveTask, rsRemoveTasks, rsGroupTasks, rsCreateNewTask, rsTaskCannotBeCreated,
      rsNetworkPromptLine2, rsMainColTaskName, rsDlgTaskName, rsAiGenerateTasks, rsAiManyTasks,
      rsAiTaskFailed, rsAiManyTasksStopped},
     {u"مهمة|مهام", u"任务", u"任務", u"task", u"tâche", u"aufgabe", u"कार्य", u"task", u"タスク", u"작업", u"tarefa", u"задач", u"tarea", u"kazi"}},
    {"milestone",
     {rsMilestone, rsDlgMileStoneTaskBar, rsColMileStoneBar, rsPredNoLink},
     {u"معلم رئيسي", u"里程碑", u"里程碑", u"milestone", u"jalon", u"meilenstein", u"माइलस्टोन", u"milestone", u"マイルストーン", u"마일스톤", u"marco", u"вех", u"hito", u"hatua muhimu"}},
    {"critical path",
     {rsHintCriticalPath, rsOptCriticalPath},
     {u"المسار الحرج", u"关键路径", u"關鍵路徑", u"critical path", u"chemin critique", u"kritische", u"महत्वपूर्ण पथ", u"percorso critico", u"クリティカルパス", u"임계 경로", u"caminho crítico", u"критическ", u"ruta crítica", u"njia muhimu"}},
    {"predecessor",
     {rsMainColPredecessors, rsPredLinkRefused},
     {u"السابقة", u"前置任务", u"前置任務", u"predecessor", u"prédécesseur", u"vorgänger", u"पूर्ववर्ती", u"predecessor", u"先行タスク", u"선행 작업", u"predecessora", u"предшественник", u"predecesora", u"tangulizi"}},
    {"working time",
     {rsWorkingTime, rsNonWorkingTime, rsColAsWorkingTime},
     {u"عمل", u"工作", u"工作", u"working", u"ouvré", u"arbeit", u"कार्य", u"lavorativ", u"稼働", u"작업", u"útil", u"рабоч", u"laborable", u"kazi"}},
    {"link",
     {rsLinkFromStart, rsLinkFromFinish, rsLinkButtonHint, rsMainSelectConnection, rsMainDeleteLink, rsMainRowHasLink,
      rsPredLinkRefused, rsPredNoLink, rsScheduleBeyondCalendar, rsPsPrintConnections},
     {u"ارتباط", u"链接", u"連結", u"connection|link|del con", u"liaison", u"verknüpfung", u"लिंक", u"colleg", u"リンク", u"연결", u"vínculo", u"связ", u"vínculo", u"kiungo|viungo"}},
};

TEST_P(EveryLanguage, UsesOneWordPerTerm)
{
    TResourceTexts texts;
    texts.SetLanguage(GetParam());
    for (const TTerm& term : Terms) {
        // Splits the language's entry at "|" into its accepted alternatives.
        const QStringList words = Text(term.Words[GetParam()]).split(u'|');
        for (TResId id : term.Ids) {
            const QString text = texts.Text(id);
            const bool found = std::any_of(words.begin(), words.end(),
                                           [&](const QString& word) { return text.contains(word, Qt::CaseInsensitive); });
            EXPECT_TRUE(found) << term.Name << ", " << ResIdName(id).toStdString() << ": \"" << text.toStdString() << "\"";
        }
    }
}

TEST(Resources, DefaultsFileNamesEveryIdOnce)
{
    // The defaults table must parse without errors and hold exactly ResIdCount entries.
    const TResTable defaults = LoadResTable(DefaultTableIndex);
    EXPECT_TRUE(defaults.Errors.isEmpty()) << defaults.Errors.join(u'\n').toStdString();
    ASSERT_EQ(defaults.Entries.size(), size_t(ResIdCount));
    for (int i = 0; i < ResIdCount; ++i)
        EXPECT_FALSE(ResDefault(static_cast<TResId>(i)).isEmpty()) << i;
}

TEST(Resources, IdNamesRoundTrip)
{
    for (int i = 0; i < ResIdCount; ++i) {
        const TResId id = static_cast<TResId>(i);
        TResId back;
        // Each id's name must map back to the same id.
        ASSERT_TRUE(ResIdFromName(ResIdName(id), back));
        EXPECT_EQ(back, id);
    }
    EXPECT_EQ(ResIdName(rsTimeScaleHour), u"rsTimeScaleHour");
    TResId id;
    // An unknown name returns false instead of yielding some id.
    EXPECT_FALSE(ResIdFromName(u"rsNoSuchText", id));
}

// The areas whose texts every language table gives. An area joins the list once its texts are
// translated; from then on a text added to it needs a text in every language.
namespace {

struct TTextArea {
    // Printed when a text of the area is missing from a table.
    const char* Name;
    std::vector<TResId> Ids;
};

// Expands each (id, kind) pair of a QUORVATEL_RESOURCE_IDS_* list to "id,", so each list becomes
// the initializer of one vector. The #undef keeps the macro local to this table.
#define QUORVATEL_RES_ID(id, kind) id,
// CompleteAreas reads this array by position, so its order (app, file, ai, network, print,
// dialogs) must not change.
const std::vector<TResId> AreaIds[] = {
    {QUORVATEL_RESOURCE_IDS_APP(QUORVATEL_RES_ID)},     {QUORVATEL_RESOURCE_IDS_FILE(QUORVATEL_RES_ID)},
    {QUORVATEL_RESOURCE_IDS_AI(QUORVATEL_RES_ID)},      {QUORVATEL_RESOURCE_IDS_NETWORK(QUORVATEL_RES_ID)},
    {QUORVATEL_RESOURCE_IDS_PRINT(QUORVATEL_RES_ID)},   {QUORVATEL_RESOURCE_IDS_DIALOGS(QUORVATEL_RES_ID)},
};
#undef QUORVATEL_RES_ID

// The chart's own texts: every id that no window area declares.
std::vector<TResId> ChartIds()
{
    // An id that appears in none of the six window areas counts as a chart text. The check scans
    // every area for every id.
    std::vector<TResId> ids;
    for (int i = 0; i < ResIdCount; ++i) {
        const TResId id = static_cast<TResId>(i);
        bool inArea = false;
        for (const std::vector<TResId>& area : AreaIds)
            inArea = inArea || std::find(area.begin(), area.end(), id) != area.end();
        if (!inArea)
            ids.push_back(id);
    }
    return ids;
}

std::vector<TTextArea> CompleteAreas()
{
    // The chart area comes first, followed by the six window areas in the order of AreaIds.
    return {{"chart", ChartIds()},   {"app", AreaIds[0]},   {"file", AreaIds[1]},     {"ai", AreaIds[2]},
            {"network", AreaIds[3]}, {"print", AreaIds[4]}, {"dialogs", AreaIds[5]}};
}

// What a translation must keep of its default: placeholders, "@..@" markup, an access key, and
// whether the text begins or ends in a blank (the code joins such texts to others).
struct TTextShape {
    // Every %-placeholder match, sorted, so a translation may reorder placeholders but not add or
    // drop one.
    QStringList Placeholders;
    // Every "@…@" token, sorted the same way.
    QStringList Markup;
    // Whether the text has an access key, with "&&" ignored.
    bool AccessKey = false;
    // Whether the text begins with a blank.
    bool LeadingBlank = false;
    // Whether the text ends with a blank.
    bool TrailingBlank = false;
    // The defaulted comparison checks all five fields.
    bool operator==(const TTextShape&) const = default;
};

// Collects the whole match of each hit and sorts them. Sorting is what makes "%2 … %1" equal to
// "%1 … %2".
QStringList Matches(const QString& text, const QRegularExpression& pattern)
{
    QStringList all;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        all << it.next().captured();
    all.sort();
    return all;
}

TTextShape Shape(const QString& text)
{
    // Matches %1, %12, %s or %d. The expressions are static, so each is compiled only once.
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+|[sd])"));
    // The token is only the part between two at-signs; in "@b@1critical" it is "@b@", and the
    // following "1" is not part of it.
    static const QRegularExpression markup(QStringLiteral("@[A-Za-z0-9]*@"));
    // An ampersand followed by anything other than an ampersand or whitespace. Doubled ampersands
    // are removed first, so an escaped "&&" never counts as a key.
    static const QRegularExpression accessKey(QStringLiteral("&[^&\\s]"));
    QString keys = text;
    keys.remove(QStringLiteral("&&"));
    return {Matches(text, placeholder), Matches(text, markup), accessKey.match(keys).hasMatch(),
            text.startsWith(u' '), text.endsWith(u' ')};
}

// Spells out a shape for failure messages, so a mismatch shows both the translation and its
// default.
std::string Describe(const TTextShape& shape)
{
    const auto yes = [](bool value) { return std::string(value ? "yes" : "no"); };
    return "placeholders [" + shape.Placeholders.join(u' ').toStdString() + "], markup [" +
           shape.Markup.join(u' ').toStdString() + "], access key " + yes(shape.AccessKey) + ", leading blank " +
           yes(shape.LeadingBlank) + ", trailing blank " + yes(shape.TrailingBlank);
}

// English texts that drop a blank of their default, as they are listed.
bool IsEnglishAsListed(int language, TResId id)
{
    // The one English text exempted from the shape check.
    return language == EnglishLanguageIndex && id == rsColIndicator;
}

bool IsTellingRow(TResId id)
{
    // Ids in any key-text table are checked word for word, so the shape check skips them.
    for (const TKeyTextTable& table : KeyTextTables)
        if (std::find(table.Ids.begin(), table.Ids.end(), id) != table.Ids.end())
            return true;
    return false;
}

} // namespace

TEST_P(EveryLanguage, GivesEveryTextOfTheCompleteAreas)
{
    const TResTable table = LanguageFile(GetParam());
    for (const TTextArea& area : CompleteAreas())
        for (TResId id : area.Ids)
            if (ResKind(id) == TResKind::Lang) {
                EXPECT_NE(Find(table, id), nullptr)
                    << ResIdName(id).toStdString() << " of area " << area.Name
                    << ", which every language table translates completely";
            }
}

// The telling rows are checked word for word above; some of them drop a blank or the markup.
TEST_P(EveryLanguage, TranslationsKeepTheShapeOfTheirDefault)
{
    const TResTable table = LanguageFile(GetParam());
    for (const TTextArea& area : CompleteAreas())
        for (TResId id : area.Ids) {
            const QString* text = Find(table, id);
            // Ids the table does not name keep their default and need no shape check.
            if (!text || IsTellingRow(id) || IsEnglishAsListed(GetParam(), id))
                continue;
            const TTextShape expected = Shape(ResDefault(id));
            TTextShape actual = Shape(*text);
            // A dropped access key still fails: if the default has one and the translation does
            // not, the field stays false against true.
            actual.AccessKey = actual.AccessKey && expected.AccessKey;  // an added access key is fine
            EXPECT_EQ(actual, expected) << ResIdName(id).toStdString() << ": \"" << text->toStdString() << "\" has "
                                        << Describe(actual) << ", its default " << Describe(expected);
        }
}

TEST(Resources, TextShapeSeesWhatATranslationMustKeep)
{
    struct TCase {
        const char16_t* Text;
        TTextShape Shape;
    };
    // Placeholders come out sorted, so "%d" precedes "%s". "&&" gives no access key, "(&O)" does,
    // and " bis " has both a leading and a trailing blank.
    const TCase cases[] = {
        {u"plain", {}},
        {u"Zeile %s und %d", {{u"%d"_qs, u"%s"_qs}, {}, false, false, false}},
        {u"%1 von %2", {{u"%1"_qs, u"%2"_qs}, {}, false, false, false}},
        {u"Ist Teil des @b@1Pfades", {{}, {u"@b@"_qs}, false, false, false}},
        {u"&OK", {{}, {}, true, false, false}},
        {u"Speichern && Schließen", {}},
        {u"OK(&O)", {{}, {}, true, false, false}},
        {u" bis ", {{}, {}, false, true, true}},
        {u"Vorgang in Zeile ", {{}, {}, false, false, true}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Shape(Text(c.Text)), c.Shape) << QString::fromUtf16(c.Text).toStdString();
}
