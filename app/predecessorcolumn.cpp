/*
 * Turns the text of a before-work cell into finish-to-start links and keeps that text in step when
 * links are drawn or deleted. The free routines parse and rewrite row-number lists. They also
 * parse the «7+3» shorthand and the link notation through two compiled PCRE2 patterns.
 * TPredecessorColumn runs an in-place edit in order: CellStartEditing records the cell and the
 * undo top, then CellValidate normalizes the typed text, picks a case and hands a TUpdate to
 * Update. Update checks every number and every link before it changes anything, then makes all
 * changes in one undo entry.
 */
#include "predecessorcolumn.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttconsts.h"
#include "ganttdatacontroller.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"
#include "messages.h"

namespace {

// Wide punctuation that typed text may carry: the normalizers turn the comma and the full stop
// into "," and drop the space.
const QChar FullWidthComma(0xFF0C);
const QChar IdeographicFullStop(0x3002);
const QChar IdeographicSpace(0x3000);

// One compiled expression, matched against QString data with the 16-bit API.
class TPattern {
public:
    // Compiled with no options, so matching is case-sensitive. A failure throws, because the
    // patterns are fixed text rather than user input.
    explicit TPattern(const char16_t* APattern)
    {
        int error = 0;
        PCRE2_SIZE offset = 0;
        FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(APattern), PCRE2_ZERO_TERMINATED, 0, &error, &offset,
                              nullptr);
        if (!FCode)
            throw std::logic_error("predecessor pattern does not compile");
    }
    ~TPattern() { pcre2_code_free(FCode); }
    TPattern(const TPattern&) = delete;
    TPattern& operator=(const TPattern&) = delete;

    // The groups of a whole match, or nothing.
    bool Match(const QString& AText, QStringList& AGroups) const
    {
        // The match data is sized from the pattern, so it has a slot for every group, and it is
        // freed on every return.
        std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
            pcre2_match_data_create_from_pattern(FCode, nullptr), &pcre2_match_data_free);
        // The length is in 16-bit code units, as the pattern was built for. A negative result is
        // no match or an error, and both count as no match.
        const int rc = pcre2_match(FCode, reinterpret_cast<PCRE2_SPTR>(AText.utf16()), AText.size(), 0, 0,
                                   data.get(), nullptr);
        if (rc <= 0)
            return false;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
        AGroups.clear();
        // rc is the highest set group plus one, so trailing unset groups are not appended and
        // groups.value() gives an empty string for them. «7FS+3» against the lag pattern gives the
        // groups «7FS+3», «7», «FS+» and «3».
        for (int i = 0; i < rc; ++i) {
            if (ovector[2 * i] == PCRE2_UNSET)
                AGroups << QString();
            else
                AGroups << AText.mid(static_cast<qsizetype>(ovector[2 * i]),
                                     static_cast<qsizetype>(ovector[2 * i + 1] - ovector[2 * i]));
        }
        return true;
    }

private:
    pcre2_code* FCode = nullptr;
};

// \d is ASCII only here (no Unicode properties): full-width digits are no notation.
const TPattern& LagNotation()
{
    // Group 1 is the row, group 2 the link kind and group 3 the lag. SS takes only "+", so «4SS-1»
    // is not notation.
    static const TPattern pattern(u"^(\\d+)(FS[-+]|SS\\+|FF[-+])(\\d+)$");
    return pattern;
}

const TPattern& ListNotation()
{
    // Group 1 is the comma list and group 2 the kind: «2,3SS» gives «2,3» and «SS». No blanks are
    // allowed, and FS has no list form.
    static const TPattern pattern(u"^(\\d+(?:,\\d+)*)(SS|FF|SF)$");
    return pattern;
}

// A decimal whole number that fits an int, with an optional sign.
bool ReadWholeNumber(const QString& AText, int& AValue)
{
    // A lone sign is refused. Only ASCII digits pass, and toInt's ok flag refuses a value too
    // large for an int.
    if (AText.isEmpty())
        return false;
    int i = AText[0] == QLatin1Char('+') || AText[0] == QLatin1Char('-') ? 1 : 0;
    if (i == AText.size())
        return false;
    for (; i < AText.size(); ++i)
        if (AText[i] < QLatin1Char('0') || AText[i] > QLatin1Char('9'))
            return false;
    bool ok = false;
    AValue = AText.toInt(&ok, 10);
    return ok;
}

