/*
 * Paints the activity-on-arrow view: activities of the circle type as two event circles joined by
 * an arrow with its labels, milestone rows as a framed box, and links as dashed or wave-shaped
 * routes. Draw runs one paint in a fixed order. LayoutBars picks the lanes that fit the area,
 * Index rebuilds the predecessor lists, event numbers and circle spans, and CollectCircles gathers
 * the shown circles that labels avoid. Then activities, drag copies, links and event numbers are
 * painted. RowTop measures lanes beyond the area and caches them in FTops. TAOABarDrawer and
 * TAOACircleNodeDrawer paint one activity or circle from the view's data.
 */
#include "aoadrawer.h"

#include <QStringList>
#include <algorithm>
#include <climits>
#include <cmath>

#include "aoabars.h"
#include "aoarouter.h"
#include "ganttbardrawer.h"
#include "ganttbarconnections.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttconsts.h"
#include "ganttcriticalpath.h"
#include "ganttdatacontroller.h"
#include "ganttdrawer.h"
#include "ganttdrawutils.h"
#include "ganttlayout.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "networkshared.h"

namespace {

constexpr TColor Red = 0x0000FF;
// The shortest arrow between an activity's two event circles, in pixels.
constexpr int AOAMinArrow = 20;
// The vertical scroll bar's width over the right edge of the area.
constexpr int NetworkScrollBarRoom = 17;
// The outline of a copy that a drag moves.
constexpr TColor DragCopyColor = 0x877664;

// The smallest rectangle that holds both.
TRect Union(const TRect& a, const TRect& b)
{
    return TRect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom));
}

TRect Shifted(const TRect& r, int dx, int dy = 0)
{
    return TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy);
}

// A hidden or folded row takes no height in the list of lanes, so RowTop passes over it.
int RowHeightInList(const TGanttRow* ARow)
{
    return ARow->Visible() && !ARow->Folded() ? ARow->Height() : 0;
}

// Checks every ancestor, unlike ParentCollapsed below, which checks only the direct parent.
bool AncestorCollapsed(const TGanttRow* ARow)
{
    for (const TGanttRow* p = ARow->Parent(); p; p = p->Parent())
        if (p->Collapsed())
            return true;
    return false;
}

bool ParentCollapsed(const TGanttRow* ARow)
{
    return ARow->Parent() && ARow->Parent()->Collapsed();
}

// The activity starts at the end circle of the row it shares with. A milestone row ends in a
// framed box, not a circle: an activity after it starts at a circle of its own.
bool SharesCircle(const std::vector<TGanttRow*>& ARows, const TAOAEvents& AEvents)
{
    // An out-of-range SharedWith counts as not shared, so the activity gets a circle of its own.
    return AEvents.Placement == TAOAPlacement::apShared && AEvents.SharedWith >= 0 &&
           AEvents.SharedWith < static_cast<int>(ARows.size()) &&
           !ARows[static_cast<size_t>(AEvents.SharedWith)]->MileStoneTaskBar();
}

TAOABar* AsActivity(TGanttBaseBar* ABar)
{
    // Null for a null bar or any other bar type, so callers can test the result.
    return ABar && ABar->BarType() == TGanttBarType::btAOABar ? static_cast<TAOABar*>(ABar) : nullptr;
}

// A closed outline along the rectangle's edges.
void Outline(TCanvas& ACanvas, const TRect& r)
{
    ACanvas.Polyline({{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}, {r.Left, r.Top}});
}

// The text shortened with an ellipsis until it fits AWidth; empty when not even that fits.
QString Elided(TCanvas& ACanvas, const QString& AText, int AWidth)
{
    if (ACanvas.TextWidth(AText) <= AWidth)
        return AText;
    const QString dots = QStringLiteral("\u2026");
    QString t = AText;
    // One character at a time is dropped from the end until the text plus the ellipsis fits.
    while (!t.isEmpty() && ACanvas.TextWidth(t + dots) > AWidth)
        t.chop(1);
    // Trailing blanks are cut, so the ellipsis follows a character rather than a blank.
    t = t.trimmed();
    // A lone ellipsis says nothing.
    return !t.isEmpty() && ACanvas.TextWidth(t + dots) <= AWidth ? t + dots : QString();
}

// The band moved and cut so that it lies inside the view.
TRect InsideView(const TRect& ABand, const TRect& AArea)
{
    // Clipped, not moved: a band wholly off the view ends with zero or negative size, which
    // DrawNameInBand checks.
    TRect r = ABand;
    if (r.Top < AArea.Top)
        r.Top = AArea.Top;
    if (r.Bottom > AArea.Bottom)
        r.Bottom = AArea.Bottom;
    r.Left = std::max(r.Left, AArea.Left);
    r.Right = std::min(r.Right, AArea.Right);
    return r;
}

// One line at (x, y), recorded as a label of the view.
void PutLine(TCanvas& ACanvas, TAOADrawer* AView, int x, int y, const QString& AText)
{
    ACanvas.TextOut(x, y, AText);
    // The recorded rectangle is the measured text at its drawn place.
    AView->AddLabel(TRect(x, y, x + ACanvas.TextWidth(AText), y + ACanvas.TextHeight(AText)), AText);
}

// The name: word-wrapped, centred, whole lines only, inside the band and the view; a word
// too long for the band is shortened with an ellipsis. A band cut by the view's top keeps
// one line when it has nearly a line's height, set on the leg's side.
void DrawNameInBand(TCanvas& ACanvas, TAOADrawer* AView, const TRect& ABand, const QString& AText)
{
    const TRect band = InsideView(ABand, AView->Area());
    if (AText.isEmpty() || band.Width() <= 0 || band.Height() <= 0)
        return;
    QStringList lines;
    WrapTextLines(ACanvas, band, AText, lines, true, false);
    // The height of one line, at least 1 so that the division below is defined.
    const int lh = std::max(1, ACanvas.TextHeight(QStringLiteral("A")));
    // Whole lines only: a 30-pixel band with 13-pixel lines takes 2.
    int count = std::min(static_cast<int>(lines.size()), band.Height() / lh);
    // A band of at least half a line still gets one: an 8-pixel band with 13-pixel lines takes 1,
    // since 8 >= 6.
    if (count == 0 && !lines.isEmpty() && band.Height() >= lh / 2)
        count = 1;
    // The block is centred in the band: top 100, height 30 and two 13-pixel lines give y = 100 +
    // (30 - 26) / 2 = 102.
    int y = band.Top + (band.Height() - count * lh) / 2;
    // Keeps the block inside the view. The max keeps clamp's upper bound from falling below its
    // lower one when the block is taller than the view.
    y = std::clamp(y, AView->Area().Top, std::max(AView->Area().Top, AView->Area().Bottom - count * lh));
    for (int i = 0; i < count; ++i, y += lh) {
        // A line keeps clear of the event circles that reach into it.
        int left = band.Left, right = band.Right;
        // Narrows left and right to the widest gap between the circles on this line.
        AView->BesideCircles(left, right, y, y + lh);
        const QString line = Elided(ACanvas, lines[i], right - left);
        if (!line.isEmpty())
            PutLine(ACanvas, AView, left + (right - left - ACanvas.TextWidth(line)) / 2, y, line);
    }
}

