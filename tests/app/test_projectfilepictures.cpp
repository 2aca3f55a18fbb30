// Pictures in project files opened through the main window: their bytes go back into the next
// save whatever the decoder makes of them, one too large for the decoder at full size shows, a
// picture is held no larger than it is drawn, and one that cannot be shown is named.

#include <QApplication>
#include <QImage>
#include <QThreadPool>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "gantteditors.h"
#include "ganttimagebars.h"
#include "ganttindicatoritems.h"
#include "ganttlayout.h"
#include "ganttmilestonebars.h"
#include "ganttprintoptions.h"
#include "ganttprintpreview.h"
#include "ganttrows.h"
#include "hostilepictures.h"
#include "imagelist.h"
#include "imageencode.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "projectfiletests.h"
#include "projectgenerator.h"
#include "picturecache.h"
#include "projectpictures.h"
#include "testutil.h"

namespace {

struct FilePictures : TFileDialogAnswers {
    // The document AForm writes when its ribbon command AButton saves it as the file AName.
    QByteArray SavedDocument(TfrmMain& AForm, const char* AButton, const QString& AName)
    {
        saveNames << Path(AName);
        QTest::mouseClick(RibbonCommand(AForm, AButton), Qt::LeftButton);
        return DocumentInFile(Path(AName));
    }
};

// The heading under which the pictures that cannot be shown are named.
const QLatin1String NotShown("These pictures cannot be shown; they are kept and saved as the file has them:");

QByteArray Hex(const QByteArray& ABytes)
{
    return ABytes.toHex().toUpper();
}

// The chart of AForm at the size the tests use, with at least ARows rows.
TGanttChart* ChartWithRows(TfrmMain& AForm, int ARows)
{
    AForm.resize(1600, 900);
    TGanttChart* chart = AForm.GanttChart1;
    while (chart->AbsoluteRowCount() < ARows)
        chart->DataController()->AddRow();
    return chart;
}

TPicture PictureOf(const QByteArray& ABytes)
{
    TPicture p;
    EXPECT_TRUE(p.LoadFromBytes(ABytes));
    return p;
}

// A picture in each place of the first three rows and the columns: an image bar (ABars[0]), a
// milestone (ABars[1]), a task's start and end glyphs (ABars[2], ABars[3]); the first column's
// header glyph AHeader, and a new indicator column whose item "flag" has the glyph AFlag.
void AddBarAndColumnPictures(TGanttChart* AChart, const QByteArray (&ABars)[4], const QByteArray& AHeader,
                             const QByteArray& AFlag)
{
    TGanttDataController* dc = AChart->DataController();
    const TDateTime day = AChart->GanttChartView()->StartDate() + 2;
    dc->AddImageBar(day, day + 3, AChart->GetAbsoluteGanttRow(0))->SetPicture(PictureOf(ABars[0]));
    dc->AddMileStoneBar(day, day, AChart->GetAbsoluteGanttRow(1))->SetPicture(PictureOf(ABars[1]));
    TGanttTaskBar* task = dc->AddTaskBar(day, day + 4, AChart->GetAbsoluteGanttRow(2));
    task->SetStartGlyph(PictureOf(ABars[2]));
    task->SetEndGlyph(PictureOf(ABars[3]));
    AChart->Columns()->Items(0)->SetHeaderGlyph(QImage::fromData(AHeader));
    auto* indicators = static_cast<TIndicatorEditorProperties*>(
        dc->AddColumn(TGanttColumnEditorType::etIndicator)->CellEditor());
    TIndicatorItem* flag = indicators->Items()->Add();
    flag->SetCaption(QStringLiteral("flag"));
    flag->SetGlpyh(QImage::fromData(AFlag));
}

// Every picture attribute of a document with its text, in the document's order; with
// AImageLists also the image lists' items.
QStringList PictureTexts(const QByteArray& ADocument, bool AImageLists = false)
{
    static const QRegularExpression picture(QStringLiteral(
        "\\b(StartGlyph|EndGlyph|Picture|Col_HeaderGlyph|ItemGlpyh|ItemGlyphInactive|Overlayimagesidfilename\\d+)=\"([^\"]*)\""));
    static const QRegularExpression withImages(QStringLiteral(
        "\\b(StartGlyph|EndGlyph|Picture|Col_HeaderGlyph|ItemGlpyh|ItemGlyphInactive|Image|Overlayimagesidfilename\\d+)=\"([^\"]*)\""));
    QStringList found;
    for (const QRegularExpressionMatch& m : (AImageLists ? withImages : picture).globalMatch(QString::fromLatin1(ADocument)))
        found << m.captured(1) + QLatin1Char('=') + m.captured(2);
    return found;
}

// The document with the one picture text AFrom replaced.
QByteArray WithPicture(QByteArray ADocument, const QByteArray& AFrom, const QByteArray& ATo)
{
    EXPECT_EQ(ADocument.count(AFrom), 1);
    return ADocument.replace(AFrom, ATo);
}

}  // namespace

