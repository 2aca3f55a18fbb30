#include "ganttchart.h"
#include "ganttbasebars.h"
#include "ganttbarbuttons.h"
#include "ganttsplitter.h"
#include "gantthint.h"
#include "ganttlegend.h"

#include "dlgeditrownote.h"
#include "ganttcolumntitleeditor.h"
#include "gantteditorcontrols.h"
#include "gantttreecelleditor.h"
#include "messages.h"
#include "picturecache.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <array>

#include "ganttbarconnections.h"
#include "ganttchartview.h"
#include "ganttcolumndropdownmenu.h"
#include "ganttcursors.h"
#include "draghandler.h"
#include "ganttdrawer.h"
#include "ganttscrollbar.h"
#include "gantttimescale.h"
#include "mathutil.h"

TGanttChart::TGanttChart(QWidget* parent)
    : QWidget(parent),
      FAOAChartView(std::make_unique<TAOAChartView2>(this)),
      FGanttChartView(std::make_unique<TGanttChartView>(this)),
      FDrawer(std::make_unique<TGanttDrawer>(this)),
      FSplitter(std::make_unique<TGanttSplitter>(this)),
      FHintController(std::make_unique<TGanttHintController>(this)),
      FLegend(std::make_unique<TGanttLegend>(this)),
      FEditorControls(std::make_unique<TGanttEditorControls>(this)),
      FTreeCellEditor(std::make_unique<TGanttTreeCellEditor>(this)),
      FColumnTitleEditor(std::make_unique<TGanttColumnTitleEditor>(this)),
      FBarButtonManager(std::make_unique<TBarButtonManager>(this)),
      FColumnDropDownMenu(std::make_unique<TGanttColumnDropDownMenu>(this))
{
    // Row notes are edited in the chart's own note form.
    SetMemoDialog(&TfrmEditRowNote::Execute);
    // Nothing may paint while the parts are created.
    BlockUpdate();
    CreateScrollBars();
    AssignScrollBarEvents();
    FUseSmoothScroll = FGanttChartView->SmoothScrolling();
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(450, 278);
    EndBlockUpdate(false);
    FFreeDropped = new QTimer(this);
    FFreeDropped->setInterval(0);
    connect(FFreeDropped, &QTimer::timeout, this, [this] {
        if (!UndoRedoStack()->FreeDropped(FreeDroppedSliceRows))
            FFreeDropped->stop();
    });
    UndoRedoStack()->OnDropped = [this] {
        if (!FFreeDropped->isActive())
            FFreeDropped->start();
    };
    // A zoom passes through many sizes a step at a time: only the size it stops at is decoded,
    // the size held drawn scaled meanwhile.
    FPictureRequester.SetSettling(true);
    // A picture drawn before its image was decoded is drawn once it is.
    FPicturesReady = TPictureCache::Instance().AddReadyListener([this] {
        if (FPicturesPending)
            Update();
    });
    FConstructing = false;
    FModified = false;
    FViewModified = false;
}

TGanttChart::~TGanttChart()
{
    TPictureCache::Instance().RemoveListener(FPicturesReady);
    BeginDestroying();
    // An operation's screen cursor must not outlive the chart.
    SetScreenCursor(crDefault);
    // Rows go first, while the views they may ask still exist.
    FreeRows();
    ClearDraftBars();
    FDrawer.reset();
    FBarButtonManager.reset();
}

TGanttLayout* TGanttChart::PaintLayout() const
{
    return FDrawer ? &FDrawer->Layout() : nullptr;
}

TDraftGanttBar* TGanttChart::AddDraftBar(std::unique_ptr<TDraftGanttBar> AGhost)
{
    FDraftBars.push_back(std::move(AGhost));
    return FDraftBars.back().get();
}

void TGanttChart::ClearDraftBars()
{
    FDraftBars.clear();
    FDraftPertBar.reset();
    FDraftDcaBar.reset();
}

void TGanttChart::CloseBarButtons()
{
    if (FBarButtonManager)
        FBarButtonManager->FastClose();
}

