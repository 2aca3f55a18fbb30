// The page setup dialog: settings in and out, the printer choice, margin limits and the
// overlay pictures; the printable-column selection.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include "../render/renderfixture.h"
#include "dlgganttprintpreview_columnsselect.h"
#include "dlgganttprintpreview_pagesetupdlg.h"
#include "editcontrols.h"
#include "ganttindicator.h"
#include "legendfixture.h"
#include "messages.h"
#include "printfixture.h"
#include "testutil.h"

namespace {

// A picture file of the given size in a temporary folder.
QString WritePicture(const QTemporaryDir& ADir, const QString& AName, int w, int h)
{
    // Every pixel gets the single colour qRgb(40, 120, 200); the section preview test finds the
    // drawn picture by this exact colour.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(40, 120, 200));
    const QString path = ADir.filePath(AName);
    image.save(path, "PNG");
    return path;
}

// Members are built in declaration order, so the chart exists before the dialog takes its address,
// and they are destroyed in reverse order, so the dialog goes before the chart.
struct TDialogFixture {
    renderfixture::TSampleChart Chart{3};
    TPrintPreviewOptions Options;
    TPageSetupDlg Dialog{nullptr, &Chart};
    TScriptedMessageService Messages;
};

} // namespace

// Nearly every option is set away from its default, so each value must go through the dialog's
// fields and come back unchanged.
TEST(PageSetupDialog, SettingsRoundTrip)
{
    TDialogFixture f;
    TPrintPreviewOptions& o = f.Options;
    o.MarginHeaderMM = 7;
    o.MarginTitleMM = 12;
    o.MarginTopMM = 33;
    o.MarginBottomMM = 21;
    o.MarginFooterMM = 8;
    o.MarginLeftMM = 14;
    o.MarginRightMM = 16;
    o.FitToPage = false;
    // The dialog shows a zoom of 0.75 as the text "75" in the zoom field.
    o.Zoom = 0.75;
    o.ScaleToPageWidthCount = 3;
    o.ScaleToPageHeightCount = 2;
    o.PageBreak = true;
    o.ShowTimeScaleAtBottom = true;
    o.GanttRangeAuto = false;
    o.GanttRangeStart = EncodeDate(2025, 2, 3);
    o.GanttRangeEnd = EncodeDate(2025, 4, 30);
    o.GanttRangeAutoDaysLeft = 5;
    o.BorderVisible = false;
    o.BorderWidth = 4;
    o.BorderColor = 0x112233;
    o.Background.UseColor = true;
    o.Background.Color = 0x445566;
    o.Header.CenterSection.Text = QStringLiteral("Projekt [Page]");
    o.Footer.RightSection.IsImage = true;
    o.Title.Text = QStringLiteral("Plan");
    o.Title.TitleOnEachPage = false;
    o.PrintConnections = false;
    o.HeaderOnEachPage = true;
    // "Gone" names no column of the sample chart, so only "Dauer" comes back.
    o.SetColumnsOnEachPage({QStringLiteral("Dauer"), QStringLiteral("Gone")});
    o.OverlayImages.Add()->Caption = QStringLiteral("logo.png");

    f.Dialog.ShowPrintPreviewOptions(&o);
    EXPECT_EQ(f.Dialog.edPrintZoom->text(), QStringLiteral("75"));
    EXPECT_TRUE(f.Dialog.chkZoom->isChecked());
    // With GanttRangeAuto false, the fixed dates group is shown and the days group is hidden.
    EXPECT_FALSE(f.Dialog.gbTimeRangeDates->isHidden());
    EXPECT_TRUE(f.Dialog.gbTimeRangeDays->isHidden());
    // The border width field is disabled while the border is not visible, and its value of 4 still
    // comes back.
    EXPECT_FALSE(f.Dialog.seBorderWidth->isEnabled());
    // Showing the settings opens the dialog on the print settings page.
    EXPECT_EQ(f.Dialog.ActivePage(), TPageSetupDlg::tsPrintSettings);

    TPrintPreviewOptions back;
    f.Dialog.GetPrintPreviewOptions(&back);
    EXPECT_EQ(back.MarginHeaderMM, 7);
    EXPECT_EQ(back.MarginTitleMM, 12);
    EXPECT_EQ(back.MarginTopMM, 33);
    EXPECT_EQ(back.MarginBottomMM, 21);
    EXPECT_EQ(back.MarginFooterMM, 8);
    EXPECT_EQ(back.MarginLeftMM, 14);
    EXPECT_EQ(back.MarginRightMM, 16);
    EXPECT_DOUBLE_EQ(back.Zoom, 0.75);
    EXPECT_FALSE(back.FitToPage);
    EXPECT_EQ(back.ScaleToPageWidthCount, 3);
    EXPECT_EQ(back.ScaleToPageHeightCount, 2);
    EXPECT_TRUE(back.PageBreak);
    // ColumnBreak was never set, so its default of false comes back.
    EXPECT_FALSE(back.ColumnBreak);
    EXPECT_TRUE(back.ShowTimeScaleAtBottom);
    EXPECT_FALSE(back.GanttRangeAuto);
    EXPECT_EQ(back.GanttRangeStart, EncodeDate(2025, 2, 3));
    EXPECT_EQ(back.GanttRangeEnd, EncodeDate(2025, 4, 30));
    EXPECT_EQ(back.GanttRangeAutoDaysLeft, 5);
    EXPECT_FALSE(back.BorderVisible);
    EXPECT_EQ(back.BorderWidth, 4);
    EXPECT_EQ(back.BorderColor, 0x112233);
    EXPECT_TRUE(back.Background.UseColor);
    EXPECT_EQ(back.Background.Color, 0x445566);
    EXPECT_EQ(back.Header.CenterSection.Text, QStringLiteral("Projekt [Page]"));
    EXPECT_TRUE(back.Footer.RightSection.IsImage);
    EXPECT_EQ(back.Title.Text, QStringLiteral("Plan"));
    EXPECT_FALSE(back.Title.TitleOnEachPage);
    EXPECT_FALSE(back.PrintConnections);
    EXPECT_TRUE(back.HeaderOnEachPage);
    // A column name that names no visible column is dropped.
    EXPECT_EQ(back.ColumnsOnEachPage(), QStringList{QStringLiteral("Dauer")});
    ASSERT_EQ(back.OverlayImages.Count(), 1);
    EXPECT_EQ(back.OverlayImages.Items(0)->Caption, QStringLiteral("logo.png"));

    // Letters instead of a number store a zoom of 1.0.
    f.Dialog.edPrintZoom->setText(QStringLiteral("abc"));
    // The same object is read again; only the zoom is checked, because letters in the field give
    // 1.0.
    f.Dialog.GetPrintPreviewOptions(&back);
    EXPECT_DOUBLE_EQ(back.Zoom, 1.0);
}

