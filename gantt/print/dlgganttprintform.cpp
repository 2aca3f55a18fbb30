/*
 * Parses the typed page list of the print dialog and builds the dialog around it. ParsePageRange
 * walks the text with two small readers, ReadNumber and SkipSpaces, which share one position index
 * and move it forward by reference. Each entry is a number, optionally followed by a dash and a
 * second number, and entries are separated by commas. The constructor lays out the printer, range
 * and copies groups, and LocalizeDlg then captions them, finding group boxes and labels by the
 * object names set at construction. accept runs the parser against PageCount only when the range
 * button is chosen and the field is not blank.
 */
#include "dlgganttprintform.h"

#include <QHBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "editcontrols.h"
#include "ganttresources.h"
#include "messages.h"

namespace {

// Reads the run of digits at p into AValue; false when there is none or it overflows.
bool ReadNumber(const QString& S, qsizetype& p, int& AValue)
{
    // start marks where the run began, so that a run of no digits can be told apart from a typed
    // "0".
    const qsizetype start = p;
    // The value is kept in 64 bits and checked after each digit, so it cannot wrap before the
    // check: "2147483648" reaches 2147483648 at its last digit, exceeds the int maximum and
    // returns false.
    qint64 value = 0;
    while (p < S.size() && S[p] >= u'0' && S[p] <= u'9') {
        value = value * 10 + (S[p].unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return false;
        ++p;
    }
    // With no digits at p, AValue becomes 0, p stays where it was, and the result is false.
    AValue = static_cast<int>(value);
    return p > start;
}

// Only the plain space is passed over; a tab or other blank between entries is an unexpected
// character and fails the parse.
void SkipSpaces(const QString& S, qsizetype& p)
{
    while (p < S.size() && S[p] == u' ')
        ++p;
}

} // namespace

bool ParsePageRange(const QString& AText, TPPIntArray& AList, int AMaxPages)
{
    qsizetype from = 0;
    qsizetype to = AText.size();
    // Characters with codes below 33 (the space and control characters) are trimmed from both
    // ends; inside the text only plain spaces are allowed.
    while (from < to && AText[from].unicode() < 33)
        ++from;
    while (to > from && AText[to - 1].unicode() < 33)
        --to;
    const QString S = AText.mid(from, to - from);
    AList.clear();
    // A negative page count counts as zero, so listed has no slots and no index can be kept.
    const int limit = std::max(AMaxPages, 0);
    // listed has one flag per page and marks the indexes already added, so a page named twice
    // keeps its first place: "1-3,2" gives 0, 1, 2.
    std::vector<bool> listed(static_cast<size_t>(limit), false);
    bool valid = false;
    qsizetype p = 0;
    while (p < S.size()) {
        // Every path through an entry either returns false or sets valid, so after the loop valid
        // is false only when the trimmed text was empty and the loop never ran.
        valid = false;
        int first = 0;
        // Each entry must start with digits; a leading comma, dash or letter ends the parse with
        // false.
        if (!ReadNumber(S, p, first))
            return false;
        int last = first;
        SkipSpaces(S, p);
        // A number at the very end of the text is a single page.
        if (p >= S.size()) {
            valid = true;
        } else if (S[p] == u',') {
            ++p;
            valid = true;
        } else if (S[p] == u'-') {
            // After the dash, the end of the text or a comma leaves the range open: with 10 pages
            // "5-" covers pages 5 to 10 (indexes 4 to 9), while "12-" keeps 12 as its end, passes
            // the check below and adds nothing.
            ++p;
            SkipSpaces(S, p);
            // "5-" runs to the last page.
            if (p >= S.size() || S[p] == u',')
                last = std::max(limit, first);
            else if (!ReadNumber(S, p, last))
                return false;
            SkipSpaces(S, p);
            // After a range only a comma or the end of the text may follow, so "1-2 3" fails here.
            if (p < S.size()) {
                if (S[p] != u',')
                    return false;
                ++p;
            }
            valid = true;
        } else {
            // Any other character after a number, such as a letter or a dot, refuses the whole
            // text.
            return false;
        }
        // A reversed range such as "5-3" is refused, not swapped.
        if (last < first)
            return false;
        // Pages beyond the document would be dropped by the printing anyway.
        const int end = std::min(last, limit);
        // With 10 pages and "8-2000000000", end is 10, so the loop runs three times (8, 9, 10).
        for (int n = first; n <= end; ++n) {
            // Page 0 maps to index 0, the same as page 1, so "0,1" yields one index.
            const int index = std::max(n - 1, 0);
            // The bound matters for page 0 in a document of no pages: end is 0, the loop runs
            // once, and index 0 is not below a limit of 0.
            if (index < limit && !listed[static_cast<size_t>(index)]) {
                listed[static_cast<size_t>(index)] = true;
                AList.push_back(index);
            }
        }
        // Spaces after a comma are passed over so the next entry starts at its digits; a trailing
        // comma, as in "1,", ends the loop with valid already set.
        SkipSpaces(S, p);
    }
    return valid;
}

TfrmGanttPrintForm::TfrmGanttPrintForm(QWidget* AOwner) : QDialog(AOwner)
{
    // The dialog stacks the printer group, the page range group, the copies group and the OK and
    // Cancel row from top to bottom.
    auto* layout = new QVBoxLayout(this);

    auto* printerGroup = new QGroupBox(this);
    // Object names let LocalizeDlg find the group boxes and labels it captions, as they are not
    // kept in members.
    printerGroup->setObjectName(QStringLiteral("gbPrinter"));
    auto* printerLayout = new QVBoxLayout(printerGroup);
    lbPrinterName = new QLabel(printerGroup);
    printerLayout->addWidget(lbPrinterName);
    layout->addWidget(printerGroup);

    auto* rangeGroup = new QGroupBox(this);
    rangeGroup->setObjectName(QStringLiteral("gbRange"));
    auto* rangeLayout = new QGridLayout(rangeGroup);
    cbPrintAll = new QRadioButton(rangeGroup);
    cbPrintCurrent = new QRadioButton(rangeGroup);
    cbPrintRange = new QRadioButton(rangeGroup);
    edPageNumbers = new QLineEdit(rangeGroup);
    auto* hint = new QLabel(rangeGroup);
    hint->setObjectName(QStringLiteral("lbRangeHint"));
    // The first two radio buttons span three grid columns; the third shares its row with the page
    // field and the hint label.
    rangeLayout->addWidget(cbPrintAll, 0, 0, 1, 3);
    rangeLayout->addWidget(cbPrintCurrent, 1, 0, 1, 3);
    rangeLayout->addWidget(cbPrintRange, 2, 0);
    rangeLayout->addWidget(edPageNumbers, 2, 1);
    rangeLayout->addWidget(hint, 2, 2);
    layout->addWidget(rangeGroup);
    // Printing every page is the starting choice.
    cbPrintAll->setChecked(true);
    // Typing a page list means printing it.
    connect(edPageNumbers, &QLineEdit::textEdited, cbPrintRange, [this] { cbPrintRange->setChecked(true); });

    auto* settingsGroup = new QGroupBox(this);
    settingsGroup->setObjectName(QStringLiteral("gbSettings"));
    auto* settingsLayout = new QHBoxLayout(settingsGroup);
    auto* copies = new QLabel(settingsGroup);
    copies->setObjectName(QStringLiteral("lbCopies"));
    seCopies = new QSpinBox(settingsGroup);
    // The copy count runs from 1 to 100 and starts at 1.
    seCopies->setRange(1, 100);
    seCopies->setValue(1);
    // As the buddy, the spin box gets the focus when the label's shortcut is pressed.
    copies->setBuddy(seCopies);
    settingsLayout->addWidget(copies);
    settingsLayout->addWidget(seCopies);
    settingsLayout->addStretch();
    layout->addWidget(settingsGroup);

    auto* row = new QHBoxLayout;
    // AddOkCancelButtons puts both buttons into row; they are wired to accept and reject right
    // after.
    const TOkCancelButtons buttons = AddOkCancelButtons(this, row);
    bnOkBtn = buttons.OK;
    bnCancelBtn = buttons.Cancel;
    connect(bnOkBtn, &QPushButton::clicked, this, &TfrmGanttPrintForm::accept);
    connect(bnCancelBtn, &QPushButton::clicked, this, &TfrmGanttPrintForm::reject);
    layout->addLayout(row);

    // LocalizeDlg runs after every object name it looks up has been given.
    LocalizeDlg();
    // Until a caller names a printer, the label shows the no-printer text.
    SetPrinterName(QString());
}

void TfrmGanttPrintForm::LocalizeDlg()
{
    const QString colon = QStringLiteral(":");
    setWindowTitle(ResStr(TResId::rsPfPrinter));
    // The window title and the printer group share one resource; only the group caption gets the
    // colon.
    findChild<QGroupBox*>(QStringLiteral("gbPrinter"))->setTitle(ResStr(TResId::rsPfPrinter) + colon);
    findChild<QGroupBox*>(QStringLiteral("gbRange"))->setTitle(ResStr(TResId::rsPfRange) + colon);
    findChild<QGroupBox*>(QStringLiteral("gbSettings"))->setTitle(ResStr(TResId::rsPfSettings) + colon);
    cbPrintAll->setText(ResStr(TResId::rsAll));
    cbPrintCurrent->setText(ResStr(TResId::rsPfCurrentPage));
    cbPrintRange->setText(ResStr(TResId::rsPfPages) + colon);
    findChild<QLabel*>(QStringLiteral("lbRangeHint"))->setText(ResStr(TResId::rsPfRangeHint));
    findChild<QLabel*>(QStringLiteral("lbCopies"))->setText(ResStr(TResId::rsPfCopies));
    bnOkBtn->setText(ResStr(TResId::rsOK));
    bnCancelBtn->setText(ResStr(TResId::rsCancel));
}

void TfrmGanttPrintForm::SetPrinterName(const QString& AName)
{
    lbPrinterName->setText(AName.isEmpty() ? ResStr(TResId::rsPfNoPrinter) : AName);
}

void TfrmGanttPrintForm::accept()
{
    // Clearing first means that the all-pages or current-page choice, or a blank field, leaves
    // lPrintRange empty.
    lPrintRange.clear();
    // An empty list prints every page.
    if (cbPrintRange->isChecked() && !edPageNumbers->text().trimmed().isEmpty()) {
        // A list that parses but keeps no index, such as "50" in a 10-page document, is refused
        // the same as unreadable text; the message adds the page count.
        if (!ParsePageRange(edPageNumbers->text(), lPrintRange, PageCount) || lPrintRange.empty()) {
            // Cleared again because ParsePageRange leaves in the list the indexes it read before
            // an error.
            lPrintRange.clear();
            MessageDlg(ResStr(TResId::rsPfInvalidRange) + QStringLiteral("\n") + ResStr(TResId::rsPrintPageCountBefore) +
                           QString::number(PageCount) + ResStr(TResId::rsPrintPageCountAfter),
                       TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
            // The field gets the focus with its text selected, ready to be retyped, and the dialog
            // stays open.
            edPageNumbers->setFocus();
            edPageNumbers->selectAll();
            return;
        }
    }
    // Only this path closes the dialog as accepted.
    QDialog::accept();
}