// Entries that are not whole numbers are dropped, and the set sorts and merges duplicates:
// «3,x,1,3» gives {1, 3}.
std::set<int> WholeNumbers(const QString& AText)
{
    std::set<int> numbers;
    QString text = AText;
    text.replace(FullWidthComma, QLatin1Char(','));
    for (const QString& entry : text.split(QLatin1Char(','))) {
        int value = 0;
        if (ReadWholeNumber(TrimControls(entry), value))
            numbers.insert(value);
    }
    return numbers;
}

// The set gives numeric order, so {2, 10} becomes «2,10».
QString JoinNumbers(const std::set<int>& ANumbers)
{
    QStringList parts;
    for (int n : ANumbers)
        parts << QString::number(n);
    return parts.join(QLatin1Char(','));
}

// "%d" placeholders in order.
QString FormatNumbers(QString AFormat, std::initializer_list<int> AValues)
{
    // Each value replaces the first "%d" still left. Extra values are ignored and extra
    // placeholders stay: «%d of %d» with {2, 9, 5} gives «2 of 9».
    for (int value : AValues) {
        const qsizetype at = AFormat.indexOf(QLatin1String("%d"));
        if (at < 0)
            break;
        AFormat.replace(at, 2, QString::number(value));
    }
    return AFormat;
}

// Only ASCII blanks are removed before counting. «7 + 3» passes; «+3» (empty left side), «7+-3»
// and «7+3+1» fail.
bool IsLagForm(const QString& AText, QChar ASign)
{
    QString text = AText;
    text.remove(QLatin1Char(' '));
    if (text.count(ASign) != 1)
        return false;
    const qsizetype at = text.indexOf(ASign);
    return IsDigitString(text.left(at)) && IsDigitString(text.mid(at + 1));
}

// The row's first bar when it is a task or a milestone: the bars a typed number links.
TGanttBaseBar* LinkableBar(const TGanttRow* ARow)
{
    // Only bar 0 is looked at. A null bar counts as a base bar, so it is not linkable either.
    if (!ARow || ARow->BarCount() == 0)
        return nullptr;
    TGanttBaseBar* bar = ARow->GetBar(0);
    const TGanttBarType kind = bar ? bar->BarType() : TGanttBarType::btBaseBar;
    return kind == TGanttBarType::btTaskBar || kind == TGanttBarType::btMileStoneBar ? bar : nullptr;
}

} // namespace

// The lag form is tried first. LagPart gets only the digits: the kind and the sign of group 2 are
// not returned.
bool ParseLinkNotation(const QString& Text, QString& RowPart, QString& LagPart)
{
    RowPart.clear();
    LagPart.clear();
    QStringList groups;
    if (LagNotation().Match(Text, groups)) {
        RowPart = groups.value(1);
        LagPart = groups.value(3);
        return true;
    }
    if (ListNotation().Match(Text, groups)) {
        RowPart = groups.value(1);
        return true;
    }
    return false;
}

// «0» alone passes, but «0,3», «3,,4» and «3,» fail, and so does any empty entry. Signed entries
// such as «-2» pass.
bool IsRowNumberList(const QString& Text)
{
    QString text = Text;
    text.replace(FullWidthComma, QLatin1Char(','));
    text = TrimControls(text);
    if (text.isEmpty())
        return false;
    const QStringList entries = text.split(QLatin1Char(','));
    if (entries.size() == 1 && TrimControls(entries[0]) == QLatin1String("0"))
        return true;
    for (const QString& raw : entries) {
        const QString entry = TrimControls(raw);
        int value = 0;
        if (entry.isEmpty() || entry == QLatin1String("0") || !ReadWholeNumber(entry, value))
            return false;
    }
    return true;
}