void TGanttChart::DestroyObjCheck(const TObject* AObject)
{
    TCustomGanttChart::DestroyObjCheck(AObject);
    if (FBarButtonManager)
        FBarButtonManager->ObjectDestroyed(AObject);
    // The running operation and those retired during its call may hold the object too.
    if (AObject) {
        if (FDrag)
            FDrag->Forget(AObject);
        for (const auto& retired : FRetiredDrags)
            retired->Forget(AObject);
    }
    // A link being drawn ends with either of its bars (an undo or a delete while the rubber
    // band follows the mouse).
    if (FDraftConnection && AObject &&
        (FDraftConnection->BarFrom() == AObject || FDraftConnection->BarTarget() == AObject)) {
        FreeDraftConnection();
        if (FOperationMode == TOperationMode::omStartDragStartConnection ||
            FOperationMode == TOperationMode::omStartDragEndConnection)
            EndDrag();
    }
}

int TGanttChart::GetTreeWidth() const
{
    if (FIsPrinting)
        return FTreeWidth;
    const int limit = width() - 25;
    if (FTreeWidth <= limit)
        return FTreeWidth;
    return limit > 0 ? limit : 0;
}

void TGanttChart::SetTreeWidth(int Value)
{
    PostTreeEditor();
    FTreeWidth = Value < 0 ? 0 : Value;
    Update();
}

int TGanttChart::GetSplitterWidth() const
{
    // The drawer asks while the chart is still being built.
    return FSplitter ? std::max(FSplitter->Width(), 0) : 0;
}

int TGanttChart::ChartAreaLeft() const
{
    return GetTreeWidth() + 2 + GetSplitterWidth();
}

bool TGanttChart::AutoCreateAOABars() const
{
    return FAOAChartView && FAOAChartView->AutoCreateAOABars();
}

TGanttChartTimeMode TGanttChart::GanttViewTimeMode() const
{
    return FGanttChartView ? FGanttChartView->TimeMode() : TCustomGanttChart::GanttViewTimeMode();
}

bool TGanttChart::GanttViewXFromDate(TDateTime ADate, int& AX) const
{
    if (!FGanttChartView)
        return false;
    AX = FGanttChartView->GetXFromDate2(ADate);
    return true;
}

bool TGanttChart::GanttViewDateAbs(int AX, TDateTime& ADate) const
{
    if (!FGanttChartView)
        return false;
    // The AOA view shows its own time axis: the mouse reads its dates there.
    const TCustomTimeAxisView* axis = FGraphType == TGraphType::gtAOA && FAOAChartView
                                          ? static_cast<const TCustomTimeAxisView*>(FAOAChartView.get())
                                          : FGanttChartView.get();
    ADate = axis->GetDate(AX - ChartAreaLeft());
    return true;
}

TDateTime TGanttChart::GanttViewStartDate() const
{
    return FGanttChartView ? FGanttChartView->StartDate() : 0;
}

TCreateNewBarType TGanttChart::GanttViewDragNewBarType() const
{
    return FGanttChartView ? FGanttChartView->DragNewBarType() : TCustomGanttChart::GanttViewDragNewBarType();
}

bool TGanttChart::GanttViewFixScrollRange(TDateTime& AStart, TDateTime& AEnd) const
{
    if (!FGanttChartView || !FGanttChartView->UseFixScrollRange())
        return false;
    AStart = FGanttChartView->ScrollRangeStart();
    AEnd = FGanttChartView->ScrollRangeEnd();
    return true;
}

void TGanttChart::SetGraphType(TGraphType Value)
{
    FGraphType = Value;
    if (Value == TGraphType::gtGantt)
        FGanttChartView->SetDaySpace(FGanttChartView->GanttDaySpace());
    else if (Value == TGraphType::gtAOA)
        FGanttChartView->SetDaySpace(FGanttChartView->AOADaySpace());
    TCustomGanttChart::SetGraphType(Value);
}

void TGanttChart::PopupMenuAt(QMenu* menu, int X, int Y)
{
    if (menu)
        menu->popup(mapToGlobal(QPoint(X, Y)));
}

TCanvas* TGanttChart::GetBackCanvas()
{
    if (FBackBitmap.Empty())
        return nullptr;
    return &FBackBitmap.Canvas();
}

