// The main window after a project was opened, driven as a user does: the File page, the ribbon,
// the chart's scroll bar and the keyboard; what the window shows is read from its pixels.

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "ganttscrollbar.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "menu_file_frm.h"
#include "messages.h"
#include "projectcommands.h"
#include "ganttprintpreview.h"
#include "standarddialogs.h"
#include "testutil.h"

namespace {

// A plan whose bars run outside the default scroll range (the current year): research in the
// year before, design in this one, the build into the next; drawing makes milestones.
struct PlanFile {
    QString Path;
    TDateTime FirstStart = 0;
    TDateTime LastEnd = 0;
};

struct AfterOpen : ::testing::Test {
    QTemporaryDir dir;
    TScriptedMessageService messages;
    PlanFile plan;
    int year = 0;
    // Every save and open dialog chooses the plan.
    TStandardDialogsGuard dialogs;

    void SetUp() override
    {
        plan.Path = dir.filePath(QStringLiteral("plan.gant"));
        const auto choosePlan = [this](TStdDialogCall& call) {
            call.Text = plan.Path;
            return true;
        };
        dialogs.Always(TStdDialogKind::SaveFile, choosePlan).Always(TStdDialogKind::OpenFile, choosePlan);
        TfrmMain author;
        year = YearOf(author.GanttChart1->GanttChartView()->ScrollRangeStart());
        TGanttDataController* dc = author.GanttChart1->DataController();
        const struct {
            const char* Name;
            TDateTime Start, End;
        } tasks[] = {
            {"Research", EncodeDate(year - 1, 11, 3), EncodeDate(year - 1, 11, 14)},
            {"Design", EncodeDate(year, 3, 2), EncodeDate(year, 3, 10)},
            {"Build", EncodeDate(year + 1, 1, 11), EncodeDate(year + 1, 2, 5)},
        };
        for (size_t i = 0; i < std::size(tasks); ++i) {
            TGanttRow* row = i == 0 ? author.GanttChart1->GetAbsoluteGanttRow(0) : dc->AddRow();
            row->GetGanttCell(0)->SetText(QString::fromLatin1(tasks[i].Name));
            dc->AddTaskBar(tasks[i].Start, tasks[i].End, row);
        }
        plan.FirstStart = tasks[0].Start;
        plan.LastEnd = tasks[2].End;
        author.GanttChart1->GanttChartView()->SetDragNewBarType(TCreateNewBarType::nbMileStoneBar);
        QTest::mouseClick(RibbonCommand(author, "Save_Button"), Qt::LeftButton);
        ASSERT_TRUE(QFile::exists(plan.Path));
    }