// While FitToPage is true, ScaleToPagesWidth chooses the page-widths option over fit to page;
// showing the settings again on the same dialog selects the choice again.
TEST(PageSetupDialog, ScalingChoiceFromSettings)
{
    TDialogFixture f;
    f.Options.FitToPage = true;
    f.Options.ScaleToPagesWidth = true;
    f.Dialog.ShowPrintPreviewOptions(&f.Options);
    EXPECT_TRUE(f.Dialog.chkFitToPageWidths->isChecked());
    EXPECT_FALSE(f.Dialog.chkFitToPage->isChecked());
    f.Options.ScaleToPagesWidth = false;
    f.Dialog.ShowPrintPreviewOptions(&f.Options);
    EXPECT_TRUE(f.Dialog.chkFitToPage->isChecked());
}

// The printer, paper and orientation chosen in the dialog reach the settings on OK.
TEST(PageSetupDialog, KeepsThePrinterChoice)
{
    TDialogFixture f;
    f.Options.Printer_Orientation = TPrinterOrientation::poLandscape;
    f.Dialog.ShowPrintPreviewOptions(&f.Options);
    // PageSizeMM gives the current paper's width as X and its height as Y in millimetres, so
    // landscape gives X greater than Y.
    const TPoint landscape = f.Dialog.PageSizeMM();
    EXPECT_GT(landscape.X, landscape.Y);

    f.Dialog.chkPortrait->setChecked(true);
    // findText gives -1 when the paper list has no A5 entry, and the ASSERT then stops the test.
    const int a5 = f.Dialog.cbPaperformats->findText(QStringLiteral("A5"));
    ASSERT_GE(a5, 0);
    f.Dialog.cbPaperformats->setCurrentIndex(a5);
    const TPoint portraitA5 = f.Dialog.PageSizeMM();
    EXPECT_LT(portraitA5.X, portraitA5.Y);
    // The portrait A5 height is smaller than the landscape width of the starting paper, so the
    // paper size really changed and not only the orientation.
    EXPECT_LT(portraitA5.Y, landscape.X);

    TPrintPreviewOptions back;
    f.Dialog.GetPrintPreviewOptions(&back);
    EXPECT_EQ(back.Printer_Orientation, TPrinterOrientation::poPortrait);
    EXPECT_EQ(back.Paperformat, QStringLiteral("A5"));
    // The printer is stored from the combo item's data, not from its displayed text.
    EXPECT_EQ(back.PrinterName, f.Dialog.cbPrinters->currentData().toString());
}

