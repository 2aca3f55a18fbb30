/*
 * Builds the chart options dialog and copies values both ways between its controls and a
 * TGanttChart. The tabs are Gantt (chart colours, critical path, default cell, grid lines,
 * splitter), task bar, image, milestone, progress, summary and text bar. The AOA fonts and
 * task-name box sit on a page that is created but never added as a tab. ShowData2 fills the
 * controls from the chart's view options, schedule options and splitter, and AssignValue writes
 * the same values back under an update guard, so the two must stay in step control by control. The
 * pen-style list must keep the PenStyles order, because the combo index is translated through that
 * array in both directions.
 */
#include "barsoptionsedit_frm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "bartextpositions.h"
#include "drawstylepages.h"
#include "ganttchart.h"
#include "ganttoptions.h"
#include "ganttsplitter.h"

namespace {

// The critical-path list in its order; each entry stands for the style its caption names.
constexpr std::array<TPenStyle, 7> PenStyles{TPenStyle::psClear,      TPenStyle::psDash,        TPenStyle::psDot,
                                             TPenStyle::psDashDot,    TPenStyle::psDashDotDot,  TPenStyle::psInsideFrame,
                                             TPenStyle::psSolid};

using TDrawTexts = std::array<TGanttBarDrawText, TBarTextPositions::Count>;

// The five positions in the widget's order: left, top, right, bottom, centre.
template <class TOptions>
TDrawTexts TextsOf(const TOptions& AOptions)
{
    // Index 0 to 4 are left, top, right, bottom and centre, the same order as the widget's box
    // arrays and SetTexts.
    return {AOptions.TextLeft, AOptions.TextTop, AOptions.TextRight, AOptions.TextBottom, AOptions.TextCenter};
}

// Writes back in the order TextsOf reads, so a TextsOf/SetTexts round trip leaves the options
// unchanged.
template <class TOptions>
void SetTexts(TOptions& AOptions, const TDrawTexts& ATexts)
{
    AOptions.TextLeft = ATexts[0];
    AOptions.TextTop = ATexts[1];
    AOptions.TextRight = ATexts[2];
    AOptions.TextBottom = ATexts[3];
    AOptions.TextCenter = ATexts[4];
}

void ShowTexts(TBarTextPositions* AWidget, const TDrawTexts& ATexts)
{
    for (int i = 0; i < TBarTextPositions::Count; ++i) {
        // Both boxes of a position have their signals blocked, so checking them here fires none of
        // the widget's connected slots.
        QSignalBlocker b1(AWidget->TaskNameBoxes[i]), b2(AWidget->DurationBoxes[i]);
        // A position can check at most one box, because each box compares against a different
        // value. A custom text checks neither box.
        AWidget->TaskNameBoxes[i]->setChecked(ATexts[i] == TGanttBarDrawText::dtTaskName);
        AWidget->DurationBoxes[i]->setChecked(ATexts[i] == TGanttBarDrawText::dtDuration);
    }
}

TDrawTexts ReadTexts(const TBarTextPositions* AWidget)
{
    // Value-initialised; the loop overwrites every slot.
    TDrawTexts texts{};
    // Task name wins when both boxes are checked, and neither checked gives dtCustom. A position
    // shown as custom therefore reads back as custom.
    for (int i = 0; i < TBarTextPositions::Count; ++i)
        texts[i] = AWidget->TaskNameBoxes[i]->isChecked()   ? TGanttBarDrawText::dtTaskName
                   : AWidget->DurationBoxes[i]->isChecked() ? TGanttBarDrawText::dtDuration
                                                            : TGanttBarDrawText::dtCustom;
    return texts;
}

// The position boxes without the text fields, which the default options do not have.
TBarTextPositions* NewTexts(QWidget* AParent, const QString& AName)
{
    // The second argument turns on the task-name and duration boxes, which are the only parts
    // these pages use.
    auto* texts = new TBarTextPositions(AParent, true);
    texts->setObjectName(AName);
    // The edits are only hidden, not removed, so the widget's layout keeps its shape.
    for (QLineEdit* edit : texts->Edits)
        edit->hide();
    // The boxes stand next to their labels.
    if (auto* grid = qobject_cast<QGridLayout*>(texts->layout())) {
        // Stretch moves from column 1 to column 4, so free space gathers at the right instead of
        // between a label and its box. When the widget's layout is not a grid, nothing is changed.
        grid->setColumnStretch(1, 0);
        grid->setColumnStretch(4, 1);
    }
    return texts;
}

// One TBorder's checkbox, swatch and spin map to Border, BorderColor and BorderWidth.
void ShowBorder(const TfrmBarsOptionsEdit::TBorder& ABorder, const TGanttDefaultBarOptions& AOptions)
{
    ABorder.Show->setChecked(AOptions.Border);
    ABorder.Color->SetColor(AOptions.BorderColor);
    ABorder.Width->SetValue(AOptions.BorderWidth);
}

// The inverse of ShowBorder. AssignValue uses it for the four simple bar kinds, the task bar and
// the text bar.
void AssignBorder(const TfrmBarsOptionsEdit::TBorder& ABorder, TGanttDefaultBarOptions& AOptions)
{
    AOptions.Border = ABorder.Show->isChecked();
    AOptions.BorderColor = ABorder.Color->Color();
    AOptions.BorderWidth = ABorder.Width->Value();
}

} // namespace

