#include "main_frm.h"
#include "predecessorcolumn.h"
#include "projectcommands.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>

#include "defaultproject.h"
#include "ganttcalendar.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "gantthelpers.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttviewsettings.h"
#include "gantteditors.h"
#include "ganttindicator.h"
#include "ganttlegend.h"
#include "ganttresources.h"
#include "ganttselection.h"
#include "ganttundoredo.h"
#include "inifiles.h"
#include "languagesetup.h"
#include "messages.h"
#include "networkpainters.h"
#include "paths.h"
#include "pertchartview.h"
#include "standarddialogs.h"

QPointer<TfrmMain> frmMain;

namespace {

const QString kProductName = QStringLiteral("Quorvatel");

// The font families of the screen, read once per process: every new project fills the
// font combo from the same list.
const QStringList& ScreenFontFamilies()
{
    static const QStringList families = QFontDatabase::families();
    return families;
}

QSpinBox* NewSpinEdit(int AMax)
{
    auto* spin = new QSpinBox;
    spin->setRange(0, AMax);
    spin->setMinimumWidth(70);
    return spin;
}

QDateEdit* NewDatePicker()
{
    auto* picker = new QDateEdit;
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setMinimumWidth(110);
    return picker;
}

} // namespace

TfrmMain::TfrmMain(const QStringList& AArguments, QWidget* AParent) : QMainWindow(AParent)
{
    setObjectName(QStringLiteral("frmMain"));
    setMinimumSize(530, 200);
    resize(1766, 802);
    setWindowIcon(RibbonIcon(QStringLiteral("app")));
    RegisterNetworkPainters();
    GanttChart1 = new TGanttChart(this);
    GanttChart1->setObjectName(QStringLiteral("GanttChart1"));
    setCentralWidget(GanttChart1);
    ApplyFormDefaults(GanttChart1);
    CreateRibbon();
    BindChartEvents();
    FormCreate(AArguments);
    if (!frmMain)
        frmMain = this;
}

TfrmMain::~TfrmMain() = default;

bool TfrmMain::Modified() const
{
    return GanttChart1->Modified;
}

void TfrmMain::SetModified(bool AValue)
{
    GanttChart1->Modified = AValue;
}

// --- Start-up, show and close -----------------------------------------------------------------

void TfrmMain::FormCreate(const QStringList& AArguments)
{
    FIni = std::make_unique<TRegistryIniFile>(QStringLiteral("Software\\RuRazo\\Quorvatel\\RodEzuvEzuDoda"));
    ApplyStoredStyle();
    // The stored language applies again here: the splash window may have been skipped.
    ApplyStoredLanguage();
    InitEmptyProject();
    RefreshProjectControls();
    const QString first = AArguments.isEmpty() ? QString() : AArguments.first();
    // Only an existing file with exactly this extension is opened; anything else starts the
    // new project as without an argument.
    const bool openFile = !first.isEmpty() && first.endsWith(QStringLiteral(".gant")) && QFileInfo(first).isFile();
    // The second instance of the program names its project "NewProject2", and so on.
    ProjectCounter = openFile ? TProjectCommands::TimeStampProjectNumber() : std::max(1, CountRunningInstances());
    GantteFileName = ResStr(TResId::rsMainNewProject) + QString::number(ProjectCounter);
    UpdateCaption();
    SetModified(false);
    OpenOrNew = NewGanttFile;
    PrintPreviewModified = false;

    // A project named on the command line; a file that cannot be read leaves the new project
    // and the user is told why.
    RunFileCommand([&](TProjectCommands& c) {
        if (c.OpenCommandLine(AArguments))
            RefreshProjectControls();
    });
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmMain::FormShow()
{
    LocalizeDlg();
    RefreshProjectControls();
    DateTimePicker_StartDate->blockSignals(true);
    DateTimePicker_StartDate->setDate(QDate::currentDate());
    DateTimePicker_StartDate->blockSignals(false);
    scGPToolPager1->SetActivePageIndex(0);
    SetModified(false);
    PrintPreviewModified = false;
    scGPButton1->setFocus();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (!Modified()) {
        event->accept();
        return;
    }
    const QString question = ResStr(TResId::rsMainFileEdited) + QStringLiteral("\r\r") + ResStr(TResId::rsMainNeedSave);
    const int answer = MessageDlg(question, TMsgDlgType::mtWarning,
                                  TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel},
                                  TMsgDlgBtn::mbYes);
    if (answer == mrYes) {
        if (SaveFile(false))
            event->accept();
        else
            event->ignore();
        return;
    }
    if (answer == mrNo) {
        event->accept();
        return;
    }
    event->ignore();
}

// --- Captions ---------------------------------------------------------------------------------

QString TfrmMain::CaptionFor(const QString& AFileName)
{
    return AFileName + QStringLiteral("        ") + kProductName;
}

void TfrmMain::UpdateCaption()
{
    setWindowTitle(CaptionFor(GantteFileName));
}

