// The main window's print-preview command with a stand-in preview window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "ganttchart.h"
#include "ganttprintoptions.h"
#include "ganttprintpreview.h"
#include "ganttprintpreview_frm.h"
#include "ganttprintsettingsfile.h"
#include "main_frm.h"
#include "messages.h"

namespace {

// A preview window that draws nothing: each one built records the preview it was given in Shown,
// and ShowModal answers mrOk at once, so bnPrintPreview returns without waiting on a modal loop.
class TCountingWindow : public TPrintPreviewWindow {
public:
    explicit TCountingWindow(TGanttPrintPreview* APreview) { Shown.push_back(APreview); }
    int ShowModal() override { return mrOk; }
    void ReleaseContent() override {}
    // Static, so it outlives each window; the scope clears it, and the tests count opened previews
    // by its size.
    static inline std::vector<TGanttPrintPreview*> Shown;
};

// Previews open the counting window, with that many printers installed, for the scope.
struct TCountingWindowScope {
    explicit TCountingWindowScope(int APrinters)
    {
        TGanttPrintPreview::SetInstalledPrinterCountForTest(APrinters);
        TGanttPrintPreview::SetWindowFactory(
            [](TGanttPrintPreview* APreview) { return std::make_unique<TCountingWindow>(APreview); });
        TCountingWindow::Shown.clear();
    }
    // Puts back a null factory and a count of -1, so later tests in the process open the real
    // preview window.
    ~TCountingWindowScope()
    {
        TGanttPrintPreview::SetWindowFactory(nullptr);
        TGanttPrintPreview::SetInstalledPrinterCountForTest(-1);
    }
};

} // namespace

// The first preview resets the AOA page settings (77 becomes 30); a later AOA preview keeps its
// 77. Each run marks the project modified.
TEST(MainWindowPrint, FirstRunPreparesTheSettingsAndEveryRunMarksTheProject)
{
    TScriptedMessageService messages;
    const TCountingWindowScope scope(1);
    {
        TfrmMain form;
        form.GanttPrintPreview_AOA()->PageSettings()->MarginTopMM = 77;
        ASSERT_FALSE(form.Modified());
        form.bnPrintPreview();
        ASSERT_EQ(TCountingWindow::Shown.size(), 1u);
        EXPECT_EQ(TCountingWindow::Shown[0], form.GanttPrintPreview_Gantt());
        EXPECT_EQ(TCountingWindow::Shown[0]->GanttChart(), form.GanttChart1);
        EXPECT_EQ(form.GanttPrintPreview_AOA()->PageSettings()->MarginTopMM, 30);
        EXPECT_TRUE(form.PrintPreviewModified);
        EXPECT_TRUE(form.Modified());

        form.GanttPrintPreview_AOA()->PageSettings()->MarginTopMM = 77;
        // Switching the graph type makes the next preview use the AOA settings instead of the
        // Gantt ones.
        form.GanttChart1->SetGraphType(TGraphType::gtAOA);
        form.bnPrintPreview();
        ASSERT_EQ(TCountingWindow::Shown.size(), 2u);
        EXPECT_EQ(TCountingWindow::Shown[1], form.GanttPrintPreview_AOA());
        EXPECT_EQ(form.ProjectPrintSettings().AOA->MarginTopMM, 77);
    }
}

TEST(MainWindowPrint, ThePrintPreviewCommandOpensThePreviewWindow)
{
    TScriptedMessageService messages;
    TGanttPrintPreview::SetInstalledPrinterCountForTest(1);
    TGanttPrintPreview::SetWindowFactory(nullptr);
    int pages = 0;
    bool printing = false;
    {
        TfrmMain form;
        // Queued before the modal preview opens, this runs inside its event loop: it reads the
        // page count and the printing state while the window is open, then closes it so
        // bnPrintPreview can return.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfrmGanttPrintPreview_2*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            pages = window->Pages.PageCount;
            printing = form.GanttChart1->IsPrinting();
            window->close();
        });
        form.bnPrintPreview();
        // The chart counts as printing only while the preview is open.
        EXPECT_FALSE(form.GanttChart1->IsPrinting());
    }
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(printing);
    // With no scope object here, the hooks are reset by hand.
    TGanttPrintPreview::SetWindowFactory(nullptr);
    TGanttPrintPreview::SetInstalledPrinterCountForTest(-1);
}

TEST(MainWindowPrint, WithOnlyThePdfPrinterThePreviewOpensWithoutAQuestion)
{
    TScriptedMessageService messages;
    const TCountingWindowScope scope(0);
    {
        TfrmMain form;
        // Two runs, so the check covers a repeated opening as well as the first.
        form.bnPrintPreview();
        form.bnPrintPreview();
        EXPECT_EQ(TCountingWindow::Shown.size(), 2u);
        // The PDF printer's stored name stays what the files hold.
        EXPECT_EQ(form.GanttPrintPreview_Gantt()->PageSettings()->PrinterName, DefaultPrinterName);
    }
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join(QLatin1Char('|')).toStdString();
}
