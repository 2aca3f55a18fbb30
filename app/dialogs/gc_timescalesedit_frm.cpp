/*
 * Edits a chart's time-scale bands and the chart-wide time-scale settings of its Gantt and AOA
 * views. The list dialog shows one row per band, with the last band in the top row; BandOfRow
 * turns a row into a band index. Choosing a row loads that band into the fields and records it in
 * FSelectedIndex, which Up and Down then move. The apply tool button writes the fields and the
 * chart-wide settings back without closing the dialog. Add runs a small dialog for the new band's
 * time mode and format, appends the band and reloads everything through ShowData.
 */
#include "gc_timescalesedit_frm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "ganttchart.h"
#include "ganttchartview.h"
#include "gantttimescale.h"
#include "messages.h"
#include "propertydialogs.h"

namespace {

// Order must follow the TGanttChartTimeMode ordinals. ShowData indexes this array with a cast time
// mode, and the combos' indexes are cast back to that enumeration.
constexpr TResId TimeModeNames[] = {TResId::rsTimeScaleHour,  TResId::rsDlgDay, TResId::rsTimeScaleWeek,
                                    TResId::rsTimeScaleMonth, TResId::rsTsQuarter, TResId::rsTimeScaleYear};

// Order must follow the TGanttTimeFormat ordinals, because combo indexes are cast to and from that
// enumeration.
constexpr TResId TimeFormatNames[] = {
    TResId::rsTsFmtNone,           TResId::rsTsFmtHourStandard,   TResId::rsTsFmtHourAMPM,
    TResId::rsTsFmtHourTime,       TResId::rsTsFmtDayFull,        TResId::rsTsFmtDayShort,
    TResId::rsTsFmtDayOfYear,      TResId::rsTsFmtDayOfMonth,     TResId::rsTsFmtDayOfWeek,
    TResId::rsTsFmtDayOfWeekChinese, TResId::rsTsFmtDayShortDayNr, TResId::rsTsFmtWeekYear,
    TResId::rsTsFmtWeekYearNr,     TResId::rsTsFmtWeekMonth,      TResId::rsTsFmtWeekMonthNr,
    TResId::rsTsFmtWeekStartDay,   TResId::rsTsFmtMonthFull,      TResId::rsTsFmtMonthMedium,
    TResId::rsTsFmtMonthShort,     TResId::rsTsFmtMonthFullYear,  TResId::rsTsFmtMonthMediumYear,
    TResId::rsTsFmtMonthShortYear, TResId::rsTsFmtMonthNr,        TResId::rsTsFmtMonthNrYear,
    TResId::rsTsFmtMonthFullYearM, TResId::rsTsFmtQuarterFull,    TResId::rsTsFmtQuarterShort,
    TResId::rsTsFmtQuarterFullYear, TResId::rsTsFmtQuarterShortYear, TResId::rsTsFmtQuarterRoman,
    TResId::rsTsFmtQuarterChinese, TResId::rsTsFmtYearFull,       TResId::rsTsFmtYearShort,
    TResId::rsTsFmtYearFullChinese};

// Day spaces offered in the list; a chart value not in this list is inserted by SelectNumber.
constexpr int DaySpaces[] = {1, 2, 3, 4, 5, 7, 10, 15, 30};
constexpr int CellWidths[] = {25, 30, 40, 50, 60, 70, 80};

template <std::size_t N>
QComboBox* NumberList(QWidget* AParent, const char* AName, const int (&AValues)[N])
{
    // Each item carries its number as item data, so values are read with currentData rather than
    // by parsing the text.
    auto* combo = new QComboBox(AParent);
    combo->setObjectName(QLatin1String(AName));
    for (int v : AValues)
        combo->addItem(QString::number(v), v);
    return combo;
}

// Selects the entry of AValue. A value the list does not offer becomes an entry of its own, in
// order, so that the list shows the chart's value and Apply writes it back unchanged.
void SelectNumber(QComboBox* ACombo, int AValue)
{
    int index = ACombo->findData(AValue);
    if (index < 0) {
        index = 0;
        // The scan assumes the entries are in ascending order. Example: for CellWidths and the
        // value 35, it stops at index 2 (40), so "35" is inserted between 30 and 40 and then
        // selected.
        while (index < ACombo->count() && ACombo->itemData(index).toInt() < AValue)
            ++index;
        ACombo->insertItem(index, QString::number(AValue), AValue);
    }
    ACombo->setCurrentIndex(index);
}

int SelectedNumber(const QComboBox* ACombo)
{
    // With no current item the data is an invalid QVariant, and toInt gives 0.
    return ACombo->currentData().toInt();
}

} // namespace