    // A window started without a file, shown and active.
    std::unique_ptr<TfrmMain> Window()
    {
        auto form = std::make_unique<TfrmMain>();
        form->resize(1400, 700);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // A window that opened the plan, with the parts of its time axis.
    struct TOpened {
        std::unique_ptr<TfrmMain> Form;
        TGanttChart* Chart;
        TGanttChartView* View;
        TGanttScrollBar* Bar;
    };
    TOpened Opened()
    {
        TOpened o{Window(), nullptr, nullptr, nullptr};
        OpenFromFilePage(*o.Form, false);
        o.Chart = o.Form->GanttChart1;
        o.View = o.Chart->GanttChartView();
        o.Bar = o.Chart->GanttScrollBar();
        return o;
    }

    // Opens the plan through the File page: its Open item or its first recent entry.
    static void OpenFromFilePage(TfrmMain& form, bool ARecent)
    {
        QTest::mouseClick(form.scGPButton1, Qt::LeftButton);
        TfrmMenu_File* page = form.frmMenu_File();
        ASSERT_TRUE(page->isVisible());
        if (!ARecent) {
            QTest::mouseClick(page->Item(1), Qt::LeftButton);
            return;
        }
        QListWidget* list = page->RecentMenu();
        ASSERT_TRUE(list->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    }
};

TGanttBaseBar* BarOf(TGanttChart* chart, const char* name)
{
    for (TGanttRow* row : chart->AbsoluteRows())
        if (row->GetGanttCell(0)->Text() == QLatin1String(name))
            return row->BarCount() > 0 ? row->GetBar(0) : nullptr;
    return nullptr;
}

// What the chart shows on screen now, without any event being handled first.
QImage Shown(TGanttChart* chart)
{
    return chart->grab().toImage();
}

// The chart's picture of the model as it is.
QImage Current(TGanttChart* chart)
{
    chart->Repaint();
    return chart->grab().toImage();
}

// The date at the right edge of the date area.
TDateTime RightEdgeDate(TGanttChart* chart)
{
    return chart->GanttChartView()->GetDate(chart->TableWidth());
}

}  // namespace

TEST_F(AfterOpen, OpeningFromTheFilePageShowsTheProjectAtOnce)
{
    for (const bool recent : {false, true}) {
        SCOPED_TRACE(recent ? "Recent" : "Open");
        auto form = Window();
        // The recent list is the page's own store: the first run adds the plan to it.
        OpenFromFilePage(*form, recent);
        TGanttChart* chart = form->GanttChart1;
        ASSERT_EQ(form->GantteFileName, plan.Path);
        ASSERT_EQ(chart->AbsoluteRowCount(), 3);
        EXPECT_FALSE(form->frmMenu_File()->isVisible());
        const QImage shown = Shown(chart);
        EXPECT_TRUE(testutil::SaveScreenshot(shown, recent ? QStringLiteral("after-open-recent")
                                                           : QStringLiteral("after-open-open")));
        EXPECT_TRUE(shown == Current(chart)) << "the screen shows what the chart held before the open";
    }
}

TEST_F(AfterOpen, TheBarStyleBoxShowsWhatDrawingMakes)
{
    auto form = Window();
    OpenFromFilePage(*form, false);
    TGanttChartView* view = form->GanttChart1->GanttChartView();
    ASSERT_EQ(view->DragNewBarType(), TCreateNewBarType::nbMileStoneBar);
    EXPECT_EQ(form->CBBarStyle->currentIndex(), 2);
    form->CBBarStyle->setCurrentIndex(0);
    EXPECT_EQ(view->DragNewBarType(), TCreateNewBarType::nbTaskBar);

    // A language switch refills the box; it still names the chart's kind.
    form->CBBarStyle->setCurrentIndex(3);
    form->LocalizeDlg();
    EXPECT_EQ(form->CBBarStyle->currentIndex(), 3);
    EXPECT_EQ(view->DragNewBarType(), TCreateNewBarType::nbTextBar);
}

TEST_F(AfterOpen, TheScrollBarReachesEveryBarAndTheFileKeepsTheRange)
{
    auto [form, chart, view, bar] = Opened();
    const TDateTime rangeStart = view->ScrollRangeStart();
    const TDateTime rangeEnd = view->ScrollRangeEnd();
    ASSERT_LT(rangeEnd, plan.LastEnd);
    ASSERT_GT(rangeStart, plan.FirstStart);

    DragScrollerToEnd(bar, true);
    EXPECT_EQ(bar->Position(), bar->Max());
    EXPECT_GE(RightEdgeDate(chart), plan.LastEnd);
    TGanttBaseBar* build = BarOf(chart, "Build");
    ASSERT_NE(build, nullptr);
    const QImage shown = Current(chart);
    // The bar's end is on screen, in the bar's colour.
    const TRect r = PaintedBar(build).Rect;
    ASSERT_TRUE(r.Right > chart->ChartAreaLeft() && r.Right <= chart->TableWidth() + chart->ChartAreaLeft());
    EXPECT_GT(shown.pixelColor(r.Right - 3, (r.Top + r.Bottom) / 2).hsvSaturation(), 100);
    EXPECT_TRUE(testutil::SaveScreenshot(shown, QStringLiteral("after-open-scrolled-to-end")));

    DragScrollerToEnd(bar, false);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_LE(view->StartDate(), plan.FirstStart);

    // Scrolling changed nothing the user set: a save writes the range that was read.
    EXPECT_EQ(view->ScrollRangeStart(), rangeStart);
    EXPECT_EQ(view->ScrollRangeEnd(), rangeEnd);
}

TEST_F(AfterOpen, AnArrowClickScrollsOneUnitAndStopsAtTheEndsOfTheRange)
{
    auto [form, chart, view, bar] = Opened();
    const TDateTime start = view->StartDate();

    ClickArrow(bar, TGanttScrollBar::saSecondArrow);
    EXPECT_EQ(view->StartDate(), start + 1);
    ClickArrow(bar, TGanttScrollBar::saFirstArrow);
    EXPECT_EQ(view->StartDate(), start);

    // At either end the range ends: a click moves neither the view nor the scroller.
    DragScrollerToEnd(bar, true);
    const TDateTime last = view->StartDate();
    const int max = bar->Max();
    ClickArrow(bar, TGanttScrollBar::saSecondArrow);
    EXPECT_EQ(view->StartDate(), last);
    EXPECT_EQ(bar->Position(), max);
    EXPECT_EQ(bar->Max(), max);
    DragScrollerToEnd(bar, false);
    const TDateTime first = view->StartDate();
    ClickArrow(bar, TGanttScrollBar::saFirstArrow);
    EXPECT_EQ(view->StartDate(), first);
    EXPECT_EQ(bar->Position(), 0);
}

TEST_F(AfterOpen, AZoomKeepsTheDateAtTheCentre)
{
    auto [form, chart, view, bar] = Opened();
    DragScroller(bar, bar->width() / 2);
    const int centre = chart->TableWidth() / 2;
    const TDateTime before = view->GetDate(centre);

    struct Step {
        QAction* Item;
        double Tolerance;  // one unit of the mode, in days
    };
    for (const Step& step : {Step{RibbonCommand<QAction>(*form, "Hours1"), 1.0 / 24},
                             Step{RibbonCommand<QAction>(*form, "Weeks1"), 7},
                             Step{RibbonCommand<QAction>(*form, "Days1"), 1}}) {
        SCOPED_TRACE(step.Item->text().toStdString());
        step.Item->trigger();
        EXPECT_NEAR(view->GetDate(centre), before, step.Tolerance + 1.0 / 24);
        // The bar stands where the view stands, and a click moves on from there.
        constexpr double second = 1.0 / 86400;
        EXPECT_NEAR(view->ScrollPositionDate(bar->Position()), view->StartDate(), second);
        const TDateTime start = view->StartDate();
        ClickArrow(bar, TGanttScrollBar::saSecondArrow);
        EXPECT_NEAR(view->StartDate(), view->GetNextTime(start), second);
        ClickArrow(bar, TGanttScrollBar::saFirstArrow);
        EXPECT_NEAR(view->StartDate(), start, second);
    }

    // At the end of the span a zoom out keeps the end in view and the bar in step.
    DragScrollerToEnd(bar, true);
    RibbonCommand<QAction>(*form, "Weeks1")->trigger();
    EXPECT_EQ(bar->Position(), bar->Max());
    EXPECT_EQ(view->ScrollPositionDate(bar->Position()), view->StartDate());
    EXPECT_GE(RightEdgeDate(chart), plan.LastEnd);
}

TEST_F(AfterOpen, CloseOnTheFilePageClosesThePageWithTheProject)
{
    auto form = Window();
    OpenFromFilePage(*form, false);
    ASSERT_FALSE(form->Modified());
    QTest::mouseClick(form->scGPButton1, Qt::LeftButton);
    TfrmMenu_File* page = form->frmMenu_File();
    ASSERT_TRUE(page->isVisible());
    QTest::mouseClick(page->Item(6), Qt::LeftButton);
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quorvatel"));
    EXPECT_EQ(form->GanttChart1->AbsoluteRowCount(), 0);
}

TEST_F(AfterOpen, HelpOpensTheShippedHelpPage)
{
    auto form = Window();
    QList<QUrl> asked;
    form->OnOpenUrl = [&](const QUrl& url) {
        asked << url;
        return true;
    };
    form->scGPToolPager1->SetActivePageIndex(3);
    QTest::mouseClick(RibbonCommand(*form, "scButton15"), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    ASSERT_TRUE(asked[0].isLocalFile());
    QFile page(asked[0].toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    for (const char* where : {"<title>Quorvatel help", "File page", "Start tab", "Project tab", "Help tab"})
        EXPECT_TRUE(text.contains(QLatin1String(where))) << where;
    EXPECT_TRUE(messages.Asked.isEmpty());
}

TEST_F(AfterOpen, TheKeyboardGoesBackToTheGridAfterARibbonButton)
{
    auto form = Window();
    OpenFromFilePage(*form, false);
    // On a loaded machine the open shows its progress window; activation comes back through
    // the event queue.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TGanttChart* chart = form->GanttChart1;
    QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);  // Add
    ASSERT_EQ(chart->AbsoluteRowCount(), 4);
    for (const QChar c : QStringLiteral("Test"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(chart->GetAbsoluteGanttRow(3)->GetGanttCell(0)->Text(), QStringLiteral("Test"))
        << "keyboard at " << (focus ? focus->metaObject()->className() : "nothing");
    EXPECT_EQ(chart->GetAbsoluteGanttRow(0)->GetGanttCell(0)->Text(), QStringLiteral("Research"));
}

namespace {

// A print preview that looks at the main window while it is up.
class TLookingPreviewWindow : public TPrintPreviewWindow {
public:
    explicit TLookingPreviewWindow(std::function<void()> ALook) : FLook(std::move(ALook)) {}
    int ShowModal() override
    {
        FLook();
        return mrCancel;
    }
    void ReleaseContent() override {}

private:
    std::function<void()> FLook;
};

}  // namespace

TEST_F(AfterOpen, TheChartBehindThePrintPreviewShowsTheProjectAsItWas)
{
    auto form = Window();
    OpenFromFilePage(*form, false);
    TGanttChart* chart = form->GanttChart1;
    DragScrollerToEnd(chart->GanttScrollBar(), true);
    const QImage before = Current(chart);
    bool looked = false;
    TGanttPrintPreview::SetInstalledPrinterCountForTest(1);
    TGanttPrintPreview::SetWindowFactory([&](TGanttPrintPreview*) {
        return std::make_unique<TLookingPreviewWindow>([&] {
            // The preview lays the chart out for paper; the window behind goes on showing it
            // as the user left it, also when it paints again.
            chart->update();
            QApplication::processEvents();
            const QImage shown = Shown(chart);
            EXPECT_TRUE(testutil::SaveScreenshot(form->grab().toImage(), QStringLiteral("after-open-behind-preview")));
            EXPECT_TRUE(shown == before) << "the chart behind the preview is drawn for paper";
            looked = true;
        });
    });
    QTest::mouseClick(form->scGPButton1, Qt::LeftButton);
    QTest::mouseClick(form->frmMenu_File()->Item(5), Qt::LeftButton);  // Print
    TGanttPrintPreview::SetWindowFactory(nullptr);
    TGanttPrintPreview::SetInstalledPrinterCountForTest(-1);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(Shown(chart) == before) << "the chart is not shown as it was after the preview";
}