// One line centred both ways, inside the view, shortened to the rectangle's width when
// AClip is set (and always to the view's).
void DrawCentredLine(TCanvas& ACanvas, TAOADrawer* AView, const TRect& r, const QString& AText, bool AClip)
{
    if (AText.isEmpty())
        return;
    const TRect area = AView->Area();
    // The label of an activity off the view stays off it.
    if (!r.IntersectsWith(area))
        return;
    // Without AClip, the text may run past r as far as the view allows.
    const int room = AClip ? std::min(r.Width(), area.Width()) : area.Width();
    QString text = Elided(ACanvas, AText, room);
    if (text.isEmpty())
        return;
    int w = ACanvas.TextWidth(text);
    const int h = ACanvas.TextHeight(text);
    // Centred on r, then held inside the view. The max keeps clamp's bounds in order when the text
    // is wider than the view.
    int x = std::clamp(r.Left + (r.Width() - w) / 2, area.Left, std::max(area.Left, area.Right - w));
    const int y = std::clamp(r.Top + (r.Height() - h) / 2, area.Top, std::max(area.Top, area.Bottom - h));
    // A line that would run under an event circle keeps to the free part of its rectangle.
    int left = x, right = x + w;
    AView->BesideCircles(left, right, y, y + h);
    // When a circle cuts into the centred text, the text is shortened to the widest free part of r
    // instead.
    if (right - left < w) {
        left = std::max(r.Left, area.Left);
        right = std::min(r.Right, area.Right);
        AView->BesideCircles(left, right, y, y + h);
        text = Elided(ACanvas, AText, right - left);
        if (text.isEmpty())
            return;
        w = ACanvas.TextWidth(text);
        x = left + (right - left - w) / 2;
    }
    PutLine(ACanvas, AView, x, y, text);
}

// The bands above (name) and below (duration) a leg from a to b.
void LegBands(const TPoint& a, const TPoint& b, TRect& AName, TRect& ADuration)
{
    constexpr int h = AOALabelBandHeight;
    // For a level leg, the name band lies just above it and the duration band just below, both as
    // wide as the leg.
    if (a.Y == b.Y) {
        AName = TRect(std::min(a.X, b.X), a.Y - h, std::max(a.X, b.X), a.Y);
        ADuration = TRect(std::min(a.X, b.X), a.Y, std::max(a.X, b.X), a.Y + h);
        return;
    }
    const TRect box(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
    // For a sloped leg, the bands are the leg's bounding box moved by h along the perpendicular.
    // For a leg straight down from (0,0) to (0,50), the angle is pi, so the name band moves h to
    // the left and the duration band h to the right.
    const double angle = std::atan2(double(b.Y - a.Y), double(b.X - a.X)) + M_PI / 2;
    const double dx = h * std::cos(angle), dy = h * std::sin(angle);
    const auto moved = [&](double mx, double my) {
        return TRect(int(std::lround(box.Left + mx)), int(std::lround(box.Top + my)), int(std::lround(box.Right + mx)),
                     int(std::lround(box.Bottom + my)));
    };
    AName = moved(dx, dy);
    ADuration = moved(-dx, -dy);
}

} // namespace

// --- The view ------------------------------------------------------------------------------------

TAOADrawer::TAOADrawer(TGanttChart* AOwner, TGanttDrawer* ADrawer)
    : TNetworkViewDrawer(AOwner, ADrawer),
      FBackground(std::make_unique<TTableDrawer>(AOwner, ADrawer, AOwner->AOAChartView()))
{
}

TAOADrawer::~TAOADrawer() = default;

// Without a row, or without a task bar on the row, the activity's own dates stand.
void TAOADrawer::ActivityDates(const TAOABar* ABar, TDateTime& AStart, TDateTime& AEnd)
{
    AStart = ABar->StartDate();
    AEnd = ABar->GetEndDate();
    const TGanttRow* row = ABar->Row();
    if (!row)
        return;
    // The activity stands for its row's task: the last task bar of the row wins. Painting
    // reads these dates and leaves the activity's own as they are.
    for (int i = 0; i < row->BarCount(); ++i) {
        const TGanttBaseBar* bar = row->GetBar(i);
        if (bar->BarType() == TGanttBarType::btTaskBar) {
            AStart = bar->StartDate();
            AEnd = bar->GetEndDate();
        }
    }
}

// Rows beyond the last Index, or without an index, read the shared default record.
const TAOAEvents& TAOADrawer::Events(const TGanttRow* ARow) const
{
    static const TAOAEvents none;
    const int i = ARow->AbsoluteIndex();
    return i >= 0 && i < static_cast<int>(FEvents.size()) ? FEvents[static_cast<size_t>(i)] : none;
}

int TAOADrawer::EventNumber(const TAOACircleNode* ANode) const
{
    const TAOABar* owner = ANode ? ANode->OwnerAOABar() : nullptr;
    if (!owner || !owner->Row())
        return 0;
    const TAOAEvents& ev = Events(owner->Row());
    // Returns 0 for a node of neither circle or one without an owner; DrawEventNumber writes
    // nothing for 0.
    return ANode == owner->AOAStartCircleNode() ? ev.Start : ANode == owner->AOAEndCircleNode() ? ev.End : 0;
}

const std::vector<int>& TAOADrawer::Predecessors(const TGanttRow* ARow) const
{
    static const std::vector<int> none;
    const int i = ARow->AbsoluteIndex();
    return i >= 0 && i < static_cast<int>(FRows.size()) ? FRows[static_cast<size_t>(i)].Pred : none;
}

bool TAOADrawer::OnScreen(const TGanttRow* ARow) const
{
    const int vi = ARow->VisibleIndex();
    // The index range excludes lanes that RowTop has measured outside the area, although FTops
    // holds them too.
    return ARow->Visible() && !ARow->Folded() && vi >= FFirst && vi < FEnd && FTops.count(vi);
}

// The top of a visible row's lane in this paint, taken from FTops when known. For example, with
// shown lanes 5..7 of 20 pixels each and FTop 0, asking for 10 starts the walk at 8 with y = 60
// and stores 8 at 60, 9 at 80 and 10 at 100.
int TAOADrawer::RowTop(const TGanttRow* ARow)
{
    const int vi = ARow->VisibleIndex();
    if (const auto it = FTops.find(vi); it != FTops.end())
        return it->second;
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    if (vi < 0 || vi >= static_cast<int>(rows.size()))
        return FTop;
    // Measured outward from the shown lanes; every top met on the way is kept for the paint.
    if (vi >= FEnd) {
        int i = vi;
        while (i > FEnd && !FTops.count(i - 1))
            --i;
        int y;
        if (i == FEnd) {
            y = FTop;
            for (int k = FFirst; k < FEnd; ++k)
                y += RowHeightInList(rows[static_cast<size_t>(k)]);
        } else {
            y = FTops[i - 1] + RowHeightInList(rows[static_cast<size_t>(i - 1)]);
        }
        for (; i <= vi; ++i) {
            FTops[i] = y;
            y += RowHeightInList(rows[static_cast<size_t>(i)]);
        }
        return FTops[vi];
    }
    // Above the area, the walk goes upward from FFirst - 1 and subtracts: with FFirst 5, FTop 0
    // and 20-pixel rows, row 4 gets -20 and row 3 gets -40.
    int i = vi;
    while (i < FFirst - 1 && !FTops.count(i + 1))
        ++i;
    int y = i == FFirst - 1 ? FTop : FTops[i + 1];
    for (; i >= vi; --i) {
        y -= RowHeightInList(rows[static_cast<size_t>(i)]);
        FTops[i] = y;
    }
    return FTops[vi];
}