bool IsPlusLagForm(const QString& Text) { return IsLagForm(Text, QLatin1Char('+')); }
bool IsMinusLagForm(const QString& Text) { return IsLagForm(Text, QLatin1Char('-')); }

bool IsDigitString(const QString& Text)
{
    if (Text.isEmpty())
        return false;
    return std::all_of(Text.begin(), Text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The lists are built by walking the sets, so each comes out ascending. Old «3,5» and new «5,7»
// give Common [5], Added [7] and Removed [3].
void CompareRowNumberLists(const QString& OldText, const QString& NewText, QStringList& Common, QStringList& Added,
                           QStringList& Removed)
{
    Common.clear();
    Added.clear();
    Removed.clear();
    const std::set<int> before = WholeNumbers(OldText);
    const std::set<int> after = WholeNumbers(NewText);
    for (int n : after)
        (before.count(n) ? Common : Added) << QString::number(n);
    for (int n : before)
        if (!after.count(n))
            Removed << QString::number(n);
}

// Only one comma is dropped at each end, so empty inner entries survive. Update builds its text
// with a leading "," for this.
void NormalizeRowNumberList(QString& Text)
{
    QString text = TrimControls(Text);
    if (text.startsWith(QLatin1Char(',')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    QStringList entries = text.split(QLatin1Char(','));
    std::sort(entries.begin(), entries.end());
    Text = entries.join(QLatin1Char(','));
}

// Unlike WholeNumbers, a full-width comma is not split here. «5,2» plus «3» gives «2,3,5».
QString MergeRowNumbers(const QString& Text, const QString& NumberText)
{
    std::set<int> numbers;
    for (const QString& entry : Text.split(QLatin1Char(','))) {
        int value = 0;
        if (ReadWholeNumber(TrimControls(entry), value))
            numbers.insert(value);
    }
    int value = 0;
    if (ReadWholeNumber(TrimControls(NumberText), value))
        numbers.insert(value);
    return JoinNumbers(numbers);
}

// Entries are compared after TrimControls, but kept ones stay untrimmed. «2, 5,7» without 5 gives
// «2,7»; «5» without 5 gives an empty text.
void RemoveRowNumber(QString& Text, int RowNumber)
{
    QStringList kept;
    for (const QString& entry : Text.split(QLatin1Char(','))) {
        int value = 0;
        if (ReadWholeNumber(TrimControls(entry), value) && value == RowNumber)
            continue;
        kept << entry;
    }
    Text = kept.join(QLatin1Char(','));
}

// Full stops count as separators too: «2. 3,» becomes «2,3».
QString NormalizeTypedPredecessors(const QString& Text)
{
    QString text = Text;
    text.replace(FullWidthComma, QLatin1Char(','));
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    text.replace(IdeographicFullStop, QLatin1Char(','));
    text.remove(QLatin1Char(' '));
    text.remove(IdeographicSpace);
    text = TrimControls(text);
    if (text.startsWith(QLatin1Char(',')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

// --- TPredecessorColumn -------------------------------------------------------------------------

// One update of a cell's links: the rows listed before and now, and the lag form's suffix.
struct TPredecessorColumn::TUpdate {
    // OldRows and NewRows are comma lists of 1-based row numbers. Suffix is the lag form's tail,
    // such as «FS+3».
    TGanttRow* Row = nullptr;
    QString OldRows;
    QString NewRows;
    QString Suffix;
    // The lag of the lag form in working days; unset for a plain list.
    bool HasLag = false;
    int Lag = 0;
    // The old text was a lag form (its one row's link carries that lag).
    bool OldHadLag = false;
    // Whether the editor recorded the state before the edit.
    bool EditorPushed = false;
    // Result is the text the cell keeps. Cleared is set when a 0 among the new numbers emptied the
    // cell.
    QString Result;
    bool Cleared = false;
};

TPredecessorColumn::TPredecessorColumn(TCustomGanttChart* AChart) : FChart(AChart) {}

bool TPredecessorColumn::IsBeforeWorkColumn(int AColumn) const
{
    // The range check keeps GetGanttColumn from being asked for a column the chart does not have.
    if (AColumn < 0 || AColumn >= FChart->Columns()->Count())
        return false;
    return FChart->GetGanttColumn(AColumn)->PropertySelector() == TGanttColumnEditorType::etBeforeWork;
}

void TPredecessorColumn::CellStartEditing(TGanttCell* Cell)
{
    FCellBackup.OriginalValue = Cell->Value();
    FCellBackup.OriginalText = Cell->Text();
    FIsEditing = true;
    const auto& stack = FChart->UndoRedoStack()->UndoStack();
    // 0 stands for an empty stack. CellValidate compares the top ID with this one to learn whether
    // the editor pushed an entry.
    FUndoTop = stack.empty() ? 0 : stack.back()->ID();
}

void TPredecessorColumn::RemoveLinksInto(TGanttRow* ARow)
{
    TGanttDataController* dc = FChart->DataController();
    // Walking backwards keeps the lower indices valid while links are removed. Every link into the
    // row goes, whatever its source or type.
    for (int i = dc->ConnectionsCount() - 1; i >= 0; --i) {
        TBarConnection* link = dc->GetConnection(i);
        TGanttBaseBar* to = link ? link->BarTo() : nullptr;
        if (to && to->Row() == ARow)
            dc->RemoveConnection(link);
    }
}

void TPredecessorColumn::CellValidate(TGanttCell* Cell, QVariant& AValue, QString& AText)
{
    if (!IsBeforeWorkColumn(Cell->ColumnIndex()))
        return;
    // The guard repaints the chart on every exit below, thrown ones included.
    struct TRepaint {
        TCustomGanttChart* Chart;
        ~TRepaint() { Chart->Update(); }
    } repaint{FChart};
    if (!FIsEditing)
        return;
    TGanttRow* row = FChart->GetAbsoluteGanttRow(Cell->AbsoluteRowIndex());
    if (!row)
        return;
    // The normalized text goes back to the editor even on the early returns below, so notation the
    // user keeps is stored normalized.
    const QString typed = NormalizeTypedPredecessors(AValue.toString());
    AValue = typed;
    AText = typed;
    // Link notation is not typed: it is made from the shorthand «7+3».
    const auto refuse = [] { throw std::runtime_error(ResStr(TResId::rsPredInvalidInput).toStdString()); };
    const auto& stack = FChart->UndoRedoStack()->UndoStack();
    // A new top entry means the editor recorded the state before this edit, and the link changes
    // can join that entry.
    const bool editorPushed = !stack.empty() && stack.back()->ID() != FUndoTop;

    // Empty or «0» removes every link into the row, not only the listed ones, and ends the edit.
    if (typed.isEmpty() || typed == QLatin1String("0")) {
        ChangeLinks(editorPushed, [&] { RemoveLinksInto(row); });
        AValue = QString();
        AText = QString();
        FIsEditing = false;
        return;
    }

    const QString& before = FCellBackup.OriginalText;
    QString oldRowPart;
    QString oldLagPart;
    const bool oldNotation = ParseLinkNotation(before, oldRowPart, oldLagPart);
    QString rowPart;
    QString lagPart;
    const bool newNotation = ParseLinkNotation(typed, rowPart, lagPart);
    const bool plus = IsPlusLagForm(typed);
    const bool shorthand = plus || IsMinusLagForm(typed);

    TUpdate update;
    update.Row = row;
    update.EditorPushed = editorPushed;
    // For «7+3», at is 1: NewRows is «7», Lag is 3 and Suffix is «FS+3». «7-2» gives Lag -2 and
    // Suffix «FS-2». The lag is digits only, so toInt fails only when the lag overflows.
    const auto fromShorthand = [&](const QString& AOldRows) {
        const QChar sign = plus ? QLatin1Char('+') : QLatin1Char('-');
        const qsizetype at = typed.indexOf(sign);
        update.OldRows = AOldRows;
        update.NewRows = typed.left(at);
        const QString lag = typed.mid(at + 1);
        bool ok = false;
        update.Lag = lag.toInt(&ok);
        if (!ok)
            throw std::runtime_error(ResStr(TResId::rsPredBadLag).replace(QLatin1String("%s"), lag).toStdString());
        if (!plus)
            update.Lag = -update.Lag;
        update.HasLag = true;
        update.Suffix = QLatin1String("FS") + sign + lag;
    };
    // Only the lag pattern accepts FS, so this marks an old «7FS+3»-style text.
    const bool oldFsLag = oldNotation && (before.contains(QLatin1String("FS+")) || before.contains(QLatin1String("FS-")));
    const bool oldIsList = before.isEmpty() || IsRowNumberList(before);
    // Replacing one notation with another, for example «4SS+1» with «4FF-1», is refused.
    if (oldNotation && newNotation)
        refuse();
    // A shorthand or a list replaces the old rows; anything else is refused.
    const auto fromTyped = [&](const QString& AOldRows) {
        if (shorthand) {
            fromShorthand(AOldRows);
        } else if (IsRowNumberList(typed)) {
            update.OldRows = AOldRows;
            update.NewRows = typed;
        } else {
            refuse();
        }
    };
    // With an old FS lag, only the old row counts as the old list. Typed «7FS+3» fails both
    // fromTyped tests and is refused.
    if (oldFsLag) {
        update.OldHadLag = true;
        fromTyped(oldRowPart);
    } else if (oldNotation) {
        return;  // SS, FF and SF notation: the typed text stays, the links are the user's own
    } else if (oldIsList) {
        if (newNotation)
            refuse();
        fromTyped(before);
    } else {
        return;  // any other text: stored as typed, no link changes
    }
    // Update may throw. The message then reaches the editor, and AValue and AText keep the
    // normalized text.
    Update(update);
    AValue = update.Result;
    AText = update.Result;
    if (update.Cleared)
        FIsEditing = false;
}

void TPredecessorColumn::ChangeLinks(bool AEditorPushed, const std::function<void()>& AChange)
{
    // The editor's entry holds the state before the edit, links included: the link changes
    // belong to it. Without that entry they make one entry of their own.
    FChart->DataController()->ChangeInOneEntry(AEditorPushed, AChange);
}

void TPredecessorColumn::Update(TUpdate& U)
{
    TGanttDataController* dc = FChart->DataController();
    // own is the row's 1-based number, which a row may not list for itself.
    const int own = U.Row->AbsoluteIndex() + 1;
    const int count = FChart->AbsoluteRowCount();
    QStringList common;
    QStringList added;
    QStringList removed;
    CompareRowNumberLists(U.OldRows, U.NewRows, common, added, removed);

    // Every bad number in one message.
    QStringList errors;
    int position = 0;
    bool zero = false;
    // Only new numbers are checked, and position counts within the ascending Added list, not the
    // typed text. With 10 rows and own 4, Added [4, 12] yields two messages, for positions 1 and
    // 2.
    for (const QString& text : added) {
        ++position;
        const int v = text.toInt();
        if (v < 0 || v > count || v == own)
            errors << FormatNumbers(ResStr(TResId::rsPredOutOfRange), {position, v, count});
        zero = zero || v == 0;
    }
    if (!errors.isEmpty())
        throw std::runtime_error(
            (ResStr(TResId::rsPredErrorsFound) + QLatin1Char('\n') + errors.join(QLatin1Char('\n'))).toStdString());

    // IsRowNumberList refuses 0 next to other entries, so this case is reached by a shorthand such
    // as «0+2». The links from the old rows go; links into the row from other rows stay.
    if (zero) {
        // 0 among the new numbers: the listed predecessors go, the cell ends empty.
        const std::set<int> oldRows = WholeNumbers(U.OldRows);
        ChangeLinks(U.EditorPushed, [&] {
            for (int w : oldRows)
                RemoveLinksFromRow(U.Row, w);
        });
        U.Result.clear();
        U.Cleared = true;
        return;
    }

    // Links that the chart would refuse are found before anything changes.
    TGanttBaseBar* to = LinkableBar(U.Row);
    std::vector<std::pair<TGanttBaseBar*, TGanttBaseBar*>> toMake;
    bool refused = false;
    QStringList unlinked;
    for (const QString& text : added) {
        // Added numbers were checked to lie from 1 to count, so this lookup is for an existing
        // row.
        TGanttRow* fromRow = FChart->GetAbsoluteGanttRow(text.toInt() - 1);
        TGanttBaseBar* from = LinkableBar(fromRow);
        if (!from || !to) {
            // The number stays in the text without a link; the user is told below.
            unlinked << text;
            continue;
        }
        if (FindLink(from, to))
            continue;  // the link is there already
        // Links between a row and its parent or child, or links the connection graph will not add,
        // refuse the whole edit before anything has changed.
        if (dc->IsRowChildOfParent(fromRow, U.Row) || dc->IsRowChildOfParent(U.Row, fromRow) ||
            !dc->ConnectionGraph().CanAdd(from->GUID(), to->GUID()))
            refused = true;
        else
            toMake.emplace_back(from, to);
    }
    if (refused)
        throw std::runtime_error(ResStr(TResId::rsPredLinkRefused).toStdString());

    std::vector<TBarConnection*> made;
    std::vector<TUndoConnection> dropped;
    try {
        ChangeLinks(U.EditorPushed, [&] {
            for (const auto& [from, into] : toMake) {
                // Links made so far are recorded so that TakeBackLinks can remove them if a later
                // step throws.
                TBarConnection* link = dc->AddTaskBarConnection(from, into, TBarConnectionType::bcFinishToStart, false);
                if (!link)
                    throw std::runtime_error(ResStr(TResId::rsPredLinkRefused).toStdString());
                made.push_back(link);
            }
            for (const QString& text : removed)
                RemoveLinksFromRow(U.Row, text.toInt(), &dropped);
            // The lag of the lag form is the link's lag; a plain list that replaces a lag form
            // takes the lag away from the link it keeps.
            if (U.HasLag || U.OldHadLag) {
                // The lag goes on the one link named by the lag form, or is reset to 0 on the kept
                // link of a replaced lag form. Old «7FS+3» typed as «7» sets 0; typed as «8», no
                // lag is set because row 7 is gone.
                const std::set<int> rows = WholeNumbers(U.HasLag ? U.NewRows : U.OldRows);
                if (rows.size() == 1 && WholeNumbers(U.NewRows).count(*rows.begin()) && to)
                    SetLag(LinkableBar(FChart->GetAbsoluteGanttRow(*rows.begin() - 1)), to, U.HasLag ? U.Lag : 0);
            }
        });
    } catch (const std::exception&) {
        // The editor puts back its entry's state; without one, the links are taken back here.
        if (!U.EditorPushed)
            dc->TakeBackLinks(made, dropped);
        throw;
    }

    // Common and added numbers, removed ones left out, are sorted as text: [5] and [7] give «5,7»,
    // [2] and [10] give «10,2». «7» with Suffix «FS+3» is stored as «7FS+3».
    QString text;
    for (const QString& n : common)
        text += QLatin1Char(',') + n;
    for (const QString& n : added)
        text += QLatin1Char(',') + n;
    NormalizeRowNumberList(text);
    U.Result = text + U.Suffix;
    // Unlinked numbers stay in the text and the user is told after the links have changed.
    if (!unlinked.isEmpty())
        MessageDlg(ResStr(TResId::rsPredNoLink).replace(QLatin1String("%s"), unlinked.join(QLatin1String(", "))),
                   TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
}

void TPredecessorColumn::SetLag(TGanttBaseBar* AFrom, TGanttBaseBar* ATo, int ALag)
{
    // A missing predecessor bar or a missing link leaves the lag alone.
    if (TBarConnection* link = AFrom ? FindLink(AFrom, ATo) : nullptr)
        FChart->DataController()->SetConnectionLag(link, ALag);
}

TBarConnection* TPredecessorColumn::FindLink(const TGanttBaseBar* AFrom, const TGanttBaseBar* ATo) const
{
    // Both bars must be non-null. The first incoming link of ATo from AFrom's GUID is returned.
    for (TBarConnection* link : FChart->DataController()->ConnectionGraph().Incoming(ATo->GUID()))
        if (link->BarFromGUID() == AFrom->GUID())
            return link;
    return nullptr;
}

void TPredecessorColumn::RemoveLinksFromRow(TGanttRow* ARow, int ARowNumber, std::vector<TUndoConnection>* ADropped)
{
    TGanttDataController* dc = FChart->DataController();
    // Row numbers are 1-based, and a number with no row removes nothing.
    const TGanttRow* fromRow = FChart->GetAbsoluteGanttRow(ARowNumber - 1);
    if (!fromRow)
        return;
    for (int i = dc->ConnectionsCount() - 1; i >= 0; --i) {
        TBarConnection* link = dc->GetConnection(i);
        TGanttBaseBar* from = link ? link->BarFrom() : nullptr;
        TGanttBaseBar* to = link ? link->BarTo() : nullptr;
        if (!from || !to || from->Row() != fromRow || to->Row() != ARow)
            continue;
        // The fields are copied before RemoveConnection, while the link is still there. A later
        // refusal throws with the earlier removals already in ADropped.
        TUndoConnection saved;
        saved.BarFromGUID = link->BarFromGUID();
        saved.BarToGUID = link->BarToGUID();
        saved.ConnectionType = link->ConnectionType();
        saved.MinDistance = link->MinDistance();
        if (!dc->RemoveConnection(link))
            throw std::runtime_error(ResStr(TResId::rsPredLinkRefused).toStdString());
        if (ADropped)
            ADropped->push_back(saved);
    }
}

void TPredecessorColumn::RewriteCellsOf(TGanttRow* ARow,
                                        const std::function<std::optional<QString>(const QString&)>& ARewrite)
{
    std::vector<std::pair<TGanttCell*, QString>> texts;
    // Both bounds apply, so a row with fewer cells than columns is not read past its end. The
    // texts are gathered first and passed to FollowCellTexts in one call.
    for (int c = 0; c < FChart->Columns()->Count() && c < ARow->CellCount(); ++c) {
        if (!IsBeforeWorkColumn(c))
            continue;
        TGanttCell* cell = ARow->GetGanttCell(c);
        if (std::optional<QString> text = ARewrite(cell->Text()))
            texts.emplace_back(cell, *std::move(text));
    }
    FChart->DataController()->FollowCellTexts(texts);
}

void TPredecessorColumn::ConnectionAccepted(TGanttBaseBar* BarFrom, TGanttBaseBar* BarTo)
{
    // Only the Gantt view adds numbers; removal below has no such check.
    if (FChart->GraphType() != TGraphType::gtGantt || !BarFrom || !BarTo || !BarFrom->Row() || !BarTo->Row())
        return;
    const QString number = QString::number(BarFrom->Row()->AbsoluteIndex() + 1);
    RewriteCellsOf(BarTo->Row(), [&](const QString& AText) -> std::optional<QString> {
        QString rowPart;
        QString lagPart;
        if (ParseLinkNotation(AText, rowPart, lagPart))
            return std::nullopt;
        // Cells without notation always get a text, and entries that are not numbers go: «x,3»
        // with row 5 becomes «3,5».
        return MergeRowNumbers(AText, number);
    });
}

void TPredecessorColumn::ConnectionRemoved(TGanttBaseBar* BarFrom, TGanttBaseBar* BarTo)
{
    if (!BarFrom || !BarTo || !BarFrom->Row() || !BarTo->Row())
        return;
    const int number = BarFrom->Row()->AbsoluteIndex() + 1;
    RewriteCellsOf(BarTo->Row(), [&](const QString& AText) -> std::optional<QString> {
        // Only row-number lists change. An unchanged text gives no value, so that cell is not
        // rewritten: «2,5,7» without row 5 becomes «2,7».
        if (!IsRowNumberList(AText))
            return std::nullopt;
        QString text = AText;
        RemoveRowNumber(text, number);
        if (text == AText)
            return std::nullopt;
        return text;
    });
}