TEST(PageSetupDialog, MarginLimits)
{
    // Header, title, top, bottom, footer, left, right.
    const TMarginLimits wide = MarginLimits({10, 20, 30, 20, 10, 10, 10}, TPoint(297, 210));
    EXPECT_EQ(wide[static_cast<size_t>(TMarginField::Left)].Min, 0);
    // The expected values follow width minus the opposite margin minus 1: 297 - 10 - 1 = 286 for
    // both left and right.
    EXPECT_EQ(wide[static_cast<size_t>(TMarginField::Left)].Max, 286);
    EXPECT_EQ(wide[static_cast<size_t>(TMarginField::Right)].Max, 286);
    // The top margin's minimum of 20 equals the title margin, and the bottom margin's minimum of
    // 10 equals the footer margin.
    EXPECT_EQ(wide[static_cast<size_t>(TMarginField::Top)].Min, 20);
    // Top maximum 189 = 210 - bottom 20 - 1, and bottom maximum 179 = 210 - top 30 - 1.
    EXPECT_EQ(wide[static_cast<size_t>(TMarginField::Top)].Max, 189);
    EXPECT_EQ(wide[static_cast<size_t>(TMarginField::Bottom)].Min, 10);
    EXPECT_EQ(wide[static_cast<size_t>(TMarginField::Bottom)].Max, 179);

    // With header, title and top all at 5, the title's minimum and maximum are both 5, so it has
    // no room and is disabled; the header keeps a range up to 5 and stays enabled.
    const TMarginLimits tight = MarginLimits({5, 5, 5, 20, 10, 10, 10}, TPoint(297, 210));
    const TMarginLimit title = tight[static_cast<size_t>(TMarginField::Title)];
    EXPECT_EQ(title.Min, 5);
    EXPECT_EQ(title.Max, 5);
    EXPECT_FALSE(title.Enabled());
    EXPECT_TRUE(tight[static_cast<size_t>(TMarginField::Header)].Enabled());
    EXPECT_EQ(tight[static_cast<size_t>(TMarginField::Header)].Max, 5);

    // In the dialog: a field without room is disabled and held at its minimum.
    TDialogFixture f;
    f.Options.MarginHeaderMM = 5;
    f.Options.MarginTitleMM = 5;
    f.Options.MarginTopMM = 5;
    f.Dialog.ShowPrintPreviewOptions(&f.Options);
    // Changing any margin field makes the dialog work out the limits again; the title stays
    // disabled and held at 5.
    f.Dialog.MarginField(TMarginField::Left)->setValue(12);
    EXPECT_FALSE(f.Dialog.MarginField(TMarginField::Title)->isEnabled());
    EXPECT_EQ(f.Dialog.MarginField(TMarginField::Title)->value(), 5);
    EXPECT_TRUE(f.Dialog.MarginField(TMarginField::Header)->isEnabled());
    // The same rule as above, measured against the dialog's own page: page width, minus the right
    // margin of 10, minus 1.
    EXPECT_EQ(f.Dialog.MarginField(TMarginField::Left)->maximum(), f.Dialog.PageSizeMM().X - 10 - 1);
}