void TAOADrawer::PlaceCircles()
{
    // Computes the horizontal spans of each row's circles on the time axis, indexed by absolute
    // row and without the scroll origin FLeftZero. A milestone row gets fixed offsets from its
    // dates, which CircleBoxes turns into its box.
    const std::vector<TGanttRow*>& rows = FOwner->AbsoluteRows();
    const TCustomTimeAxisView* axis = FOwner->AOAChartView();
    FSpans.assign(rows.size(), TCircleSpans());
    // A row shares only the end circle of a row above it, so one pass from the top places
    // every shared circle after the one it shares.
    for (size_t i = 0; i < rows.size(); ++i) {
        const TGanttRow* row = rows[i];
        const TAOABar* a = row->AOABar();
        if (!a)
            continue;
        TDateTime s, e;
        ActivityDates(a, s, e);
        const int L = axis->GetXFromDate2(s), R = axis->GetXFromDate2(e);
        TCircleSpans& x = FSpans[i];
        if (row->MileStoneTaskBar()) {
            x = {L, L + 24, R + 26, R + 152};
            continue;
        }
        const TAOAEvents& ev = FEvents[i];
        x.StartLeft = L;
        x.StartRight = L + 24;
        // A shared start reuses the end span of the row it shares with, but only when that row
        // lies earlier and is therefore already placed. Otherwise the circle starts at the
        // activity's date.
        if (SharesCircle(rows, ev) && static_cast<size_t>(ev.SharedWith) < i) {
            x.StartLeft = FSpans[static_cast<size_t>(ev.SharedWith)].EndLeft;
            x.StartRight = FSpans[static_cast<size_t>(ev.SharedWith)].EndRight;
        }
        // End circles are 24 pixels wide for apPlain24 and apLayout, otherwise 26.
        const int k = ev.Placement == TAOAPlacement::apPlain24 || ev.Placement == TAOAPlacement::apLayout ? 24 : 26;
        // The end circle keeps AOAMinArrow pixels from the start: StartRight 124, R 130 and k 24
        // give max(106, 144) = 144, so EndRight is 168.
        x.EndLeft = std::max(R - k, x.StartRight + AOAMinArrow);
        x.EndRight = x.EndLeft + k;
    }
}

// Gives the screen rectangles of a row's two circles: the spans plus FLeftZero, placed vertically
// in the row's lane. A shared start circle lies in the lane of the row it shares with. Both
// rectangles are empty without an activity or a span. RowTop may measure and cache lanes off the
// area.
void TAOADrawer::CircleBoxes(const TGanttRow* ARow, TRect& AStart, TRect& AEnd)
{
    AStart = AEnd = TRect();
    const int i = ARow->AbsoluteIndex();
    if (!ARow->AOABar() || i < 0 || i >= static_cast<int>(FSpans.size()))
        return;
    const TCircleSpans& x = FSpans[static_cast<size_t>(i)];
    const int T = RowTop(ARow);
    int startTop = T;
    const TAOAEvents& ev = Events(ARow);
    if (!ARow->MileStoneTaskBar() && SharesCircle(FOwner->AbsoluteRows(), ev))
        startTop = RowTop(FOwner->AbsoluteRows()[static_cast<size_t>(ev.SharedWith)]);
    AStart = TRect(x.StartLeft + FLeftZero, startTop + 1, x.StartRight + FLeftZero, startTop + 26);
    AEnd = TRect(x.EndLeft + FLeftZero, T + 1, x.EndRight + FLeftZero, T + 26);
}

// Tells whether a vertical segment at AX from AY1 to AY2 passes a circle of a row lying strictly
// between the two rows in visible order. Through CircleBoxes, it may cache lane tops beyond the
// area.
bool TAOADrawer::LegCrossesCircle(int AX, int AY1, int AY2, const TGanttRow* AFrom, const TGanttRow* ATo)
{
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    int a = AFrom->VisibleIndex(), b = ATo->VisibleIndex();
    if (a > b)
        std::swap(a, b);
    // Keeps the loop inside the visible list when a row's index lies outside it.
    a = std::max(a, -1);
    b = std::min(b, static_cast<int>(rows.size()));
    for (int vi = a + 1; vi < b; ++vi) {
        const TGanttRow* row = rows[static_cast<size_t>(vi)];
        if (!row->Visible() || row->Folded() || !row->AOABar() || row->MileStoneTaskBar())
            continue;
        TRect circles[2];
        CircleBoxes(row, circles[0], circles[1]);
        for (const TRect& c : circles) {
            const int r = std::min(c.Width(), c.Height()) / 2;
            const int cx = c.Left + c.Width() / 2, cy = c.Top + c.Height() / 2;
            // A circle counts when its centre lies within radius plus 2 of the segment
            // horizontally and their vertical extents overlap. A 24 by 25 box gives radius 12, so
            // AX must be within 13 of the centre.
            if (r > 0 && std::abs(cx - AX) < r + 2 && cy + r > AY1 && cy - r < AY2)
                return true;
        }
    }
    return false;
}

// Gathers only the circles that Draw2 paints: shown rows with a circle-type activity, planned bars
// and no milestone.
void TAOADrawer::CollectCircles()
{
    FCircles.clear();
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    for (int i = FFirst; i < FEnd; ++i) {
        const TGanttRow* row = rows[static_cast<size_t>(i)];
        if (!OnScreen(row) || !row->AOABar() || row->MileStoneTaskBar() ||
            row->AOABar()->AOABarType() != TAOABarType::dbtAOANoTimeSpan || row->BarCount(PlannedActivityBarTypes) == 0)
            continue;
        TRect S, E;
        CircleBoxes(row, S, E);
        FCircles.push_back(S);
        FCircles.push_back(E);
    }
}

void TAOADrawer::BesideCircles(int& ALeft, int& ARight, int ATop, int ABottom) const
{
    // The free stretches between the circles that reach into the line; the widest wins (the
    // first of equal ones).
    std::vector<std::pair<int, int>> taken;
    for (const TRect& c : FCircles)
        if (c.Top < ABottom && ATop < c.Bottom && c.Left < ARight && ALeft < c.Right)
            taken.emplace_back(c.Left, c.Right);
    if (taken.empty())
        return;
    std::sort(taken.begin(), taken.end());
    // For example, a line from 0 to 100 with circles at 30..54 and 70..94 has gaps of 30, 16 and 6
    // pixels, so it becomes 0..30.
    int bestLeft = ALeft, bestRight = ALeft, from = ALeft;
    const auto consider = [&](int ATo) {
        if (ATo - from > bestRight - bestLeft) {
            bestLeft = from;
            bestRight = ATo;
        }
    };
    for (const auto& [l, r] : taken) {
        consider(std::min(l, ARight));
        from = std::max(from, r);
    }
    consider(ARight);
    ALeft = bestLeft;
    // When circles cover the whole line, the result has zero width, and the callers' Elided then
    // gives no text.
    ARight = std::max(bestLeft, bestRight);
}