TPenStyle TfrmBarsOptionsEdit::PenStyleOfItem(int AItem)
{
    // at() throws std::out_of_range for an item outside 0..6; AssignValue only calls this for a
    // non-negative current index.
    return PenStyles.at(static_cast<std::size_t>(AItem));
}

int TfrmBarsOptionsEdit::ItemOfPenStyle(TPenStyle AStyle)
{
    const auto it = std::find(PenStyles.begin(), PenStyles.end(), AStyle);
    // psSolid gives 6. A style missing from the list gives -1, which clears the combo's selection
    // in ShowData2.
    return it == PenStyles.end() ? -1 : static_cast<int>(it - PenStyles.begin());
}

TColorSwatch* TfrmBarsOptionsEdit::Swatch(QWidget* AParent, const char* AName)
{
    // This dialog's colour dialog starts at the swatch's own colour.
    auto* swatch = new TColorSwatch(AParent, nullptr);
    swatch->setObjectName(QLatin1String(AName));
    return swatch;
}

QWidget* TfrmBarsOptionsEdit::NewPage(TResId ACaption)
{
    // Tabs are appended in the order of the NewPage calls, so that call order is the tab order.
    auto* page = new QWidget;
    PageControl1->addTab(page, ResStr(ACaption));
    return page;
}