void TfrmMain::LocalizeDlg()
{
    scGPButton1->setText(ResStr(TResId::rsMainFile));
    scGPToolPager1->SetPageCaption(0, ResStr(TResId::rsMainStartTab));
    scToolGroupPanel1->SetCaption(ResStr(TResId::rsMainFile));
    New_Button->SetCaption(ResStr(TResId::rsMainNew));
    Open_Button->SetCaption(ResStr(TResId::rsMainOpen));
    Save_Button->SetCaption(ResStr(TResId::rsMainSave));
    SaveAs_Button->SetCaption(ResStr(TResId::rsMainSaveAs));
    scToolGroupPanel2->SetCaption(ResStr(TResId::rsMainEdit));
    UndoButton->SetCaption(ResStr(TResId::rsMainUndo));
    RedoButton->SetCaption(ResStr(TResId::rsMainRedo));
    scButton9->SetCaption(ResStr(TResId::rsMainClear));
    scToolGroupPanel8->SetCaption(ResStr(TResId::rsMainClipboard));
    Cut_Button->SetCaption(ResStr(TResId::rsMainCut));
    scButton40->SetCaption(ResStr(TResId::rsMainCopy));
    scButton43->SetCaption(ResStr(TResId::rsMainPaste));
    scToolGroupPanel6->SetCaption(ResStr(TResId::rsMainRow));
    scButton10->SetCaption(ResStr(TResId::rsMainNumber));
    Hierarchical1->setText(ResStr(TResId::rsMainHierarchical));
    Continuous1->setText(ResStr(TResId::rsMainContinuous));
    scButton16->SetCaption(ResStr(TResId::rsMainAdd));
    scButton27->SetCaption(ResStr(TResId::rsMainInsert));
    scButton26->SetCaption(ResStr(TResId::rsMainDelete));
    scButton25->SetCaption(ResStr(TResId::rsMainUpgrade));
    scButton24->SetCaption(ResStr(TResId::rsMainDowngrade));
    scButton35->SetCaption(ResStr(TResId::rsOptions));
    scToolGroupPanel7->SetCaption(ResStr(TResId::rsMainColumns));
    scButton28->SetCaption(ResStr(TResId::rsMainAdd));
    scButton32->SetCaption(ResStr(TResId::rsMainInsert));
    scButton31->SetCaption(ResStr(TResId::rsMainDelete));
    scButton30->SetCaption(ResStr(TResId::rsMainLeft));
    scButton29->SetCaption(ResStr(TResId::rsMainRight));
    scButton2->SetCaption(ResStr(TResId::rsOptions));
    scToolGroupPanel3->SetCaption(ResStr(TResId::rsMainCell));
    scToolGroupPanel4->SetCaption(ResStr(TResId::rsMainBars));
    scLabel1->setText(ResStr(TResId::rsMainBarStyle));
    scButton6->SetCaption(ResStr(TResId::rsMainDeleteBar));
    scButton7->SetCaption(ResStr(TResId::rsMainDeleteLink));
    scButton8->SetCaption(ResStr(TResId::rsOptions));
    {
        const QSignalBlocker blocker(CBBarStyle);
        CBBarStyle->clear();
        CBBarStyle->addItems({ResStr(TResId::rsTaskBar), ResStr(TResId::rsProgressBar), ResStr(TResId::rsMilestone),
                              ResStr(TResId::rsMainTextBar), ResStr(TResId::rsMainImageBar)});
    }
    ShowDragNewBarType();
    scToolGroupPanel5->SetCaption(ResStr(TResId::rsMainChart));
    scButton12->SetCaption(ResStr(TResId::rsMainChartStyle));
    Gantt1->setText(ResStr(TResId::rsMainGantt));
    AOA->setText(ResStr(TResId::rsMainDCAD));
    Pert1->setText(ResStr(TResId::rsMainPERT));
    Dca1->setText(ResStr(TResId::rsDcaTitle));
    Dca1->setToolTip(ResStr(TResId::rsDcaSubtitle));
    Option_Button->SetCaption(ResStr(TResId::rsOptions));
    scGPToolPager1->SetPageCaption(1, ResStr(TResId::rsMainProject));
    scToolGroupPanel11->SetCaption(ResStr(TResId::rsMainColor));
    scToolGroupPanel12->SetCaption(ResStr(TResId::rsMainView));
    scButton33->SetCaption(ResStr(TResId::rsMainFooter));
    scButton5->SetCaption(ResStr(TResId::rsMainRowColor));
    scButton44->SetCaption(ResStr(TResId::rsMainFrameColor));
    scButton46->SetCaption(ResStr(TResId::rsMainGridColor));
    scButton45->SetCaption(ResStr(TResId::rsMainMatchColor));
    scLabel2->setText(ResStr(TResId::rsMainTreeWidth));
    scLabel3->setText(ResStr(TResId::rsMainCellWidth));
    scLabel7->setText(ResStr(TResId::rsMainProjectStart));
    scLabel8->setText(ResStr(TResId::rsMainScrollStart));
    scLabel9->setText(ResStr(TResId::rsMainScrollEnd));
    scToolGroupPanel15->SetCaption(ResStr(TResId::rsMainPertGroup));
    scButton48->SetCaption(ResStr(TResId::rsMainPertGridColor));
    scLabel5->setText(ResStr(TResId::rsMainPertWidth));
    scLabel6->setText(ResStr(TResId::rsMainPertHeight));
    scButton34->SetCaption(ResStr(TResId::rsMainPertTitle));
    scButton36->SetCaption(ResStr(TResId::rsMainPertSubTitle));
    GanttChart1->DataController()->LocalizePertTitles();
    scToolGroupPanel16->SetCaption(ResStr(TResId::rsMainSchedule));
    scButton1->SetCaption(ResStr(TResId::rsMainDateTime));
    Hours1->setText(ResStr(TResId::rsTimeScaleHour));
    Days1->setText(ResStr(TResId::rsMainDay));
    Weeks1->setText(ResStr(TResId::rsTimeScaleWeek));
    Months1->setText(ResStr(TResId::rsTimeScaleMonth));
    Quarter1->setText(ResStr(TResId::rsTimeScaleQuarter));
    Years1->setText(ResStr(TResId::rsTimeScaleYear));
    scButton3->SetCaption(ResStr(TResId::rsMainTimeScale));
    scButton39->SetCaption(ResStr(TResId::rsMainWeekday));
    scToolGroupPanel10->SetCaption(ResStr(TResId::rsMainResource));
    scButton50->SetCaption(ResStr(TResId::rsMainHuman));
    scButton51->SetCaption(ResStr(TResId::rsOptions));
    scGPToolPager1->SetPageCaption(3, ResStr(TResId::rsMainHelp));
    scToolGroupPanel9->SetCaption(ResStr(TResId::rsMainHelp));
    scButton49->SetCaption(ResStr(TResId::rsOptions));
    scButton15->SetCaption(ResStr(TResId::rsMainHelp));
    scButton14->SetCaption(ResStr(TResId::rsMainAbout));

    if (OpenOrNew != OpenGanttFile)
        CaptionDefaultColumns(GanttChart1);
    scButton38->SetCaption(ResStr(TResId::rsMainAssistant));
    // The history lists read each entry's caption in the language now shown.
    RefreshUndoRedoMenus();
}