// Once per paint, rebuilds each row's planned flag, dates and links, then numbers the events and
// places the circles. PlaceCircles needs the event records that NumberAOAEvents fills from these
// lists.
void TAOADrawer::Index(const TRect&)
{
    const std::vector<TGanttRow*>& rows = FOwner->AbsoluteRows();
    // The lists keep their storage from paint to paint.
    FRows.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        TAOAEventRow& r = FRows[i];
        // Stored rows are reused, so every field read later is reset first.
        r.Planned = r.HasActivity = false;
        r.Pred.clear();
        r.Succ.clear();
        const TGanttRow* row = rows[i];
        const TAOABar* a = row->AOABar();
        if (!a)
            continue;
        r.Planned = !row->MileStoneTaskBar() && row->BarCount(PlannedActivityBarTypes) > 0;
        r.HasActivity = a->AOABarType() == TAOABarType::dbtAOANoTimeSpan;
        ActivityDates(a, r.Start, r.End);
    }
    // The predecessor and successor lists of every activity, once per paint.
    TGanttDataController* controller = FOwner->DataController();
    FLinks.clear();
    for (int i = 0; i < controller->AOAConnectionsCount(); ++i)
        FLinks.push_back(controller->GetAOAConnection(i));
    // ends[i] belongs to FLinks[i].
    const std::vector<TLinkEnds::TEnds>& ends = FEnds.Get(FOwner, FLinks);
    for (size_t i = 0; i < FLinks.size(); ++i) {
        const TAOABar* from = AsActivity(ends[i].From);
        const TAOABar* to = AsActivity(ends[i].To);
        // Links whose ends are not both activities with rows add nothing to the lists.
        if (!from || !to || !from->Row() || !to->Row())
            continue;
        const int f = from->Row()->AbsoluteIndex(), t = to->Row()->AbsoluteIndex();
        if (f < 0 || t < 0 || f >= static_cast<int>(rows.size()) || t >= static_cast<int>(rows.size()))
            continue;
        FRows[static_cast<size_t>(t)].Pred.push_back(f);
        FRows[static_cast<size_t>(f)].Succ.push_back(t);
    }
    NumberAOAEvents(FRows, FEvents);
    PlaceCircles();
}

// Stores the activity's rectangle in axis coordinates, without FLeftZero. Visibility is only ever
// raised here, so laying out an end off the area for a link does not hide an activity shown in
// this paint. Only shown activities join FLaidOut.
void TAOADrawer::LayoutActivity(TAOABar* ABar, int ATop, int ABottom, bool AVisible)
{
    TDateTime s, e;
    ActivityDates(ABar, s, e);
    const TCustomTimeAxisView* axis = FOwner->AOAChartView();
    const int x1 = axis->GetXFromDate2(s), x2 = axis->GetXFromDate2(e);
    if (TBarLayout* layout = BarLayout(ABar)) {
        layout->Info.ARect = TRect(x1, ATop, x2, ABottom);
        layout->Info.AVisible = layout->Info.AVisible || AVisible;
    }
    if (AVisible)
        FLaidOut.insert(ABar);
}

void TAOADrawer::LayoutBars(const TRect& ARect)
{
    // Only the activities of this paint count as laid out. The lanes of the last paint are
    // cleared through the rows there now: its activities may have gone with their rows.
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    const int count = static_cast<int>(rows.size());
    // std::max and std::min keep the old range inside the current list, which may have shrunk.
    for (int i = std::max(FFirst, 0); i < std::min(FEnd, count); ++i)
        if (TAOABar* a = rows[static_cast<size_t>(i)]->AOABar())
            if (TBarLayout* layout = BarLayout(a))
                layout->Info.AVisible = false;
    FLaidOut.clear();
    FTops.clear();
    // The first lane follows the drawer's AOA top row, kept within the list.
    FFirst = std::clamp(FGanttDrawer->AOATopRowIndex(), 0, count);
    FTop = ARect.Top;
    int y = ARect.Top;
    int i = FFirst;
    // Lanes are added until they reach the area's bottom, and the last one may be cut by it. FEnd
    // is one past the last row looked at, hidden ones included.
    for (; i < count && y < ARect.Bottom; ++i) {
        TGanttRow* row = rows[static_cast<size_t>(i)];
        if (!row->Visible() || row->Folded())
            continue;
        FTops[i] = y;
        if (TAOABar* a = row->AOABar())
            LayoutActivity(a, y, y + row->Height(), true);
        y += row->Height();
    }
    FEnd = i;
}

void TAOADrawer::Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting)
{
    const int off = FGanttDrawer->SMOOTHSCROLLOFFSET;
    FArea = ARect;
    // The smooth-scroll offset moves the time axis origin left of the area's edge.
    FLeftZero = ARect.Left - off;
    // The background comes first; everything after it paints over it.
    FBackground->DrawBackground(ARect, ACanvas, APrinting);
    // The recorded labels, numbers, arrows and legs are rebuilt by this paint.
    FLabels.clear();
    FLabelTexts.clear();
    FNumbers.clear();
    FArrows.clear();
    FLinkLegs.clear();
    // Texts stay clear of the vertical scroll bar that covers the area's right edge on screen.
    FLabelArea = ARect;
    if (!APrinting)
        FLabelArea.Right = std::max(ARect.Left, ARect.Right - NetworkScrollBarRoom);
    // The order matters. CollectCircles needs the lane tops from LayoutBars and the spans and
    // events from Index, and the activities and links below read all three.
    LayoutBars(ARect);
    Index(ARect);
    CollectCircles();
    if (!APrinting)
        FBackground->DrawDateLines(ACanvas, ARect, off);
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    // Activities are painted only when the progress bar view shows progress bars.
    if (FOwner->AOAChartView()->ProgressBarView()->ShowProgressBars())
        for (int i = FFirst; i < FEnd; ++i) {
            TGanttRow* row = rows[static_cast<size_t>(i)];
            if (row->Visible() && !row->Folded() && row->AOABar())
                TAOABarDrawer(FOwner, row->AOABar(), this)
                    .Draw2(ACanvas, ARect, FLeftZero, APrinting, FGanttDrawer->FPrintFixedLabel);
        }
    if (!APrinting)
        DrawMovingCopies(ACanvas);
    FGanttDrawer->DrawRowDragMarker(ACanvas, false);
    // In print, links are drawn only when the drawer's print option asks for them.
    if (!APrinting || FGanttDrawer->FPrintConnections)
        DrawConnections(ACanvas, FLinks, ARect, APrinting);
    // The event numbers stay readable over the links that pass their circles.
    for (const auto& [node, number] : FNumbers)
        TAOACircleNodeDrawer::DrawEventNumber(ACanvas, node, number);
    // The draft link and the drafts come last, over everything else.
    FGanttDrawer->DrawDraftConnection(ACanvas, ARect, off, true);
    FBackground->DrawDrafts(ACanvas, ARect, APrinting, off);
}

void TAOADrawer::DrawMovingCopies(TCanvas& ACanvas)
{
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    const TCustomTimeAxisView* axis = FOwner->AOAChartView();
    for (int i = FFirst; i < FEnd; ++i) {
        const TGanttRow* row = rows[static_cast<size_t>(i)];
        const auto top = FTops.find(i);
        // A row without a measured lane, without an activity or with a milestone has no copy to
        // show.
        if (top == FTops.end() || !row->AOABar() || row->MileStoneTaskBar())
            continue;
        // The copy of the task the activity stands for, where a drag has moved it.
        const TGanttBaseBar* copy = nullptr;
        // The last task bar among the row's copies wins, as in ActivityDates.
        for (const auto& c : row->OpBars())
            if (c->BarType() == TGanttBarType::btTaskBar)
                copy = c.get();
        if (!copy || !(copy->OpActive() || copy->OpActiveConn()))
            continue;
        TDateTime s, e;
        ActivityDates(row->AOABar(), s, e);
        // A copy at the activity's own dates has not moved and is not drawn.
        if (copy->StartDate() == s && copy->GetEndDate() == e)
            continue;
        const int T = top->second;
        const int L = axis->GetXFromDate2(copy->StartDate()) + FLeftZero;
        const int R = axis->GetXFromDate2(copy->GetEndDate()) + FLeftZero;
        const TRect S(L, T + 1, L + 24, T + 26);
        // Uses the same minimum arrow as PlaceCircles, with 24-pixel circles.
        const int el = std::max(R - 24, S.Right + AOAMinArrow);
        const TRect E(el, T + 1, el + 24, T + 26);
        const int cy = TRect::Midway(S.Top, S.Bottom);
        ACanvas.Pen.Color = DragCopyColor;
        ACanvas.Pen.Style = TPenStyle::psSolid;
        ACanvas.Brush.Style = TBrushStyle::bsClear;
        ACanvas.Pen.Width = 2;
        for (const TRect& c : {S, E})
            ACanvas.Ellipse(c.Left, c.Top, c.Left + 24, c.Top + 24);
        ACanvas.Pen.Width = 1;
        ACanvas.Polyline({{S.Right, cy}, {E.Left, cy}});
        DrawArrowHead(ACanvas, TArrowDirection::adRight, E.Left, cy);
        // The brush is set back to solid for later painters.
        ACanvas.Brush.Style = TBrushStyle::bsSolid;
    }
}