TfrmBarsOptionsEdit::TfrmBarsOptionsEdit(QWidget* AOwner) : TPropertyDialog(AOwner)
{
    SetTitle(TResId::rsOptCaption);
    PageControl1 = new QTabWidget(Content());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ContentLayout()->addWidget(PageControl1, 1);
    const QString colorLabel = ResStr(TResId::rsDlgColorColon);

    // A border group of a bar kind's page.
    auto border = [this](QWidget* APage, const char* AShow, const char* AColor, const char* AWidth) {
        // Each call appends a new group to the page's layout, so the page must already have a
        // layout. The returned TBorder holds the three controls' pointers.
        auto* group = new QGroupBox(ResStr(TResId::rsDlgBorder), APage);
        auto* form = new QFormLayout(group);
        TBorder b;
        b.Show = NewCheck(group, AShow, TResId::rsDlgVisible);
        form->addRow(b.Show);
        b.Color = Swatch(group, AColor);
        form->addRow(ResStr(TResId::rsDlgColorColon), b.Color);
        b.Width = new TSpinEdit(group, FieldRange::BorderWidthMin, FieldRange::BorderWidthMax);
        b.Width->setObjectName(QLatin1String(AWidth));
        form->addRow(ResStr(TResId::rsDlgWidth), PixelRow(group, b.Width));
        APage->layout()->addWidget(group);
        return b;
    };
    // Returns the group together with its form, so each caller can bind both names in one
    // declaration.
    auto group = [](QWidget* AParent, TResId ACaption) {
        auto* g = new QGroupBox(ResStr(ACaption), AParent);
        return std::make_pair(g, new QFormLayout(g));
    };

    // --- Gantt ---
    QWidget* gantt = NewPage(TResId::rsMainGantt);
    auto* ganttGrid = new QGridLayout(gantt);
    auto [layout, layoutForm] = group(gantt, TResId::rsDlgLayout);
    spdColor3 = Swatch(layout, "spdColor3");
    layoutForm->addRow(colorLabel, spdColor3);
    spdColorHot = Swatch(layout, "spdColorHot");
    layoutForm->addRow(ResStr(TResId::rsOptHotColor), spdColorHot);
    spdColorHotDarker = Swatch(layout, "spdColorHotDarker");
    layoutForm->addRow(ResStr(TResId::rsOptDeepColor), spdColorHotDarker);
    spdSelected = Swatch(layout, "spdSelected");
    layoutForm->addRow(ResStr(TResId::rsOptSelectColor), spdSelected);
    sbSelectionRangeColor = Swatch(layout, "sbSelectionRangeColor");
    layoutForm->addRow(ResStr(TResId::rsOptRangeColor), sbSelectionRangeColor);
    // Row 0 holds layout, critical path and cell; row 1 holds grid lines and splitter.
    ganttGrid->addWidget(layout, 0, 0);

    auto [critical, criticalForm] = group(gantt, TResId::rsOptCriticalPath);
    spdCriticalPathColor = Swatch(critical, "spdCriticalPathColor");
    criticalForm->addRow(colorLabel, spdCriticalPathColor);
    CBoxPenStyle = new QComboBox(critical);
    CBoxPenStyle->setObjectName(QStringLiteral("CBoxPenStyle"));
    // Seven captions in PenStyles order; the last one reuses the solid-brush caption for psSolid.
    FillCombo(CBoxPenStyle, {TResId::rsOptPenClear, TResId::rsOptPenDash, TResId::rsOptPenDot, TResId::rsOptPenDashDot,
                             TResId::rsOptPenDashDotDot, TResId::rsOptPenInsideFrame, TResId::rsDlgBrushSolid});
    criticalForm->addRow(CBoxPenStyle);
    cbVisible = NewCheck(critical, "cbVisible", TResId::rsDlgVisible);
    criticalForm->addRow(cbVisible);
    CBUpdateCriticalPath = NewCheck(critical, "CBUpdateCriticalPath", TResId::rsOptUpdate);
    criticalForm->addRow(CBUpdateCriticalPath);
    ganttGrid->addWidget(critical, 0, 1);

    auto [cell, cellForm] = group(gantt, TResId::rsColCell);
    spdDefaultCellOptionsColor = Swatch(cell, "spdDefaultCellOptionsColor");
    cellForm->addRow(colorLabel, spdDefaultCellOptionsColor);
    cellForm->addRow(MakeFontGroup(cell, ResStr(TResId::rsDlgFont), QStringLiteral("GanttDefaultCellOptions_UI_font"),
                                   GanttDefaultCellOptions_UI_font));
    ganttGrid->addWidget(cell, 0, 2);

    auto [grid, gridForm] = group(gantt, TResId::rsOptGridline);
    sbGridlineColor = Swatch(grid, "sbGridlineColor");
    gridForm->addRow(colorLabel, sbGridlineColor);
    sbGridlineBorderColor = Swatch(grid, "sbGridlineBorderColor");
    gridForm->addRow(ResStr(TResId::rsOptFrameColor), sbGridlineBorderColor);
    sbGridlineSoftColor = Swatch(grid, "sbGridlineSoftColor");
    gridForm->addRow(ResStr(TResId::rsOptMatchColor), sbGridlineSoftColor);
    sbGridProgressSplitlineColor = Swatch(grid, "sbGridProgressSplitlineColor");
    gridForm->addRow(ResStr(TResId::rsOptProSplitlineColor), sbGridProgressSplitlineColor);
    cbDrawGridlinesSoft = NewCheck(grid, "cbDrawGridlinesSoft", TResId::rsOptVisibleMatch);
    gridForm->addRow(cbDrawGridlinesSoft);
    ganttGrid->addWidget(grid, 1, 0);

    auto [splitter, splitterForm] = group(gantt, TResId::rsSplitter);
    SpeedButton13 = Swatch(splitter, "SpeedButton13");
    splitterForm->addRow(colorLabel, SpeedButton13);
    SpeedButton12 = Swatch(splitter, "SpeedButton12");
    splitterForm->addRow(ResStr(TResId::rsOptHotColor), SpeedButton12);
    SpeedButton11 = Swatch(splitter, "SpeedButton11");
    splitterForm->addRow(ResStr(TResId::rsOptDotColor), SpeedButton11);
    SpeedButton10 = Swatch(splitter, "SpeedButton10");
    splitterForm->addRow(ResStr(TResId::rsOptDotColorHot), SpeedButton10);
    SpinEdit6 = new TSpinEdit(splitter, FieldRange::SplitterWidthMin, FieldRange::SplitterWidthMax);
    SpinEdit6->setObjectName(QStringLiteral("SpinEdit6"));
    splitterForm->addRow(ResStr(TResId::rsDlgWidth), PixelRow(splitter, SpinEdit6));
    ganttGrid->addWidget(splitter, 1, 1);
    // The empty third row takes the stretch, so the groups stay packed at the top of the page.
    ganttGrid->setRowStretch(2, 1);

    // --- Task bar ---
    QWidget* task = NewPage(TResId::rsTaskBar);
    auto* taskLayout = new QGridLayout(task);
    // The draw-style pages get the dialog as their second argument. They show and write the task
    // bar colour, which ShowData2 and AssignValue pass to them.
    cbDrawStyle = new TDrawStylePages(task, this);
    cbDrawStyle->setObjectName(QStringLiteral("cbDrawStyle"));
    taskLayout->addWidget(cbDrawStyle, 0, 0);
    auto* taskRight = new QWidget(task);
    auto* taskRightLayout = new QVBoxLayout(taskRight);
    taskRightLayout->setContentsMargins(0, 0, 0, 0);
    // The border group goes into the right-hand column widget, so it stacks above the progress and
    // milestone colours instead of landing in the page grid.
    TaskBorder = border(taskRight, "cbBorderShow", "sbBorderColor", "seBorderWidth");
    auto* taskColors = new QFormLayout;
    sbProgressColor = Swatch(task, "sbProgressColor");
    taskColors->addRow(ResStr(TResId::rsDlgProgress), sbProgressColor);
    spdFMileStoneTaskBarColor = Swatch(task, "spdFMileStoneTaskBarColor");
    taskColors->addRow(ResStr(TResId::rsDlgMileStoneTaskBarColor), spdFMileStoneTaskBarColor);
    taskRightLayout->addLayout(taskColors);
    taskLayout->addWidget(taskRight, 0, 1);
    auto* taskTextGroup = new QGroupBox(ResStr(TResId::rsDlgText), task);
    auto* taskTextLayout = new QVBoxLayout(taskTextGroup);
    TaskTexts = NewTexts(taskTextGroup, QStringLiteral("TaskTexts"));
    taskTextLayout->addWidget(TaskTexts);
    // The text group spans both columns of row 1.
    taskLayout->addWidget(taskTextGroup, 1, 0, 1, 2);

    // --- Image, milestone, progress and summary bars ---
    auto simplePage = [&](TResId ACaption, const char* AColor, TColorSwatch*& ASwatch, const char* AShow,
                          const char* ABorderColor, const char* AWidth) {
        // Each simple page has one colour row followed by its border group. The swatch is stored
        // through the reference argument, and the page is returned with its border so the caller
        // can add more to it.
        QWidget* page = NewPage(ACaption);
        auto* pageLayout = new QVBoxLayout(page);
        auto* form = new QFormLayout;
        ASwatch = Swatch(page, AColor);
        form->addRow(colorLabel, ASwatch);
        pageLayout->addLayout(form);
        TBorder b = border(page, AShow, ABorderColor, AWidth);
        return std::make_pair(page, b);
    };
    // For the image, milestone and progress pages only the border is kept, because nothing more is
    // added to those pages.
    ImageBorder = simplePage(TResId::rsDlgImage, "spdDefaultImageBarOptionscolor", spdDefaultImageBarOptionscolor,
                             "CheckBox1", "SpeedButton2", "SpinEdit1")
                      .second;
    MileStoneBorder =
        simplePage(TResId::rsMilestone, "SpeedButton1", SpeedButton1, "CheckBox2", "SpeedButton3", "SpinEdit2").second;
    ProgressBorder =
        simplePage(TResId::rsProgressBar, "SpeedButton4", SpeedButton4, "CheckBox3", "SpeedButton5", "SpinEdit3").second;
    // The summary page is kept so that the text group can be appended under its border.
    auto [summary, summaryBorder] =
        simplePage(TResId::rsSummaryBar, "SpeedButton6", SpeedButton6, "CheckBox4", "SpeedButton7", "SpinEdit4");
    SummaryBorder = summaryBorder;
    auto* summaryTextGroup = new QGroupBox(ResStr(TResId::rsDlgText), summary);
    auto* summaryTextLayout = new QVBoxLayout(summaryTextGroup);
    SummaryTexts = NewTexts(summaryTextGroup, QStringLiteral("SummaryTexts"));
    summaryTextLayout->addWidget(SummaryTexts);
    summary->layout()->addWidget(summaryTextGroup);

    // --- Text bar ---
    auto [textPage, textBorder] =
        simplePage(TResId::rsDlgTextBar, "SpeedButton8", SpeedButton8, "CheckBox5", "SpeedButton9", "SpinEdit5");
    TextBorder = textBorder;
    // This box maps to the text bar's Transparent flag; its caption is the clear-brush text.
    cbTransparent = NewCheck(textPage, "cbTransparent", TResId::rsDlgBrushClear);
    textPage->layout()->addWidget(cbTransparent);
    auto* title = new QGroupBox(ResStr(TResId::rsDlgCaptionLine), textPage);
    auto* titleLayout = new QVBoxLayout(title);
    cbShowTitle = NewCheck(title, "cbShowTitle", TResId::rsDlgVisible);
    titleLayout->addWidget(cbShowTitle);
    titleLayout->addWidget(MakeFontGroup(title, ResStr(TResId::rsDlgFont),
                                         QStringLiteral("DefaultTextBarOptions_Titlefont"),
                                         DefaultTextBarOptions_Titlefont));
    textPage->layout()->addWidget(title);
    textPage->layout()->addWidget(MakeFontGroup(textPage, ResStr(TResId::rsDlgBody),
                                                QStringLiteral("DefaultTextBarOptions_UI_font"),
                                                DefaultTextBarOptions_UI_font));

    // Each tab after the first ends in a stretch. The task page uses a grid, so the cast to
    // QBoxLayout fails and it gets none; the Gantt page has its own stretch row. TabAOA is not a
    // tab, so the loop does not reach it.
    for (int i = 1; i < PageControl1->count(); ++i)
        if (auto* box = qobject_cast<QBoxLayout*>(PageControl1->widget(i)->layout()))
            box->addStretch(1);

    // --- AOA arrows: kept, never shown ---
    TabAOA = new QWidget(this);
    // The AOA page is a child of the dialog but never a tab, so it is hidden. Its controls are
    // still filled and read back, so the AOA options round-trip unchanged.
    TabAOA->hide();
    auto* aoaLayout = new QVBoxLayout(TabAOA);
    aoaLayout->addWidget(MakeFontGroup(TabAOA, ResStr(TResId::rsDlgFont),
                                       QStringLiteral("DefaultAOABarOptions_TaskName_font"),
                                       DefaultAOABarOptions_TaskName_font));
    cbShowTaskName = NewCheck(TabAOA, "cbShowTaskName", TResId::rsDlgTaskName);
    aoaLayout->addWidget(cbShowTaskName);
    aoaLayout->addWidget(MakeFontGroup(TabAOA, ResStr(TResId::rsDlgFont),
                                       QStringLiteral("DefaultAOABarOptions_Number_font"),
                                       DefaultAOABarOptions_Number_font));
    // The dialog opens on the Gantt page.
    PageControl1->setCurrentIndex(0);
}

