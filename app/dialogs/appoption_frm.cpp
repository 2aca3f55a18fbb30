/*
 * Lays out the options dialog as a style group and a language group, each holding one combo box,
 * above an OK button. The constructor captions the dialog, fills the language list, then fills the
 * style list with the names for the stored language. Only after that does it connect the activated
 * signals, so filling and preselecting neither apply nor store anything. Picking a language
 * applies it, writes it to the option file, refills the style list with that language's names and
 * recaptions the dialog. Picking a style applies the English style name at the same index and
 * stores both the index and the name.
 */
#include "appoption_frm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ganttresources.h"
#include "languageswitch.h"
#include "optionini.h"
#include "stylemanager.h"

namespace {

// Display names of the thirteen styles, by language group.
constexpr const char16_t* SimplifiedChineseStyleNames[] = {
    u"砂岩", u"暗光", u"薰衣草", u"天空之城", u"Windows视窗", u"暗黑", u"紫荆",
    u"墨蓝", u"冰夜", u"墨金", u"月影", u"墨红", u"雪银"};
constexpr const char16_t* TraditionalChineseStyleNames[] = {
    u"砂岩", u"暗光", u"薰衣草", u"天空之城", u"Windows視窗", u"暗黑", u"紫荊",
    u"墨藍", u"冰夜", u"墨金", u"月影", u"墨紅", u"雪銀"};

// The list index to select for a stored value: none (-1) outside the list.
int EntryFor(const QComboBox* list, int stored)
{
    // A stored index of 20 in a 13-entry list, or a stored -1, gives -1, which leaves the list
    // with no selection.
    return stored >= 0 && stored < list->count() ? stored : -1;
}

} // namespace

TfrmAppOption::TfrmAppOption(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAppOption"));
    FStyleGroup = new QGroupBox(this);
    scComboBox1 = new QComboBox(FStyleGroup);
    scComboBox1->setObjectName(QStringLiteral("scComboBox1"));
    (new QVBoxLayout(FStyleGroup))->addWidget(scComboBox1);

    FLanguageGroup = new QGroupBox(this);
    CBLange = new QComboBox(FLanguageGroup);
    CBLange->setObjectName(QStringLiteral("CBLange"));
    (new QVBoxLayout(FLanguageGroup))->addWidget(CBLange);

    FOK = new QPushButton(this);
    FOK->setObjectName(QStringLiteral("btnOK"));
    FOK->setDefault(true);
    connect(FOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FOK);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FStyleGroup);
    layout->addWidget(FLanguageGroup);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(320);

    // LocalizeDlg writes to all four captioned widgets, so it can only run once they exist.
    LocalizeDlg();
    const int langIndex = OptionIni::LangIndex();
    for (int i = 0; i < LanguageCount; ++i)
        CBLange->addItem(LanguageListEntry(i));
    FillStyleList(langIndex);
    // A stored language index outside the list leaves no language selected.
    CBLange->setCurrentIndex(EntryFor(CBLange, langIndex));

    // Choices take effect when the user picks an entry, not when the lists are filled.
    connect(CBLange, &QComboBox::activated, this, &TfrmAppOption::CBLangeClick);
    connect(scComboBox1, &QComboBox::activated, this, &TfrmAppOption::scComboBox1Click);
}

void TfrmAppOption::LocalizeDlg()
{
    setWindowTitle(ResStr(TResId::rsOptions));
    FStyleGroup->setTitle(ResStr(TResId::rsStyle));
    FLanguageGroup->setTitle(ResStr(TResId::rsLanguage));
    FOK->setText(ResStr(TResId::rsOK));
}

QString TfrmAppOption::StoredLanguageName(int index)
{
    switch (index) {
    case 0: return QStringLiteral("Arabic");
    case 1: return QStringLiteral("简体中文,Chinese)");
    case 2: return QStringLiteral("繁体中文,Chinese)");
    default: return LanguageListEntry(index);
    }
}

QStringList TfrmAppOption::StyleDisplayNames(int languageIndex)
{
    QStringList names;
    // Indices 1 and 2 use the matching table. Its order must stay aligned with
    // TStyleManager::StyleNames, because scComboBox1Click maps the picked list index back through
    // that list.
    if (languageIndex == 1 || languageIndex == 2) {
        for (const char16_t* name : languageIndex == 1 ? SimplifiedChineseStyleNames : TraditionalChineseStyleNames)
            names << QString::fromUtf16(name);
        return names;
    }
    // Every other language shows the style manager's own names, with entry 6 replaced by its own
    // display text.
    names = TStyleManager::StyleNames();
    names[6] = QStringLiteral("ZOR Purple");  // shown so, applied as "Windows10 Purple"
    return names;
}

void TfrmAppOption::FillStyleList(int languageIndex)
{
    // Signals of the list are blocked while it is cleared, refilled and preselected, so none of
    // these changes notifies a connected slot.
    const QSignalBlocker blocker(scComboBox1);
    scComboBox1->clear();
    scComboBox1->addItems(StyleDisplayNames(languageIndex));
    scComboBox1->setCurrentIndex(EntryFor(scComboBox1, OptionIni::StyleIndex()));
}

void TfrmAppOption::CBLangeClick(int index)
{
    // A language that fails to apply is not stored, and the style list and captions stay as they
    // were.
    if (!ApplyLanguage(index))
        return;
    // The language is stored only after it was applied. The style list and captions are then
    // redone before the open windows are told through LanguageChanged.
    OptionIni::WriteLanguage(index, StoredLanguageName(index));
    FillStyleList(index);
    LocalizeDlg();
    emit LanguageChanged(index);
}

void TfrmAppOption::scComboBox1Click(int index)
{
    // The name applied and stored is always the style manager's name, whatever language the list
    // shows; the list index is the only link between the two.
    const QStringList& names = TStyleManager::StyleNames();
    if (index < 0 || index >= names.size())
        return;
    // An index outside the manager's list returns above without applying or storing anything.
    TStyleManager::TrySetStyle(names[index]);
    OptionIni::WriteStyle(index, names[index]);
}
