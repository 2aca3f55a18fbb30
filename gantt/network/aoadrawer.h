#pragma once

// The time-scaled AOA view: the rows shown are lanes on the AOA view's own time axis, each
// row's activity an arrow between numbered event circles from the x of its start to the x of
// its end, and the links that need a line of their own (overlaps, milestones, free float)
// routed between them; the time-scale bands above and, on request, below.

#include <QString>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "aoanumbering.h"
#include "ganttbarconnections.h"
#include "ganttnetworkservices.h"
#include "networkshared.h"

class TAOABar;
class TAOACircleNode;
class TGanttRow;
class TTableDrawer;
class TTimeScaleDrawer;
class TBarConnection;

class TAOADrawer : public TNetworkViewDrawer {
public:
    TAOADrawer(TGanttChart* AOwner, TGanttDrawer* ADrawer);
    ~TAOADrawer() override;
    void Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting) override;

    // --- What the activity painter and the router read during a paint ------------------------
    // The placement and numbers of the row's activity (by absolute index).
    const TAOAEvents& Events(const TGanttRow* ARow) const;
    // The number the last paint gave an event circle; 0 for none.
    int EventNumber(const TAOACircleNode* ANode) const;
    // The row lies in a lane of this paint.
    bool OnScreen(const TGanttRow* ARow) const;
    // The top of a row's lane, also for rows off the area (measured from the first shown row).
    int RowTop(const TGanttRow* ARow);
    // The event circles of the row's activity in canvas pixels, as the activity painter places
    // them (for rows off the area too).
    void CircleBoxes(const TGanttRow* ARow, TRect& AStart, TRect& AEnd);
    // The dates an activity shows: those of its row's last task bar, else its own.
    static void ActivityDates(const TAOABar* ABar, TDateTime& AStart, TDateTime& AEnd);
    int LeftZero() const { return FLeftZero; }
    // Where texts may go: the area, on screen without the strip under the scroll bar.
    const TRect& Area() const { return FLabelArea; }

    // What the last paint drew, for hit tests and checks: the text boxes of names and
    // durations, and the arrows of the activities (canvas pixels).
    const std::vector<TRect>& Labels() const { return FLabels; }
    // The texts of those boxes, in the same order.
    const std::vector<QString>& LabelTexts() const { return FLabelTexts; }
    const std::vector<TPtsArray>& Arrows() const { return FArrows; }
    // The routes of the links drawn (dummies and free float).
    const std::vector<TPtsArray>& LinkLegs() const { return FLinkLegs; }
    // The event circles written with their numbers (0 for one written without), in paint order.
    const std::vector<std::pair<const TAOACircleNode*, int>>& EventNumbers() const { return FNumbers; }
    void AddLabel(const TRect& ABox, const QString& AText)
    {
        FLabels.push_back(ABox);
        FLabelTexts.push_back(AText);
    }
    void AddArrow(const TPtsArray& APoints) { FArrows.push_back(APoints); }

    // Narrows the stretch ALeft..ARight of a text line from ATop to ABottom to its widest part
    // that no event circle of the view reaches into.
    void BesideCircles(int& ALeft, int& ARight, int ATop, int ABottom) const;
    // The number of an event circle, written once the links are drawn.
    void AddEventNumber(const TAOACircleNode* ANode, int ANumber) { FNumbers.emplace_back(ANode, ANumber); }

    // A vertical leg at AX from AY1 down to AY2 passes through an event circle of a row that
    // lies between the two rows (by visible index).
    bool LegCrossesCircle(int AX, int AY1, int AY2, const TGanttRow* AFrom, const TGanttRow* ATo);

    // The view's immediate predecessors of the activity (by absolute row index), in link order.
    const std::vector<int>& Predecessors(const TGanttRow* ARow) const;

