#include "ganttrownumbers.h"

#include <QStringList>
#include <set>
#include <vector>

#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttrows.h"
#include "ganttsuite.h"

namespace {

bool IsDigits(QStringView AText)
{
    if (AText.isEmpty())
        return false;
    for (QChar c : AText)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The entries of a "," separated list, each read as a number; false when one is none.
bool ReadNumbers(const QString& AText, std::vector<int>& ANumbers, bool ASigned)
{
    ANumbers.clear();
    for (const QString& raw : AText.split(QLatin1Char(','))) {
        const QString entry = raw.trimmed();
        const QStringView digits = ASigned && (entry.startsWith(u'+') || entry.startsWith(u'-'))
                                       ? QStringView(entry).mid(1)
                                       : QStringView(entry);
        bool ok = IsDigits(digits);
        const int value = ok ? entry.toInt(&ok) : 0;
        if (!ok)
            return false;
        ANumbers.push_back(value);
    }
    return !ANumbers.empty();
}

// The numbers as they are now, ascending, each once; empty when none is left. AChanged tells
// whether any number is not what it was.
QString Renumbered(const std::vector<int>& ANumbers, const std::function<int(int)>& ANumber, bool& AChanged)
{
    std::set<int> now;
    AChanged = false;
    for (int n : ANumbers) {
        const int m = n > 0 ? ANumber(n) : n;
        AChanged = AChanged || m != n;
        if (m != 0)
            now.insert(m);
    }
    QStringList parts;
    for (int n : now)
        parts << QString::number(n);
    return parts.join(QLatin1Char(','));
}

} // namespace

QString RenumberRowReferences(const QString& AText, const std::function<int(int)>& ANumber)
{
    QString text = AText;
    text.replace(QChar(0xFF0C), QLatin1Char(','));
    // The row part runs to the first character that is neither a digit nor a comma.
    qsizetype split = 0;
    while (split < text.size() && (text[split].isDigit() || text[split] == QLatin1Char(',')))
        ++split;
    const QString rows = text.left(split);
    const QString tail = text.mid(split);
    std::vector<int> numbers;
    bool changed = false;

    // «7FS+3», «4SS+1», «4FF-1»: one row and a lag.
    static const QStringList lagKinds{QStringLiteral("FS+"), QStringLiteral("FS-"), QStringLiteral("SS+"),
                                      QStringLiteral("FF+"), QStringLiteral("FF-")};
    if (IsDigits(rows) && tail.size() > 3 && lagKinds.contains(tail.left(3)) && IsDigits(QStringView(tail).mid(3))) {
        const QString row = Renumbered({rows.toInt()}, ANumber, changed);
        return !changed ? AText : row.isEmpty() ? QString() : row + tail;
    }
    // «2,3SS», «2,3FF», «2,3SF»: rows and a link kind.
    if ((tail == QLatin1String("SS") || tail == QLatin1String("FF") || tail == QLatin1String("SF")) &&
        !rows.startsWith(QLatin1Char(',')) && !rows.endsWith(QLatin1Char(',')) && !rows.contains(QLatin1String(",,")) &&
        ReadNumbers(rows, numbers, false)) {
        const QString listed = Renumbered(numbers, ANumber, changed);
        return !changed ? AText : listed.isEmpty() ? QString() : listed + tail;
    }
    // «2,5,11»: a plain list (blanks around the entries allowed, a sign read as typed).
    if (!ReadNumbers(text, numbers, true))
        return AText;
    const QString listed = Renumbered(numbers, ANumber, changed);
    return changed ? listed : AText;
}

bool HasRowNumberColumn(const TCustomGanttChart* AChart)
{
    for (int c = 0; c < AChart->Columns()->Count(); ++c)
        if (AChart->GetGanttColumn(c)->PropertySelector() == TGanttColumnEditorType::etBeforeWork)
            return true;
    return false;
}

TRowNumberTracker::TRowNumberTracker(const TCustomGanttChart* AChart)
{
    const auto& rows = AChart->AbsoluteRows();
    FOldCount = static_cast<int>(rows.size());
    FOldNumber.reserve(rows.size());
    for (int i = 0; i < FOldCount; ++i)
        FOldNumber.emplace(rows[i], i + 1);
}

void TRowNumberTracker::Copied(const TGanttRow* ASource, const TGanttRow* ANew)
{
    // A deep copy has the source's shape: the two subtrees pair up in depth-first order.
    std::vector<TGanttRow*> from;
    std::vector<TGanttRow*> to;
    ASource->GetRecursivChildRows(&from);
    ANew->GetRecursivChildRows(&to);
    const auto take = [this](const TGanttRow* ASourceRow, const TGanttRow* ACopy) {
        const auto it = FOldNumber.find(ASourceRow);
        if (it != FOldNumber.end())
            FOldNumber[ACopy] = it->second;
    };
    take(ASource, ANew);
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        take(from[i], to[i]);
}

void TRowNumberTracker::Freeing(const TGanttRow* ARow)
{
    std::vector<TGanttRow*> subtree;
    ARow->GetRecursivChildRows(&subtree);
    FOldNumber.erase(ARow);
    for (const TGanttRow* row : subtree)
        FOldNumber.erase(row);
}

void TRowNumberTracker::Apply(TCustomGanttChart* AChart) const
{
    const auto& rows = AChart->AbsoluteRows();
    // Old number -> present number; 0 for a row that is gone.
    std::vector<int> now(static_cast<size_t>(FOldCount) + 1, 0);
    bool same = static_cast<int>(rows.size()) == FOldCount;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto it = FOldNumber.find(rows[i]);
        if (it == FOldNumber.end()) {
            same = false;
            continue;
        }
        now[static_cast<size_t>(it->second)] = i + 1;
        same = same && it->second == i + 1;
    }
    if (same)
        return;
    // A number beyond the old rows named no row and names none now.
    const auto number = [&](int n) { return n <= FOldCount ? now[static_cast<size_t>(n)] : n; };
    std::vector<int> columns;
    for (int c = 0; c < AChart->Columns()->Count(); ++c)
        if (AChart->GetGanttColumn(c)->PropertySelector() == TGanttColumnEditorType::etBeforeWork)
            columns.push_back(c);
    for (TGanttRow* row : rows) {
        for (int c : columns) {
            if (c >= row->CellCount())
                continue;
            TGanttCell* cell = row->GetGanttCell(c);
            const QString text = RenumberRowReferences(cell->Text(), number);
            if (text == cell->Text())
                continue;
            cell->SetValue(text);
            cell->SetText(text);
        }
    }
}