TEST(PageSetupDialog, OverlayPictures)
{
    TDialogFixture f;
    QTemporaryDir dir;
    f.Dialog.ShowPrintPreviewOptions(&f.Options);
    // With no entries, there is nothing for the properties group to edit, so it is disabled.
    EXPECT_FALSE(f.Dialog.gbOverlayProperties->isEnabled());

    ASSERT_TRUE(f.Dialog.AddOverlayFile(WritePicture(dir, QStringLiteral("wide.png"), 200, 100)));
    const TOverlayImageEntity* added = f.Dialog.OverlayImagesLocal().Items(0);
    // A 200 x 100 picture comes in 30 mm wide, and its 2 : 1 aspect gives 15 mm of height.
    EXPECT_EQ(added->WidthMM, 30);
    EXPECT_EQ(added->HeightMM, 15);
    EXPECT_EQ(added->Caption, QStringLiteral("wide.png"));
    EXPECT_TRUE(added->AutoScaleOptions.AutoScale);
    // The new entry becomes the selection, index 0, which enables its properties.
    EXPECT_EQ(f.Dialog.CurImgID, 0);
    EXPECT_TRUE(f.Dialog.gbOverlayProperties->isEnabled());
    // The kit's picture preview shows the picture whole, its aspect kept.
    TPicturePreview* preview = f.Dialog.prOverlayImagePreview;
    EXPECT_EQ(preview->Picture().Width(), 200);
    const QPixmap shown = preview->Image->pixmap();
    ASSERT_FALSE(shown.isNull());
    // The shown pixmap keeps the 2 : 1 ratio within 0.05 and fits inside the scroll box's
    // viewport.
    EXPECT_NEAR(static_cast<double>(shown.width()) / shown.height(), 2.0, 0.05);
    EXPECT_LE(shown.width(), preview->ScrollBox->viewport()->width());
    EXPECT_LE(shown.height(), preview->ScrollBox->viewport()->height());

    // A file that is no picture is reported and adds nothing.
    const QString junk = legendfixture::WriteFile(dir, QStringLiteral("junk.png"), "not a picture");
    EXPECT_FALSE(f.Dialog.AddOverlayFile(junk));
    EXPECT_EQ(f.Dialog.OverlayImagesLocal().Count(), 1);
    ASSERT_EQ(f.Messages.Asked.size(), 1);
    // The one message names the file by its full path.
    EXPECT_TRUE(f.Messages.Asked[0].contains(junk));

    // Deleting the only entry leaves no selection and the properties disabled.
    f.Messages.Answers = {mrYes};
    f.Dialog.DeleteOverlay();
    EXPECT_EQ(f.Dialog.OverlayImagesLocal().Count(), 0);
    // -1 stands for no selected entry.
    EXPECT_EQ(f.Dialog.CurImgID, -1);
    EXPECT_FALSE(f.Dialog.gbOverlayProperties->isEnabled());
    EXPECT_FALSE(f.Dialog.bnOverlayDelete->isEnabled());
}