// A 6000 x 6000 picture (a phone photo is larger) is more than the image reader decodes at full
// size: it shows, decoded smaller. Pictures that do not decode at all are named, and every
// picture's bytes are written back as the file held them.
TEST_F(FilePictures, EveryPictureKeepsItsBytesAndATooLargeOneShows)
{
    TfrmMain form;
    TGanttChart* chart = ChartWithRows(form, 3);
    // Small stand-ins, each replaced in the saved file by the bytes the test needs.
    using projectgen::PngBytes;
    const QByteArray standIns[] = {PngBytes(Qt::red), PngBytes(Qt::green), PngBytes(Qt::blue), PngBytes(Qt::yellow),
                                   PngBytes(Qt::cyan)};
    AddBarAndColumnPictures(chart, {standIns[0], standIns[1], standIns[2], standIns[3]}, PngBytes(Qt::black),
                            PngBytes(Qt::white));
    form.GanttPrintPreview_Gantt()->PageSettings()->OverlayImages.Add()->Picture = PictureOf(standIns[4]);
    QByteArray doc = SavedDocument(form, "Save_Button", QStringLiteral("made.gant"));

    QImage photo(6000, 6000, QImage::Format_RGB32);
    const QColor colour(40, 150, 90);
    photo.fill(colour);
    const QByteArray large = EncodeImage(photo);
    photo = QImage();
    // Bytes no decoder takes: of known formats, and of one that is not known at all.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + "no picture follows";
    const QByteArray jpeg = QByteArray("\xff\xd8\xff\xe0", 4) + "no picture follows";
    const QByteArray gif = QByteArray("GIF89a") + "no picture follows";
    const QByteArray bmp = QByteArray("BM") + "no picture follows";
    const QByteArray unknown = QByteArray("\xd7\xcd\xc6\x9a", 4) + "a metafile";
    doc = WithPicture(doc, Hex(standIns[0]), Hex(large));
    doc = WithPicture(doc, Hex(standIns[1]), Hex(png));
    doc = WithPicture(doc, Hex(standIns[2]), Hex(jpeg));
    doc = WithPicture(doc, Hex(standIns[4]), Hex(bmp));
    doc = ReplacedFirst(doc, "Col_HeaderGlyph=\"[0-9A-F]+\"", "Col_HeaderGlyph=\"" + Hex(gif) + '"');
    doc = ReplacedFirst(doc, "ItemGlpyh=\"[0-9A-F]+\"", "ItemGlpyh=\"" + Hex(unknown) + '"');
    OpenBytes(form, PackedProject(doc), QStringLiteral("pictures.gant"));
    ASSERT_EQ(form.GantteFileName, Path(QStringLiteral("pictures.gant")));

    // Named under a heading of their own, the large picture not among them.
    const QString said = Said();
    EXPECT_TRUE(said.contains(NotShown)) << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("without these parts"))) << said.toStdString();
    for (const char* named : {"Row 2: the picture of a bar (the attribute \"Picture\")",
                              "Row 3: the picture of a bar (the attribute \"StartGlyph\")",
                              "its header picture (the attribute \"Col_HeaderGlyph\")",
                              "a picture of item 1 (\"flag\") (the attribute \"ItemGlpyh\")",
                              "the overlay picture 1"})
        EXPECT_TRUE(said.indexOf(QLatin1String(named)) > said.indexOf(NotShown)) << named << "\n" << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("Row 1:"))) << said.toStdString();

    // The large picture fills its bar.
    auto* imageBar = dynamic_cast<TGanttImageBar*>(chart->GetAbsoluteGanttRow(0)->GetBar(0));
    ASSERT_NE(imageBar, nullptr);
    ASSERT_FALSE(imageBar->Picture().Empty());
    // Decoded at the size drawn once a paint asks for it (the first grab lays the window out
    // and paints), and drawn by the paint that follows.
    chart->Repaint();
    chart->grab();
    testutil::SettlePictures();
    const QImage shown = chart->grab().toImage();
    const TRect r = PaintedBar(imageBar).Rect;
    ASSERT_GT(r.Width(), 4);
    EXPECT_EQ(shown.pixelColor(CenterOf(r)), colour);
    EXPECT_TRUE(testutil::SaveScreenshot(shown, QStringLiteral("image-bar-6000px")));

    const QStringList before = PictureTexts(doc);
    const QStringList after = PictureTexts(SavedDocument(form, "SaveAs_Button", QStringLiteral("saved.gant")));
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_TRUE(after[i] == before[i]) << before[i].left(60).toStdString() << "... came back as "
                                           << after[i].left(60).toStdString() << "...";
}