// --- The router ----------------------------------------------------------------------------------

void TAOADrawer::DrawConnections(TCanvas& ACanvas, const std::vector<TBarConnection*>& ALinks, const TRect& ARect,
                                 bool APrinting)
{
    ACanvas.Pen.Width = 1;
    const std::vector<TLinkEnds::TEnds>& ends = FEnds.Get(FOwner, ALinks);
    // Ends that are not activities arrive as null, and DrawConnection skips them.
    for (size_t i = 0; i < ALinks.size(); ++i)
        DrawConnection(ACanvas, ALinks[i], AsActivity(ends[i].From), AsActivity(ends[i].To), ARect, APrinting);
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Style = TPenStyle::psSolid;
}

// Draws one link in a style chosen from the dates of its two activities: dashed for a milestone
// target or an overlap, and a wave followed by a line for a gap.
void TAOADrawer::DrawConnection(TCanvas& ACanvas, TBarConnection* ALink, TAOABar* source, TAOABar* target,
                                const TRect& ARect, bool APrinting)
{
    if (!ALink->Visible())
        return;
    if (!source || !target || !source->Row() || !target->Row())
        return;
    const TGanttRow* sRow = source->Row();
    const TGanttRow* tRow = target->Row();
    // A filtered or invisible end, or one under a collapsed parent, hides the link.
    if (sRow->Filtered() || tRow->Filtered() || sRow->VisibleIndex() < 0 || tRow->VisibleIndex() < 0)
        return;
    if (ParentCollapsed(sRow) || ParentCollapsed(tRow))
        return;
    // A link between two rows off the area is drawn only when it crosses it.
    if (!FLaidOut.count(source) && !FLaidOut.count(target)) {
        const int lo = std::min(sRow->VisibleIndex(), tRow->VisibleIndex());
        const int hi = std::max(sRow->VisibleIndex(), tRow->VisibleIndex());
        // For example, with shown lanes 10..19 (FFirst 10, FEnd 20), a link from row 5 to row 25
        // crosses them and is drawn, while one from row 5 to row 8 is not.
        if (!(lo < FFirst && hi >= FEnd))
            return;
    }
    // An end outside the area is laid out at its measured lane, not as visible, so the route has a
    // rectangle for it.
    for (TAOABar* a : {source, target})
        if (!FLaidOut.count(a)) {
            const int top = RowTop(a->Row());
            LayoutActivity(a, top, top + a->Row()->Height(), false);
        }

    TDateTime sStart, sEnd, tStart, tEnd;
    ActivityDates(source, sStart, sEnd);
    ActivityDates(target, tStart, tEnd);
    const TCustomTimeAxisView* axis = FOwner->AOAChartView();
    TConnectionRouteInput route;
    route.ChartAreaLeft = ARect.Left;
    route.ScrollOffset = FGanttDrawer->SMOOTHSCROLLOFFSET;
    route.PrintOffset = APrinting ? FGanttDrawer->FPrintBorderWidth : 0;
    route.FromStart = sStart;
    route.FromEnd = sEnd;
    route.ToStart = tStart;
    route.ToEnd = tEnd;
    route.FromRect = PaintedBar(source).Info.ARect;
    route.ToRect = PaintedBar(target).Info.ARect;
    route.ConnectionType = ALink->ConnectionType();
    route.TimeInUnit = axis->TimeInUnit(sStart);
    route.GanttCellWidth = axis->GanttCellWidth();
    TLinkLayout* layout = LinkLayout(ALink);
    if (!layout)
        return;
    TPoint label;
    // The route is kept in the link's layout, and FLinkLegs records each route that is drawn.
    CalcAOAConnectionPoints(route, layout->Points, label);
    TPtsArray& P = layout->Points;
    if (P.empty())
        return;
    ACanvas.Pen.Color = Red;
    ACanvas.Pen.Style = TPenStyle::psSolid;

    // The target's exact predecessor E, else the one in the lowest row F.
    const std::vector<TGanttRow*>& all = FOwner->AbsoluteRows();
    const TGanttRow* E = nullptr;
    const TGanttRow* F = nullptr;
    for (int p : Predecessors(tRow)) {
        const TGanttRow* row = all[static_cast<size_t>(p)];
        TDateTime ps, pe;
        ActivityDates(row->AOABar(), ps, pe);
        // The exact predecessor ends on the target's start or on the day before, within
        // LinkDateTolerance. Of several, the last in the list wins.
        if (std::fabs(pe - tStart) < LinkDateTolerance || std::fabs(pe - (tStart - 1)) < LinkDateTolerance)
            E = row;
    }
    if (!E)
        for (int p : Predecessors(tRow)) {
            const TGanttRow* row = all[static_cast<size_t>(p)];
            if (!F || row->AbsoluteIndex() > F->AbsoluteIndex())
                F = row;
        }

    const auto head = [&](TArrowKind AKind) {
        const TArrowHeadPlace place = AOAArrowHead(AKind, ALink->ConnectionType(), P.back());
        DrawArrowHead(ACanvas, place.Direction, place.Tip.X, place.Tip.Y);
    };
    const bool targetBelow = sRow->AbsoluteIndex() < tRow->AbsoluteIndex();
    // A milestone target gets a red, two-pixel dashed route.
    if (tRow->MileStoneTaskBar()) {
        ACanvas.Pen.Color = Red;
        ACanvas.Pen.Width = 2;
        DrawDashedPolyline(ACanvas, P, 3, 2);
        head(TArrowKind::akA);
        FLinkLegs.push_back(P);
    }
    // Overlap means the source ends after the target starts and the target lies lower. It is drawn
    // as a black dashed route, unless the target is a milestone or lies under a collapsed
    // ancestor.
    if (sEnd - tStart > LinkDateTolerance && targetBelow && !tRow->MileStoneTaskBar() && !AncestorCollapsed(tRow)) {
        ACanvas.Pen.Color = clBlack;
        ACanvas.Pen.Width = 1;
        DrawDashedPolyline(ACanvas, P, 3, 2);
        head(TArrowKind::akA);
        FLinkLegs.push_back(P);
    }
    // Only a gap, where the target starts more than the tolerance after the source ends, goes on
    // to the free-float route.
    if (!(tStart - sEnd > LinkDateTolerance))
        return;

    TFreeFloatSituation situation;
    situation.TargetBelow = targetBelow;
    situation.TargetOnScreen = OnScreen(tRow);
    situation.SourceOnScreen = OnScreen(sRow);
    situation.HasE = E != nullptr;
    situation.EOnScreen = E && OnScreen(E);
    situation.HasF = F != nullptr;
    situation.FOnScreen = F && OnScreen(F);
    // The case depends on the rows' order and on which of source, target, E and F are shown;
    // ffNone draws nothing more.
    const TFreeFloatCase kind = ChooseFreeFloatCase(situation);
    if (kind == TFreeFloatCase::ffNone)
        return;
    TFreeFloatBoxes boxes;
    TRect ignored;
    // The reshaping reads the source's end circle, the target's start circle and E's end circle.
    CircleBoxes(sRow, ignored, boxes.SourceEnd);
    CircleBoxes(tRow, boxes.TargetStart, ignored);
    if (E)
        CircleBoxes(E, ignored, boxes.EEnd);
    ReshapeFreeFloat(kind, boxes, P);
    // The drop onto the successor's event goes round the events of the rows it passes: down
    // (or up) beside them, then across to the event just before it, or into its side when an
    // event sits right on top of it.
    bool sideEntry = false;
    if ((kind == TFreeFloatCase::ffD || kind == TFreeFloatCase::ffS) && P.size() >= 3) {
        const size_t n = P.size();
        const TPoint from = P[n - 3], to = P[n - 1];
        const int y1 = std::min(from.Y, to.Y), y2 = std::max(from.Y, to.Y);
        if (from.X == to.X && LegCrossesCircle(from.X, y1, y2, sRow, tRow)) {
            // The plain detour ends 8 pixels before the target event: above it for ffD, below it
            // for ffS.
            const int nearY = kind == TFreeFloatCase::ffD ? to.Y - 8 : to.Y + 8;
            // When a circle also sits in those 8 pixels beside the target, the route enters the
            // target's start circle from the left, at its middle.
            sideEntry = LegCrossesCircle(to.X, std::min(nearY, to.Y), std::max(nearY, to.Y), sRow, tRow);
            const int endY = sideEntry ? TRect::Midway(boxes.TargetStart.Top, boxes.TargetStart.Bottom) : nearY;
            // Columns 16 to 64 pixels left of the drop are tried in steps of 4, starting with d =
            // 16 at from.X - 16. The first column whose vertical run passes no circle and stays
            // right of the route's start wins.
            for (int d = 16; d <= 64; d += 4) {
                const int x = from.X - d;
                if (x <= P.front().X ||
                    LegCrossesCircle(x, std::min(from.Y, endY), std::max(from.Y, endY), sRow, tRow))
                    continue;
                // The last three points give way to the detour.
                P.resize(n - 3);
                if (sideEntry)
                    P.insert(P.end(), {TPoint(x, from.Y), TPoint(x, endY), TPoint(boxes.TargetStart.Left, endY)});
                else
                    P.insert(P.end(), {TPoint(x, from.Y), TPoint(x, nearY), TPoint(to.X, nearY), to});
                break;
            }
            if (P.size() == n)
                sideEntry = false;
        }
    }
    const TFreeFloatStyle style = FreeFloatStyle(kind);
    const TGanttRow* gate = tRow;
    switch (style.Gate) {
    case TFreeFloatGate::fgE: gate = E; break;
    case TFreeFloatGate::fgF: gate = F; break;
    case TFreeFloatGate::fgTarget: gate = tRow; break;
    case TFreeFloatGate::fgSource: gate = sRow; break;
    }
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    // A gate row under a collapsed parent suppresses the wave and the line, and the pen is set to
    // red for the head. A missing E or F gate still draws.
    if (!gate || !ParentCollapsed(gate)) {
        ACanvas.Pen.Color = style.Wave;
        DrawSineWaveLine(ACanvas, P, 0, 1, true, 3, 5);
        // The straight part follows the route's own corners to its end.
        ACanvas.Pen.Color = style.Line;
        // The straight line starts at the second point, so the first segment carries only the
        // wave.
        ACanvas.Polyline(TPtsArray(P.begin() + 1, P.end()));
        FLinkLegs.push_back(P);
    } else {
        ACanvas.Pen.Color = Red;
    }
    // A side entry ends at the target circle's left edge and gets a right-pointing head there.
    if (sideEntry)
        DrawArrowHead(ACanvas, TArrowDirection::adRight, P.back().X, P.back().Y);
    else
        head(style.Arrow);
}