TEST(PageSetupDialog, OverlayEntriesInTheSettings)
{
    TDialogFixture f;
    for (int i = 0; i < 3; ++i)
        f.Options.OverlayImages.Add()->WidthMM = 20 + i;
    f.Options.OverlayImages.Items(1)->WidthMM = 400;
    f.Dialog.ShowPrintPreviewOptions(&f.Options);
    EXPECT_EQ(f.Dialog.CurImgID, 0);

    // Section 8 is the overlays page, and the second number picks an entry; 5 is past the three
    // entries, so the page changes but the selection does not.
    f.Dialog.FocusSection(8, 5);  // not an entry: the selection stays
    EXPECT_EQ(f.Dialog.ActivePage(), TPageSetupDlg::tsOverlays);
    EXPECT_EQ(f.Dialog.CurImgID, 0);
    f.Dialog.FocusSection(8, 1);
    EXPECT_EQ(f.Dialog.CurImgID, 1);
    // The field shows its range; the entry keeps its width until the field changes.
    EXPECT_EQ(f.Dialog.seOverlayWidth->value(), 300);
    // Toggling auto size does not write the field's value back into the entry.
    f.Dialog.cbOverlayAutoSize->setChecked(!f.Dialog.cbOverlayAutoSize->isChecked());
    EXPECT_EQ(f.Dialog.OverlayImagesLocal().Items(1)->WidthMM, 400);
    // Only a change to the width field itself writes the field's value into the entry.
    f.Dialog.seOverlayWidth->setValue(250);
    EXPECT_EQ(f.Dialog.OverlayImagesLocal().Items(1)->WidthMM, 250);

    f.Dialog.cbAlignTo->setChecked(true);
    // Checking align-to with index 2 comes back as AutoAlignTo false and atBottomRight.
    f.Dialog.cbOverlayAlignTo->setCurrentIndex(2);
    TPrintPreviewOptions back;
    f.Dialog.GetPrintPreviewOptions(&back);
    EXPECT_FALSE(back.OverlayImages.Items(1)->AutoAlignTo);
    EXPECT_EQ(back.OverlayImages.Items(1)->AlignTo, TOverlayAlignToMode::atBottomRight);
    // The settings were not touched before: the dialog works on copies.
    EXPECT_TRUE(f.Options.OverlayImages.Items(1)->AutoAlignTo);
}

TEST(PageSetupDialog, LegendFileAsOverlay)
{
    TDialogFixture f;
    QTemporaryDir dir;
    // One row of two cells, 200 and 100 wide, 120 high: 300 : 120 is 2.5 : 1.
    const QString path = legendfixture::WriteFile(
        dir, QStringLiteral("Legende.LEG"),
        "[Legende]\r\nRows=1\r\n[Row0]\r\nCells=2\r\nHeight=120\r\n[Cell_R0_C0]\r\nWidth=200\r\nText=A\r\n"
        "[Cell_R0_C1]\r\nWidth=100\r\n");
    f.Dialog.ShowPrintPreviewOptions(&f.Options);
    ASSERT_TRUE(f.Dialog.AddOverlayFile(path));
    const TOverlayImageEntity* e = f.Dialog.OverlayImagesLocal().Items(0);
    // At 30 mm wide, the 2.5 : 1 legend is 30 / 2.5 = 12 mm high.
    EXPECT_EQ(e->WidthMM, 30);
    EXPECT_EQ(e->HeightMM, 12);
    EXPECT_EQ(e->Caption, QStringLiteral("Legende.LEG"));

    // A damaged legend file is reported by name and adds nothing.
    const QString broken = legendfixture::WriteFile(dir, QStringLiteral("broken.leg"), "[Legende]\r\nRows=99999999\r\n");
    EXPECT_FALSE(f.Dialog.AddOverlayFile(broken));
    EXPECT_EQ(f.Dialog.OverlayImagesLocal().Count(), 1);
    ASSERT_EQ(f.Messages.Asked.size(), 1);
    EXPECT_TRUE(f.Messages.Asked[0].contains(broken));
}

