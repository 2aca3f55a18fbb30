/*
 * Values go into a TWriter whose mode is fixed when it is made. In text mode each value is added
 * to the current line and finished lines are kept. In hash mode the raw bytes go into a SHA-1
 * instead. Walk feeds one writer in a fixed order: columns, then rows depth first with their cells
 * and bars, then the two row lists, the view position and the selection. Digest and Hash differ
 * only in the mode they pick. ExpectSame compares two text digests.
 */
#pragma once

// A digest of everything undo must give back: the row tree with every row's values, cells
// and bars, the two row lists, the columns, the view position and the selection. Two models
// are equal for undo when their digests are. Digest gives readable lines, so that a failing
// comparison names the first line that differs; Hash runs the same walk into a SHA-1, for
// the many comparisons of long runs.

#include <QCryptographicHash>
#include <QStringList>
#include <cstring>
#include <gtest/gtest.h>

#include "aoabars.h"
#include "dcabars.h"
#include "ganttbasebars.h"
#include "gantttextbars.h"
#include "pertbars.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsuite.h"
#include "testutil.h"

namespace modeldigest {

class TWriter {
public:
    explicit TWriter(bool AText) : FText(AText), FHash(QCryptographicHash::Sha1) {}

    TWriter& operator<<(const char* s) { return Piece(QLatin1String(s), s, std::strlen(s)); }
    // In hash mode a string is added as its UTF-16 bytes followed by a 0x1f byte, so "ab","c" and
    // "a","bc" give different hashes. In text mode it is quoted, so an empty string still leaves a
    // visible '' in the line.
    TWriter& operator<<(const QString& s)
    {
        if (FText)
            FLine += QLatin1Char('\'') + s + QLatin1String("' ");
        else
            Raw(s.utf16(), s.size() * 2).Raw("\x1f", 1);
        return *this;
    }
    // Every integer kind ends here as a long long, so in hash mode it always adds eight bytes
    // whatever its declared width.
    TWriter& operator<<(long long v)
    {
        if (FText)
            FLine += QString::number(v) + QLatin1Char(' ');
        else
            Raw(&v, sizeof v);
        return *this;
    }
    // Narrower integers, bools and enums are widened to long long, so true and 1 write the same:
    // "1 " as text, the same eight bytes when hashed.
    TWriter& operator<<(int v) { return *this << static_cast<long long>(v); }
    TWriter& operator<<(unsigned v) { return *this << static_cast<long long>(v); }
    TWriter& operator<<(bool v) { return *this << static_cast<long long>(v); }
    template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
    TWriter& operator<<(E v)
    {
        return *this << static_cast<long long>(v);
    }
    // Seventeen significant digits are enough to tell any two different doubles apart in the text
    // lines. The hash takes the double's raw bytes.
    TWriter& operator<<(double v)
    {
        if (FText)
            FLine += QString::number(v, 'g', 17) + QLatin1Char(' ');
        else
            Raw(&v, sizeof v);
        return *this;
    }
    // In hash mode a newline byte marks where each record ends, so a value moved from one line to
    // the next changes the hash. FLine stays empty in that mode.
    void EndLine()
    {
        if (FText)
            FLines << FLine;
        else
            Raw("\n", 1);
        FLine.clear();
    }

    QStringList Lines() const { return FLines; }
    QByteArray Result() const { return FHash.result(); }

private:
    // Used for fixed labels such as "row" or "bar". They are written unquoted as text and hashed
    // without a separator.
    TWriter& Piece(QLatin1String text, const char* raw, size_t size)
    {
        if (FText)
            FLine += text + QLatin1Char(' ');
        else
            Raw(raw, size);
        return *this;
    }
    TWriter& Raw(const void* data, qsizetype size)
    {
        FHash.addData(QByteArrayView(static_cast<const char*>(data), size));
        return *this;
    }