// --- One activity --------------------------------------------------------------------------------

void TAOABarDrawer::Draw2(TCanvas& ACanvas, const TRect& ARect, int ALeftZero, bool Printing, bool PrintFixedSymbol)
{
    TGanttRow* row = FBar ? FBar->Row() : nullptr;
    if (!row)
        return;
    // On screen the lock symbol always shows; in print only when PrintFixedSymbol asks for it.
    PrintFixedSymbol = PrintFixedSymbol || !Printing;
    if (row->MileStoneTaskBar()) {
        DrawMilestone(ACanvas, ARect, ALeftZero, Printing, PrintFixedSymbol);
        return;
    }
    // A non-milestone row without planned bars paints nothing, not even through OnCustomDrawBar.
    if (row->BarCount(PlannedActivityBarTypes) == 0)
        return;
    const TGanttOptionsView* options = FOwner->OptionsView();
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Color = NetworkStateColor(FBar, Printing, clBlack, options->ColorHot(), options->ColorHotDarker());

    const bool circles = FBar->AOABarType() == TAOABarType::dbtAOANoTimeSpan;
    TRect U;
    const int border = Printing ? FView->GanttDrawer()->FPrintBorderWidth : 0;
    // The circle boxes become the painted rectangles of the two nodes. Their union, moved down by
    // the print border, becomes the activity's painted rectangle.
    if (circles) {
        TRect S, E;
        FView->CircleBoxes(row, S, E);
        SetPaintedRect(FBar->AOAStartCircleNode(), S);
        SetPaintedRect(FBar->AOAEndCircleNode(), E);
        DrawConnectors(ACanvas, ALeftZero);
        U = Union(S, E);
        U.Top += border;
        U.Bottom += border;
        SetPaintedRect(FBar, U);
    }
    if (FOwner->OnCustomDrawBar) {
        bool done = false;
        // The handler gets the rectangle back in axis coordinates, and done skips the built-in
        // painting. For an activity of another type, U is empty.
        FOwner->OnCustomDrawBar(FBar, FBar->OpIsOpBar(), ACanvas, Shifted(U, -ALeftZero), done);
        if (done)
            return;
    }
    if (circles)
        DrawActivity(ACanvas);
    if (PrintFixedSymbol)
        DrawBarLockIcon(ACanvas, FBar);
    // Resizer arrows frame both circles, and only for an unlocked copy under an active operation.
    if (!FBar->Locked() && FBar->OpIsOpBar() && FBar->OpActive())
        DrawBarResizerArrows(ACanvas, ARect,
                             Union(PaintedBar(FBar->AOAStartCircleNode()).Rect, PaintedBar(FBar->AOAEndCircleNode()).Rect),
                             PaintedBar(FBar).ResizerArrow);
}