TEST(PageSetupDialog, HeaderFooterSections)
{
    TDialogFixture f;
    f.Options.Footer.CenterSection.Text = QStringLiteral("Seite");
    f.Dialog.ShowPrintPreviewOptions(&f.Options);
    // Section 5 opens the header and footer page, and entry 0 selects the footer's centre section,
    // whose text fills the memo.
    f.Dialog.FocusSection(5, 0);
    EXPECT_EQ(f.Dialog.ActivePage(), TPageSetupDlg::tsHeaderFooter);
    EXPECT_EQ(f.Dialog.CurrentSection(), &f.Dialog.FooterLocal().CenterSection);
    EXPECT_EQ(f.Dialog.Memo1->toPlainText(), QStringLiteral("Seite"));
    // The cursor moves to the end, so the inserted placeholder comes after "Seite".
    f.Dialog.Memo1->moveCursor(QTextCursor::End);
    // Auto text 6 inserts "[PageFromPages]" at the cursor, and the edit goes straight into the
    // dialog's own footer copy.
    f.Dialog.InsertAutoText(6);
    EXPECT_EQ(f.Dialog.FooterLocal().CenterSection.Text, QStringLiteral("Seite[PageFromPages]"));

    QTemporaryDir dir;
    // Section 1 is the header's left section, which the picture then turns into a picture section.
    f.Dialog.SelectSection(1);
    ASSERT_TRUE(f.Dialog.LoadSectionPicture(WritePicture(dir, QStringLiteral("logo.png"), 40, 20)));
    EXPECT_TRUE(f.Dialog.HeaderLocal().LeftSection.IsImage);
    // The section's kind page switches to index 1, the picture page.
    EXPECT_EQ(f.Dialog.pcSectionKind->currentIndex(), 1);
    // Section 7 opens the title page.
    f.Dialog.FocusSection(7, 0);
    EXPECT_EQ(f.Dialog.ActivePage(), TPageSetupDlg::tsTitle);
}

// A stretched section picture keeps its aspect in the section's preview, placed by the
// section's alignments, as the printed page draws it.
TEST(PageSetupDialog, AStretchedSectionPictureKeepsItsAspectInThePreview)
{
    TDialogFixture f;
    QTemporaryDir dir;
    // The size and show give the section box real geometry, so grabbing it draws what the user
    // sees.
    f.Dialog.resize(900, 620);
    f.Dialog.ShowPrintPreviewOptions(&f.Options);
    f.Dialog.SetActivePage(TPageSetupDlg::tsHeaderFooter);
    f.Dialog.show();
    f.Dialog.SelectSection(1);
    ASSERT_TRUE(f.Dialog.LoadSectionPicture(WritePicture(dir, QStringLiteral("wide.png"), 120, 40)));
    // ImageMode 0 is the stretched mode, as the assert's message states.
    ASSERT_EQ(static_cast<int>(f.Dialog.HeaderLocal().LeftSection.ImageMode), 0) << "stretched";
    auto* box = f.Dialog.findChild<QFrame*>(QStringLiteral("pnSection1"));
    ASSERT_NE(box, nullptr);
    box->repaint();
    // The box is repainted and the pictures are allowed to finish before the grab, so the picture
    // is already drawn.
    testutil::SettlePictures();
    const QImage shown = box->grab().toImage();
    // The bounds of all pixels in the picture's fill colour give the rectangle where the picture
    // was drawn.
    const QRect drawn = testutil::ColourBounds(shown, qRgb(40, 120, 200));
    ASSERT_FALSE(drawn.isEmpty());
    // 120 x 40 keeps 3 : 1 within the rounding of a pixel.
    EXPECT_NEAR(double(drawn.width()) / drawn.height(), 3.0, 3.0 / drawn.height() + 0.1)
        << drawn.width() << " x " << drawn.height();
    // Being more than 20 pixels narrower than the box shows the picture was not stretched across
    // the box's full width.
    EXPECT_LT(drawn.width(), box->width() - 20) << "the picture is stretched over the whole box";
    EXPECT_TRUE(testutil::SaveScreenshot(&f.Dialog, QStringLiteral("pagesetup_section_aspect")));
}