// Pictures that cannot be shown, in every place a project keeps pictures: a text that is not
// hexadecimal (a letter that is no digit, an odd length), a picture whose header declares more
// pixels than a picture may have (a PNG of 100000 x 100000 pixels in a few bytes, a progressive
// JPEG of 20000 x 20000, a baseline one of 65500 x 65500, a page overlay of the largest size a PNG
// can declare, whose cost once wrapped around), and a progressive JPEG whose decoding
// would buffer more than the decoder may take. Each is named once, with its reason, under the
// heading of pictures not shown, none leaves an image behind, and Save As writes every text
// back as the file held it.
TEST_F(FilePictures, APictureThatCannotBeShownIsNamedAndSavedAsRead)
{
    TfrmMain form;
    TGanttChart* chart = ChartWithRows(form, 3);
    using projectgen::PngBytes;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::gray, Qt::darkRed};
    std::vector<QByteArray> standIns;
    for (int i = 0; i < 8; ++i)
        standIns.push_back(PngBytes(colours[i], 8 + i));
    AddBarAndColumnPictures(chart, {standIns[0], standIns[1], standIns[2], standIns[3]}, standIns[4], standIns[5]);
    // Two image-combo columns: each carries the shared image list in the file.
    for (int i = 0; i < 2; ++i) {
        auto* combo = static_cast<TImageComboBoxEditorProperties*>(
            chart->DataController()->AddColumn(TGanttColumnEditorType::etImageComboBox)->CellEditor());
        combo->SetItems({QStringLiteral("plain"), QStringLiteral("huge")});
    }
    TImageList* images = form.ImageComboBoxEditor_ImageList();
    images->Clear();
    images->SetSize(16, 16);
    images->Add(QImage::fromData(PngBytes(Qt::red, 16)));
    images->Add(QImage::fromData(PngBytes(Qt::blue, 16)));
    form.GanttPrintPreview_Gantt()->PageSettings()->OverlayImages.Add()->Picture = PictureOf(standIns[6]);
    form.GanttPrintPreview_Gantt()->PageSettings()->OverlayImages.Add()->Picture = PictureOf(standIns[7]);
    QByteArray doc = SavedDocument(form, "Save_Button", QStringLiteral("made.gant"));

    const QByteArray png = PngBytes(Qt::darkGreen, 16);
    QByteArray notHex = Hex(png);
    notHex[40] = 'G';
    const QByteArray hugePng = Hex(hostile::PngDeclaring(png, 100000, 100000)) + QByteArray(4096, '0');
    const QByteArray tooMany = QStringLiteral("more than the %1 million pixels a picture may have")
                                   .arg(TPicture::MaxDeclaredPixels / 1000000)
                                   .toLatin1();
    const struct {
        QByteArray from;  // the stand-in's text, or a pattern of the first such attribute
        bool pattern;
        QByteArray text;
        const char* named;
        QByteArray reason;
    } cases[] = {
        {Hex(standIns[0]), false, notHex, "Row 1: the picture of a bar (the attribute \"Picture\")",
         "its text is not the hexadecimal digits of a picture"},
        {Hex(standIns[1]), false, Hex(png) + "A", "Row 2: the picture of a bar (the attribute \"Picture\")",
         "its text is not the hexadecimal digits of a picture"},
        {Hex(standIns[2]), false, hugePng, "Row 3: the picture of a bar (the attribute \"StartGlyph\")",
         "it is 100000 x 100000 pixels, " + tooMany},
        {Hex(standIns[3]), false, Hex(hostile::JpegDeclaring(hostile::JpegBytes(16, 16, true), 20000, 20000)),
         "Row 3: the picture of a bar (the attribute \"EndGlyph\")", "it is 20000 x 20000 pixels, " + tooMany},
        {"Col_HeaderGlyph=\"[0-9A-F]+\"", true, Hex(hostile::JpegDeclaring(hostile::JpegBytes(16, 16, false), 65500, 65500)),
         "its header picture (the attribute \"Col_HeaderGlyph\")",
         QStringLiteral("it is 65500 x 65500 pixels, more than the %1 million pixels a picture may have")
             .arg(TPicture::MaxSequentialJpegPixels / 1000000)
             .toLatin1()},
        {"ItemGlpyh=\"[0-9A-F]+\"", true, Hex(hostile::JpegDeclaring(hostile::JpegBytes(16, 16, true, true), 9000, 9000)),
         "a picture of item 1 (\"flag\") (the attribute \"ItemGlpyh\")",
         "it is 9000 x 9000 pixels, and decoding it would take more than 256 MB"},
        {"Image=\"424D[0-9A-F]+\"", true, hugePng, "the picture of item 1 (\"plain\") (the attribute \"Image\")",
         "it is 100000 x 100000 pixels, " + tooMany},
        {Hex(standIns[6]), false, "ZZ", "The page settings \"PrintPreviewOptions_Gantt\": the overlay picture 1",
         "its text is not the hexadecimal digits of a picture"},
        {Hex(standIns[7]), false, Hex(hostile::PngDeclaring(png, 0x7FFFFFFF, 0x7FFFFFFF)),
         "The page settings \"PrintPreviewOptions_Gantt\": the overlay picture 2",
         "it is 2147483647 x 2147483647 pixels, " + tooMany},
    };
    for (const auto& c : cases) {
        if (c.pattern) {
            const QByteArray name = QByteArray(c.from).left(c.from.indexOf('='));
            doc = ReplacedFirst(doc, c.from.constData(), name + "=\"" + c.text + '"');
        } else {
            doc = WithPicture(doc, c.from, c.text);
        }
    }
    // The second column's copy of the list holds the same item 1, named once all the same.
    const qsizetype secondList = doc.indexOf("<ColCellEditor_Images", doc.indexOf("<ColCellEditor_Images") + 1);
    const qsizetype secondColumnItem = doc.indexOf("<ColCellEditor_Images", secondList + 1);
    ASSERT_GT(secondColumnItem, secondList);
    doc = doc.left(secondColumnItem) + ReplacedFirst(doc.mid(secondColumnItem), "Image=\"424D[0-9A-F]+\"", "Image=\"" + hugePng + '"');
    ASSERT_EQ(doc.count("Image=\"" + hugePng + '"'), 2);
    OpenBytes(form, PackedProject(doc), QStringLiteral("hostile.gant"));
    ASSERT_EQ(form.GantteFileName, Path(QStringLiteral("hostile.gant")));

    const QString said = Said();
    ASSERT_TRUE(said.contains(NotShown)) << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("without these parts"))) << said.toStdString();
    for (const auto& c : cases) {
        const QString line = QLatin1String(c.named) + QStringLiteral(": ") + QString::fromLatin1(c.reason);
        EXPECT_EQ(said.count(line), 1) << line.toStdString() << "\n" << said.toStdString();
        EXPECT_GT(said.indexOf(line), said.indexOf(NotShown)) << line.toStdString();
    }
    // What a person sees.
    QMessageBox box(QMessageBox::Warning, QString(), said, QMessageBox::Ok);
    EXPECT_TRUE(testutil::SaveScreenshot(&box, QStringLiteral("open-pictures-not-shown")));

    // None leaves an image behind: no blank picture stands in for one that did not decode.
    auto* imageBar = dynamic_cast<TGanttImageBar*>(chart->GetAbsoluteGanttRow(0)->GetBar(0));
    auto* milestone = dynamic_cast<TGanttMileStoneBar*>(chart->GetAbsoluteGanttRow(1)->GetBar(0));
    auto* opened = dynamic_cast<TGanttTaskBar*>(chart->GetAbsoluteGanttRow(2)->GetBar(0));
    ASSERT_TRUE(imageBar && milestone && opened);
    EXPECT_TRUE(imageBar->Picture().Empty());
    EXPECT_TRUE(milestone->Picture().Empty());
    EXPECT_TRUE(opened->StartGlyph().Empty());
    EXPECT_TRUE(opened->EndGlyph().Empty());
    EXPECT_TRUE(chart->Columns()->Items(0)->HeaderGlyph().isNull());
    ASSERT_EQ(images->Count(), 2);
    EXPECT_TRUE(images->GetImage(0).isNull());
    EXPECT_FALSE(images->GetImage(1).isNull());

    const QStringList before = PictureTexts(doc, true);
    const QStringList after = PictureTexts(SavedDocument(form, "SaveAs_Button", QStringLiteral("saved.gant")), true);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& c : cases) {
        const qsizetype i = before.indexOf(QRegularExpression(QStringLiteral("^\\w+=") +
                                                              QRegularExpression::escape(QString::fromLatin1(c.text)) + '$'));
        ASSERT_GE(i, 0) << c.named;
        EXPECT_TRUE(after[i] == before[i]) << c.named << ": " << before[i].left(60).toStdString() << "... came back as "
                                           << after[i].left(60).toStdString() << "...";
    }
}