// Item index equals the TGanttTimeFormat ordinal, as with FillCombo.
void FillTimeFormats(QComboBox* ACombo)
{
    ACombo->clear();
    for (TResId id : TimeFormatNames)
        ACombo->addItem(ResStr(id));
    ACombo->setCurrentIndex(0);
}

// Item index equals the TGanttChartTimeMode ordinal.
void FillTimeModes(QComboBox* ACombo)
{
    ACombo->clear();
    for (TResId id : TimeModeNames)
        ACombo->addItem(ResStr(id));
    ACombo->setCurrentIndex(0);
}

// --- Add dialog -----------------------------------------------------------------------------

TfrmGC_TimeScalesEdit_Add::TfrmGC_TimeScalesEdit_Add(QWidget* AOwner) : TPropertyDialog(AOwner)
{
    // The title is set as plain text rather than through SetTitle.
    setWindowTitle(ResStr(TResId::rsDlgAdd));
    auto* group = new QGroupBox(ResStr(TResId::rsMainTimeScale), Content());
    auto* form = new QFormLayout(group);
    // In this dialog ComboBox1 holds the time mode and ComboBox2 the format, the reverse of the
    // list dialog; TfrmGC_TimeScalesEdit::Add reads them in this sense.
    ComboBox1 = new QComboBox(group);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    FillTimeModes(ComboBox1);
    form->addRow(ResStr(TResId::rsTsTimeMode), ComboBox1);
    ComboBox2 = new QComboBox(group);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    FillTimeFormats(ComboBox2);
    form->addRow(ResStr(TResId::rsColTimeFormat), ComboBox2);
    ContentLayout()->addWidget(group);
}

// --- List dialog ----------------------------------------------------------------------------

