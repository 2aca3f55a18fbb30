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
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include "defaultproject.h"
#include "ganttcalendar.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "gantthelpers.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttviewsettings.h"
#include "gantttreecelleditor.h"
#include "gantteditors.h"
#include "ganttindicator.h"
#include "ganttlegend.h"
#include "ganttresources.h"
#include "ganttselection.h"
#include "ganttundoredo.h"
#include "inifiles.h"
#include "languagesetup.h"
#include "legenddrawings.h"
#include "messages.h"
#include "networkpainters.h"
#include "paths.h"
#include "picturecache.h"
#include "projectfilevalues.h"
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

// A window system without a window manager ignores "maximised", so the window's own size must
// already fit the screen's free area: the size asked for, at most that area, centred in it.
void FitIntoScreen(QWidget* AWindow, const QSize& ASize)
{
    const QScreen* screen = AWindow->screen();
    if (!screen) {
        AWindow->resize(ASize);
        return;
    }
    // The frame the window system adds is known once the platform window exists.
    AWindow->winId();
    const QWindow* handle = AWindow->windowHandle();
    const QRect free = screen->availableGeometry().marginsRemoved(handle ? handle->frameMargins() : QMargins());
    const QSize size = ASize.boundedTo(free.size()).expandedTo(AWindow->minimumSize());
    AWindow->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, free));
}

} // namespace

TfrmMain::TfrmMain(const QStringList& AArguments, QWidget* AParent) : QMainWindow(AParent)
{
    setObjectName(QStringLiteral("frmMain"));
    setMinimumSize(530, 200);
    FitIntoScreen(this, QSize(1766, 802));
    setWindowIcon(RibbonIcon(QStringLiteral("app")));
    RegisterNetworkPainters();
    GanttChart1 = new TGanttChart(this);
    GanttChart1->setObjectName(QStringLiteral("GanttChart1"));
    setCentralWidget(GanttChart1);
    ApplyFormDefaults(GanttChart1);
    CreateRibbon();
    BindChartEvents();
    FormCreate(AArguments);
    // A picture whose decoding fails once it is drawn (damage its bytes did not show, or more
    // processor time than a decoding may take), or whose legend does not read, is named once,
    // with the others that the same action made fail, when the work it asked for has ended.
    const auto failed = [this](const QString& APlace, const QString& AReason) {
        const QString line = (APlace.isEmpty() ? QStringLiteral("A picture") : APlace) + QStringLiteral(": ") + AReason;
        if (!FFailedPictures.contains(line))
            FFailedPictures << line;
        SayFailedPicturesOnceSettled();
    };
    FPictureFailures = TPictureCache::Instance().AddFailureListener([failed](const TPicture& APicture) {
        failed(APicture.Place(), projectfile::PictureNotShownReason(APicture));
    });
    FLegendFailures = TLegendDrawings::Instance().AddFailureListener(failed);
    FPicturesSettled = TPictureCache::Instance().AddReadyListener([this] { SayFailedPicturesOnceSettled(); });
    if (!frmMain)
        frmMain = this;
}

TfrmMain::~TfrmMain()
{
    TPictureCache::Instance().RemoveListener(FPictureFailures);
    TPictureCache::Instance().RemoveListener(FPicturesSettled);
    TLegendDrawings::Instance().RemoveListener(FLegendFailures);
}

void TfrmMain::SayFailedPicturesOnceSettled()
{
    if (FFailedPictures.isEmpty() || FFailuresSaying || FFailuresWaitForBox || TPictureCache::Instance().Busy())
        return;
    // Never over another box (the open's own warnings, a question, a dialog): once the last
    // one closes.
    const auto waitForBox = [this] {
        if (!ModalBoxOpen())
            return false;
        FFailuresWaitForBox = true;
        AfterModalBox(this, [this] {
            FFailuresWaitForBox = false;
            SayFailedPicturesOnceSettled();
        });
        return true;
    };
    if (waitForBox())
        return;
    FFailuresSaying = true;
    // After the listeners of this round: a view they redraw may ask for more decodings of the
    // same action, whose failures then join this message.
    QTimer::singleShot(0, this, [this, waitForBox] {
        if (TPictureCache::Instance().Busy() || waitForBox()) {
            FFailuresSaying = false;
            return;
        }
        QStringList lines = std::exchange(FFailedPictures, {});
        constexpr int MaxLines = 50;
        if (lines.size() > MaxLines) {
            const qsizetype more = lines.size() - MaxLines;
            lines.resize(MaxLines);
            lines << QStringLiteral("\u2026 and %1 more").arg(QLocale(QLocale::English).toString(more));
        }
        // Failures found while the message is open wait for it to close.
        ShowWarning(ResStr(TResId::rsOpenPicturesNotShown) + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')));
        FFailuresSaying = false;
        SayFailedPicturesOnceSettled();
    });
}

bool TfrmMain::Modified() const
{
    return GanttChart1->Modified();
}

void TfrmMain::SetModified(bool AValue)
{
    GanttChart1->SetModified(AValue);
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

bool TfrmMain::StoreOpenEdit()
{
    return GanttChart1->TreeCellEditor()->PostEditor(0);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // The question below counts an open edit; a refused one keeps the window open.
    if (!StoreOpenEdit()) {
        event->ignore();
        return;
    }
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
    CaptionRibbon();
    {
        const QSignalBlocker blocker(CBBarStyle);
        CBBarStyle->clear();
        CBBarStyle->addItems({ResStr(TResId::rsTaskBar), ResStr(TResId::rsProgressBar), ResStr(TResId::rsMilestone),
                              ResStr(TResId::rsMainTextBar), ResStr(TResId::rsMainImageBar)});
    }
    ShowDragNewBarType();
    GanttChart1->DataController()->LocalizePertTitles();
    if (OpenOrNew != OpenGanttFile)
        CaptionDefaultColumns(GanttChart1);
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
    scSpinEdit4->setValue(GanttChart1->PertChartView()->MaxWidth());
    scSpinEdit5->setValue(GanttChart1->PertChartView()->MaxHeight());
    DateTimePicker_StartDate->setDate(ToQDate(GanttChart1->GanttChartView()->StartDate()));
    DateTimePicker_ScrollRangeStart->setDate(ToQDate(GanttChart1->GanttChartView()->ScrollRangeStart()));
    DateTimePicker_ScrollRangeEnd->setDate(ToQDate(GanttChart1->GanttChartView()->ScrollRangeEnd()));
    ShowDragNewBarType();
    // The menus' ticks follow the chart too.
    TickMenuItem("scButton10", static_cast<int>(GanttChart1->IndicatorColumn()->Numeration()));
    TickMenuItem("scButton1", static_cast<int>(GanttChart1->GanttChartView()->TimeMode()));
    TickMenuItem("scButton12", static_cast<int>(GanttChart1->GraphType()));
    TickMenuItem("scButton37", static_cast<int>(GanttChart1->Legend()->Position));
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
    Command<TRibbonColorButton>("spdbtnFillColor")->SetColor(ColorToQColor(color));
    SetCellColor(color);
}

void TfrmMain::spdbtnFontColorClick()
{
    TColor color;
    if (!PickColor(color))
        return;
    Command<TRibbonColorButton>("spdbtnFontColor")->SetColor(ColorToQColor(color));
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
