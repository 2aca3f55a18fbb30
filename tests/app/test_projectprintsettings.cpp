/*
 * Checks that the print settings of the three previews (Gantt, AOA, PERT) travel through a project
 * file and back. SetPrintSettings hands the previews' settings to the file object before it
 * writes, and GetPrintSettings copies what an open read back into the previews. The tests cover a
 * full round trip, an older document without the print elements, and a value the reader cannot
 * parse. Element cuts one element's text out of a written document, so that a second save can be
 * compared with the first byte for byte.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "ganttchart.h"
#include "ganttprintoptions.h"
#include "ganttprojectfile.h"
#include "imagelist.h"
#include "printedproject.h"

namespace {

// Returns the text from "<Name " up to, but not including, the next "/>", or an empty array when
// no such tag exists. The space after the name keeps a longer name that begins the same way from
// matching; for example, "<A x=\"1\"/>" gives "<A x=\"1\"".
QByteArray Element(const QByteArray& ADocument, const QByteArray& AName)
{
    const qsizetype start = ADocument.indexOf("<" + AName + " ");
    return start < 0 ? QByteArray() : ADocument.mid(start, ADocument.indexOf("/>", start) - start);
}

} // namespace

// The title holds quotes, angle brackets and CR LF, so it passes only if the writer escapes it and
// the reader restores it exactly.
TEST(ProjectPrintSettings, ThePreviewsSettingsSurviveSaveAndOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("print.gant"));
    TProject saved;
    saved.Gantt.MarginTopMM = 44;
    saved.Gantt.Zoom = 0.755;
    saved.Gantt.Title.Text = QStringLiteral("Plan \"A\" <draft>\r\nline two");
    saved.Gantt.SetColumnsOnEachPage({QStringLiteral("Nr"), QStringLiteral("Task Name")});
    saved.AOA.Printer_Orientation = TPrinterOrientation::poPortrait;
    saved.AOA.Footer.CenterSection.Text = QStringLiteral("[PageFromPages]\t[Date]");
    saved.PERT.OverlayImages.Add()->Caption = QStringLiteral("Logo");
    saved.PERT.OverlayImages.Items(0)->AlignTo = TOverlayAlignToMode::atBottomRight;
    // The file writes the settings it was last handed, so they are passed to it before the save.
    saved.File.SetPrintSettings(saved.Settings);
    saved.File.SaveToFile(path, false);
    // Kept as the reference for the byte comparison once the opened project has been written
    // again.
    const QByteArray first = saved.File.WriteDocument();

    TProject opened;
    opened.File.LoadFromFile(path);
    // An open fills only the file object; the previews see the values once GetPrintSettings has
    // copied them.
    opened.File.GetPrintSettings(opened.Settings);
    EXPECT_EQ(opened.Gantt.MarginTopMM, 44);
    EXPECT_EQ(opened.Gantt.Title.Text, saved.Gantt.Title.Text);
    EXPECT_EQ(opened.AOA.Printer_Orientation, TPrinterOrientation::poPortrait);
    EXPECT_EQ(opened.PERT.OverlayImages.Count(), 1);
    // Saved again from the previews, the three elements are the bytes they were.
    opened.File.SetPrintSettings(opened.Settings);
    const QByteArray second = opened.File.WriteDocument();
    // Each element must be present: two empty results would otherwise compare equal and pass.
    for (const QByteArray name : {"PrintPreviewOptions_Gantt", "PrintPreviewOptions_AOA", "PrintPreviewOptions_PERT"}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(Element(first, name).isEmpty());
        EXPECT_EQ(Element(second, name), Element(first, name));
    }
}

TEST(ProjectPrintSettings, AProjectWithoutPrintElementsGetsTheNewProjectSettings)
{
    TProject saved;
    QByteArray doc = saved.File.WriteDocument();
    // Cuts the document just before the Gantt print element and closes the root, which drops that
    // element and everything written after it.
    doc = doc.left(doc.indexOf("  <PrintPreviewOptions_Gantt")) + "</GanttData>\r\n";
    TProject opened;
    // Set beforehand so that a reading of 30 shows the open replaced it with the new-project value
    // instead of keeping it.
    opened.AOA.MarginTopMM = 99;
    opened.File.ReadDocument(doc);
    opened.File.GetPrintSettings(opened.Settings);
    EXPECT_EQ(opened.AOA.MarginTopMM, 30);
    EXPECT_TRUE(opened.AOA.FitToPage);
}

TEST(ProjectPrintSettings, TheOpenChecksTheValuesItKeeps)
{
    TProject saved;
    saved.Gantt.MarginTopMM = 44;
    saved.Gantt.MarginLeftMM = 12;
    saved.File.SetPrintSettings(saved.Settings);
    QByteArray doc = saved.File.WriteDocument();
    // "4x4" is not a number, so the reader cannot take the saved top margin.
    doc.replace("PageMargins-Top=\"44\"", "PageMargins-Top=\"4x4\"");
    TProject opened;
    opened.File.ReadDocument(doc);
    // The unreadable margin has its absent-value default, the rest is read; a save writes that.
    opened.File.GetPrintSettings(opened.Settings);
    // 10 is the top margin's absent-value default, not the 44 that was saved. The left margin in
    // the same element still reads as 12.
    EXPECT_EQ(opened.Gantt.MarginTopMM, 10);
    EXPECT_EQ(opened.Gantt.MarginLeftMM, 12);
    EXPECT_TRUE(Element(opened.File.WriteDocument(), "PrintPreviewOptions_Gantt").contains("PageMargins-Top=\"10\""));
}