TfrmGC_TimeScalesEdit::TfrmGC_TimeScalesEdit(QWidget* AOwner, TGanttChart* AChart)
    : TPropertyDialog(AOwner), FChart(AChart)
{
    SetTitle(TResId::rsMainTimeScale);
    QWidget* page = AddPage(ResStr(TResId::rsDlgFacade));
    auto* layout = new QVBoxLayout(page);

    auto* tools = new QHBoxLayout;
    const TListButtons listButtons = AddListButtons(page, tools);
    AddSpeedButton = listButtons.Add;
    DeleteSpeedButton = listButtons.Delete;
    UpSpeedButton = listButtons.Up;
    DownSpeedButton = listButtons.Down;
    // Writes the fields back through Apply and leaves the dialog open.
    OKSpeedButton = AddToolButton(page, tools, "OKSpeedButton",
                                  QStyle::SP_DialogApplyButton, ResStr(TResId::rsDlgPost));
    tools->addStretch(1);
    layout->addLayout(tools);

    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    ListBox1 = new QListWidget(page);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setMaximumWidth(160);
    body->addWidget(ListBox1);

    auto* right = new QVBoxLayout;
    body->addLayout(right, 1);
    auto* band = new QGroupBox(ResStr(TResId::rsMainTimeScale), page);
    auto* bandForm = new QFormLayout(band);
    // Here ComboBox1 is the format and ComboBox2 the mode.
    ComboBox1 = new QComboBox(band);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    FillTimeFormats(ComboBox1);
    bandForm->addRow(ResStr(TResId::rsColTimeFormat), ComboBox1);
    ComboBox2 = new QComboBox(band);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    FillTimeModes(ComboBox2);
    // The mode is shown but cannot be changed here; Apply writes it only when the index differs
    // from the band's current mode.
    ComboBox2->setEnabled(false);
    bandForm->addRow(ResStr(TResId::rsTsTimeMode), ComboBox2);
    seHeight = new TSpinEdit(band, FieldRange::BandHeightMin, FieldRange::BandHeightMax);
    seHeight->setObjectName(QStringLiteral("seHeight"));
    bandForm->addRow(ResStr(TResId::rsDlgHeight), PixelRow(band, seHeight));
    spdColor2 = NewSwatch(band, QStringLiteral("spdColor2"));
    bandForm->addRow(ResStr(TResId::rsDlgColorColon), spdColor2);
    CheckBox1 = NewCheck(band, "CheckBox1", TResId::rsDlgVisible);
    bandForm->addRow(CheckBox1);
    bandForm->addRow(MakeFontGroup(band, ResStr(TResId::rsDlgFont), QStringLiteral("UI_font"), UI_font));
    right->addWidget(band);

    auto* chart = new QGroupBox(ResStr(TResId::rsMainGantt), page);
    auto* chartForm = new QFormLayout(chart);
    ComboBox3 = NumberList(chart, "ComboBox3", DaySpaces);
    chartForm->addRow(ResStr(TResId::rsTsGanttDaySpace), ComboBox3);
    // ComboBox5 is the AOA day space; Apply writes it to both views.
    ComboBox5 = NumberList(chart, "ComboBox5", DaySpaces);
    chartForm->addRow(ResStr(TResId::rsTsAOADaySpace), ComboBox5);
    ComboBox4 = NumberList(chart, "ComboBox4", CellWidths);
    chartForm->addRow(ResStr(TResId::rsTsCellWidth), ComboBox4);
    CheckBox2 = NewCheck(chart, "CheckBox2", TResId::rsTsGanttShowTimeScaleAtBottom);
    CheckBox4 = NewCheck(chart, "CheckBox4", TResId::rsTsAOAShowTimeScaleAtBottom);
    CheckBox3 = NewCheck(chart, "CheckBox3", TResId::rsTsFixScrollRange);
    for (QCheckBox* box : {CheckBox2, CheckBox4, CheckBox3})
        chartForm->addRow(box);
    right->addWidget(chart);
    right->addStretch(1);

    // Moving the selection loads the chosen band into the fields at once.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int ARow) { SelectRow(ARow); });
    connect(AddSpeedButton, &QToolButton::clicked, this, [this] { Add(); });
    connect(DeleteSpeedButton, &QToolButton::clicked, this, [this] { Delete(); });
    connect(UpSpeedButton, &QToolButton::clicked, this, [this] { Up(); });
    connect(DownSpeedButton, &QToolButton::clicked, this, [this] { Down(); });
    connect(OKSpeedButton, &QToolButton::clicked, this, [this] { Apply(); });
}

// Rows run from the last band to the first. Example: with 3 bands, row 0 is band 2 and row 2 is
// band 0; row 3, row -1 and any row before ShowData give -1.
int TfrmGC_TimeScalesEdit::BandOfRow(int ARow) const
{
    if (!FTimeScales || ARow < 0)
        return -1;
    const int band = FTimeScales->Count() - 1 - ARow;
    return band >= 0 ? band : -1;
}