// --- Default project ----------------------------------------------------------------------------

void TfrmMain::InitEmptyProject()
{
    ResetToEmptyProject(GanttChart1);
    FillFontNames();
    RefreshUndoRedoMenus();
}

void TfrmMain::ResetToNewProject()
{
    ResetToNewProjectModel(GanttChart1);
    ProjectCounter = TProjectCommands::NextProjectNumber(ProjectCounter);
    GantteFileName = ResStr(TResId::rsMainNewProject) + QString::number(ProjectCounter);
    UpdateCaption();
    OpenOrNew = NewGanttFile;
    PrintPreviewModified = false;
    CurrentColumnIndex = 0;
    RefreshProjectControls();
    RefreshUndoRedoMenus();
    SetModified(false);
}

void TfrmMain::FillFontNames()
{
    const QSignalBlocker blocker(cbFontNames);
    cbFontNames->clear();
    cbFontNames->addItems(ScreenFontFamilies());
    int index = cbFontNames->findText(QStringLiteral("Segoe UI"));
    if (index < 0) {
        // Without that face the cells paint with its stand-in: show that one.
        TFont font;
        font.Name = QStringLiteral("Segoe UI");
        index = cbFontNames->findText(QFontInfo(font.ToQFont()).family());
    }
    if (index >= 0)
        cbFontNames->setCurrentIndex(index);
}

void TfrmMain::AddWeekendCategories()
{
    ::AddWeekendCategories(GanttChart1);
}

void TfrmMain::RefreshProjectControls()
{
    const QSignalBlocker b1(scSpinEdit1), b2(scSpinEdit2), b3(scSpinEdit3), b4(scSpinEdit4), b5(scSpinEdit5);
    const QSignalBlocker d1(DateTimePicker_StartDate), d2(DateTimePicker_ScrollRangeStart),
        d3(DateTimePicker_ScrollRangeEnd);
    scSpinEdit1->setValue(GanttChart1->TreeWidth());
    scSpinEdit2->setValue(GanttChart1->GanttChartView()->GanttCellWidth());
    scSpinEdit3->setValue(GanttChart1->Legend()->BorderWidth);
    scSpinEdit4->setValue(GanttChart1->PertChartView()->MaxWidth);
    scSpinEdit5->setValue(GanttChart1->PertChartView()->MaxHeight);
    DateTimePicker_StartDate->setDate(ToQDate(GanttChart1->GanttChartView()->StartDate()));
    DateTimePicker_ScrollRangeStart->setDate(ToQDate(GanttChart1->GanttChartView()->ScrollRangeStart()));
    DateTimePicker_ScrollRangeEnd->setDate(ToQDate(GanttChart1->GanttChartView()->ScrollRangeEnd()));
    ShowDragNewBarType();
    // The menus' ticks follow the chart too.
    const TRowNumeration numeration = GanttChart1->IndicatorColumn()->Numeration();
    Hierarchical1->setChecked(numeration == TRowNumeration::rnHierarchical);
    Continuous1->setChecked(numeration == TRowNumeration::rnContinuous);
    const int mode = static_cast<int>(GanttChart1->GanttChartView()->TimeMode());
    for (QAction* item : PopupMenu2->actions())
        item->setChecked(item->data().toInt() == mode);
    const TGraphType graph = GanttChart1->GraphType();
    Gantt1->setChecked(graph == TGraphType::gtGantt);
    AOA->setChecked(graph == TGraphType::gtAOA);
    Pert1->setChecked(graph == TGraphType::gtPert);
    Dca1->setChecked(graph == TGraphType::gtDca);
    Below->setChecked(GanttChart1->Legend()->Position == TGanttLegendPosition::glposBelow);
    Right->setChecked(GanttChart1->Legend()->Position == TGanttLegendPosition::glposRight);
}

void TfrmMain::ReturnKeyboardToChart()
{
    // A cell editor or another control inside the chart keeps the keyboard it has.
    const QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == GanttChart1 || GanttChart1->isAncestorOf(focused)))
        return;
    GanttChart1->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::ShowDragNewBarType()
{
    // The items stand in the order of the kinds; a kind the box does not offer shows none, so
    // that the box never names a kind that drawing does not make.
    const int kind = static_cast<int>(GanttChart1->GanttChartView()->DragNewBarType());
    const QSignalBlocker blocker(CBBarStyle);
    CBBarStyle->setCurrentIndex(kind < CBBarStyle->count() ? kind : -1);
}

// --- View controls of the project tab -------------------------------------------------------------
// The spin edits change how the project is shown, and a user change of it is a change of the
// project: it marks it modified, so that closing asks to save it.

void TfrmMain::scSpinEdit1Change()
{
    SetViewSetting(TViewSetting::vsTreeWidth, scSpinEdit1->value());
}

void TfrmMain::scSpinEdit2Change()
{
    SetViewSetting(TViewSetting::vsCellWidth, scSpinEdit2->value());
}

void TfrmMain::scSpinEdit3Change()
{
    SetViewSetting(TViewSetting::vsLegendBorderWidth, scSpinEdit3->value());
}

void TfrmMain::scSpinEdit4Change()
{
    SetViewSetting(TViewSetting::vsPertMaxWidth, scSpinEdit4->value());
}

