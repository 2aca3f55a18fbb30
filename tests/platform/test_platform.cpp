/*
 * Tests the platform layer one area at a time: colours as identifiers, "$" hex text, decimal text
 * and QColor; font size against pixel height; date serial numbers counted from 1899-12-30;
 * half-even rounding and MulDiv; an ini file and the registry store, each written by one instance
 * and read by another on the same file; the message service; and drawing on a bitmap's canvas. The
 * message service is global: a TScriptedMessageService, once constructed, answers MessageDlg and
 * MessageService() calls, and SetMessageService swaps in another service and returns the one it
 * replaces. ModalBoxOpen and AfterModalBox share that state with shown QDialogs, so the modal-box
 * test runs its steps in a set order and processes events before each check.
 */
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "canvas.h"
#include "colors.h"
#include "datetime.h"
#include "fonts.h"
#include "inifiles.h"
#include "mathutil.h"
#include "messages.h"
#include "registry.h"

// Named colours must print as their identifier and all other values as "$" with eight hex digits,
// and each text must parse back to the same colour.
TEST(Colors, IdentifiersAndNumbersRoundTrip)
{
    struct Case { TColor Color; const char* Text; };
    const Case cases[] = {
        {clRed, "clRed"}, {clBtnFace, "clBtnFace"}, {clNone, "clNone"}, {clDefault, "clDefault"},
        {0x877664, "$00877664"}, {0x2E0476, "$002E0476"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorToString(c.Color), QString::fromLatin1(c.Text));
        TColor back = 0;
        ASSERT_TRUE(TryStringToColor(QString::fromLatin1(c.Text), back)) << c.Text;
        EXPECT_EQ(back, c.Color);
    }
    // Plain decimal text is read too: "255" is the value 0x0000FF, which equals clRed, while a
    // word that is neither an identifier nor a number fails.
    TColor v = 0;
    EXPECT_TRUE(TryStringToColor("255", v));
    EXPECT_EQ(v, clRed);
    EXPECT_FALSE(TryStringToColor("notacolour", v));
}

TEST(Colors, LowByteIsRedAndSystemColoursResolve)
{
    // A TColor keeps red in its low byte, so 0x0014E5 gives red 0xE5, green 0x14 and blue 0x00.
    const QColor q = ColorToQColor(0x0014E5);
    EXPECT_EQ(q.red(), 0xE5);
    EXPECT_EQ(q.green(), 0x14);
    EXPECT_EQ(q.blue(), 0x00);
    // System colours such as clWindow and clBtnFace resolve to fixed RGB values, and clNone
    // becomes a fully transparent QColor.
    EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFF);
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0);
    EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
}

TEST(Colors, LumaAdjustmentStaysInRangeAndMovesLuminance)
{
    int h, l, s, h2, l2, s2;
    // Luminance is on a 0 to 240 scale: raising it by 80 must land within 2 of l + 80, capped at
    // 240, and white or black pushed past their end stay as they are.
    ColorRGBToHLS(0x877664, h, l, s);
    ColorRGBToHLS(ColorAdjustLuma(0x877664, 80), h2, l2, s2);
    EXPECT_NEAR(l2, std::min(l + 80, 240), 2);
    EXPECT_EQ(ColorAdjustLuma(clWhite, 50), clWhite);
    EXPECT_EQ(ColorAdjustLuma(clBlack, -50), clBlack);
}

TEST(Fonts, SizeAndHeightFollowEachOther)
{
    TFont f;
    // A negative height is the pixel height: 9 points at 96 per 72 is MulDiv(9, 96, 72) = 12, so
    // Height is -12, and height -16 gives back size 12.
    f.SetSize(9);
    EXPECT_EQ(f.Height(), -12);
    EXPECT_EQ(f.Size(), 9);
    f.SetHeight(-16);
    EXPECT_EQ(f.Size(), 12);
    TFont g;
    // Assign carries over every compared property, so the copy equals the source; the QFont takes
    // the 16 pixels as its pixel size.
    g.Assign(f);
    EXPECT_TRUE(g == f);
    EXPECT_EQ(f.ToQFont().pixelSize(), 16);
}