TEST(PageSetupDialog, Screenshots)
{
    TDialogFixture f;
    QTemporaryDir dir;
    TPrintPreviewOptions& o = f.Options;
    o.Header.LeftSection.Text = QStringLiteral("Projektplan [Date]");
    o.Header.RightSection.Text = QStringLiteral("[PageFromPages]");
    o.Header.RightSection.HorzAlignment = TAlignment::taRightJustify;
    o.Footer.CenterSection.Text = QStringLiteral("Vertraulich");
    o.Footer.CenterSection.HorzAlignment = TAlignment::taCenter;
    o.Title.Text = QStringLiteral("Bauabschnitt Nord");
    o.Title.Font.SetSize(16);
    o.Title.HorzAlignment = TAlignment::taCenter;
    o.SetColumnsOnEachPage({QStringLiteral("Task")});
    f.Dialog.ShowPrintPreviewOptions(&o);
    f.Dialog.AddOverlayFile(WritePicture(dir, QStringLiteral("logo.png"), 120, 60));
    f.Dialog.resize(900, 620);
    const char* names[] = {"print", "headerfooter", "title", "ganttchart", "overlays", "border"};
    for (int i = 0; i < 6; ++i) {
        // Page indices 0 to 5 follow the order of the names array.
        f.Dialog.SetActivePage(i);
        EXPECT_TRUE(testutil::SaveScreenshot(&f.Dialog, QStringLiteral("pagesetup_%1").arg(QLatin1String(names[i]))));
    }
}

// --- Printable columns -------------------------------------------------------------------

TEST(ColumnsSelect, OffersOnlyTheGivenColumns)
{
    renderfixture::TSampleChart chart(2);
    // A third column, "Ende", is added; columns 0 and 1 are printable and column 2 is not.
    chart.Columns()->Add()->SetCaption(QStringLiteral("Ende"));
    chart.Columns()->Items(0)->SetPrintable(true);
    chart.Columns()->Items(1)->SetPrintable(true);
    chart.Columns()->Items(2)->SetPrintable(false);
    // Only column 1 is offered in the list; the other columns are not offered.
    const std::vector<bool> offered{false, true, false};

    TfrmColumnsSelect dialog;
    dialog.SetUp_Columns(&chart, offered);
    // The list holds the indicator column first and then the one offered column.
    ASSERT_EQ(dialog.clbColumns->count(), 2);
    EXPECT_EQ(dialog.clbColumns->item(0)->text(), chart.IndicatorColumn()->Caption());
    EXPECT_EQ(dialog.clbColumns->item(1)->text(), QStringLiteral("Dauer"));
    // Column 1 is printable, so its entry starts checked.
    EXPECT_EQ(dialog.clbColumns->item(1)->checkState(), Qt::Checked);
    EXPECT_TRUE(testutil::SaveScreenshot(&dialog, QStringLiteral("columnsselect")));

    dialog.clbColumns->item(1)->setCheckState(Qt::Unchecked);
    dialog.clbColumns->item(0)->setCheckState(Qt::Unchecked);
    // GetColStates reads the check marks into APrintableCols and AIndicatorState; column 0 is not
    // offered, so it keeps true, and column 2 keeps false.
    dialog.GetColStates(offered);
    // Columns not offered keep their printable flags.
    EXPECT_EQ(dialog.APrintableCols, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(dialog.AIndicatorState);
    // ApplyColStates writes the read flags into the chart's columns and its indicator column.
    dialog.ApplyColStates(&chart);
    EXPECT_TRUE(chart.Columns()->Items(0)->Printable());
    EXPECT_FALSE(chart.Columns()->Items(1)->Printable());
    EXPECT_FALSE(chart.Columns()->Items(2)->Printable());
    EXPECT_FALSE(chart.IndicatorColumn()->Printable());

    // Nothing offered: only the indicator column, and every column keeps its flag.
    const std::vector<bool> none{false, false, false};
    // With nothing offered, only the indicator column is listed, and reading the states changes no
    // column's flag.
    dialog.SetUp_Columns(&chart, none);
    EXPECT_EQ(dialog.clbColumns->count(), 1);
    dialog.GetColStates(none);
    EXPECT_EQ(dialog.APrintableCols, (std::vector<bool>{true, false, false}));
}