void TfrmMain::scSpinEdit5Change()
{
    SetViewSetting(TViewSetting::vsPertMaxHeight, scSpinEdit5->value());
}

void TfrmMain::SetNumeration(TRowNumeration Value)
{
    SetViewSetting(TViewSetting::vsNumeration, static_cast<double>(Value));
}

void TfrmMain::SetTimeMode(TGanttChartTimeMode Value)
{
    SetViewSetting(TViewSetting::vsTimeMode, static_cast<double>(Value));
}

void TfrmMain::SelectionToFontControls()
{
    const QSignalBlocker b1(cbFontNames), b2(cbFontSize);
    const TGanttCell* cell = GanttChart1->Selection()->GetFirstSelectedCell();
    if (!cell)
        return;
    const int index = cbFontNames->findText(cell->Font().Name);
    if (index >= 0)
        cbFontNames->setCurrentIndex(index);
    cbFontSize->setEditText(QString::number(cell->Font().Size()));
}

bool TfrmMain::PickColor(TColor& AColor)
{
    // The colour dialog starts with the colour chosen last.
    AColor = FLastColor;
    const bool ok = StandardDialogs::PickColor(this, AColor);
    if (ok)
        FLastColor = AColor;
    return ok;
}

void TfrmMain::spdbtnFillColorClick()
{
    TColor color;
    if (!PickColor(color))
        return;
    spdbtnFillColor->SetColor(ColorToQColor(color));
    SetCellColor(color);
}

void TfrmMain::spdbtnFontColorClick()
{
    TColor color;
    if (!PickColor(color))
        return;
    spdbtnFontColor->SetColor(ColorToQColor(color));
    SetCellFontColor(color);
}