// A damaged picture text holding a line feed, a carriage return and a tab as character
// references is written back with them escaped, so that any reader, one that turns raw line
// breaks into blanks too, reads the text the file had; opened again it is the same text.
TEST_F(FilePictures, ADamagedPictureTextIsWrittenBackAsRead)
{
    TfrmMain form;
    TGanttChart* chart = ChartWithRows(form, 2);
    const QByteArray png = projectgen::PngBytes(Qt::red, 8);
    const TDateTime day = chart->GanttChartView()->StartDate() + 2;
    chart->DataController()->AddMileStoneBar(day, day, chart->GetAbsoluteGanttRow(1))->SetPicture(PictureOf(png));
    const QByteArray damaged = "89504E47&#10;0D0A&#13;1A&#9;0A";
    const QByteArray doc = WithPicture(SavedDocument(form, "Save_Button", QStringLiteral("made.gant")), Hex(png), damaged);
    OpenBytes(form, PackedProject(doc), QStringLiteral("damaged.gant"));
    ASSERT_TRUE(Said().contains(NotShown)) << Said().toStdString();
    const auto keptText = [&] {
        auto* milestone = dynamic_cast<TGanttMileStoneBar*>(form.GanttChart1->GetAbsoluteGanttRow(1)->GetBar(0));
        return milestone ? milestone->Picture().KeptText() : QByteArray("no milestone");
    };
    ASSERT_EQ(keptText(), QByteArray("89504E47\n0D0A\r1A\t0A"));

    const QByteArray saved = SavedDocument(form, "SaveAs_Button", QStringLiteral("saved.gant"));
    EXPECT_TRUE(saved.contains("Picture=\"" + damaged + '"')) << PictureTexts(saved).join('\n').toStdString();
    OpenBytes(form, PackedProject(saved), QStringLiteral("again.gant"));
    EXPECT_EQ(keptText(), QByteArray("89504E47\n0D0A\r1A\t0A"));
}