void TfrmGC_TimeScalesEdit::ShowData(TGanttTimeScales* ATimeScales)
{
    FTimeScales = ATimeScales;
    {
        // Signals are blocked while refilling, so clearing and adding rows does not call SelectRow
        // against a half-built list.
        QSignalBlocker block(ListBox1);
        ListBox1->clear();
        for (int i = ATimeScales->Count() - 1; i >= 0; --i)
            ListBox1->addItem(ResStr(TimeModeNames[static_cast<int>(ATimeScales->Items(i)->TimeMode())]));
    }
    // Reset before selecting, so Up and Down refuse until a band has been loaded.
    FSelectedIndex = -1;
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    SelectRow(ListBox1->currentRow());

    const TGanttChartView* gantt = FChart->GanttChartView();
    // SelectNumber may add an entry for a value the fixed lists lack.
    SelectNumber(ComboBox3, gantt->GanttDaySpace());
    SelectNumber(ComboBox5, FChart->AOAChartView()->DaySpace());
    SelectNumber(ComboBox4, gantt->GanttCellWidth());
    CheckBox2->setChecked(gantt->ShowTimeScaleAtBottom());
    CheckBox4->setChecked(FChart->AOAChartView()->ShowTimeScaleAtBottom());
    CheckBox3->setChecked(gantt->UseFixScrollRange());
}

void TfrmGC_TimeScalesEdit::SelectRow(int ARow)
{
    // An empty or unselected list leaves the fields as they are.
    const int index = BandOfRow(ARow);
    if (index < 0)
        return;
    FSelectedIndex = index;
    const TGanttTimeScale* band = FTimeScales->Items(index);
    // The last format has no entry: the list then shows none, and Apply keeps the format.
    ComboBox1->setCurrentIndex(static_cast<int>(band->TimeFormat()) < ComboBox1->count()
                                   ? static_cast<int>(band->TimeFormat())
                                   : -1);
    ComboBox2->setCurrentIndex(static_cast<int>(band->TimeMode()));
    UI_font->SetFont(band->Font());
    spdColor2->SetColor(band->Color());
    seHeight->SetValue(band->Height());
    CheckBox1->setChecked(band->Visible());
}

void TfrmGC_TimeScalesEdit::Apply()
{
    // Uses the current row rather than FSelectedIndex; with no row selected nothing is written.
    const int index = BandOfRow(ListBox1->currentRow());
    if (index < 0)
        return;
    // The guard is held for the whole write-back, band and chart settings alike.
    TChartUpdateGuard update(FChart);
    // Only what the dialog shows is written: the band's other switches keep their values.
    TGanttTimeScale* band = FTimeScales->Items(index);
    band->SetColor(spdColor2->Color());
    band->SetFont(UI_font->Font());
    band->SetHeight(seHeight->Value());
    // An index of -1 stands for the format without a list entry, which is then kept.
    if (ComboBox1->currentIndex() >= 0)
        band->SetTimeFormat(static_cast<TGanttTimeFormat>(ComboBox1->currentIndex()));
    if (ComboBox2->currentIndex() >= 0 && static_cast<int>(band->TimeMode()) != ComboBox2->currentIndex())
        band->SetTimeMode(static_cast<TGanttChartTimeMode>(ComboBox2->currentIndex()));
    band->SetVisible(CheckBox1->isChecked());

    TGanttChartView* gantt = FChart->GanttChartView();
    TAOAChartView2* aoa = FChart->AOAChartView();
    // The Gantt view keeps both day spaces, while the AOA view receives only its own.
    gantt->SetGanttDaySpace(SelectedNumber(ComboBox3));
    gantt->SetAOADaySpace(SelectedNumber(ComboBox5));
    aoa->SetDaySpace(SelectedNumber(ComboBox5));
    gantt->SetGanttCellWidth(SelectedNumber(ComboBox4));
    aoa->SetGanttCellWidth(SelectedNumber(ComboBox4));
    gantt->SetShowTimeScaleAtBottom(CheckBox2->isChecked());
    aoa->SetShowTimeScaleAtBottom(CheckBox4->isChecked());
    gantt->SetUseFixScrollRange(CheckBox3->isChecked());
    aoa->SetUseFixScrollRange(CheckBox3->isChecked());
    // Copies the stored day space of the active graph type into the view's current day space;
    // other graph types leave it unchanged.
    if (FChart->GraphType() == TGraphType::gtGantt)
        gantt->SetDaySpace(gantt->GanttDaySpace());
    else if (FChart->GraphType() == TGraphType::gtAOA)
        gantt->SetDaySpace(gantt->AOADaySpace());
}