void TfrmBarsOptionsEdit::ShowData2(TGanttChart* AGanttChart)
{
    const TGanttOptionsView* view = AGanttChart->OptionsView();
    // The chart's own colour, not a view option, fills the first Gantt swatch.
    spdColor3->SetColor(AGanttChart->Color());
    spdColorHot->SetColor(view->ColorHot());
    spdColorHotDarker->SetColor(view->ColorHotDarker());
    spdSelected->SetColor(view->ColorSelected());
    const TCriticalPathOptions* critical = view->CriticalPathOptions();
    spdCriticalPathColor->SetColor(critical->Color);
    // A style not in the list leaves no entry selected, and AssignValue then keeps the stored
    // style.
    CBoxPenStyle->setCurrentIndex(ItemOfPenStyle(critical->PenStyle));
    // The update flag comes from the schedule options, not from the view.
    CBUpdateCriticalPath->setChecked(AGanttChart->OptionsSchedule()->UpdateCriticalPath());
    cbVisible->setChecked(critical->Visible);

    const TGanttDefaultCellOptions* cell = view->DefaultCellOptions();
    spdDefaultCellOptionsColor->SetColor(cell->Color);
    GanttDefaultCellOptions_UI_font->SetFont(cell->Font());

    // Each simple bar kind fills its border controls, then its own colour swatch.
    ShowBorder(ImageBorder, *view->DefaultImageBarOptions());
    spdDefaultImageBarOptionscolor->SetColor(view->DefaultImageBarOptions()->Color);
    ShowBorder(MileStoneBorder, *view->DefaultMileStoneBarOptions());
    SpeedButton1->SetColor(view->DefaultMileStoneBarOptions()->Color);
    ShowBorder(ProgressBorder, *view->DefaultProgressBarOptions());
    SpeedButton4->SetColor(view->DefaultProgressBarOptions()->Color);
    const TGantTDefaultSummaryBarOptions* summary = view->DefaultSummaryBarOptions();
    ShowBorder(SummaryBorder, *summary);
    SpeedButton6->SetColor(summary->Color);
    // Only the summary and task pages show text positions; image, milestone and progress have none
    // here.
    ShowTexts(SummaryTexts, TextsOf(*summary));

    const TGanttDefaultTaskBarOptions* task = view->DefaultTaskBarOptions();
    ShowBorder(TaskBorder, *task);
    spdFMileStoneTaskBarColor->SetColor(task->MileStoneTaskBarColor);
    // The draw-style pages show the task bar's style together with its colour.
    cbDrawStyle->ShowData(*task, task->Color);
    sbProgressColor->SetColor(task->ProgressColor);
    ShowTexts(TaskTexts, TextsOf(*task));

    const TGanttDefaultTextBarOptions* text = view->DefaultTextBarOptions();
    ShowBorder(TextBorder, *text);
    SpeedButton8->SetColor(text->Color);
    DefaultTextBarOptions_UI_font->SetFont(text->Font());
    DefaultTextBarOptions_Titlefont->SetFont(text->TitleFont());
    cbShowTitle->setChecked(text->ShowTitle);
    cbTransparent->setChecked(text->Transparent);

    const TGanttDefaultAOABarOptions* aoa = view->DefaultAOABarOptions();
    DefaultAOABarOptions_TaskName_font->SetFont(aoa->TaskNameFont());
    DefaultAOABarOptions_Number_font->SetFont(aoa->NumberFont());
    cbShowTaskName->setChecked(aoa->ShowTaskName);

    cbDrawGridlinesSoft->setChecked(view->DrawGridLinesSoft());
    sbGridlineBorderColor->SetColor(view->GridLineBorderColor());
    sbGridlineColor->SetColor(view->GridLineColor());
    sbGridlineSoftColor->SetColor(view->GridLineSoftColor());
    sbGridProgressSplitlineColor->SetColor(view->GridProgressSplitLineColor());
    sbSelectionRangeColor->SetColor(view->SelectionRangeColor());
    // The splitter colours and width come from the chart's splitter object rather than the view
    // options.
    const TGanttSplitter* split = AGanttChart->Splitter();
    SpeedButton13->SetColor(split->Color());
    SpeedButton12->SetColor(split->ColorHot());
    SpeedButton11->SetColor(split->DotColor());
    SpeedButton10->SetColor(split->DotColorHot());
    SpinEdit6->SetValue(split->Width());
}

