/*
 * Keeps the interface texts in memory and switches them by language. The defaults come from the
 * default table, read once on first use. Each language table is read on its first use and kept for
 * the process, with its Fixed ids dropped. A TResourceTexts holds one pointer per id into those
 * stored texts, starting at the defaults, and its SetLanguage repoints only the ids the language
 * table names. The free functions work on the application's set, reached through AppTexts, and the
 * name and kind arrays are built from the same list as TResId, so position i describes the id
 * whose value is i.
 */
#include "ganttresources.h"

#include <QHash>
#include <QtDebug>
#include <array>
#include <optional>
#include <vector>

#include "ganttrestable.h"

namespace {

#define QUORVATEL_RES_NAME(id, kind) #id,
// Position i holds the spelling of the id whose enum value is i, because both expand the same list
// in the same order.
constexpr const char* IdNames[ResIdCount] = {QUORVATEL_RESOURCE_IDS(QUORVATEL_RES_NAME)};
#undef QUORVATEL_RES_NAME

#define QUORVATEL_RES_KIND(id, kind) TResKind::kind,
// Same order as IdNames; ResKind reads it by the id's value.
constexpr TResKind Kinds[ResIdCount] = {QUORVATEL_RESOURCE_IDS(QUORVATEL_RES_KIND)};
#undef QUORVATEL_RES_KIND

struct TLanguage {
    const char16_t* ListEntry;  // as the options dialog lists it, blanks and all
    const char16_t* Code;
};

// The position is the language index: the SetLanguage procedures at the end and the header's index
// list depend on this order, and LanguageCount sizes the array.
constexpr TLanguage Languages[LanguageCount] = {
    {u"Arabic ", u"ar"},
    {u"简体中文,Chinese", u"zh_CN"},
    {u"繁体中文,Chinese", u"zh_TW"},
    {u"English", u"en"},
    {u"French", u"fr"},
    {u"German", u"de"},
    {u"Hindi", u"hi"},
    {u"ltalian", u"it"},
    {u"Japanese", u"ja"},
    {u"Korean", u"ko"},
    {u"Portuguese", u"pt"},
    {u"Russian", u"ru"},
    {u"Spanish", u"es"},
    {u"Svali", u"sw"},
};

bool IsLanguage(int index)
{
    return index >= 0 && index < LanguageCount;
}

void Warn(int tableIndex, const QStringList& errors)
{
    for (const QString& error : errors)
        qWarning().noquote() << "interface texts," << ResTablePath(tableIndex) + ":" << error;
}

using TDefaults = std::array<QString, ResIdCount>;

// Entries are moved out of the parsed table. LoadResTable has already rejected an id named twice,
// so each slot is written at most once. An id the table lacks gets its own name, for example
// "rsSort", and a warning.
TDefaults LoadDefaults()
{
    TResTable table = LoadResTable(DefaultTableIndex);
    Warn(DefaultTableIndex, table.Errors);
    TDefaults texts;
    bool named[ResIdCount] = {};
    for (TResTableEntry& entry : table.Entries) {
        texts[static_cast<int>(entry.Id)] = std::move(entry.Text);
        named[static_cast<int>(entry.Id)] = true;
    }
    for (int i = 0; i < ResIdCount; ++i) {
        if (!named[i]) {
            // A gap shows as its id rather than as an empty caption.
            texts[i] = ResIdName(static_cast<TResId>(i));
            Warn(DefaultTableIndex, {QStringLiteral("no default for \"%1\"").arg(texts[i])});
        }
    }
    return texts;
}

const TDefaults& Defaults()
{
    // Read on the first call and kept. TResourceTexts stores pointers into this array, so it must
    // outlive every set.
    static const TDefaults texts = LoadDefaults();
    return texts;
}

// The pairs of one language table, read on its first use and kept for the process. The texts
// that have no language texts are dropped: they read their default in every language.
const std::vector<TResTableEntry>& LanguageTable(int index)
{
    // An empty optional means the table has not been read yet. After the read the vector is never
    // changed, which keeps the pointers held in FCurrent valid.
    static std::array<std::optional<std::vector<TResTableEntry>>, LanguageCount> tables;
    // The caller must pass a valid index: SetLanguage checks it first, and IsTextOfAnyLanguage
    // only loops over 0..LanguageCount-1.
    std::optional<std::vector<TResTableEntry>>& slot = tables[index];
    if (!slot) {
        TResTable table = LoadResTable(index);
        // A Fixed id that a language table names is removed and reported, so no language can
        // replace its default.
        std::erase_if(table.Entries, [&](const TResTableEntry& entry) {
            if (ResKind(entry.Id) == TResKind::Lang)
                return false;
            table.Errors << QStringLiteral("\"%1\" has no language texts").arg(ResIdName(entry.Id));
            return true;
        });
        // The warnings are given once, on the read that fills the slot.
        Warn(index, table.Errors);
        slot = std::move(table.Entries);
    }
    return *slot;
}

TResourceTexts& AppTexts()
{
    // Built on the first ResStr or SetLanguage call, starting at the defaults.
    static TResourceTexts texts;
    return texts;
}

} // namespace