    bool FText;
    QCryptographicHash FHash;
    QString FLine;
    QStringList FLines;
};

inline void Font(TWriter& w, const TFont& f)
{
    w << f.Name << f.Height() << f.Color << static_cast<long long>(f.Style.Bits()) << f.Charset;
}

// The fields common to all bars come first. A task or text bar then adds its own fields, found by
// dynamic_cast, on the same line.
inline void Bar(TWriter& w, const TGanttBaseBar& b)
{
    w << "bar" << static_cast<int>(b.BarType()) << GUIDToString(b.GUID()) << b.StartDate() << b.GetDuration()
      << b.Selected() << b.Color() << b.Locked() << b.Height() << b.Tag() << b.Border() << b.BorderColor() << b.WidthMode()
      << b.HintTitle() << b.TextSettings().TextTop << b.TextSettings().TextCenterTaskName;
    Font(w, b.TextSettings().Font());
    if (const auto* task = dynamic_cast<const TGanttTaskBar*>(&b))
        w << "task" << task->Progress() << task->IsMileStoneTaskBar() << static_cast<int>(task->DrawOptions().DrawStyle)
          << task->BufferTimeLeft() << static_cast<int>(task->EndShape());
    if (const auto* text = dynamic_cast<const TGanttTextBar*>(&b))
        w << "text" << text->Text() << text->Title() << text->Transparent();
    w.EndLine();
}

inline void Walk(TWriter& w, const TCustomGanttChart& chart)
{
    for (int i = 0; i < chart.Columns()->Count(); ++i) {
        const TGanttColumn& c = *chart.Columns()->Items(i);
        w << "column" << c.Caption() << static_cast<int>(c.PropertySelector()) << c.Width() << c.MinWidth() << c.MaxWidth()
          << c.Visible() << static_cast<int>(c.SortOrder()) << c.FilteredItems().join(QLatin1Char('|'))
          << c.FixedTillHere() << GUIDToString(c.GUID());
        Font(w, c.Font());
        w.EndLine();
    }
    // An explicit stack gives a pre-order walk. Top rows, and later each row's children, are
    // pushed in reverse so the first one pops first. For example, A(B C) D pushes D,A; popping A
    // pushes C,B; the order written is A B C D. The depth comes from the stack, not from Level, so
    // a wrong Level shows as a difference.
    std::vector<std::pair<const TGanttRow*, int>> stack;
    for (auto it = chart.Rows().rbegin(); it != chart.Rows().rend(); ++it)
        stack.emplace_back(it->get(), 0);
    while (!stack.empty()) {
        auto [r, depth] = stack.back();
        stack.pop_back();
        w << "row" << depth << r->ID() << r->Level() << r->HierarchicalNumber() << r->ContinuousNumber() << r->Order()
          << r->Height() << r->Visible() << r->Collapsed() << r->Folded() << r->Filtered() << r->Color() << r->Note()
          << r->RowCalendarID() << static_cast<int>(r->DurationDisplayMode()) << r->AutomaticScheduling()
          << r->MileStoneTaskBar() << r->AllowResize() << r->Tag() << r->Tag2() << r->Tag3() << r->Tag4();
        w.EndLine();
        for (const auto& c : r->Cells()) {
            w << "cell" << c->Text() << QString::fromLatin1(c->Value().typeName()) << c->Value().toString() << c->Color()
              << static_cast<int>(c->VertAlignment()) << static_cast<int>(c->HorzAlignment()) << c->WordWrap();
            Font(w, c->Font());
            w.EndLine();
        }
        for (const auto& b : r->Bars())
            Bar(w, *b);
        // The PERT, DCA and AOA bars are held apart from Bars and are written after them. The PERT
        // and DCA bars add their positions on a line of their own.
        if (r->PertBar()) {
            Bar(w, *r->PertBar());
            w << "pert" << r->PertBar()->X() << r->PertBar()->Y();
            w.EndLine();
        }
        if (r->DcaBar()) {
            Bar(w, *r->DcaBar());
            w << "dca" << r->DcaBar()->X() << r->DcaBar()->Y() << r->DcaBar()->DCAEndCircleNode()->X();
            w.EndLine();
        }
        if (r->AOABar())
            Bar(w, *r->AOABar());
        for (auto it = r->Children().rbegin(); it != r->Children().rend(); ++it)
            stack.emplace_back(it->get(), depth + 1);
    }
    // Each listed row is written as its continuous number and its stored index, so a wrong order
    // or a stale index both change the digest.
    w << "absolute";
    for (const TGanttRow* row : chart.AbsoluteRows())
        w << row->ContinuousNumber() << row->AbsoluteIndex();
    w.EndLine();
    w << "visible";
    for (const TGanttRow* row : chart.VisibleRows())
        w << row->ContinuousNumber() << row->VisibleIndex();
    w.EndLine();
    w << "top" << chart.TopRowIndex() << "left" << chart.LeftColumnIndex();
    w.EndLine();
    w << "selection";
    for (const TSelectionRange& r : chart.Selection()->SelectedRanges())
        w << r.FromRow << r.ToRow << r.FromColumn << r.ToColumn;
    w.EndLine();
}

inline QStringList Digest(const TCustomGanttChart& chart)
{
    TWriter writer(true);
    Walk(writer, chart);
    return writer.Lines();
}

inline QByteArray Hash(const TCustomGanttChart& chart)
{
    TWriter writer(false);
    Walk(writer, chart);
    return writer.Result();
}

// Fails with the first line where the two digests part.
inline void ExpectSame(const QStringList& expected, const QStringList& actual, const char* what = "")
{
    // Only the common prefix is compared. The first differing line is reported and the function
    // returns, so a call adds at most one failure. The lengths are reported only when the prefix
    // matches.
    const qsizetype common = std::min(expected.size(), actual.size());
    for (qsizetype i = 0; i < common; ++i)
        if (expected[i] != actual[i]) {
            ADD_FAILURE() << what << " line " << i << ":\n  expected " << expected[i].toStdString() << "\n  actual   "
                          << actual[i].toStdString();
            return;
        }
    if (expected.size() != actual.size())
        ADD_FAILURE() << what << " digests differ in length: " << expected.size() << " vs " << actual.size();
}

} // namespace modeldigest
