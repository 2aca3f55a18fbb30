/*
 * Builds each listed dialog twice, once at its default font and once with the point size doubled,
 * lays it out and shows it. It then fails for every visible caption whose widget is smaller than
 * its minimum size hint. ClippedCaptions does the measuring over VisibleCaptions, and the second
 * pass also saves a screenshot of each dialog.
 */
#include <gtest/gtest.h>

#include <QTableWidget>
#include <functional>
#include <memory>

#include "col_indicatorcolumnedit_frm.h"
#include "dialogfixture.h"
#include "humanresource_add_frm.h"
#include "humanresource_frm.h"
#include "progressbaredit_frm.h"
#include "rowedit_frm.h"
#include "taskbaredit_frm.h"
#include "taskbarmilestoneedit_frm.h"
#include "testutil.h"
#include "workdayedit_frm.h"

namespace {

// Every caption of a laid-out dialog gets at least the room its text needs.
QStringList ClippedCaptions(QWidget* ADialog)
{
    QStringList clipped;
    for (const auto& [w, text] : VisibleCaptions(ADialog))
        if (w->width() < w->minimumSizeHint().width() || w->height() < w->minimumSizeHint().height())
            clipped << text;
    return clipped;
}

} // namespace

// The dialogs are laid out by Qt layouts: at the default font and at twice its size (as at
// 200 % scale) no caption is cut.
TEST(DialogLayout, NoCaptionIsClippedAtOneAndTwiceTheFontSize)
{
    TDialogFixture f;
    TGanttRow* row = f.AddRow();
    auto* task = f.AddBar<TGanttTaskBar>(row, TGanttBarType::btTaskBar, 45000, 45002);
    // The people_add dialog takes this grid. Being declared before the makers, it outlives every
    // dialog built in the loop.
    QTableWidget grid;
    // Each entry is a maker, so every pass gets a fresh dialog, and the doubled font of the second
    // pass is never applied twice.
    const std::vector<std::pair<QString, std::function<std::unique_ptr<QDialog>()>>> dialogs = {
        {"taskbar", [&] { auto d = std::make_unique<TfrmTaskBarEdit>(nullptr); d->ShowData(task); return std::unique_ptr<QDialog>(std::move(d)); }},
        {"milestonetaskbar", [&] { auto d = std::make_unique<TfrmTaskBarMileStoneEdit>(nullptr); d->ShowData(task); return std::unique_ptr<QDialog>(std::move(d)); }},
        {"textbar", [] { return std::unique_ptr<QDialog>(std::make_unique<TfrmTextBarEdit>(nullptr)); }},
        {"summarybar", [] { return std::unique_ptr<QDialog>(std::make_unique<TfrmSummaryBarEdit>(nullptr)); }},
        {"row", [&] { auto d = std::make_unique<TfrmRowEdit>(nullptr); d->ShowData(row); return std::unique_ptr<QDialog>(std::move(d)); }},
        {"indicatorcolumn", [&] { auto d = std::make_unique<TfrmCol_IndicatorColumnEdit>(nullptr); d->ShowData(&f.Chart); return std::unique_ptr<QDialog>(std::move(d)); }},
        {"workdays", [&] { auto d = std::make_unique<TfrmWorkDayEdit>(nullptr); d->ShowData(&f.Chart); return std::unique_ptr<QDialog>(std::move(d)); }},
        {"people", [&] { auto d = std::make_unique<TfrmHumanResource>(nullptr); d->ShowData(f.Chart.HumanResource()); return std::unique_ptr<QDialog>(std::move(d)); }},
        {"people_add", [&] { return std::unique_ptr<QDialog>(std::make_unique<TfrmHumanResource_Add>(nullptr, &grid, f.Chart.HumanResource())); }},
    };
    for (int scale : {1, 2}) {
        for (const auto& [name, make] : dialogs) {
            std::unique_ptr<QDialog> dlg = make();
            if (scale == 2) {
                QFont font = dlg->font();
                // Doubles pointSizeF; for example, a 9-point font becomes 18 points.
                font.setPointSizeF(font.pointSizeF() * 2);
                dlg->setFont(font);
            }
            // adjustSize and show let the layouts size every widget before the captions are
            // measured.
            dlg->adjustSize();
            dlg->show();
            EXPECT_EQ(ClippedCaptions(dlg.get()), QStringList()) << name.toStdString() << " at " << scale;
            if (scale == 2) {
                // Screenshots are taken only at double size and named dialog_<name>_200.
                EXPECT_TRUE(testutil::SaveScreenshot(dlg.get(), "dialog_" + name + "_200"));
            }
        }
    }
}