TResKind ResKind(TResId id)
{
    // There is no range check: id must be one of the listed ids.
    return Kinds[static_cast<int>(id)];
}

QString ResIdName(TResId id)
{
    return QString::fromLatin1(IdNames[static_cast<int>(id)]);
}

bool ResIdFromName(QStringView name, TResId& id)
{
    // Built once from IdNames, on the first lookup.
    static const QHash<QString, TResId> ids = [] {
        QHash<QString, TResId> hash;
        for (int i = 0; i < ResIdCount; ++i)
            hash.insert(QString::fromLatin1(IdNames[i]), static_cast<TResId>(i));
        return hash;
    }();
    const auto found = ids.constFind(name.toString());
    // For an unknown name, id is left as it was.
    if (found == ids.constEnd())
        return false;
    id = *found;
    return true;
}

TResourceTexts::TResourceTexts()
{
    const TDefaults& defaults = Defaults();
    // Every slot gets a pointer before Text can dereference it.
    for (int i = 0; i < ResIdCount; ++i)
        FCurrent[i] = &defaults[i];
}

// An index outside the list returns false before anything is touched, so the current language
// stays. After a switch to 5 and then to 3, an id that table 5 names and table 3 does not still
// reads table 5's text.
bool TResourceTexts::SetLanguage(int index)
{
    if (!IsLanguage(index))
        return false;
    for (const TResTableEntry& entry : LanguageTable(index))
        FCurrent[static_cast<int>(entry.Id)] = &entry.Text;
    FLanguageIndex = index;
    return true;
}

QString ResStr(TResId id)
{
    return AppTexts().Text(id);
}

QString ResDefault(TResId id)
{
    return Defaults()[static_cast<int>(id)];
}

bool IsTextOfAnyLanguage(TResId id, const QString& text)
{
    // The current text and the default are checked first. Only when both differ are the language
    // tables searched, which reads every table not yet loaded, with its warnings.
    if (text == ResStr(id) || text == ResDefault(id))
        return true;
    for (int index = 0; index < LanguageCount; ++index)
        for (const TResTableEntry& entry : LanguageTable(index))
            if (entry.Id == id && entry.Text == text)
                return true;
    return false;
}

bool SetLanguage(int index)
{
    return AppTexts().SetLanguage(index);
}

int CurrentLanguageIndex()
{
    return AppTexts().LanguageIndex();
}

QString LanguageListEntry(int index)
{
    return IsLanguage(index) ? QString::fromUtf16(Languages[index].ListEntry) : QString();
}

QString LanguageCode(int index)
{
    return IsLanguage(index) ? QString::fromUtf16(Languages[index].Code) : QString();
}

// The indices follow the order of Languages; the result of SetLanguage is dropped.
void SetLanguageArabic() { SetLanguage(0); }
void SetLanguageSimplifiedChinese() { SetLanguage(1); }
void SetLanguageTraditionalChinese() { SetLanguage(2); }
void SetLanguageEnglish() { SetLanguage(3); }
void SetLanguageFrench() { SetLanguage(4); }
void SetLanguageGerman() { SetLanguage(5); }
void SetLanguageHindi() { SetLanguage(6); }
void SetLanguageItalian() { SetLanguage(7); }
void SetLanguageJapanese() { SetLanguage(8); }
void SetLanguageKorean() { SetLanguage(9); }
void SetLanguagePortuguese() { SetLanguage(10); }
void SetLanguageRussian() { SetLanguage(11); }
void SetLanguageSpanish() { SetLanguage(12); }
void SetLanguageSwahili() { SetLanguage(13); }