void TfrmBarsOptionsEdit::AssignValue(TGanttChart* AGanttChart)
{
    // Every setter would repaint at once: the chart repaints once at the end.
    TChartUpdateGuard update(AGanttChart);
    TGanttOptionsView* view = AGanttChart->OptionsView();
    AGanttChart->SetColor(spdColor3->Color());
    view->SetColorHot(spdColorHot->Color());
    view->SetColorHotDarker(spdColorHotDarker->Color());
    view->SetColorSelected(spdSelected->Color());

    TCriticalPathOptions* critical = view->CriticalPathOptions();
    critical->Color = spdCriticalPathColor->Color();
    // Typed text that names no entry keeps the style.
    if (CBoxPenStyle->currentIndex() >= 0)
        critical->PenStyle = PenStyleOfItem(CBoxPenStyle->currentIndex());
    AGanttChart->OptionsSchedule()->SetUpdateCriticalPath(CBUpdateCriticalPath->isChecked());
    critical->Visible = cbVisible->isChecked();

    TGanttDefaultCellOptions* cell = view->DefaultCellOptions();
    cell->Color = spdDefaultCellOptionsColor->Color();
    cell->SetFont(GanttDefaultCellOptions_UI_font->Font());

    // This array and simpleOptions are paired by index in the loop. Reordering one without the
    // other would write borders and colours to the wrong bar kind.
    const std::pair<const TBorder*, TColorSwatch*> simple[] = {{&ImageBorder, spdDefaultImageBarOptionscolor},
                                                               {&MileStoneBorder, SpeedButton1},
                                                               {&ProgressBorder, SpeedButton4},
                                                               {&SummaryBorder, SpeedButton6}};
    TGanttDefaultBarOptions* simpleOptions[] = {view->DefaultImageBarOptions(), view->DefaultMileStoneBarOptions(),
                                                view->DefaultProgressBarOptions(), view->DefaultSummaryBarOptions()};
    for (std::size_t i = 0; i < std::size(simple); ++i) {
        AssignBorder(*simple[i].first, *simpleOptions[i]);
        simpleOptions[i]->Color = simple[i].second->Color();
    }
    // The loop only writes border and colour, so the summary's text positions are written
    // separately here.
    SetTexts(*view->DefaultSummaryBarOptions(), ReadTexts(SummaryTexts));

    TGanttDefaultTaskBarOptions* task = view->DefaultTaskBarOptions();
    AssignBorder(TaskBorder, *task);
    task->MileStoneTaskBarColor = spdFMileStoneTaskBarColor->Color();
    // AssignTo writes the draw style and the task bar's colour.
    cbDrawStyle->AssignTo(*task, task->Color);
    task->ProgressColor = sbProgressColor->Color();
    // ReadTexts turns each position with neither box checked into dtCustom.
    SetTexts(*task, ReadTexts(TaskTexts));

    TGanttDefaultTextBarOptions* text = view->DefaultTextBarOptions();
    AssignBorder(TextBorder, *text);
    text->Color = SpeedButton8->Color();
    text->SetFont(DefaultTextBarOptions_UI_font->Font());
    text->ShowTitle = cbShowTitle->isChecked();
    text->SetTitleFont(DefaultTextBarOptions_Titlefont->Font());
    text->Transparent = cbTransparent->isChecked();

    TGanttDefaultAOABarOptions* aoa = view->DefaultAOABarOptions();
    aoa->SetTaskNameFont(DefaultAOABarOptions_TaskName_font->Font());
    aoa->SetNumberFont(DefaultAOABarOptions_Number_font->Font());
    aoa->ShowTaskName = cbShowTaskName->isChecked();

    view->SetDrawGridLinesSoft(cbDrawGridlinesSoft->isChecked());
    view->SetGridLineBorderColor(sbGridlineBorderColor->Color());
    view->SetGridLineColor(sbGridlineColor->Color());
    view->SetGridLineSoftColor(sbGridlineSoftColor->Color());
    view->SetGridProgressSplitLineColor(sbGridProgressSplitlineColor->Color());
    view->SetSelectionRangeColor(sbSelectionRangeColor->Color());

    // The splitter is written last, through its own setters, while the guard still holds off the
    // repaint.
    TGanttSplitter* split = AGanttChart->Splitter();
    split->SetColor(SpeedButton13->Color());
    split->SetColorHot(SpeedButton12->Color());
    split->SetDotColor(SpeedButton11->Color());
    split->SetDotColorHot(SpeedButton10->Color());
    split->SetWidth(SpinEdit6->Value());
}
