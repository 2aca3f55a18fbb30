// What the preview window shows under the mouse: a picture's frame, the triangle in its
// anchored corner and its grips; a header, footer or title section's picture and frame.

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "colors.h"
#include "previewwindowfixture.h"
#include "testutil.h"

using namespace printfixture;

namespace {

const QRgb Red = qRgb(200, 40, 40);
const QRgb Guide = ColorToQColor(0x009F9FD5).rgb();
const QRgb GuideHot = ColorToQColor(0x006767BC).rgb();

// The colour at a point, as one of the colours above when it is close to it (the picture is
// scaled smoothly, its edges blend a little).
QRgb At(const TfrmGanttPrintPreview_2* AWindow, int AX, int AY)
{
    const QRgb c = AWindow->Preview->Bitmap.pixel(AX, AY) | 0xFF000000u;
    for (QRgb known : {Red, Guide, GuideHot})
        if (std::abs(qRed(c) - qRed(known)) + std::abs(qGreen(c) - qGreen(known)) + std::abs(qBlue(c) - qBlue(known)) <= 24)
            return known;
    return c;
}

// A point AIn pixels inside the picture from the corner, along the top or bottom edge.
QPoint Inside(const TRect& R, bool ALeft, bool ATop, int AIn, int AAlong)
{
    return QPoint(ALeft ? R.Left + AIn : R.Right - 1 - AIn, ATop ? R.Top + AAlong : R.Bottom - 1 - AAlong);
}

} // namespace

// The mouse over a picture: its anchored corner carries a 13-px triangle (not on a picture
// 20 px high or less), its corner and edge-centre grips are drawn, the top and bottom centre
// ones only where they work (stretched pictures).
TEST(PrintPreviewHighlights, APictureUnderTheMouseShowsItsAnchorAndItsGrips)
{
    TPictureWindow w;
    struct TCase {
        const char* Name;
        TOverlayAlignToMode Anchor;
        bool Left, Top;
        bool Stretched;
    };
    for (const TCase& c : {TCase{"top left", TOverlayAlignToMode::atTopLeft, true, true, true},
                           TCase{"top right", TOverlayAlignToMode::atTopRight, false, true, false},
                           TCase{"bottom right", TOverlayAlignToMode::atBottomRight, false, false, true},
                           TCase{"bottom left", TOverlayAlignToMode::atBottomLeft, true, false, false}}) {
        w.Place(c.Anchor, 30, 40, false);
        w.Picture->Stretched = c.Stretched;
        w.W->Refresh();
        w.Settle();
        const TRect R = w.OnPreview();
        ASSERT_GT(R.Height(), 20) << c.Name;
        // Away first, so that coming over the picture is a change.
        QTest::mouseMove(w.W->Preview, QPoint(2, 2));
        QTest::mouseMove(w.W->Preview, QPoint((R.Left + R.Right) / 2 + 7, (R.Top + R.Bottom) / 2 + 9));
        ASSERT_EQ(w.W->HotImgID, 0) << c.Name;

        // The anchored corner, past its grip, and the opposite corner without a triangle.
        EXPECT_EQ(At(w.W, Inside(R, c.Left, c.Top, 9, 1).x(), Inside(R, c.Left, c.Top, 9, 1).y()), Guide) << c.Name;
        EXPECT_EQ(At(w.W, Inside(R, c.Left, c.Top, 1, 9).x(), Inside(R, c.Left, c.Top, 1, 9).y()), Guide) << c.Name;
        const QPoint past = Inside(R, c.Left, c.Top, 14, 1);
        EXPECT_EQ(At(w.W, past.x(), past.y()), Red) << c.Name << ": the triangle is 13 px";
        const QPoint other = Inside(R, !c.Left, !c.Top, 9, 1);
        EXPECT_EQ(At(w.W, other.x(), other.y()), Red) << c.Name;

        // Grips: 5 x 5 squares at the corners and the centres of the sides.
        const int midX = R.Left + R.Width() / 2 + 2;
        const int midY = R.Top + R.Height() / 2 + 2;
        EXPECT_EQ(At(w.W, R.Right - 3, midY), GuideHot) << c.Name << ": right grip";
        EXPECT_EQ(At(w.W, R.Left + 2, midY), GuideHot) << c.Name << ": left grip";
        EXPECT_EQ(At(w.W, R.Right - 3, R.Bottom - 3), GuideHot) << c.Name << ": corner grip";
        EXPECT_EQ(At(w.W, midX, R.Top + 2), c.Stretched ? GuideHot : Red) << c.Name << ": top grip";
        EXPECT_EQ(At(w.W, midX, R.Bottom - 3), c.Stretched ? GuideHot : Red) << c.Name << ": bottom grip";
        if (c.Anchor == TOverlayAlignToMode::atBottomRight) {
            EXPECT_TRUE(testutil::SaveScreenshot(w.W, QStringLiteral("print_preview_picture_highlight")));
        }
    }

    // A flat picture keeps its grips but shows no triangle.
    w.Place(TOverlayAlignToMode::atTopLeft, 30, 40, false);
    w.Picture->Stretched = true;
    w.Picture->HeightMM = 3;
    w.W->Refresh();
    w.Settle();
    const TRect R = w.OnPreview();
    ASSERT_LE(R.Height(), 20);
    QTest::mouseMove(w.W->Preview, QPoint(2, 2));
    QTest::mouseMove(w.W->Preview, QPoint((R.Left + R.Right) / 2 + 7, (R.Top + R.Bottom) / 2));
    ASSERT_EQ(w.W->HotImgID, 0);
    EXPECT_EQ(At(w.W, R.Left + 9, R.Top + 1), Red);
    EXPECT_EQ(At(w.W, R.Left + 2, R.Top + 2), GuideHot);
}