TEST(DateTime, EncodingMatchesTheDayCount)
{
    // Day 0 is 1899-12-30, 2100-12-21 lies 73405 days later, and the leap day 2024-02-29 sits one
    // day after Feb 28.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(2100, 12, 21), 73405.0);
    EXPECT_EQ(EncodeDate(2024, 2, 29) - EncodeDate(2024, 2, 28), 1.0);
    const TDateTime t = EncodeDateTime(2025, 3, 7, 14, 30, 0, 0);
    int y, m, d, h, n, s, ms;
    DecodeDate(t, y, m, d);
    DecodeTime(t, h, n, s, ms);
    EXPECT_EQ(std::vector<int>({y, m, d, h, n, s}), std::vector<int>({2025, 3, 7, 14, 30, 0}));
    // DayOfTheWeek counts Monday as 1, so Saturday is 6; DayOfWeek counts Sunday as 1, so Saturday
    // is 7.
    EXPECT_EQ(DayOfTheWeek(0), 6); // 1899-12-30 was a Saturday
    EXPECT_EQ(DayOfWeek(0), 7);
    // Negative values count days back and keep a positive time of day.
    EXPECT_EQ(ToQDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    // -1.25 splits into day -1, 1899-12-29, and a quarter day, 06:00, and converting back gives
    // -1.25 exactly.
    EXPECT_DOUBLE_EQ(FromQDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    int weekYear = 0;
    // 2021-01-01 falls in week 53 of the ISO week-year 2020, and that year is handed back through
    // the pointer.
    EXPECT_EQ(WeekOfTheYear(EncodeDate(2021, 1, 1), &weekYear), 53);
    EXPECT_EQ(weekYear, 2020);
}

TEST(DateTime, TimeOfDayRoundsToTheMillisecond)
{
    // 13:00 stored with residue below the millisecond still decodes as 13:00.
    const TDateTime t = 45000.0 + 13.0 / 24.0 - 1e-12;
    // Truncating instead of rounding to the millisecond would give 12:59:59.999 and report hour
    // 12, minute 59.
    EXPECT_EQ(HourOf(t), 13);
    EXPECT_EQ(MinuteOf(t), 0);
}

TEST(MathUtil, RoundHalfToEven)
{
    // Ties go to the even neighbour, for negative values too: 0.5 to 0, 1.5 and 2.5 to 2, -2.5 to
    // -2.
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    // MulDiv scales by a ratio: 9 * 96 / 72 = 12, and -12 * 72 / 96 = -9.
    EXPECT_EQ(MulDiv(9, 96, 72), 12);
    EXPECT_EQ(MulDiv(-12, 72, 96), -9);
}

TEST(IniFile, ReadsWritesAndIgnoresCase)
{
    QTemporaryDir dir;
    // The folder "sub" does not yet exist in the fresh temporary folder, and the writes below must
    // still succeed.
    TIniFile ini(QDir(dir.path()).filePath("sub/Option.ini"));
    // Reading from a file that does not exist yet returns the default.
    EXPECT_EQ(ini.ReadInteger("Language", "LangIndex", 3), 3);
    ASSERT_TRUE(ini.WriteInteger("Language", "LangIndex", 5));
    ASSERT_TRUE(ini.WriteString("Language", "LangName", "  German  "));
    ASSERT_TRUE(ini.WriteBool("Normal", "Flag", true));
    // A second instance on the same file sees the values, so each write has reached the file by
    // then; section and key names match without regard to case.
    TIniFile again(ini.FileName());
    EXPECT_EQ(again.ReadInteger("language", "langindex", 3), 5);
    EXPECT_TRUE(again.ReadBool("NORMAL", "flag", false));
    // Sections and keys are listed in the order first written, with the case they were written in.
    EXPECT_EQ(again.ReadSections(), QStringList({"Language", "Normal"}));
    EXPECT_EQ(again.ReadSection("Language"), QStringList({"LangIndex", "LangName"}));
    EXPECT_TRUE(again.EraseSection("Normal"));
    EXPECT_FALSE(again.SectionExists("Normal"));
    EXPECT_TRUE(again.DeleteKey("Language", "LangName"));
    EXPECT_FALSE(again.ValueExists("Language", "LangName"));
    EXPECT_EQ(again.ReadString("Language", "Missing", "def"), "def");
    // The integer text 5 also reads as the float 5.0.
    EXPECT_DOUBLE_EQ(again.ReadFloat("Language", "LangIndex", 0), 5.0);
}

TEST(Registry, KeysAndValuesPersistInTheStore)
{
    QTemporaryDir dir;
    const QString store = QDir(dir.path()).filePath("registry.ini");
    {
        TRegistry reg(store);
        // Opening with create set to false fails on a key that does not exist; with true the key
        // path is created.
        EXPECT_FALSE(reg.OpenKey("SOFTWARE\\Quorvatel\\RecentFile", false));
        ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Quorvatel\\RecentFile", true));
        EXPECT_TRUE(reg.WriteString("File0", "/tmp/a.gant"));
        EXPECT_TRUE(reg.WriteString("File1", "/tmp/b.gant"));
    }
    // The first instance was destroyed at the closing brace; this one, on the same store file,
    // finds the key and its values, listed in write order.
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Quorvatel\\RecentFile", false));
    EXPECT_EQ(reg.GetValueNames(), QStringList({"File0", "File1"}));
    EXPECT_EQ(reg.ReadString("File1"), "/tmp/b.gant");
    EXPECT_TRUE(reg.DeleteValue("File0"));
    EXPECT_FALSE(reg.ValueExists("File0"));
    EXPECT_TRUE(reg.KeyExists("SOFTWARE\\Quorvatel\\RecentFile"));
}

TEST(Messages, ScriptedAnswersAreHandedOutInOrder)
{
    TScriptedMessageService script;
    // Queued answers go out one per MessageDlg in queue order, and Asked records each message
    // text.
    script.Answers = {mrYes, mrNo};
    EXPECT_EQ(MessageDlg("first", TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}), mrYes);
    EXPECT_EQ(MessageDlg("second", TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}), mrNo);
    EXPECT_EQ(script.Asked, QStringList({"first", "second"}));
    QString note = "old";
    // With no memo answer queued EditMemo returns false; a queued answer replaces the text and
    // returns true.
    EXPECT_FALSE(MessageService().EditMemo("Note", note));
    script.MemoAnswers = {"new"};
    EXPECT_TRUE(MessageService().EditMemo("Note", note));
    EXPECT_EQ(note, "new");
}