void TAOABarDrawer::DrawConnectors(TCanvas& ACanvas, int ALeftZero)
{
    // Draws stubs toward the lane of a predecessor or successor that is not shown.
    const TGanttRow* row = FBar->Row();
    const TAOAEvents& ev = FView->Events(row);
    const std::vector<TGanttRow*>& all = FOwner->AbsoluteRows();
    // Only a shown row gets stubs.
    if (!FView->OnScreen(row))
        return;
    const TCustomTimeAxisView* axis = FOwner->AOAChartView();
    TDateTime start, end;
    TAOADrawer::ActivityDates(FBar, start, end);
    const TRect S = PaintedBar(FBar->AOAStartCircleNode()).Rect;
    const TRect E = PaintedBar(FBar->AOAEndCircleNode()).Rect;
    ACanvas.Pen.Color = Red;
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    if (ev.PredRow >= 0 && ev.PredRow < static_cast<int>(all.size())) {
        const TGanttRow* p = all[static_cast<size_t>(ev.PredRow)];
        if (p->AOABar() && !FView->OnScreen(p)) {
            TDateTime ps, pe;
            TAOADrawer::ActivityDates(p->AOABar(), ps, pe);
            const int yc = S.Top + S.Height() / 2;
            const int x0 = ALeftZero + axis->GetXFromDate2(start);
            const int x1 = ALeftZero + axis->GetXFromDate2(ps) + S.Width() / 2;
            // The stub runs from the activity's start at the start circle's middle height, across
            // to the predecessor's start column plus half a circle, then up or down to that row's
            // lane top, which RowTop measures if needed.
            ACanvas.Polyline({{x0, yc}, {x1, yc}, {x1, FView->RowTop(p)}});
            DrawArrowHead(ACanvas, TArrowDirection::adRight, x0, yc);
        }
    }
    if (ev.SuccRow >= 0 && ev.SuccRow < static_cast<int>(all.size())) {
        const TGanttRow* s = all[static_cast<size_t>(ev.SuccRow)];
        if (!FView->OnScreen(s)) {
            // A vertical line runs down from the end circle to the successor's lane top, half a
            // circle left of the end date.
            const int xe = ALeftZero + axis->GetXFromDate2(end) - E.Width() / 2;
            ACanvas.MoveTo(xe, E.Bottom);
            ACanvas.LineTo(xe, FView->RowTop(s));
        }
    }
}

void TAOABarDrawer::DrawActivity(TCanvas& ACanvas)
{
    const TCriticalPathOptions* critical = FOwner->OptionsView()->CriticalPathOptions();
    // A hot activity is not marked as critical.
    const bool onCriticalPath = FBar->IsPartOfCriticalPath() && !PaintedBar(FBar).Hot && critical->Visible();
    if (FBar->DrawAOABar_Frame()) {
        ACanvas.Pen.Color = critical->Color();
        ACanvas.Pen.Style = critical->PenStyle();
        ACanvas.Pen.Width = 1;
        Outline(ACanvas, PaintedBar(FBar).Rect);
        ACanvas.Pen.Style = TPenStyle::psSolid;
    }
    // A start circle shared with a critical predecessor's end stays critical: it is drawn
    // after that end and would cover it.
    bool sharedCritical = false;
    const TAOAEvents& ev = FView->Events(FBar->Row());
    const std::vector<TGanttRow*>& all = FOwner->AbsoluteRows();
    if (SharesCircle(all, ev))
        if (const TAOABar* before = all[static_cast<size_t>(ev.SharedWith)]->AOABar())
            sharedCritical = before->IsPartOfCriticalPath();
    const bool printing = FView->GanttDrawer()->FPrinting;
    TAOACircleNodeDrawer(FOwner, FBar->AOAStartCircleNode()).Draw(ACanvas, printing, sharedCritical);
    TAOACircleNodeDrawer(FOwner, FBar->AOAEndCircleNode()).Draw(ACanvas, printing);
    // Numbers are only recorded here; Draw writes them after the links.
    FView->AddEventNumber(FBar->AOAStartCircleNode(), ev.Start);
    FView->AddEventNumber(FBar->AOAEndCircleNode(), ev.End);

    const TRect S = PaintedBar(FBar->AOAStartCircleNode()).Rect;
    const TRect E = PaintedBar(FBar->AOAEndCircleNode()).Rect;
    TBoxRoute route = RouteBetweenBoxes(S, E);
    if (route.Case == TRouteCase::rcNone)
        return;  // overlapping circles: no arrow
    // A leg down from an event rows above goes round the events of the rows it passes: it
    // leaves the start circle at its side and drops where the column is free.
    if (route.Case == TRouteCase::rcDownRight && SharesCircle(all, ev)) {
        const TGanttRow* above = all[static_cast<size_t>(ev.SharedWith)];
        const TPoint top = route.Points[0], corner = route.Points[1];
        if (FView->LegCrossesCircle(top.X, top.Y, corner.Y, above, FBar->Row())) {
            const int sy = TRect::Midway(S.Top, S.Bottom);
            // Columns are tried from 6 pixels right of the start circle, in steps of 4, up to 10
            // pixels before the end circle. The first whose drop from the circle's middle height
            // passes no circle wins; otherwise the route stays as it is.
            for (int x = S.Right + 6; x < E.Left - 10; x += 4)
                if (!FView->LegCrossesCircle(x, sy, corner.Y, above, FBar->Row())) {
                    route.Points = {TPoint(S.Right, sy), TPoint(x, sy), TPoint(x, corner.Y), route.Points[3]};
                    break;
                }
        }
    }
    const auto& p = route.Points;
    // The route is recorded on the view.
    FView->AddArrow({p[0], p[1], p[2], p[3]});
    ACanvas.Pen.Color = clBlack;
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    // The head is drawn plain, then again in the critical style.
    DrawArrowHead(ACanvas, route.Head, route.Tip.X, route.Tip.Y);
    if (onCriticalPath) {
        ACanvas.Pen.Color = critical->Color();
        ACanvas.Pen.Style = critical->PenStyle();
        DrawArrowHead(ACanvas, route.Head, route.Tip.X, route.Tip.Y);
        ACanvas.Pen.Style = TPenStyle::psSolid;
    }

    // Task name above the horizontal leg, duration below it.
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    AssignCanvasFont(ACanvas, FBar->TextSettings().Font());
    const QString name = FBar->TaskName();
    const QString duration = FBar->DurationText();
    TRect nameBand, durationBand;
    const int sx = TRect::Midway(S.Left, S.Right);
    const int ey = TRect::Midway(E.Top, E.Bottom);
    if (route.Case == TRouteCase::rcRight) {
        // For a level route, the bands run along the whole leg.
        LegBands(p[0], p[3], nameBand, durationBand);
        DrawNameInBand(ACanvas, FView, nameBand, name);
        DrawCentredLine(ACanvas, FView, durationBand, duration, false);
    } else if (route.Case == TRouteCase::rcDownRight) {
        const int V = std::abs(ey - S.Bottom);
        const int H = std::abs(E.Left - sx);
        // For a down-right route whose horizontal part is longer than 40 pixels, the bands follow
        // its last leg. With V 30 and H 35 the short-leg case applies. When no case holds, as with
        // H 30 and V 50 or with H equal to V, no labels are drawn.
        if (H > 40 && H != V) {
            LegBands(p[2], p[3], nameBand, durationBand);
            DrawNameInBand(ACanvas, FView, nameBand, name);
            DrawCentredLine(ACanvas, FView, durationBand, duration, false);
        } else if (V < H && H < 40) {
            // A short leg: the name on one line above it, shortened like any other label, and
            // the duration under its end.
            DrawNameInBand(ACanvas, FView, TRect(std::min(sx, E.Left - 20), ey - 20, E.Left, ey), name);
            DrawCentredLine(ACanvas, FView, TRect(E.Left - 20, ey, E.Left, ey + 20), duration, true);
        } else if (H < V && V < 40) {
            // The duration sits in the corner above the leg, the name on one line below it.
            DrawNameInBand(ACanvas, FView, TRect(sx, ey, std::max(E.Left, sx + 20), ey + 20), name);
            DrawCentredLine(ACanvas, FView, TRect(sx, ey - 20, sx + 20, ey), duration, true);
        }
    }

    ACanvas.Pen.Color = clBlack;
    ACanvas.Pen.Width = 1;
    // The route is drawn after the labels.
    ACanvas.Polyline({p[0], p[1], p[2], p[3]});
    if (onCriticalPath) {
        // Each leg once more and a pixel beside it: a two-pixel route in the critical colour.
        ACanvas.Pen.Color = critical->Color();
        ACanvas.Pen.Style = critical->PenStyle();
        for (int i = 0; i < 3; ++i) {
            const TPoint a = p[i], b = p[i + 1];
            ACanvas.Polyline({a, b});
            if (a.Y == b.Y)
                ACanvas.Polyline({{a.X, a.Y - 1}, {b.X, b.Y - 1}});
            if (a.X == b.X)
                ACanvas.Polyline({{a.X - 1, a.Y}, {b.X - 1, b.Y}});
        }
        ACanvas.Pen.Style = TPenStyle::psSolid;
    }
}