// The mouse over a header, footer or title section: the section's picture in a centred square
// no larger than 250 px, and a frame one pixel inside the section.
TEST(PrintPreviewHighlights, AHotSectionShowsItsPictureAndFrame)
{
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
    const QImage& picture = TfrmGanttPrintPreview_2::SectionPicture();
    ASSERT_FALSE(picture.isNull());
    for (int id : {2, 5, 7}) {
        const TRect S = w->HotTrackSection[static_cast<size_t>(id)].Rect;
        ASSERT_GT(S.Height(), 8) << id;
        QTest::mouseMove(w->Preview, QPoint(2, 2));
        const QImage before = w->Preview->Bitmap.copy();
        // Off the centre, so no guide line is under the mouse.
        const QPoint over(S.Left + S.Width() / 3, (S.Top + S.Bottom) / 2);
        QTest::mouseMove(w->Preview, over);
        ASSERT_EQ(w->HotTrackID, id);
        const int side = std::min({S.Width(), S.Height(), 250});
        const QRect square(S.Left + (S.Width() - side) / 2, S.Top + (S.Height() - side) / 2, side, side);
        // The frame.
        EXPECT_EQ(At(w, S.Left + 1, (S.Top + S.Bottom) / 2), GuideHot) << id;
        EXPECT_EQ(At(w, (S.Left + S.Right) / 2 - side, S.Top + 1), GuideHot) << id;
        // What changed lies in the frame or in the square.
        int changedInSquare = 0;
        for (int y = S.Top + 2; y < S.Bottom - 2; ++y)
            for (int x = S.Left + 2; x < S.Right - 2; ++x) {
                if (w->Preview->Bitmap.pixel(x, y) == before.pixel(x, y))
                    continue;
                if (square.contains(x, y))
                    ++changedInSquare;
                else
                    ADD_FAILURE() << id << ": changed outside the square at " << x << "," << y;
            }
        EXPECT_GT(changedInSquare, side * side / 20) << id;
        if (id == 2) {
            EXPECT_TRUE(testutil::SaveScreenshot(w, QStringLiteral("print_preview_hot_section")));
        }
        if (HasFailure())
            break;
    }
}
