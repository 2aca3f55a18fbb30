// Pictures in project files opened through the main window: their bytes go back into the next
// save whatever the decoder makes of them, and one too large for the decoder at full size shows.

#include <QImage>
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
#include "imageencode.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "projectfiletests.h"
#include "projectgenerator.h"
#include "testutil.h"

namespace {

struct FilePictures : TFileDialogAnswers {};

QByteArray Hex(const QByteArray& ABytes)
{
    return ABytes.toHex().toUpper();
}

// Every picture attribute of a document with its text, in the document's order.
QStringList PictureTexts(const QByteArray& ADocument)
{
    static const QRegularExpression picture(QStringLiteral(
        "\\b(StartGlyph|EndGlyph|Picture|Col_HeaderGlyph|ItemGlpyh|ItemGlyphInactive|Overlayimagesidfilename\\d+)=\"([^\"]*)\""));
    QStringList found;
    for (const QRegularExpressionMatch& m : picture.globalMatch(QString::fromLatin1(ADocument)))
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
    form.resize(1600, 900);
    TGanttChart* chart = form.GanttChart1;
    TGanttDataController* dc = chart->DataController();
    while (chart->AbsoluteRowCount() < 3)
        dc->AddRow();
    // Small stand-ins, each replaced in the saved file by the bytes the test needs.
    using projectgen::PngBytes;
    const QByteArray standIns[] = {PngBytes(Qt::red), PngBytes(Qt::green), PngBytes(Qt::blue), PngBytes(Qt::yellow),
                                   PngBytes(Qt::cyan)};
    const auto picture = [](const QByteArray& ABytes) {
        TPicture p;
        EXPECT_TRUE(p.LoadFromBytes(ABytes));
        return p;
    };
    const TDateTime day = chart->GanttChartView()->StartDate() + 2;
    dc->AddImageBar(day, day + 3, chart->GetAbsoluteGanttRow(0))->SetPicture(picture(standIns[0]));
    dc->AddMileStoneBar(day, day, chart->GetAbsoluteGanttRow(1))->SetPicture(picture(standIns[1]));
    TGanttTaskBar* task = dc->AddTaskBar(day, day + 4, chart->GetAbsoluteGanttRow(2));
    task->SetStartGlyph(picture(standIns[2]));
    task->SetEndGlyph(picture(standIns[3]));
    chart->Columns()->Items(0)->SetHeaderGlyph(QImage::fromData(PngBytes(Qt::black)));
    auto* indicators = static_cast<TIndicatorEditorProperties*>(
        dc->AddColumn(TGanttColumnEditorType::etIndicator)->CellEditor());
    TIndicatorItem* flag = indicators->Items()->Add();
    flag->SetCaption(QStringLiteral("flag"));
    flag->SetGlpyh(QImage::fromData(PngBytes(Qt::white)));
    form.GanttPrintPreview_Gantt()->PageSettings()->OverlayImages.Add()->Picture = picture(standIns[4]);
    saveNames << Path(QStringLiteral("made.gant"));
    QTest::mouseClick(RibbonCommand(form, "Save_Button"), Qt::LeftButton);
    QByteArray doc = DocumentInFile(Path(QStringLiteral("made.gant")));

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
    const QString notShown =
        QStringLiteral("These pictures cannot be shown; they are kept and saved as the file has them:");
    EXPECT_TRUE(said.contains(notShown)) << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("without these parts"))) << said.toStdString();
    for (const char* named : {"Row 2: the picture of a bar (the attribute \"Picture\")",
                              "Row 3: the picture of a bar (the attribute \"StartGlyph\")",
                              "its header picture (the attribute \"Col_HeaderGlyph\")",
                              "a picture of item 1 (\"flag\") (the attribute \"ItemGlpyh\")",
                              "the overlay picture 1"})
        EXPECT_TRUE(said.indexOf(QLatin1String(named)) > said.indexOf(notShown)) << named << "\n" << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("Row 1:"))) << said.toStdString();

    // The large picture fills its bar.
    auto* imageBar = dynamic_cast<TGanttImageBar*>(chart->GetAbsoluteGanttRow(0)->GetBar(0));
    ASSERT_NE(imageBar, nullptr);
    ASSERT_FALSE(imageBar->Picture().Empty());
    chart->Repaint();
    const QImage shown = chart->grab().toImage();
    const TRect r = PaintedBar(imageBar).Rect;
    ASSERT_GT(r.Width(), 4);
    EXPECT_EQ(shown.pixelColor(CenterOf(r)), colour);
    EXPECT_TRUE(testutil::SaveScreenshot(shown, QStringLiteral("image-bar-6000px")));

    saveNames << Path(QStringLiteral("saved.gant"));
    QTest::mouseClick(RibbonCommand(form, "SaveAs_Button"), Qt::LeftButton);
    const QStringList before = PictureTexts(doc);
    const QStringList after = PictureTexts(DocumentInFile(Path(QStringLiteral("saved.gant"))));
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_TRUE(after[i] == before[i]) << before[i].left(60).toStdString() << "... came back as "
                                           << after[i].left(60).toStdString() << "...";
}