// A picture is held no larger than the chart draws it: a glyph at a bar's height, an image bar
// as wide as its bar. A glyph from a PNG of 3000 x 1000 pixels and an image bar from a JPEG of
// 4800 x 1200 are held smaller, with their aspect; the file keeps their bytes.
TEST_F(FilePictures, APictureIsHeldNoLargerThanItIsDrawn)
{
    TfrmMain form;
    TGanttChart* chart = ChartWithRows(form, 2);
    TGanttDataController* dc = chart->DataController();
    QImage wide(3000, 1000, QImage::Format_ARGB32);
    wide.fill(QColor(40, 150, 90));
    const QByteArray glyphBytes = EncodeImage(wide);
    wide = QImage();
    const QByteArray photoBytes = hostile::JpegBytes(4800, 1200, false);
    const TDateTime day = chart->GanttChartView()->StartDate() + 2;
    TPicture standIn;
    ASSERT_TRUE(standIn.LoadFromBytes(projectgen::PngBytes(Qt::red)));
    dc->AddTaskBar(day, day + 4, chart->GetAbsoluteGanttRow(0))->SetStartGlyph(standIn);
    dc->AddImageBar(day, day + 3, chart->GetAbsoluteGanttRow(1))->SetPicture(standIn);
    QByteArray doc = SavedDocument(form, "Save_Button", QStringLiteral("made.gant"));
    doc = ReplacedFirst(doc, "StartGlyph=\"[0-9A-F]+\"", "StartGlyph=\"" + Hex(glyphBytes) + '"');
    doc = ReplacedFirst(doc, "\\bPicture=\"[0-9A-F]+\"", "Picture=\"" + Hex(photoBytes) + '"');
    OpenBytes(form, PackedProject(doc), QStringLiteral("large.gant"));
    ASSERT_EQ(form.GantteFileName, Path(QStringLiteral("large.gant")));
    EXPECT_TRUE(Said().isEmpty()) << Said().toStdString();

    auto* task = dynamic_cast<TGanttTaskBar*>(chart->GetAbsoluteGanttRow(0)->GetBar(0));
    auto* imageBar = dynamic_cast<TGanttImageBar*>(chart->GetAbsoluteGanttRow(1)->GetBar(0));
    ASSERT_TRUE(task && imageBar);
    const struct {
        const char* what;
        const TPicture& picture;
        QSize held;
        QByteArray bytes;
    } cases[] = {{"glyph", task->StartGlyph(), QSize(1024, 341), glyphBytes},
                 {"image bar", imageBar->Picture(), QSize(2048, 512), photoBytes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.picture.Image().size(), c.held);
        EXPECT_TRUE(c.picture.Bytes() == c.bytes);
    }
    EXPECT_EQ(task->StartGlyph().Image().pixelColor(500, 150), QColor(40, 150, 90));
}