void TfrmMain::ShowInfo(const QString& AText)
{
    MessageDlg(AText, TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
}

void TfrmMain::ShowWarning(const QString& AText)
{
    MessageDlg(AText, TMsgDlgType::mtWarning, TMsgDlgButtons{TMsgDlgBtn::mbOK});
}

// --- Ribbon ---------------------------------------------------------------------------------------

void TfrmMain::CreateRibbon()
{
    scGPToolPager1 = new TRibbon(this);
    scGPToolPager1->setObjectName(QStringLiteral("scGPToolPager1"));
    setMenuWidget(scGPToolPager1);
    scGPButton1 = scGPToolPager1->FileButton();
    connect(scGPButton1, &QToolButton::clicked, this, [this] { scGPButton1DropDown(); });
    CreateStartPage();
    CreateProjectPage();
    CreateAIPage();
    CreateHelpPage();
    scGPToolPager1->SetPageCaption(2, QStringLiteral("AI"));
    // The ribbon's drop-down menus are commands too.
    for (QMenu* menu : {PopupMenu5, PopupMenu3, PopupMenuChart, PopupMenu6, PopupMenu2})
        connect(menu, &QMenu::triggered, this, [this] { ReturnKeyboardToChart(); });
}

namespace {
// A ribbon command runs, then the keyboard goes back to the chart, so that typing goes on in
// the grid.
template <typename F>
void OnClick(QAbstractButton* AButton, TfrmMain* AWindow, F AHandler)
{
    QObject::connect(AButton, &QAbstractButton::clicked, AWindow, [AWindow, AHandler] {
        AHandler();
        AWindow->ReturnKeyboardToChart();
    });
}
} // namespace

void TfrmMain::CreateStartPage()
{
    TRibbonPage* page = scGPToolPager1->AddPage(QStringLiteral("StartPage"));

    scToolGroupPanel1 = page->AddGroup(QStringLiteral("scToolGroupPanel1"));
    New_Button = scToolGroupPanel1->AddLargeButton(QStringLiteral("new"), QStringLiteral("New_Button"));
    Open_Button = scToolGroupPanel1->AddLargeButton(QStringLiteral("open"), QStringLiteral("Open_Button"));
    Save_Button = scToolGroupPanel1->AddLargeButton(QStringLiteral("save"), QStringLiteral("Save_Button"));
    SaveAs_Button = scToolGroupPanel1->AddLargeButton(QStringLiteral("saveas"), QStringLiteral("SaveAs_Button"));
    OnClick(New_Button, this, [this] { New_ButtonClick(); });
    OnClick(Open_Button, this, [this] { Open_ButtonClick(); });
    OnClick(Save_Button, this, [this] { Save_ButtonClick(); });
    OnClick(SaveAs_Button, this, [this] { SaveAs_ButtonClick(); });

    scToolGroupPanel2 = page->AddGroup(QStringLiteral("scToolGroupPanel2"));
    acUndo = new QAction(QStringLiteral("UndoLast"), this);
    acUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    acUndo->setShortcutContext(Qt::WindowShortcut);
    acRedo = new QAction(QStringLiteral("RedoLast"), this);
    acRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    acRedo->setShortcutContext(Qt::WindowShortcut);
    addAction(acUndo);
    addAction(acRedo);
    connect(acUndo, &QAction::triggered, this, [this] { acUndoExecute(); });
    connect(acRedo, &QAction::triggered, this, [this] { acRedoExecute(); });
    PopupMenu5 = new QMenu(this);
    Undo1 = PopupMenu5->addMenu(QStringLiteral("Undo"));
    Redo1 = PopupMenu5->addMenu(QStringLiteral("Redo"));
    UndoButton = scToolGroupPanel2->AddLargeButton(QStringLiteral("undo"), QStringLiteral("UndoButton"));
    RedoButton = scToolGroupPanel2->AddLargeButton(QStringLiteral("redo"), QStringLiteral("RedoButton"));
    // The buttons run their action; their arrows open the history lists.
    UndoButton->setMenu(Undo1);
    UndoButton->setPopupMode(QToolButton::MenuButtonPopup);
    RedoButton->setMenu(Redo1);
    RedoButton->setPopupMode(QToolButton::MenuButtonPopup);
    OnClick(UndoButton, this, [this] { acUndo->trigger(); });
    OnClick(RedoButton, this, [this] { acRedo->trigger(); });
    connect(acUndo, &QAction::enabledChanged, UndoButton, &QWidget::setEnabled);
    connect(acRedo, &QAction::enabledChanged, RedoButton, &QWidget::setEnabled);
    scButton9 = scToolGroupPanel2->AddLargeButton(QStringLiteral("clear"), QStringLiteral("scButton9"));
    OnClick(scButton9, this, [this] { bnClearAll(); });

    scToolGroupPanel8 = page->AddGroup(QStringLiteral("scToolGroupPanel8"));
    Cut_Button = scToolGroupPanel8->AddSmallButton(QStringLiteral("cut"), QStringLiteral("Cut_Button"));
    scButton40 = scToolGroupPanel8->AddSmallButton(QStringLiteral("copy"), QStringLiteral("scButton40"));
    scButton43 = scToolGroupPanel8->AddSmallButton(QStringLiteral("paste"), QStringLiteral("scButton43"));
    OnClick(Cut_Button, this, [this] { Cut_ButtonClick(); });
    OnClick(scButton40, this, [this] { scButton40Click(); });
    OnClick(scButton43, this, [this] { scButton43Click(); });

    scToolGroupPanel6 = page->AddGroup(QStringLiteral("scToolGroupPanel6"));
    scButton10 = scToolGroupPanel6->AddLargeButton(QStringLiteral("number"), QStringLiteral("scButton10"));
    PopupMenu3 = new QMenu(this);
    auto* numbering = new QActionGroup(this);
    Hierarchical1 = PopupMenu3->addAction(QString());
    Hierarchical1->setData(0);
    Continuous1 = PopupMenu3->addAction(QString());
    Continuous1->setData(1);
    for (QAction* item : {Hierarchical1, Continuous1}) {
        item->setCheckable(true);
        numbering->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { Hierarchical1Click(item); });
    }
    Continuous1->setChecked(true);
    scButton10->SetDropDownMenu(PopupMenu3);
    scButton16 = scToolGroupPanel6->AddSmallButton(QStringLiteral("rowadd"), QStringLiteral("scButton16"));
    scButton27 = scToolGroupPanel6->AddSmallButton(QStringLiteral("rowinsert"), QStringLiteral("scButton27"));
    scButton26 = scToolGroupPanel6->AddSmallButton(QStringLiteral("rowdelete"), QStringLiteral("scButton26"));
    scButton25 = scToolGroupPanel6->AddSmallButton(QStringLiteral("outdent"), QStringLiteral("scButton25"));
    scButton24 = scToolGroupPanel6->AddSmallButton(QStringLiteral("indent"), QStringLiteral("scButton24"));
    scButton35 = scToolGroupPanel6->AddSmallButton(QStringLiteral("options"), QStringLiteral("scButton35"));
    OnClick(scButton16, this, [this] { acAddRowExecute(); });
    OnClick(scButton27, this, [this] { InsertRow(); });
    OnClick(scButton26, this, [this] { DeleteSelectedRows(); });
    OnClick(scButton25, this, [this] { UpgradeRows(); });
    OnClick(scButton24, this, [this] { DowngradeRows(); });
    OnClick(scButton35, this, [this] { scButton35Click(); });

    scToolGroupPanel7 = page->AddGroup(QStringLiteral("scToolGroupPanel7"));
    scButton28 = scToolGroupPanel7->AddSmallButton(QStringLiteral("coladd"), QStringLiteral("scButton28"));
    scButton32 = scToolGroupPanel7->AddSmallButton(QStringLiteral("colinsert"), QStringLiteral("scButton32"));
    scButton31 = scToolGroupPanel7->AddSmallButton(QStringLiteral("coldelete"), QStringLiteral("scButton31"));
    scButton30 = scToolGroupPanel7->AddSmallButton(QStringLiteral("colleft"), QStringLiteral("scButton30"));
    scButton29 = scToolGroupPanel7->AddSmallButton(QStringLiteral("colright"), QStringLiteral("scButton29"));
    scButton2 = scToolGroupPanel7->AddSmallButton(QStringLiteral("options"), QStringLiteral("scButton2"));
    OnClick(scButton28, this, [this] { scButton28Click(); });
    OnClick(scButton32, this, [this] { scButton32Click(); });
    OnClick(scButton31, this, [this] { scButton31Click(); });
    OnClick(scButton30, this, [this] { scButton30Click(); });
    OnClick(scButton29, this, [this] { scButton29Click(); });
    OnClick(scButton2, this, [this] { scButton2Click(); });

    scToolGroupPanel3 = page->AddGroup(QStringLiteral("scToolGroupPanel3"));
    cbFontNames = new QComboBox;
    cbFontNames->setObjectName(QStringLiteral("cbFontNames"));
    cbFontNames->setMinimumWidth(150);
    cbFontNames->setMaxVisibleItems(20);
    cbFontSize = new QComboBox;
    cbFontSize->setObjectName(QStringLiteral("cbFontSize"));
    cbFontSize->setEditable(true);
    cbFontSize->addItems({"5", "7", "9", "10", "11", "12", "13", "15", "16", "20"});
    cbFontSize->setEditText(QStringLiteral("9"));
    cbFontSize->setMinimumWidth(56);
    {
        QHBoxLayout* row = scToolGroupPanel3->AddRow();
        row->addWidget(cbFontNames);
        row->addWidget(cbFontSize);
    }
    connect(cbFontNames, &QComboBox::textActivated, this, [this] { cbFontNamesChange(); });
    connect(cbFontSize, &QComboBox::textActivated, this, [this] { cbFontSizeChange(); });
    auto iconButton = [this](const QString& AIcon, const QString& AName) {
        auto* button = new TRibbonButton(TRibbonButton::IconOnly, AIcon);
        button->setObjectName(AName);
        return button;
    };
    scButton4 = iconButton(QStringLiteral("bold"), QStringLiteral("scButton4"));
    scButton11 = iconButton(QStringLiteral("italic"), QStringLiteral("scButton11"));
    scButton17 = iconButton(QStringLiteral("underline"), QStringLiteral("scButton17"));
    spdbtnFontColor = new TRibbonColorButton(TRibbonButton::IconOnly, QStringLiteral("fontcolor"), Qt::red);
    spdbtnFontColor->setObjectName(QStringLiteral("spdbtnFontColor"));
    spdbtnFillColor = new TRibbonColorButton(TRibbonButton::IconOnly, QStringLiteral("fillcolor"), Qt::yellow);
    spdbtnFillColor->setObjectName(QStringLiteral("spdbtnFillColor"));
    {
        QHBoxLayout* row = scToolGroupPanel3->AddRow();
        for (QWidget* w : std::initializer_list<QWidget*>{scButton4, scButton11, scButton17, spdbtnFontColor, spdbtnFillColor})
            row->addWidget(w);
    }
    scButton18 = iconButton(QStringLiteral("alignleft"), QStringLiteral("scButton18"));
    scButton19 = iconButton(QStringLiteral("aligncenter"), QStringLiteral("scButton19"));
    scButton20 = iconButton(QStringLiteral("alignright"), QStringLiteral("scButton20"));
    scButton21 = iconButton(QStringLiteral("aligntop"), QStringLiteral("scButton21"));
    scButton22 = iconButton(QStringLiteral("alignmiddle"), QStringLiteral("scButton22"));
    scButton23 = iconButton(QStringLiteral("alignbottom"), QStringLiteral("scButton23"));
    {
        QHBoxLayout* row = scToolGroupPanel3->AddRow();
        for (QWidget* w : std::initializer_list<QWidget*>{scButton18, scButton19, scButton20, scButton21, scButton22, scButton23})
            row->addWidget(w);
    }
    for (TRibbonButton* b : {scButton4, scButton11, scButton17, scButton18, scButton19, scButton20, scButton21, scButton22,
                             scButton23})
        b->setParent(scToolGroupPanel3);
    spdbtnFontColor->setParent(scToolGroupPanel3);
    spdbtnFillColor->setParent(scToolGroupPanel3);
    OnClick(scButton4, this, [this] { scButton4Click(); });
    OnClick(scButton11, this, [this] { scButton11Click(); });
    OnClick(scButton17, this, [this] { scButton17Click(); });
    OnClick(spdbtnFontColor, this, [this] { spdbtnFontColorClick(); });
    OnClick(spdbtnFillColor, this, [this] { spdbtnFillColorClick(); });
    OnClick(scButton18, this, [this] { SetCellHorzAlignment(TCellHorzAlign::chaLeft); });
    OnClick(scButton19, this, [this] { SetCellHorzAlignment(TCellHorzAlign::chaCenter); });
    OnClick(scButton20, this, [this] { SetCellHorzAlignment(TCellHorzAlign::chaRight); });
    OnClick(scButton21, this, [this] { SetCellVertAlignment(TCellVerticalAlign::cvaTop); });
    OnClick(scButton22, this, [this] { SetCellVertAlignment(TCellVerticalAlign::cvaCenter); });
    OnClick(scButton23, this, [this] { SetCellVertAlignment(TCellVerticalAlign::cvaBottom); });

    scToolGroupPanel4 = page->AddGroup(QStringLiteral("scToolGroupPanel4"));
    CBBarStyle = new QComboBox;
    CBBarStyle->setObjectName(QStringLiteral("CBBarStyle"));
    CBBarStyle->setMinimumWidth(110);
    scLabel1 = scToolGroupPanel4->AddLabelled(CBBarStyle, QStringLiteral("scLabel1"));
    connect(CBBarStyle, &QComboBox::currentIndexChanged, this, [this] { CBBarStyleChange(); });
    scButton6 = scToolGroupPanel4->AddSmallButton(QStringLiteral("bardelete"), QStringLiteral("scButton6"));
    scButton7 = scToolGroupPanel4->AddSmallButton(QStringLiteral("linkdelete"), QStringLiteral("scButton7"));
    scButton8 = scToolGroupPanel4->AddLargeButton(QStringLiteral("options"), QStringLiteral("scButton8"));
    OnClick(scButton6, this, [this] { scButton6Click(); });
    OnClick(scButton7, this, [this] { scButton7Click(); });
    OnClick(scButton8, this, [this] { scButton8Click(); });
    // The chart's bar context menu offers the bar pop-up's delete.
    BarPopUp = new QMenu(this);
    Delete2 = BarPopUp->addAction(ResStr(TResId::rsMainDelete));
    connect(Delete2, &QAction::triggered, this, [this] { DeleteBar(); });
    connect(BarPopUp, &QMenu::aboutToShow, this, [this] { Delete2->setText(ResStr(TResId::rsMainDelete)); });
    GanttChart1->PopupMenuBar = BarPopUp;

    scToolGroupPanel5 = page->AddGroup(QStringLiteral("scToolGroupPanel5"));
    scButton12 = scToolGroupPanel5->AddLargeButton(QStringLiteral("chart"), QStringLiteral("scButton12"));
    PopupMenuChart = new QMenu(this);
    Gantt1 = PopupMenuChart->addAction(RibbonIcon(QStringLiteral("gantt")), QString());
    Gantt1->setToolTip(QStringLiteral("Gantt chart"));
    AOA = PopupMenuChart->addAction(RibbonIcon(QStringLiteral("aoa")), QString());
    AOA->setToolTip(QStringLiteral("Time-Scaled Network Diagram"));
    Pert1 = PopupMenuChart->addAction(RibbonIcon(QStringLiteral("pert")), QString());
    Pert1->setToolTip(QStringLiteral("Program Evaluation and Review Technique"));
    // The DCA view has no picture of its own; the view switch offers every view a project can
    // be saved in.
    Dca1 = PopupMenuChart->addAction(QString());
    for (QAction* item : {Gantt1, AOA, Pert1, Dca1})
        item->setCheckable(true);
    Gantt1->setChecked(true);
    connect(Gantt1, &QAction::triggered, this, [this] { Gantt1Click(); });
    connect(AOA, &QAction::triggered, this, [this] { AOAClick(); });
    connect(Pert1, &QAction::triggered, this, [this] { Pert1Click(); });
    connect(Dca1, &QAction::triggered, this, [this] { Dca1Click(); });
    scButton12->SetDropDownMenu(PopupMenuChart);
    Option_Button = scToolGroupPanel5->AddLargeButton(QStringLiteral("options"), QStringLiteral("Option_Button"));
    OnClick(Option_Button, this, [this] { Option_ButtonClick(); });
    page->Finish();
}

