/*
 * Checks the dialog building blocks one at a time: the colour swatch's glyph and its hand-off to
 * the colour dialog, the spin edit's reading of typed text, the date edit's handling of the time
 * of day, the property dialog's OK and Escape handling, and the picture preview's loading,
 * deleting, sizing and decoding off the dialog's thread. Colour dialogs are answered through
 * TStandardDialogsGuard and message boxes through TScriptedMessageService, so each test runs
 * without a user and can count what was asked.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QFile>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>

#include "dlgcontrols.h"
#include "imageencode.h"
#include "messages.h"
#include "standarddialogs.h"
#include "testutil.h"

namespace {

// Builds the picture from an image already in memory, unlike UndecodedSquare, which hands over
// encoded bytes only.
TPicture Square(int side, Qt::GlobalColor color)
{
    QImage img(side, side, QImage::Format_ARGB32);
    img.fill(color);
    return PictureFromImage(img);
}

// A picture as a project file gives it: its bytes taken, nothing decoded yet.
TPicture UndecodedSquare(int width, int height, Qt::GlobalColor color)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(color);
    TPicture picture;
    // Only the encoded bytes are stored, so whoever shows this picture must decode it first; the
    // off-thread test relies on that.
    picture.TakeBytes(EncodeImage(img));
    return picture;
}

} // namespace

TEST(ColorSwatch, PaintsOnlyTheInnerSquareAndKeepsSystemColours)
{
    TColor last = clBlack;
    // The swatch is handed the address of a last-choice colour, which it reads and writes
    // alongside its own colour.
    TColorSwatch swatch(nullptr, &last);
    swatch.SetColor(clRed);
    const QImage& g = swatch.Glyph();
    // Pixels from 2 to 13 on each axis take the colour, while a border at 0 to 1 and from 14
    // onward keeps one other colour; (1, 8) checks the left border halfway down.
    EXPECT_EQ(g.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(g.pixelColor(13, 13), QColor(Qt::red));
    const QColor ring = g.pixelColor(0, 0);
    EXPECT_NE(ring, QColor(Qt::red));
    EXPECT_EQ(g.pixelColor(14, 14), ring);
    EXPECT_EQ(g.pixelColor(1, 8), ring);

    // A system colour is handed back as the same value, not resolved to the colour it stands for.
    swatch.SetColor(clBtnFace);
    EXPECT_EQ(swatch.Color(), clBtnFace);
}

TEST(ColorSwatch, TheColourDialogStartsAtTheDialogsLastChoiceNotTheSwatch)
{
    std::vector<TColor> starts;
    TStandardDialogsGuard dialogs;
    // Each answer records the colour the dialog was opened with, then picks lime and confirms.
    const auto lime = [&](TStdDialogCall& call) {
        starts.push_back(call.Color);
        call.Color = clLime;
        return true;
    };
    // Two answers are queued, one for each click below, in order.
    dialogs.Answer(TStdDialogKind::Color, lime).Answer(TStdDialogKind::Color, lime);
    TPropertyDialog dlg(nullptr);
    TColorSwatch* a = dlg.NewSwatch(dlg.Content(), "a");
    TColorSwatch* b = dlg.NewSwatch(dlg.Content(), "b");
    a->SetColor(clRed);
    b->SetColor(clBlue);
    a->click();
    b->click();
    ASSERT_EQ(starts.size(), 2u);
    // The first dialog starts at clBlack, the shared last choice, not at a's red; the second
    // starts at lime, the answer just given, not at b's blue.
    EXPECT_EQ(starts[0], clBlack);
    EXPECT_EQ(starts[1], clLime);
    EXPECT_EQ(a->Color(), clLime);

    // A cancelled colour dialog changes nothing.
    dialogs.Cancel(TStdDialogKind::Color);
    a->SetColor(clRed);
    a->click();
    EXPECT_EQ(a->Color(), clRed);
}

TEST(SpinEdit, ErasedTextReadsTheMinimumAndValuesAreClamped)
{
    struct TCase {
        int Min, Max;
        QString Typed;
        int Expected;
    };
    // With Min and Max both 0 no clamp is expected, so -7 and 123456 come back as typed; in
    // 0..100, "150" is held at 100; empty or non-numeric text reads as Min, so "x" in 5..10 gives
    // 5.
    const TCase cases[] = {
        {0, 100, "", 0},   {0, 100, "150", 100}, {0, 100, "42", 42},
        {0, 0, "", 0},     {0, 0, "-7", -7},     {0, 0, "123456", 123456},
        {5, 10, "x", 5},
    };
    for (const TCase& c : cases) {
        TSpinEdit spin(nullptr, c.Min, c.Max);
        // The text is set on the spin edit's inner line edit, so Value() must read whatever text
        // is there.
        spin.findChild<QLineEdit*>()->setText(c.Typed);
        EXPECT_EQ(spin.Value(), c.Expected) << c.Typed.toStdString() << " in " << c.Min << ".." << c.Max;
    }
}

TEST(DateEdit, AnUnchangedDayKeepsItsTimeOfDayAndAChangedOneKeepsItToo)
{
    TDateEdit edit(nullptr);
    const TDateTime shown = EncodeDateTime(2025, 3, 4, 8, 30, 0, 0);
    // While the day is untouched, ResultDate hands back the shown value with its time of day.
    edit.ShowDate(shown);
    EXPECT_FALSE(edit.DayChanged());
    EXPECT_EQ(edit.ResultDate(), shown);
    // SetDay changes only the day: the 8:30 from ShowDate is carried onto the new day.
    edit.SetDay(EncodeDate(2025, 3, 6));
    EXPECT_TRUE(edit.DayChanged());
    EXPECT_DOUBLE_EQ(edit.ResultDate(), EncodeDateTime(2025, 3, 6, 8, 30, 0, 0));
}

TEST(PropertyDialog, OKRefusesAnUnreadableDateAndStaysOpen)
{
    TScriptedMessageService messages;
    struct TDlg : TPropertyDialog {
        TDateEdit* Edit;
        TDlg() : TPropertyDialog(nullptr), Edit(new TDateEdit(Content())) { ContentLayout()->addWidget(Edit); }
        // OK runs CheckInput before closing, and CheckDates checks this one edit.
        bool CheckInput() override { return CheckDates({Edit}); }
    } dlg;
    dlg.Edit->ShowDate(EncodeDate(2025, 3, 4));
    // An erased date is text that is no date.
    dlg.show();
    dlg.Edit->setFocus();
    dlg.Edit->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(dlg.Edit, Qt::Key_Backspace);
    // A refused OK leaves result() at 0, neither accepted nor rejected, and shows exactly one
    // message naming the invalid date.
    EXPECT_FALSE(dlg.PressOK());
    EXPECT_EQ(dlg.result(), 0);
    ASSERT_EQ(messages.Asked.size(), 1);
    EXPECT_TRUE(messages.Asked[0].contains(ResStr(TResId::rsDlgInvalidDate)));

    // A valid day set through SetDay replaces the broken text, so the next OK closes with mrOk.
    dlg.Edit->SetDay(EncodeDate(2025, 3, 5));
    EXPECT_TRUE(dlg.PressOK());
    EXPECT_EQ(dlg.result(), mrOk);
}

TEST(PropertyDialog, EscapeDoesNotCloseIt)
{
    TPropertyDialog dlg(nullptr);
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    // Escape left the dialog open, so only the Cancel button produces mrCancel.
    dlg.CancelButton->click();
    EXPECT_EQ(dlg.result(), mrCancel);
}

TEST(PicturePreview, AFileThatIsNoPictureKeepsThePreviousPictureAndSaysSo)
{
    TScriptedMessageService messages;
    TPicturePreview preview(nullptr, "Bild");
    preview.resize(300, 200);
    preview.SetPicture(Square(10, Qt::green));
    QTemporaryDir dir;
    const QString bad = dir.filePath("not_a_picture.png");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only the file name says picture; the contents are text, so decoding must fail.
    f.write("this is text");
    f.close();
    // The failed load returns false, keeps the green square and shows one message.
    EXPECT_FALSE(preview.LoadFromFile(bad));
    EXPECT_FALSE(preview.Picture().Empty());
    EXPECT_EQ(messages.Asked.size(), 1);
    // Delete empties the picture.
    preview.DeleteButton->click();
    EXPECT_TRUE(preview.Picture().Empty());
}

// The preview is laid out from the size the bytes declare and the picture decoded on a worker:
// no row of it is decoded on the dialog's thread, and the box shows it once it is ready.
TEST(PicturePreview, APictureIsDecodedOffTheDialogsThreadAndShownOnceReady)
{
    // Counts image rows decoded on this thread; the last check expects none.
    testutil::TWindowThreadDecodes onWindowThread;
    TPicturePreview preview(nullptr, "Bild");
    preview.resize(300, 200);
    preview.show();
    QApplication::processEvents();
    // A 60×40 picture is smaller than the 300×200 preview, so it fills the box and takes the
    // viewport's size; a 900×500 one does not fill it and keeps its own size.
    for (const auto& [size, fills] : {std::pair{QSize(60, 40), true}, std::pair{QSize(900, 500), false}}) {
        preview.SetPicture(UndecodedSquare(size.width(), size.height(), Qt::blue));
        EXPECT_EQ(preview.FillsBox(), fills);
        EXPECT_EQ(preview.Image->size(), fills ? preview.ScrollBox->viewport()->size() : size);
        // Waits for the worker's decodes to finish before the shown pixmap is read.
        testutil::SettlePictures();
        const QImage shown = preview.Image->pixmap().toImage();
        ASSERT_EQ(shown.size(), preview.Image->size());
        EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue));
    }
    EXPECT_EQ(onWindowThread.Rows(), 0) << "the preview decoded its picture on the dialog's thread";
}

TEST(PicturePreview, ASmallPictureFillsTheBoxALargeOneKeepsItsSize)
{
    TPicturePreview preview(nullptr, "Bild");
    preview.resize(300, 200);
    preview.show();
    // A 10-pixel square fills the box; a 2000-pixel one keeps its full size inside the scroll
    // area.
    for (int side : {10, 2000}) {
        preview.SetPicture(Square(side, Qt::blue));
        EXPECT_EQ(preview.FillsBox(), side == 10);
        if (side == 2000) {
            EXPECT_EQ(preview.Image->size(), QSize(2000, 2000));
        }
    }
}