// The pictures of a document read side by side come out as a read of each one by one makes
// them, the same text read once; a stop asked for while they are read passes on at once (the
// work it leaves behind ends by itself).
TEST(ProjectPictures, ReadSideBySideAsOneByOneAndStopWhenAsked)
{
    std::vector<QByteArray> texts;
    for (int i = 0; i < 12; ++i)
        texts.push_back(Hex(projectgen::PngBytes(QColor(20 * i, 100, 200), 40 + 10 * i)));
    texts.push_back(Hex(hostile::JpegBytes(300, 100, true)));
    texts.push_back(Hex(hostile::PngDeclaring(projectgen::PngBytes(Qt::red), 100000, 100000)));
    texts.push_back("89504E47ZZ");
    texts.push_back(Hex("no picture at all"));
    TProjectPictures pictures;
    for (const QByteArray& text : texts)
        pictures.Add(text.constData(), 64);
    int waits = 0;
    pictures.Read([&waits](int ADone, int ATotal) {
        ++waits;
        EXPECT_LE(ADone, ATotal);
        EXPECT_EQ(ATotal, 16);
    });
    EXPECT_GE(waits, 1);
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        const TPicture* decoded = pictures.Find(text.constData());
        ASSERT_NE(decoded, nullptr);
        TPicture one;
        const bool shown = projectfile::ReadPictureText(text.constData(), one, 64);
        EXPECT_EQ(decoded->Load() == TPicture::TLoad::Shown, shown);
        EXPECT_EQ(decoded->Load(), one.Load());
        EXPECT_TRUE(decoded->Image() == one.Image());
        EXPECT_TRUE(decoded->Bytes() == one.Bytes());
        EXPECT_TRUE(decoded->KeptText() == one.KeptText());
    }
    EXPECT_EQ(pictures.Find("None"), nullptr);

    struct TStopped {};
    TProjectPictures stopped;
    for (const QByteArray& text : texts)
        stopped.Add(text.constData(), 64);
    EXPECT_THROW(stopped.Read([](int, int) { throw TStopped(); }), TStopped);
    // The texts go with the test: the work left behind ends first.
    TProjectPictures::Pool().waitForDone();
}
