// A long plan printed to PDF through the preview as a user prints it, in every scaling mode on
// two papers, with rows kept whole at the pages' ends and without: every row's text is on
// paper. A row may be cut at the end of a page only when the next page row goes on with it.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QRegularExpression>
#include <algorithm>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "messages.h"
#include "pdftext.h"
#include "previewwindowfixture.h"
#include "testutil.h"

using namespace printfixture;

namespace {

constexpr int PlanRows = 1500;

enum class TScaling { Zoom, FitToPage, PageWidths, PageHeights };

struct TScalingCase {
    const char* Name;
    QPageSize::PageSizeId Paper;
    bool Landscape;
    TScaling Scaling;
    // The zoom in percent, or the pages across or down.
    int Value;
    // Rows kept whole at the pages' ends ("avoid row breaks"), as the plan's file brings it.
    bool PageBreak;
};

// The settings panel set as the case says, by the user.
void ChooseInPanel(TfrmGanttPrintPreview_2* w, const TScalingCase& c)
{
    const int paper = w->cbPaperformats->findData(QPageSize(c.Paper).windowsId());
    ASSERT_GE(paper, 0);
    w->cbPaperformats->setCurrentIndex(paper);
    QTest::mouseClick(c.Landscape ? w->bnQuerformat : w->bnHochformat, Qt::LeftButton);
    // The scaling's radio button and the field of its value, in the order of TScaling.
    QRadioButton* const radios[] = {w->chkZoom, w->chkFitToPage, w->chkFitToPageWidths, w->chkFitToPageHeights};
    QWidget* const fields[] = {w->edPrintZoom, nullptr, w->edPagesWidth, w->edPagesHeight};
    const auto k = static_cast<size_t>(c.Scaling);
    ClickRadio(radios[k]);
    if (fields[k])
        TypeAndReturn(fields[k], QString::number(c.Value));
}

// The rows whose name and duration the table shows whole, per page that shows the table, in
// page order (one page per page row). Text a page shows only in part is not text in the PDF.
std::vector<std::vector<int>> TableRowsByPage(const QString& APdf)
{
    std::vector<std::vector<int>> result;
    static const QRegularExpression name(QStringLiteral("^Task (\\d+)$"));
    static const QRegularExpression duration(QStringLiteral("^(\\d+) Tage$"));
    for (const pdftext::TPdfPage& page : pdftext::Pages(APdf)) {
        QSet<int> names;
        QSet<int> durations;
        for (const pdftext::TPdfRun& run : page.Runs) {
            const QString text = run.Text().replace(QLatin1Char('\t'), QLatin1Char(' '));
            if (const auto m = name.match(text); m.hasMatch())
                names.insert(m.captured(1).toInt());
            // Row n lasts n + 1 days.
            if (const auto m = duration.match(text); m.hasMatch())
                durations.insert(m.captured(1).toInt() - 1);
        }
        std::vector<int> rows;
        for (int row : names)
            if (durations.contains(row))
                rows.push_back(row);
        std::sort(rows.begin(), rows.end());
        if (!rows.empty())
            result.push_back(rows);
    }
    return result;
}

// The rows on no page. With rows cut at the pages' ends, the one row between the last whole row
// of a page and the first of the next page row is on both in part.
QStringList RowsOnNoPage(const std::vector<std::vector<int>>& APages, bool ARowsKeptWhole)
{
    std::vector<bool> whole(PlanRows + 1, false);
    for (const std::vector<int>& page : APages)
        for (int row : page)
            if (row >= 1 && row <= PlanRows)
                whole[static_cast<size_t>(row)] = true;
    QStringList missing;
    for (int row = 1; row <= PlanRows; ++row) {
        bool split = false;
        for (size_t k = 0; !ARowsKeptWhole && k + 1 < APages.size(); ++k)
            split = split || (APages[k].back() + 1 == row && APages[k + 1].front() - 1 == row);
        if (!whole[static_cast<size_t>(row)] && !split)
            missing << QString::number(row);
    }
    return missing;
}

} // namespace

class PrintEveryRow : public testing::TestWithParam<TScalingCase> {};

TEST_P(PrintEveryRow, EveryRowIsOnPaper)
{
    const TScalingCase& c = GetParam();
    TScriptedMessageService messages;
    TWindowSample sample(PlanRows);
    // As the plan's file brings it.
    sample.Sample.Settings()->PageBreak = c.PageBreak;
    // No thumbnails: the strip would draw every page after each choice.
    sample.Window->actThumbnails->trigger();
    TfrmGanttPrintPreview_2* w = sample.Open();
    ChooseInPanel(w, c);
    sample.Settle();
    ASSERT_EQ(w->Pages.FPrepareResult, TPrepareResult::rsOK);

    TPdfOutput pdf;
    PrintAllInPrintDialog(w);
    if (!testutil::ScreenshotDir().isEmpty()) {
        const QString copy =
            testutil::ScreenshotDir() + QStringLiteral("/print-every-row-%1.pdf").arg(QString::fromLatin1(c.Name));
        QFile::remove(copy);
        QFile::copy(pdf.FileName, copy);
    }
    const std::vector<std::vector<int>> pages = TableRowsByPage(pdf.FileName);
    ASSERT_FALSE(pages.empty());
    const QStringList missing = RowsOnNoPage(pages, c.PageBreak);
    EXPECT_TRUE(missing.isEmpty()) << "rows on no page: " << missing.mid(0, 20).join(QLatin1Char(' ')).toStdString()
                                   << " (" << pages.size() << " page rows)";
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join(QLatin1Char('|')).toStdString();
}

// Without the rows kept whole, a fit to 40 page heights on Letter lost the last row: each page
// was drawn a fraction of a chart pixel shorter than the pages were counted.
INSTANTIATE_TEST_SUITE_P(
    ScalingModes, PrintEveryRow,
    testing::Values(TScalingCase{"A4Landscape_Zoom60", QPageSize::A4, true, TScaling::Zoom, 60, false},
                    TScalingCase{"LetterPortrait_Zoom70", QPageSize::Letter, false, TScaling::Zoom, 70, true},
                    TScalingCase{"A4Landscape_FitToPage", QPageSize::A4, true, TScaling::FitToPage, 0, false},
                    TScalingCase{"LetterPortrait_FitToPage", QPageSize::Letter, false, TScaling::FitToPage, 0, true},
                    TScalingCase{"A4Landscape_2PageWidths", QPageSize::A4, true, TScaling::PageWidths, 2, false},
                    TScalingCase{"LetterPortrait_3PageWidths", QPageSize::Letter, false, TScaling::PageWidths, 3, true},
                    TScalingCase{"A4Landscape_9PageHeights", QPageSize::A4, true, TScaling::PageHeights, 9, true},
                    TScalingCase{"LetterPortrait_40PageHeights", QPageSize::Letter, false, TScaling::PageHeights, 40,
                                 false}),
    [](const testing::TestParamInfo<TScalingCase>& AInfo) { return std::string(AInfo.param.Name); });