void TfrmMain::CreateProjectPage()
{
    TRibbonPage* page = scGPToolPager1->AddPage(QStringLiteral("ProjectPage"));

    scToolGroupPanel12 = page->AddGroup(QStringLiteral("scToolGroupPanel12"));
    scSpinEdit1 = NewSpinEdit(10000);
    scSpinEdit1->setObjectName(QStringLiteral("scSpinEdit1"));
    scSpinEdit2 = NewSpinEdit(2000);
    scSpinEdit2->setObjectName(QStringLiteral("scSpinEdit2"));
    scLabel2 = scToolGroupPanel12->AddLabelled(scSpinEdit1, QStringLiteral("scLabel2"));
    scLabel3 = scToolGroupPanel12->AddLabelled(scSpinEdit2, QStringLiteral("scLabel3"));
    DateTimePicker_StartDate = NewDatePicker();
    DateTimePicker_StartDate->setObjectName(QStringLiteral("DateTimePicker_StartDate"));
    DateTimePicker_ScrollRangeStart = NewDatePicker();
    DateTimePicker_ScrollRangeStart->setObjectName(QStringLiteral("DateTimePicker_ScrollRangeStart"));
    DateTimePicker_ScrollRangeEnd = NewDatePicker();
    DateTimePicker_ScrollRangeEnd->setObjectName(QStringLiteral("DateTimePicker_ScrollRangeEnd"));
    scLabel7 = scToolGroupPanel12->AddLabelled(DateTimePicker_StartDate, QStringLiteral("scLabel7"));
    scLabel8 = scToolGroupPanel12->AddLabelled(DateTimePicker_ScrollRangeStart, QStringLiteral("scLabel8"));
    scLabel9 = scToolGroupPanel12->AddLabelled(DateTimePicker_ScrollRangeEnd, QStringLiteral("scLabel9"));
    connect(scSpinEdit1, &QSpinBox::valueChanged, this, [this] { scSpinEdit1Change(); });
    connect(scSpinEdit2, &QSpinBox::valueChanged, this, [this] { scSpinEdit2Change(); });
    connect(DateTimePicker_StartDate, &QDateEdit::dateChanged, this, [this] { DateTimePicker_StartDateChange(); });
    connect(DateTimePicker_ScrollRangeStart, &QDateEdit::dateChanged, this,
            [this] { DateTimePicker_ScrollRangeStartChange(); });
    connect(DateTimePicker_ScrollRangeEnd, &QDateEdit::dateChanged, this,
            [this] { DateTimePicker_ScrollRangeEndChange(); });

    // The legend group stays hidden: the legend shows only on printed pages.
    scToolGroupPanel13 = page->AddGroup(QStringLiteral("scToolGroupPanel13"));
    scToolGroupPanel13->SetCaption(QStringLiteral("图例"));
    scSpinEdit3 = NewSpinEdit(100);
    scSpinEdit3->setObjectName(QStringLiteral("scSpinEdit3"));
    scLabel4 = scToolGroupPanel13->AddLabelled(scSpinEdit3, QStringLiteral("scLabel4"));
    scLabel4->setText(QStringLiteral("框线宽度"));
    connect(scSpinEdit3, &QSpinBox::valueChanged, this, [this] { scSpinEdit3Change(); });
    scButton41 = scToolGroupPanel13->AddSmallButton(QStringLiteral("color"), QStringLiteral("scButton41"));
    scButton41->SetCaption(QStringLiteral("边框颜色"));
    scButton42 = scToolGroupPanel13->AddSmallButton(QStringLiteral("color"), QStringLiteral("scButton42"));
    scButton42->SetCaption(QStringLiteral("颜色"));
    OnClick(scButton41, this, [this] { scButton41Click(); });
    OnClick(scButton42, this, [this] { scButton42Click(); });
    scButton37 = scToolGroupPanel13->AddLargeButton(QStringLiteral("options"), QStringLiteral("scButton37"));
    scButton37->SetCaption(QStringLiteral("位置"));
    PopupMenu6 = new QMenu(this);
    auto* legendGroup = new QActionGroup(this);
    Below = PopupMenu6->addAction(QStringLiteral("下方"));
    Right = PopupMenu6->addAction(QStringLiteral("右方"));
    for (QAction* item : {Below, Right}) {
        item->setCheckable(true);
        legendGroup->addAction(item);
    }
    Below->setChecked(true);
    connect(Below, &QAction::triggered, this, [this] { BelowClick(); });
    connect(Right, &QAction::triggered, this, [this] { RightClick(); });
    scButton37->SetDropDownMenu(PopupMenu6);
    scToolGroupPanel13->setVisible(false);

    scToolGroupPanel15 = page->AddGroup(QStringLiteral("scToolGroupPanel15"));
    scSpinEdit4 = NewSpinEdit(100000);
    scSpinEdit4->setObjectName(QStringLiteral("scSpinEdit4"));
    scSpinEdit5 = NewSpinEdit(100000);
    scSpinEdit5->setObjectName(QStringLiteral("scSpinEdit5"));
    scLabel5 = scToolGroupPanel15->AddLabelled(scSpinEdit4, QStringLiteral("scLabel5"));
    scLabel6 = scToolGroupPanel15->AddLabelled(scSpinEdit5, QStringLiteral("scLabel6"));
    connect(scSpinEdit4, &QSpinBox::valueChanged, this, [this] { scSpinEdit4Change(); });
    connect(scSpinEdit5, &QSpinBox::valueChanged, this, [this] { scSpinEdit5Change(); });
    scButton48 = scToolGroupPanel15->AddSmallButton(QStringLiteral("gridcolor"), QStringLiteral("scButton48"));
    scButton34 = scToolGroupPanel15->AddLargeButton(QStringLiteral("title"), QStringLiteral("scButton34"));
    scButton36 = scToolGroupPanel15->AddLargeButton(QStringLiteral("subtitle"), QStringLiteral("scButton36"));
    OnClick(scButton48, this, [this] { scButton48Click(); });
    OnClick(scButton34, this, [this] { scButton34Click(); });
    OnClick(scButton36, this, [this] { scButton36Click(); });

    scToolGroupPanel16 = page->AddGroup(QStringLiteral("scToolGroupPanel16"));
    scButton1 = scToolGroupPanel16->AddLargeButton(QStringLiteral("datetime"), QStringLiteral("scButton1"));
    PopupMenu2 = new QMenu(this);
    auto* modes = new QActionGroup(this);
    Hours1 = PopupMenu2->addAction(QString());
    Days1 = PopupMenu2->addAction(QString());
    Weeks1 = PopupMenu2->addAction(QString());
    Months1 = PopupMenu2->addAction(QString());
    Quarter1 = PopupMenu2->addAction(QString());
    Years1 = PopupMenu2->addAction(QString());
    int tag = 0;
    for (QAction* item : {Hours1, Days1, Weeks1, Months1, Quarter1, Years1}) {
        item->setCheckable(true);
        item->setData(tag++);
        modes->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { bnClickTimeMode(item); });
    }
    Days1->setChecked(true);
    scButton1->SetDropDownMenu(PopupMenu2);
    scButton3 = scToolGroupPanel16->AddLargeButton(QStringLiteral("timescale"), QStringLiteral("scButton3"));
    scButton39 = scToolGroupPanel16->AddLargeButton(QStringLiteral("calendar"), QStringLiteral("scButton39"));
    OnClick(scButton3, this, [this] { scButton3Click(); });
    OnClick(scButton39, this, [this] { scButton39Click(); });

    scToolGroupPanel10 = page->AddGroup(QStringLiteral("scToolGroupPanel10"));
    scButton50 = scToolGroupPanel10->AddLargeButton(QStringLiteral("people"), QStringLiteral("scButton50"));
    OnClick(scButton50, this, [this] { scButton50Click(); });

    scToolGroupPanel11 = page->AddGroup(QStringLiteral("scToolGroupPanel11"));
    scButton33 = scToolGroupPanel11->AddSmallButton(QStringLiteral("color"), QStringLiteral("scButton33"));
    scButton5 = scToolGroupPanel11->AddSmallButton(QStringLiteral("rowcolor"), QStringLiteral("scButton5"));
    scButton44 = scToolGroupPanel11->AddSmallButton(QStringLiteral("gridcolor"), QStringLiteral("scButton44"));
    scButton46 = scToolGroupPanel11->AddSmallButton(QStringLiteral("gridcolor"), QStringLiteral("scButton46"));
    scButton45 = scToolGroupPanel11->AddSmallButton(QStringLiteral("color"), QStringLiteral("scButton45"));
    OnClick(scButton33, this, [this] { scButton33Click(); });
    OnClick(scButton5, this, [this] { scButton5Click(); });
    OnClick(scButton44, this, [this] { scButton44Click(); });
    OnClick(scButton46, this, [this] { scButton46Click(); });
    OnClick(scButton45, this, [this] { scButton45Click(); });
    page->Finish();
}