void TfrmGC_TimeScalesEdit::Add()
{
    // The add dialog is modal and lives only for this call.
    TfrmGC_TimeScalesEdit_Add dlg(this);
    if (DialogRunner()(&dlg) != mrOk)
        return;
    {
        TChartUpdateGuard update(FChart);
        // The new band goes to the end of the collection, which ShowData lists as row 0 and
        // selects.
        TGanttTimeScale* band = FChart->TimeScales()->Add();
        band->SetColor(0xFFFFFF);
        band->SetDrawHorzLine(true);
        band->SetDrawVertLine(true);
        TFont font = band->Font();
        font.Color = clWindowText;
        font.Charset = 1;
        font.Name = QStringLiteral("Segoe UI");
        font.SetSize(9);
        band->SetFont(font);
        band->SetFontAutoSize(true);
        band->SetHeight(20);
        band->SetHotTracked(true);
        band->SetShowHint(true);
        // std::max turns an unselected combo (-1) into the first mode or format.
        band->SetTimeMode(static_cast<TGanttChartTimeMode>(std::max(0, dlg.ComboBox1->currentIndex())));
        band->SetTimeFormat(static_cast<TGanttTimeFormat>(std::max(0, dlg.ComboBox2->currentIndex())));
        band->SetVisible(true);
    }
    // ShowData reloads the chart-wide fields from the chart as well, so values in them that were
    // not applied are replaced.
    ShowData(FChart->TimeScales());
}

void TfrmGC_TimeScalesEdit::Delete()
{
    const int row = ListBox1->currentRow();
    // Without a selected row the user is told to select one first, and nothing is deleted.
    if (row < 0) {
        MessageDlg(ResStr(TResId::rsTsSelectToDelete), TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
        return;
    }
    const int index = BandOfRow(row);
    if (index < 0)
        return;
    {
        // Signals are blocked so that removing the row does not load another band. The remaining
        // rows still map correctly: with 3 bands, deleting row 0 (band 2) leaves 2 bands, where
        // row 0 is band 1.
        QSignalBlocker block(ListBox1);
        delete ListBox1->takeItem(row);
        ListBox1->setCurrentRow(-1);
    }
    FSelectedIndex = -1;
    FTimeScales->Delete(index);
}

void TfrmGC_TimeScalesEdit::Up()
{
    const int row = ListBox1->currentRow();
    // Moving a row up raises its band index, so the top row and the last band are refused.
    // Example: with 3 bands, row 1 is band 1; after the move it is row 0, and FSelectedIndex
    // becomes 2, which equals BandOfRow(0).
    if (row <= 0 || FSelectedIndex < 0 || FSelectedIndex + 1 >= FTimeScales->Count())
        return;
    const int index = FSelectedIndex;
    {
        QSignalBlocker block(ListBox1);
        ListBox1->insertItem(row - 1, ListBox1->takeItem(row));
        ListBox1->setCurrentRow(row - 1);
    }
    {
        TChartUpdateGuard update(FChart);
        FTimeScales->Move(index + 1, index);
    }
    FSelectedIndex = index + 1;
}

void TfrmGC_TimeScalesEdit::Down()
{
    const int row = ListBox1->currentRow();
    // Moving down lowers the band index, so the bottom row and band 0 are refused.
    if (row < 0 || row + 1 >= ListBox1->count() || FSelectedIndex <= 0)
        return;
    const int index = FSelectedIndex;
    {
        QSignalBlocker block(ListBox1);
        ListBox1->insertItem(row + 1, ListBox1->takeItem(row));
        ListBox1->setCurrentRow(row + 1);
    }
    FTimeScales->Move(index - 1, index);
    // Keeps FSelectedIndex equal to BandOfRow of the new row, since both decrease by one.
    FSelectedIndex = index - 1;
}