// A box stands open while a message or memo of the service is asked (nested ones too) and while
// a dialog window shows, unless it is marked as a window messages show over; who waits for it
// hears once, after the last one closes, while its context lives.
TEST(Messages, WhoWaitsForTheBoxOpenHearsOnceItCloses)
{
    TScriptedMessageService script;
    QObject context;
    int heard = 0;
    // wait registers a callback, tied to context, that counts into heard.
    const auto wait = [&] { AfterModalBox(&context, [&heard] { ++heard; }); };
    EXPECT_FALSE(ModalBoxOpen());
    // With no box open, the callback has run once the queued events are processed.
    wait();
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 1) << "no box stands open: heard at once";

    int depth = 0;
    // OnAsked runs while a message is being asked, so a box counts as open; only depth 1 waits and
    // asks the inner message, because the inner ShowMessage calls OnAsked again at depth 2.
    script.OnAsked = [&] {
        ++depth;
        EXPECT_TRUE(ModalBoxOpen());
        if (depth == 1) {
            wait();
            ShowMessage("inner");
            QCoreApplication::processEvents();
            // The inner box has closed but the outer one still stands, so the waiter has not run
            // yet.
            EXPECT_EQ(heard, 1) << "heard while the outer box stands open";
        }
    };
    ShowMessage("outer");
    EXPECT_FALSE(ModalBoxOpen());
    QCoreApplication::processEvents();
    // Once the outer message returns no box is open, and the waiter queued inside it runs exactly
    // once.
    EXPECT_EQ(heard, 2);

    // A memo is a box too.
    struct TMemoService : TMessageService {
        bool OpenWhileAsked = false;
        int MessageDlg(const QString&, const QString&, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override { return mrOk; }
        bool EditMemo(const QString&, QString&) override
        {
            OpenWhileAsked = ModalBoxOpen();
            return false;
        }
    } memo;
    // SetMessageService returns the service it replaces, so the scripted one is put back right
    // after the memo is asked.
    TMessageService* const scripted = SetMessageService(&memo);
    QString note;
    MessageService().EditMemo("Note", note);
    SetMessageService(scripted);
    EXPECT_TRUE(memo.OpenWhileAsked);
    EXPECT_FALSE(ModalBoxOpen());
    wait();
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 3);

    // A shown QDialog counts as a box: the waiter stays unheard until the dialog is hidden.
    QDialog dialog;
    dialog.show();
    EXPECT_TRUE(ModalBoxOpen());
    wait();
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 3);
    dialog.hide();
    EXPECT_FALSE(ModalBoxOpen());
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 4);

    // A dialog freed while it shows closes too; a waiter whose context went hears nothing.
    auto* freed = new QDialog;
    freed->show();
    {
        QObject gone;
        // gone is destroyed before the box closes, so its callback, which would add 100, must
        // never run.
        AfterModalBox(&gone, [&heard] { heard += 100; });
    }
    wait();
    // Deleting the shown dialog closes the box, and only the waiter whose context still lives
    // hears it: heard goes from 4 to 5.
    delete freed;
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 5);

    QDialog preview;
    // Once marked with SetMessagesShowOver, the preview shows without counting as a box.
    SetMessagesShowOver(&preview);
    preview.show();
    EXPECT_FALSE(ModalBoxOpen());
}