void TfrmMain::CreateAIPage()
{
    TRibbonPage* page = scGPToolPager1->AddPage(QStringLiteral("AIPage"));
    scToolGroupPanel14 = page->AddGroup(QStringLiteral("scToolGroupPanel14"));
    scToolGroupPanel14->SetCaption(QStringLiteral("LLM"));
    scButton38 = scToolGroupPanel14->AddLargeButton(QStringLiteral("ai"), QStringLiteral("scButton38"));
    scButton51 = scToolGroupPanel14->AddLargeButton(QStringLiteral("key"), QStringLiteral("scButton51"));
    OnClick(scButton38, this, [this] { scButton38Click(); });
    OnClick(scButton51, this, [this] { scButton51Click(); });
    page->Finish();
}

void TfrmMain::CreateHelpPage()
{
    TRibbonPage* page = scGPToolPager1->AddPage(QStringLiteral("HelpPage"));
    scToolGroupPanel9 = page->AddGroup(QStringLiteral("scToolGroupPanel9"));
    scButton49 = scToolGroupPanel9->AddLargeButton(QStringLiteral("options"), QStringLiteral("scButton49"));
    scButton15 = scToolGroupPanel9->AddLargeButton(QStringLiteral("help"), QStringLiteral("scButton15"));
    scButton14 = scToolGroupPanel9->AddLargeButton(QStringLiteral("about"), QStringLiteral("scButton14"));
    OnClick(scButton49, this, [this] { scButton49Click(); });
    OnClick(scButton15, this, [this] { scButton15Click(); });
    OnClick(scButton14, this, [this] { scButton14Click(); });
    page->Finish();
}
