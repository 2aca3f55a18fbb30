// Unchecked radio buttons in the dark styles: the page setup's time range and the preview's
// print scaling show their circle, as the check boxes show their square.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cmath>

#include "../render/renderfixture.h"
#include "dlgganttprintpreview_pagesetupdlg.h"
#include "previewwindowfixture.h"
#include "stylemanager.h"
#include "darkstyles.h"
#include "testutil.h"

namespace {

// How far the circle of an unchecked radio button stands out from the ground beside it (two
// pixels before its indicator): along each of eight rays from the circle's middle to the edge
// of the indicator the greatest difference in grey, and of these the smallest, so that every
// part of the rim must show.
int RimContrast(QRadioButton* AButton)
{
    QStyleOptionButton option;
    option.initFrom(AButton);
    const QRect box =
        AButton->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, AButton).translated(AButton->pos());
    const QImage image = AButton->parentWidget()->grab().toImage();
    const int groundX = AButton->isRightToLeft() ? box.right() + 2 : box.left() - 2;
    const int ground = qGray(image.pixel(groundX, box.center().y()));
    const QPointF middle = QRectF(box).center();
    const double reach = box.width() / 2.0;
    int weakest = 255;
    for (int ray = 0; ray < 8; ++ray) {
        const double angle = ray * M_PI / 4;
        int strongest = 0;
        for (double r = 0; r <= reach; r += 0.5) {
            const QPoint at = (middle + QPointF(std::cos(angle), std::sin(angle)) * r).toPoint();
            // A slanting ray may pass between two pixels of a one-pixel rim.
            for (const QPoint& near : {at, at + QPoint(1, 0), at - QPoint(1, 0), at + QPoint(0, 1), at - QPoint(0, 1)})
                if (box.contains(near))
                    strongest = std::max(strongest, std::abs(qGray(image.pixel(near)) - ground));
        }
        weakest = std::min(weakest, strongest);
    }
    return weakest;
}

} // namespace

TEST(RadioButtonStyles, ThePageSetupsTimeRangeShowsBothCircles)
{
    renderfixture::TSampleChart chart(3);
    InEveryDarkStyle([&](int AStyle) {
        TPrintPreviewOptions options;
        TPageSetupDlg dialog(nullptr, &chart);
        dialog.ShowPrintPreviewOptions(&options);
        ShowOnGanttChartPage(dialog);
        ASSERT_EQ(dialog.ActivePage(), TPageSetupDlg::tsGanttChart);
        // Each choice in turn, so that each circle is seen unchecked.
        for (QRadioButton* chosen : {dialog.cbTimeRangeAuto, dialog.cbTimeRangeDefined}) {
            QTest::mouseClick(chosen, Qt::LeftButton, {}, QPoint(chosen->height() / 2, chosen->height() / 2));
            ASSERT_TRUE(chosen->isChecked());
            QRadioButton* other = chosen == dialog.cbTimeRangeAuto ? dialog.cbTimeRangeDefined : dialog.cbTimeRangeAuto;
            EXPECT_GE(RimContrast(other), 60) << other->text().toStdString();
        }
        ASSERT_TRUE(testutil::SaveScreenshot(&dialog, QStringLiteral("page_setup_radiobuttons_%1").arg(AStyle)));
    });
}

TEST(RadioButtonStyles, ThePreviewsScalingShowsEveryCircle)
{
    InEveryDarkStyle([&](int AStyle) {
        printfixture::TWindowSample sample;
        sample.Sample.Settings()->FitToPage = true;
        TfrmGanttPrintPreview_2* w = sample.Open();
        ASSERT_TRUE(w->chkFitToPage->isChecked());
        for (QRadioButton* button : {w->chkZoom, w->chkFitToPageWidths, w->chkFitToPageHeights}) {
            ASSERT_FALSE(button->isChecked());
            EXPECT_GE(RimContrast(button), 60) << button->text().toStdString();
        }
        ASSERT_TRUE(testutil::SaveScreenshot(w, QStringLiteral("preview_radiobuttons_%1").arg(AStyle)));
    });
}