namespace {
// QRgb holds 0xAARRGGBB; masking off alpha leaves 0xRRGGBB, so red reads as 0xFF0000 here while as
// a TColor it is 0x0000FF.
QRgb At(TBitmap& bmp, int x, int y) { return bmp.Image().pixel(x, y) & 0xFFFFFF; }
}

TEST(Canvas, RectanglesAndLinesKeepTheirExclusiveEdges)
{
    TBitmap bmp(40, 40);
    TCanvas& c = bmp.Canvas();
    c.Brush.Color = clWhite;
    c.FillRect(TRect(0, 0, 40, 40));
    c.Brush.Color = clBlue;
    // A TRect's right and bottom edges are exclusive: TRect(2, 2, 6, 6) fills columns and rows 2
    // to 5.
    c.FillRect(TRect(2, 2, 6, 6));
    c.Pen.Color = clRed;
    c.Brush.Style = TBrushStyle::bsClear;
    // The outline of Rectangle(10, 10, 20, 15) runs on columns 10 to 19 and rows 10 to 14, and the
    // clear brush leaves its inside unpainted.
    c.Rectangle(10, 10, 20, 15);
    c.MoveTo(0, 30);
    // On row 30 the line covers columns 0 to 9 and leaves out its end point at 10.
    c.LineTo(10, 30);
    EXPECT_EQ(At(bmp, 2, 2), 0x0000FFu);   // blue fill, inclusive left/top
    EXPECT_EQ(At(bmp, 5, 5), 0x0000FFu);
    EXPECT_EQ(At(bmp, 6, 5), 0xFFFFFFu);   // exclusive right
    EXPECT_EQ(At(bmp, 5, 6), 0xFFFFFFu);   // exclusive bottom
    EXPECT_EQ(At(bmp, 19, 14), 0xFF0000u); // outline on Right-1, Bottom-1
    EXPECT_EQ(At(bmp, 20, 14), 0xFFFFFFu);
    EXPECT_EQ(At(bmp, 15, 12), 0xFFFFFFu); // clear brush leaves the inside
    EXPECT_EQ(At(bmp, 9, 30), 0xFF0000u);
    EXPECT_EQ(At(bmp, 10, 30), 0xFFFFFFu); // LineTo leaves out its end point
}

TEST(Canvas, ClippingLimitsDrawingUntilReset)
{
    TBitmap bmp(20, 20);
    TCanvas& c = bmp.Canvas();
    // The clip rect reads back as set, and the black fill reaches only columns and rows 0 to 9.
    c.SetClipRect(TRect(0, 0, 10, 10));
    EXPECT_EQ(c.ClipRect(), TRect(0, 0, 10, 10));
    c.Brush.Color = clBlack;
    c.FillRect(TRect(0, 0, 20, 20));
    // After ResetClip no clip remains, and pixels outside the old clip keep the bitmap's starting
    // white.
    c.ResetClip();
    EXPECT_FALSE(c.HasClip());
    EXPECT_EQ(At(bmp, 9, 9), 0u);
    EXPECT_EQ(At(bmp, 10, 10), 0xFFFFFFu);
}
