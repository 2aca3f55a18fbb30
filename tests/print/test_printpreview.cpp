/*
 * Tests TGanttPrintPreview and TPrintPreviewCommand with a factory that makes ShowPreview show
 * TRecordingWindow instead of a real window. When its ShowModal runs, that window records the
 * chart's state into globals, changes the cell width and can throw, so the tests can check what
 * the preview set up and what it restored afterwards. TWindowFactoryScope must be created before
 * ShowPreview: it resets the globals, installs the factory, and its destructor removes the factory
 * and the printer-count override. Other tests cover profile names read from Print.ini and which
 * preview the command opens for each graph type.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttindicator.h"
#include "ganttoptions.h"
#include "ganttprintcommand.h"
#include "ganttresources.h"
#include "messages.h"
#include "printfixture.h"

using namespace printfixture;

namespace {

// What the window saw of the chart while it was open.
struct TSeen {
    // SoftLines starts true because the preview should turn soft grid lines off; if ShowModal
    // never ran, the check for false fails instead of passing by default.
    bool Printing = false, DrawerPrinting = false, SoftLines = true, FirstColumnVisible = false,
         SecondColumnVisible = false, Prepared = false;
};
// The factory lambda captures nothing, so the window reports through these globals, which
// TWindowFactoryScope resets for each test.
TSeen Seen;
int Released = 0;
bool Throw = false;

// A window that records what it saw of the chart while it was open.
class TRecordingWindow : public TPrintPreviewWindow {
public:
    explicit TRecordingWindow(TGanttPrintPreview* APreview) : FPreview(APreview) {}
    int ShowModal() override
    {
        TGanttChart* chart = FPreview->GanttChart();
        Seen.Printing = chart->IsPrinting();
        Seen.DrawerPrinting = chart->Drawer()->FPrinting;
        Seen.SoftLines = chart->OptionsView()->DrawGridLinesSoft();
        Seen.FirstColumnVisible = chart->Columns()->Items(0)->Visible();
        Seen.SecondColumnVisible = chart->Columns()->Items(1)->Visible();
        Seen.Prepared = FPreview->Preparation() != nullptr;
        // The width is changed while the window is open, so the test can check afterwards that the
        // preview puts the chart's own cell width back.
        chart->GanttChartView()->SetGanttCellWidth(7);
        // The throw comes after the snapshot and the width change, so a failing window still
        // leaves state for the preview to undo.
        if (Throw)
            throw std::runtime_error("window failed");
        return mrOk;
    }
    // Counted so the test can check that the content is released once for each preview shown.
    void ReleaseContent() override { ++Released; }

private:
    TGanttPrintPreview* FPreview;
};

struct TWindowFactoryScope {
    TWindowFactoryScope()
    {
        Seen = {};
        Released = 0;
        Throw = false;
        TGanttPrintPreview::SetWindowFactory(
            [](TGanttPrintPreview* APreview) { return std::make_unique<TRecordingWindow>(APreview); });
    }
    ~TWindowFactoryScope()
    {
        TGanttPrintPreview::SetWindowFactory(nullptr);
        // Set back to -1 so later tests do not inherit the printer count a test set here.
        TGanttPrintPreview::SetInstalledPrinterCountForTest(-1);
    }
};

} // namespace

TEST(PrintPreview, ShowPreviewPreparesTheChartAndRestoresIt)
{
    const TWindowFactoryScope scope;
    TGanttPrintPreview::SetInstalledPrinterCountForTest(1);
    renderfixture::TSampleChart chart(5);
    // Column 0 is visible but not printable and column 1 is hidden but printable; while the
    // preview is open the test expects the first hidden and the second shown.
    chart.Columns()->Items(0)->SetPrintable(false);
    chart.Columns()->Items(1)->SetVisible(false);
    chart.OptionsView()->SetDrawGridLinesSoft(true);
    const int cellWidth = chart.GanttChartView()->GanttCellWidth();
    TGanttPrintPreview preview;
    preview.SetGanttChart(&chart);

    EXPECT_EQ(preview.ShowPreview(QString()), mrOk);
    const auto& seen = Seen;
    EXPECT_TRUE(seen.Printing);
    EXPECT_TRUE(seen.DrawerPrinting);
    EXPECT_TRUE(seen.Prepared);
    EXPECT_FALSE(seen.SoftLines);
    EXPECT_FALSE(seen.FirstColumnVisible);  // visible, not printable
    EXPECT_TRUE(seen.SecondColumnVisible);  // hidden, printable
    EXPECT_EQ(Released, 1);
    // Afterwards everything is as it was.
    EXPECT_FALSE(chart.IsPrinting());
    EXPECT_FALSE(chart.Drawer()->FPrinting);
    EXPECT_TRUE(chart.OptionsView()->DrawGridLinesSoft());
    EXPECT_TRUE(chart.Columns()->Items(0)->Visible());
    EXPECT_FALSE(chart.Columns()->Items(1)->Visible());
    EXPECT_EQ(chart.GanttChartView()->GanttCellWidth(), cellWidth);
    // A count of 0 shows that every update the preview began was also ended, including on the
    // throwing path below.
    EXPECT_EQ(chart.UpdateCount(), 0);

    // A window that fails still leaves the chart restored.
    Throw = true;
    // The exception from ShowModal comes out of ShowPreview, yet the chart is restored and the
    // preparation is dropped.
    EXPECT_THROW(preview.ShowPreview(QString()), std::runtime_error);
    EXPECT_FALSE(chart.IsPrinting());
    EXPECT_FALSE(chart.Drawer()->FPrinting);
    EXPECT_EQ(chart.GanttChartView()->GanttCellWidth(), cellWidth);
    EXPECT_EQ(chart.UpdateCount(), 0);
    EXPECT_EQ(preview.Preparation(), nullptr);
}

TEST(PrintPreview, WithoutChartNothingOpensAndWithoutPrinterThePdfPrinterServes)
{
    const TWindowFactoryScope scope;
    TScriptedMessageService messages;
    TGanttPrintPreview preview;
    EXPECT_EQ(preview.ShowPreview(QString()), 0);
    {
        // The chart is destroyed when this block ends, and the preview must then report no chart
        // rather than a dangling one.
        auto chart = std::make_unique<renderfixture::TSampleChart>(2);
        preview.SetGanttChart(chart.get());
    }
    EXPECT_EQ(preview.GanttChart(), nullptr);  // dropped with the chart
    EXPECT_EQ(preview.ShowPreview(QString()), 0);
    EXPECT_TRUE(messages.Asked.isEmpty());

    // No printer but the PDF printer: the preview opens on it without a question, and the
    // stored printer is kept for the machine that has it.
    TGanttPrintPreview::SetInstalledPrinterCountForTest(0);
    renderfixture::TSampleChart chart(2);
    preview.SetGanttChart(&chart);
    preview.PageSettings()->PrinterName = QStringLiteral("Gone Printer");
    EXPECT_EQ(preview.ShowPreview(QString()), mrOk);
    EXPECT_TRUE(messages.Asked.isEmpty());
    EXPECT_FALSE(chart.IsPrinting());
    EXPECT_EQ(preview.PageSettings()->PrinterName, QStringLiteral("Gone Printer"));
}

TEST(PrintPreview, ProfilesAreNamesOnly)
{
    QTemporaryDir dir;
    TGanttPrintPreview preview;
    TPrintPreviewStorageOptions* storage = preview.Storage();
    storage->SetIniFileDataDir(dir.path());
    QStringList list;
    storage->GetProfiles(list);
    EXPECT_EQ(list, QStringList{ResStr(TResId::rsPrintProfileStandard)});
    EXPECT_EQ(storage->IniFileName, QStringLiteral("Print.ini"));

    QFile file(dir.filePath(QStringLiteral("Print.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Of the sections defaultsection, A, Standard and a, the test expects only A and Standard to
    // be listed, and not the profile New that is saved next.
    file.write("[defaultsection]\nk=v\n[A]\nk=v\n[Standard]\nk=v\n[a]\nk=v\n");
    file.close();
    preview.PageSettings()->SaveAsProfile(QStringLiteral("New"));
    storage->GetProfiles(list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("A"), QStringLiteral("Standard")}));

    const int margin = preview.PageSettings()->MarginTopMM;
    // Profile A holds only k=v, so loading it leaves the top margin as it was.
    preview.PageSettings()->LoadFromProfile(QStringLiteral("A"));
    EXPECT_EQ(preview.PageSettings()->MarginTopMM, margin);
    preview.PageSettings()->DeleteProfile(QStringLiteral("A"));
    storage->GetProfiles(list);
    EXPECT_FALSE(list.contains(QStringLiteral("A"), Qt::CaseSensitive));
    EXPECT_TRUE(list.contains(QStringLiteral("Standard")));

    // With no ini file name, only the standard profile is listed and the name stays empty.
    storage->IniFileName.clear();
    storage->GetProfiles(list);
    EXPECT_EQ(list, QStringList{ResStr(TResId::rsPrintProfileStandard)});
    EXPECT_TRUE(storage->IniFileName.isEmpty());
}

TEST(PrintPreview, CommandPreparesSettingsOnceAndOpensThePreviewOfTheGraphType)
{
    const TWindowFactoryScope scope;
    TGanttPrintPreview::SetInstalledPrinterCountForTest(1);
    TScriptedMessageService messages;
    renderfixture::TSampleChart chart(3);
    TGanttPrintPreview gantt, aoa, pert;
    for (TGanttPrintPreview* p : {&gantt, &aoa, &pert})
        p->SetGanttChart(&chart);
    TPrintPreviewCommand command(&gantt, &aoa, &pert);

    // No document: a message and nothing else.
    EXPECT_EQ(command.Run(&chart, false), 0);
    EXPECT_EQ(messages.Asked, QStringList{ResStr(TResId::rsPrintXmlNotInitialized)});
    EXPECT_FALSE(command.PrintPreviewModified);
    EXPECT_FALSE(chart.Modified());

    // A new project: the three previews start from the new-project settings once.
    aoa.PageSettings()->MarginTopMM = 77;
    EXPECT_EQ(command.Run(&chart, true), mrOk);
    EXPECT_EQ(aoa.PageSettings()->MarginTopMM, 30);
    EXPECT_TRUE(command.PrintPreviewModified);
    EXPECT_TRUE(chart.Modified());
    aoa.PageSettings()->MarginTopMM = 77;
    command.Run(&chart, true);
    EXPECT_EQ(aoa.PageSettings()->MarginTopMM, 77);

    // DCA shows nothing but still marks the project modified; an opened project keeps the
    // settings its open read.
    command.ProjectChanged(TProjectState::OpenGanttFile);
    chart.SetModified(false);
    // DCA has no preview: PreviewFor gives null and Run returns 0, but the chart is still marked
    // modified.
    chart.SetGraphType(TGraphType::gtDca);
    EXPECT_EQ(command.PreviewFor(&chart), nullptr);
    EXPECT_EQ(command.Run(&chart, true), 0);
    EXPECT_TRUE(chart.Modified());
    EXPECT_EQ(aoa.PageSettings()->MarginTopMM, 77);
    chart.SetGraphType(TGraphType::gtAOA);
    EXPECT_EQ(command.PreviewFor(&chart), &aoa);
}