void TGanttChart::DrawChart()
{
    if (FConstructing || FInDrawChart || width() <= 0 || height() <= 0)
        return;
    // Laid out for paper (a print preview is up), the chart would draw its pages' layout on
    // the screen: the screen keeps the picture of the chart as the user left it until the
    // layout is given back. The pages draw through the drawer themselves.
    if (FIsPrinting)
        return;
    struct TPaintingFlag {
        bool& Flag;
        explicit TPaintingFlag(bool& AFlag) : Flag(AFlag) { Flag = true; }
        ~TPaintingFlag() { Flag = false; }
    } painting(FInDrawChart);
    ++FDrawedCtr;
    FBackBitmap.SetSize(width(), height());
    TCanvas& canvas = FBackBitmap.Canvas();
    // No frame waits for a picture: one not decoded at the size drawn comes with a later paint.
    canvas.SetPictureWait(TCanvas::TPictureWait::Later);
    canvas.SetPictureRequester(&FPictureRequester);
    FPictureRequester.BeginFrame();
    const int pending = canvas.PicturesPending();
    canvas.Brush.Color = FColor;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    const TRect client(0, 0, width(), height());
    canvas.FillRect(client);
    AlignScrollBars();
    {
        // The ranges change together; the bars repaint once, when the paint is done.
        const std::array<TGanttScrollBar*, 9> bars{FTreeScrollBar,    FGanttScrollBar,    FVerticalScrollBar,
                                                   FPertHorzScrollBar, FPertVertScrollBar, FDcaHorzScrollBar,
                                                   FDcaVertScrollBar,  FAOAHorzScrollBar,  FAOAVertScrollBar};
        for (TGanttScrollBar* bar : bars)
            bar->BeginUpdate();
        UpdateTreeScrollBar();
        UpdateVerticalScrollBar();
        UpdateGanttScrollBar();
        UpdatePertScrollBars();
        UpdateDcaScrollBars();
        UpdateAOAVertScrollBar();
        UpdateAOAHorzScrollBar();
        for (TGanttScrollBar* bar : bars) {
            bar->EndUpdate();
            bar->update();
        }
    }
    FDrawer->Draw(canvas, client, true, true, true, true);
    FPictureRequester.EndFrame();
    FPicturesPending = canvas.PicturesPending() != pending;
    QWidget::update();
}

TPoint TGanttChart::PertSnapPointAt(const TPoint& APoint) const
{
    return FDrawer->Get_PertSnapPointAt(APoint);
}

TPoint TGanttChart::DcaSnapPointAt(const TPoint& APoint) const
{
    return FDrawer->Get_DcaSnapPointAt(APoint);
}

int TGanttChart::TopPertPos() const
{
    return FDrawer->TopPertPos();
}

void TGanttChart::SetTopPertPos(int Value)
{
    FDrawer->SetTopPertPos(Value);
    Update();
}

int TGanttChart::LeftPertPos() const
{
    return FDrawer->LeftPertPos();
}

void TGanttChart::SetLeftPertPos(int Value)
{
    FDrawer->SetLeftPertPos(Value);
    Update();
}

int TGanttChart::TopDcaPos() const
{
    return FDrawer->TopDcaPos();
}

void TGanttChart::SetTopDcaPos(int Value)
{
    FDrawer->SetTopDcaPos(Value);
    Update();
}

int TGanttChart::LeftDcaPos() const
{
    return FDrawer->LeftDcaPos();
}

void TGanttChart::SetLeftDcaPos(int Value)
{
    FDrawer->SetLeftDcaPos(Value);
    Update();
}

void TGanttChart::SetSmoothScrollValue(double smv)
{
    FDrawer->SMOOTHSCROLLOFFSET = RoundHalfEven(smv);
}

void TGanttChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& image = FBackBitmap.Image();
    if (image.isNull())
        painter.fillRect(rect(), ColorToQColor(FColor));
    else
        painter.drawImage(0, 0, image);
}

void TGanttChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (FConstructing)
        return;
    Paint();
    if (OnResize)
        OnResize(this);
}