private:
    void Index(const TRect& ARect);
    void LayoutBars(const TRect& ARect);
    void DrawConnections(TCanvas& ACanvas, const std::vector<TBarConnection*>& ALinks, const TRect& ARect,
                         bool APrinting);
    void DrawConnection(TCanvas& ACanvas, TBarConnection* ALink, TAOABar* ASource, TAOABar* ATarget,
                        const TRect& ARect, bool APrinting);
    // The activities of the tasks a drag moves, where the drag has put them.
    void DrawMovingCopies(TCanvas& ACanvas);
    // Lays an activity out on demand (a link to a row off the area).
    void LayoutActivity(TAOABar* ABar, int ATop, int ABottom, bool AVisible);

    std::unique_ptr<TTableDrawer> FBackground;
    std::vector<TBarConnection*> FLinks;
    TLinkEnds FEnds;
    std::vector<TAOAEventRow> FRows;
    std::vector<TAOAEvents> FEvents;
    // Per row (absolute index): the x spans of the two event circles in layout x. An end
    // circle keeps a shortest arrow's length right of the start circle, so that the two never
    // overlap however short the activity is drawn.
    struct TCircleSpans {
        int StartLeft = 0, StartRight = 0, EndLeft = 0, EndRight = 0;
    };
    std::vector<TCircleSpans> FSpans;
    void PlaceCircles();
    // The event circles of the shown lanes, for the texts to keep clear of.
    void CollectCircles();
    std::vector<TRect> FCircles;
    std::vector<std::pair<const TAOACircleNode*, int>> FNumbers;
    std::vector<TRect> FLabels;
    std::vector<QString> FLabelTexts;
    std::vector<TPtsArray> FArrows;
    std::vector<TPtsArray> FLinkLegs;
    TRect FLabelArea;
    // The activities laid out on the area by this paint. Only compared, never followed: the
    // rows of the previous paint may be gone (undo, redo and deletes replace them).
    std::unordered_set<const TAOABar*> FLaidOut;
    // The shown lanes: rows [FFirst, FEnd) of the visible-row list.
    int FFirst = 0;
    int FEnd = 0;
    int FTop = 0;
    std::unordered_map<int, int> FTops;  // visible index -> lane top, measured on demand
    int FLeftZero = 0;
    TRect FArea;
};

// One activity: places and numbers its circles from the view's numbering, draws them, the
// arrow between them, the task name and the duration, or the framed box of a milestone row.
class TAOABarDrawer {
public:
    TAOABarDrawer(TGanttChart* AOwner, TAOABar* ABar, TAOADrawer* AView) : FOwner(AOwner), FBar(ABar), FView(AView) {}
    void Draw2(TCanvas& ACanvas, const TRect& ARect, int ALeftZero, bool Printing, bool PrintFixedSymbol);

private:
    void DrawConnectors(TCanvas& ACanvas, int ALeftZero);
    void DrawActivity(TCanvas& ACanvas);
    void DrawMilestone(TCanvas& ACanvas, const TRect& ARect, int ALeftZero, bool Printing, bool PrintFixedSymbol);

    TGanttChart* FOwner;
    TAOABar* FBar;
    TAOADrawer* FView;
};

class TAOACircleNodeDrawer {
public:
    TAOACircleNodeDrawer(TGanttChart* AOwner, TAOACircleNode* ANode) : FOwner(AOwner), FBar(ANode) {}
    // ASharedCritical: the circle is also the end of an activity on the critical path.
    void Draw(TCanvas& ACanvas, bool Printing, bool ASharedCritical = false);
    // The event number (0: none) in the middle of the circle as the last paint placed it.
    static void DrawEventNumber(TCanvas& ACanvas, const TAOACircleNode* ANode, int ANumber);

private:
    TGanttChart* FOwner;
    TAOACircleNode* FBar;
};

// The time-scale bands on the AOA view's axis.
class TAOATimeScaleDrawer : public TNetworkTimeScaleDrawer {
public:
    TAOATimeScaleDrawer(TGanttChart* AOwner, TGanttDrawer* ADrawer);
    ~TAOATimeScaleDrawer() override;
    void Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting, bool AMirrored) override;

private:
    std::unique_ptr<TTimeScaleDrawer> FBands;
};
