/*
 * Checks a flat button's clicks, colours and layout. A click counts for a press and release on the
 * button or its caption label, or for Return, and counts for none of these while disabled. Face
 * and border colours follow the hot, pressed, down and disabled states, and the caption and
 * picture must sit in fixed places. The helpers grab the button to read pixels, and they send
 * enter and leave events directly to set the hot state without moving the mouse.
 */
#include <QEnterEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttflatbutton.h"
#include "imageencode.h"

namespace {

// The colour the face shows at its middle, and the border's colour at the top-left corner.
TColor Face(TGanttFlatButton& button)
{
    const QImage image = button.grab().toImage();
    // Sampled 4 pixels in from the bottom-right, inside the border and clear of the centred
    // caption.
    return QColorToColor(image.pixelColor(image.width() - 4, image.height() - 4));
}

TColor Border(TGanttFlatButton& button)
{
    // Pixel (0, 0) lies on the border.
    return QColorToColor(button.grab().toImage().pixelColor(0, 0));
}

void Hover(TGanttFlatButton& button, bool AEnter)
{
    if (AEnter) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&button, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &leave);
    }
}

TPicture Square16()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return PictureFromImage(image);
}

} // namespace

TEST(FlatButton, ClicksOnceForAPressAndReleaseOnItOrForEnter)
{
    TGanttFlatButton button;
    button.SetCaption("OK");
    button.show();
    QSignalSpy clicks(&button, &TGanttFlatButton::Click);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
    // A press on the caption counts as a press on the button.
    QTest::mouseClick(button.Label(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks.count(), 2);
    // A release with no press before it counts no click.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 2) << "a release without a press on the button";
    QTest::keyClick(&button, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_TRUE(button.IsHot()) << "Enter leaves the button hot";

    // Once disabled, a mouse click, Return and hovering each leave the count at 3 and the button
    // not hot, with face and border both E2E2E2.
    button.SetEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(&button, Qt::Key_Return);
    Hover(button, true);
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_FALSE(button.IsHot());
    EXPECT_EQ(Face(button), 0xE2E2E2u);
    EXPECT_EQ(Border(button), 0xE2E2E2u);
    EXPECT_EQ(QColorToColor(button.Label()->palette().color(QPalette::WindowText)), 0xC0C0C0u);
}

TEST(FlatButton, FaceAndBorderFollowHotPressedAndDown)
{
    TGanttFlatButton button;
    button.resize(80, 30);
    button.show();
    EXPECT_EQ(Face(button), 0xFFFFFFu);
    EXPECT_EQ(Border(button), 0xD2D5DBu);
    Hover(button, true);
    EXPECT_EQ(Face(button), 0x9F9FD5u);
    EXPECT_EQ(Border(button), 0x6767BCu);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    // Pressed shares the darker colour that the hot border uses.
    EXPECT_EQ(Face(button), 0x6767BCu);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(Face(button), 0x9F9FD5u);

    button.SetDown(true);
    // While hot, a down button shows the hot face; after leaving it shows the pressed face, while
    // the border returns to the normal colour.
    EXPECT_EQ(Face(button), 0x9F9FD5u) << "hot wins over down";
    Hover(button, false);
    EXPECT_EQ(Face(button), 0x6767BCu);
    EXPECT_EQ(Border(button), 0xD2D5DBu);
    button.SetDown(false);
    EXPECT_EQ(Face(button), 0xFFFFFFu);
}

TEST(FlatButton, CaptionGoesBesideThePictureOrIntoTheMiddle)
{
    TGanttFlatButton button;
    button.resize(120, 40);
    // Before SetCaption the caption is the class name.
    EXPECT_EQ(button.Caption(), "TGanttFlatButton");
    button.SetCaption("Drucken");
    const QSize text = button.Label()->size();
    const QRect face = button.InnerPanel()->geometry();
    // The inner panel is inset by 1 pixel on each side: 120 by 40 becomes 118 by 38.
    EXPECT_EQ(face, QRect(1, 1, 118, 38));
    // The label is centred in the panel, shifted 2 left and 1 up, never below 0.
    EXPECT_EQ(button.Label()->pos(), QPoint(std::max((118 - text.width()) / 2 - 2, 0),
                                            std::max((38 - text.height()) / 2 - 1, 0)));

    button.SetPicture(Square16());
    EXPECT_EQ(button.Image()->geometry(), QRect(5, 5, 16, 16));
    // 26 is the picture's left 5 plus its width 16 plus a further 5.
    EXPECT_EQ(button.Label()->x(), 26);
    // Vertically the label is centred on the picture, but never above its top at 5.
    EXPECT_EQ(button.Label()->y(), std::max(5 + (16 - text.height()) / 2, 5));
}