void TAOABarDrawer::DrawMilestone(TCanvas& ACanvas, const TRect& ARect, int ALeftZero, bool Printing,
                                  bool PrintFixedSymbol)
{
    const TGanttOptionsView* options = FOwner->OptionsView();
    ACanvas.Pen.Width = 1;
    // A fixed frame colour without a state, not the one left by the last painter.
    ACanvas.Pen.Color = NetworkStateColor(FBar, Printing, clBlack, options->ColorHot(), options->ColorHotDarker());
    const bool boxed = FBar->AOABarType() == TAOABarType::dbtAOANoTimeSpan;
    TRect U;
    // The box is set up only when printing or when the row is shown. Otherwise U stays empty and
    // no painted rectangle is set here.
    if (boxed && (Printing || FView->OnScreen(FBar->Row()))) {
        TRect S, E;
        FView->CircleBoxes(FBar->Row(), S, E);
        U = Union(S, E);
        const int border = Printing ? FView->GanttDrawer()->FPrintBorderWidth : 0;
        U.Top += border;
        U.Bottom += border;
        SetPaintedRect(FBar, U);
        // No circles on a milestone row: hit tests find the box.
        SetPaintedRect(FBar->AOAStartCircleNode(), TRect());
        SetPaintedRect(FBar->AOAEndCircleNode(), TRect());
    }
    if (FOwner->OnCustomDrawBar) {
        bool done = false;
        FOwner->OnCustomDrawBar(FBar, FBar->OpIsOpBar(), ACanvas, Shifted(U, -ALeftZero), done);
        if (done)
            return;
    }
    if (boxed) {
        ACanvas.Pen.Style = TPenStyle::psSolid;
        Outline(ACanvas, PaintedBar(FBar).Rect);
        ACanvas.Brush.Style = TBrushStyle::bsClear;
        AssignCanvasFont(ACanvas, FBar->TextSettings().Font());
        // Name, slash and start date form one text, wrapped to the box.
        const QString text = FBar->TaskName() + QLatin1Char('/') + FBar->TaskStartDate();
        QStringList lines;
        WrapTextLines(ACanvas, U, text, lines, true, false);
        const int lh = ACanvas.TextHeight(QStringLiteral("A"));
        // The lines are centred vertically in the box and are not cut to its height.
        int y = U.Top + (U.Height() - lh * static_cast<int>(lines.size())) / 2;
        for (const QString& line : std::as_const(lines)) {
            // Each line is centred and kept inside the view.
            DrawCentredLine(ACanvas, FView, TRect(U.Left, y, U.Right, y + lh), line, false);
            y += lh;
        }
    }
    if (PrintFixedSymbol)
        DrawBarLockIcon(ACanvas, FBar);
    if (!FBar->Locked() && FBar->OpIsOpBar() && FBar->OpActive())
        DrawBarResizerArrows(ACanvas, ARect, PaintedBar(FBar).Rect, PaintedBar(FBar).ResizerArrow);
}

// --- One event circle ----------------------------------------------------------------------------

void TAOACircleNodeDrawer::Draw(TCanvas& ACanvas, bool Printing, bool ASharedCritical)
{
    if (!FBar)
        return;
    // A start-end node only sets the brush colour and draws no circle.
    if (FBar->AOANodeType() == TAOANodeType::AOAntStartEnd) {
        ACanvas.Brush.Color = 0xFF0000;
        return;
    }
    ACanvas.Pen.Color = NetworkStateColor(FBar, Printing, clBlack, CircleSelectedColor, CircleHotColor);
    ACanvas.Pen.Width = 2;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    const TRect B = PaintedBar(FBar).Rect;
    const int w = B.Width(), h = B.Height();
    // The circle is inscribed in the painted rectangle: a 24 by 25 box gives radius 12 about its
    // centre.
    const int radius = std::min(w, h) / 2;
    const int cx = B.Left + w / 2, cy = B.Top + h / 2;
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    // The number is written by the view after the links (DrawEventNumber), over any line
    // that passes the circle.
    ACanvas.Ellipse(cx - radius, cy - radius, cx + radius, cy + radius);
    const TAOABar* owner = FBar->OwnerAOABar();
    const TCriticalPathOptions* critical = FOwner->OptionsView()->CriticalPathOptions();
    // Gets the critical overlay like its activity, also for a shared critical start, but not while
    // hot.
    if (((owner && owner->IsPartOfCriticalPath()) || ASharedCritical) && !PaintedBar(FBar).Hot && critical->Visible()) {
        ACanvas.Pen.Color = critical->Color();
        ACanvas.Pen.Style = critical->PenStyle();
        ACanvas.Pen.Width = 2;
        ACanvas.Ellipse(cx - radius, cy - radius, cx + radius, cy + radius);
        ACanvas.Pen.Style = TPenStyle::psSolid;
    }
    // The pen is left in the node's border colour.
    ACanvas.Pen.Color = FBar->BorderColor();
}

void TAOACircleNodeDrawer::DrawEventNumber(TCanvas& ACanvas, const TAOACircleNode* ANode, int ANumber)
{
    // Zero or negative numbers and missing nodes are not written.
    if (!ANode || ANumber <= 0)
        return;
    const TRect B = PaintedBar(ANode).Rect;
    const int cx = B.Left + B.Width() / 2, cy = B.Top + B.Height() / 2;
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    AssignCanvasFont(ACanvas, ANode->TextSettings().Font());
    const QString text = QString::number(ANumber);
    // The number is centred on the circle, one pixel up and to the left.
    ACanvas.TextOut(cx - ACanvas.TextWidth(text) / 2 - 1, cy - ACanvas.TextHeight(text) / 2 - 1, text);
}

// --- The time scale ------------------------------------------------------------------------------

TAOATimeScaleDrawer::TAOATimeScaleDrawer(TGanttChart* AOwner, TGanttDrawer* ADrawer)
    : TNetworkTimeScaleDrawer(AOwner, ADrawer),
      FBands(std::make_unique<TTimeScaleDrawer>(AOwner, ADrawer, AOwner->AOAChartView()))
{
}

TAOATimeScaleDrawer::~TAOATimeScaleDrawer() = default;

void TAOATimeScaleDrawer::Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting, bool AMirrored)
{
    // The bands of the time scale are painted by the shared time scale drawer.
    FBands->Draw(ARect, ACanvas, APrinting, AMirrored);
}
