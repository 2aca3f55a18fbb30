#pragma once

// The main window: the ribbon above one chart that holds the project. Its implementation is
// split by topic:
//   main_frm.cpp          construction, captions, default project, show and close
//   main_frm_ribbon.cpp   the ribbon, built from its table of commands
//   main_frm_commands.cpp row, column, bar and link commands
//   main_frm_format.cpp   cell formatting, clipboard and colour commands
//   main_frm_view.cpp     view commands: graph type, numbering, time mode, dates, legend, PERT title
//   main_frm_events.cpp   the chart's event handlers, undo and redo with their history menus
//   main_frm_file.cpp     project commands (new, open, save, save as) and the File page
//   main_frm_ai.cpp       the AI assistant and the predecessor column
//   main_frm_print.cpp    the print preview command
//   main_frm_dialogs.cpp  the property dialogs
// Commands whose files are not written yet have empty bodies in main_frm_stubs.cpp.

#include <QMainWindow>
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "bulkprogress.h"
#include "colors.h"
#include "fonts.h"
#include "input.h"
#include "ganttconsts.h"
#include "object.h"
#include "registryinifile.h"
#include "ribbon.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QSpinBox;
class QUrl;
class TGanttChart;
class TGanttPrintPreview;
struct TProjectPrintSettings;
class TGanttBaseBar;
class TGanttCell;
class TGanttRow;
class TPredecessorColumn;
enum class TChartColor : int;
enum class TViewSetting : int;
class TRibbonButton;
class TRibbonColorButton;
class TProjectFileCommands;
class TProjectCommands;
class TGanttProjectFile;
class TfrmMenu_File;
class TImageList;

// The project states of the main window.
inline const QString NewGanttFile = QStringLiteral("NewGanttFile");
inline const QString OpenGanttFile = QStringLiteral("OpenGanttFile");
inline const QString OpenVududIdavGanttFile = QStringLiteral("OpenVududIdavGanttFile");
inline const QString StartGanttFile = QStringLiteral("StartGanttFile");

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // AArguments are the command-line arguments after the program name; only the first counts.
    explicit TfrmMain(const QStringList& AArguments = {}, QWidget* AParent = nullptr);
    ~TfrmMain() override;

    // --- Project state ----------------------------------------------------------------------
    // The chart that holds the project; every other window reaches the project through it.
    TGanttChart* GanttChart1 = nullptr;
    // A full path once the project was opened or saved, else "NewProject" + a number.
    QString GantteFileName;
    // NewGanttFile, OpenGanttFile or (while a command-line file is read) OpenVududIdavGanttFile.
    QString OpenOrNew = NewGanttFile;
    // True once the print command prepared the page settings for the current project.
    bool PrintPreviewModified = false;
    // The number of the last "NewProject" name handed out.
    int ProjectCounter = 0;
    // The grid column the user last pointed at; -1 for the row-number column.
    int CurrentColumnIndex = 0;
    // The settings store of the image list editor, on the registry key
    // "Software\RuRazo\Quorvatel\RodEzuvEzuDoda".
    std::unique_ptr<TRegistryIniFile> FIni;
    // The unsaved-changes flag of the project (the chart's).
    bool Modified() const;
    void SetModified(bool AValue);
    // Milliseconds an open or a paste runs before it shows its progress.
    int ProgressAfterMs = TBulkProgress::DefaultShowAfterMs;

    // --- Shared operations ------------------------------------------------------------------
    // Re-captions the ribbon in the current language; a project not opened from a file also
    // gets the default column captions.
    void LocalizeDlg();
    // Resets the chart to the default empty project: one empty row, no undo history.
    void InitEmptyProject();
    // The project of the New command: the default empty project without rows, the default
    // time scales, the next "NewProject" name.
    void ResetToNewProject();
    // Copies the chart's values into the project tab's spin edits and date pickers, and ticks
    // the numbering, time-mode, chart-type and legend menus by the chart.
    void RefreshProjectControls();
    // GantteFileName + eight blanks + the product name.
    void UpdateCaption();
    static QString CaptionFor(const QString& AFileName);
    void FillFontNames();
    void AddWeekendCategories();
    // The bar style box shows the kind of bar that drawing in the chart makes.
    void ShowDragNewBarType();
    // After a ribbon command the chart (the grid) has the keyboard again.
    void ReturnKeyboardToChart();

    // --- Project file and File page (main_frm_file.cpp) ------------------------------------------
    // The project commands with their file dialogs, the project file and the File page; made
    // on first use and owned by the window.
    TProjectCommands& ProjectCommands();
    TGanttProjectFile& ProjectFile();
    // The image list that every image-combo column shows; the project file reads and writes it.
    TImageList* ImageComboBoxEditor_ImageList();
    TfrmMenu_File* frmMenu_File();

    // --- Hooks that tests and dialogs answer ---------------------------------------------------
    // Shows a page in the browser (QDesktopServices::openUrl when empty); False when it failed.
    std::function<bool(const QUrl& AUrl)> OnOpenUrl;

    // --- Ribbon (main_frm_ribbon.cpp) ----------------------------------------------------------
    // Its pages, groups, buttons, menu items and editor labels are built from one table of
    // commands and found by their component's name (e.g. "scButton16", "Gantt1", "scLabel2").
    TRibbon* scGPToolPager1 = nullptr;
    QToolButton* scGPButton1 = nullptr; // File button
    // The ribbon control or menu item named AId; nil for a name the ribbon does not have.
    QObject* CommandObject(const QString& AId) const;
    template <typename T = TRibbonButton>
    T* Command(const QString& AId) const
    {
        return qobject_cast<T*>(CommandObject(AId));
    }
    // Undo and redo with their shortcuts and history menus.
    QAction* acUndo = nullptr; // Ctrl+Z
    QAction* acRedo = nullptr; // Ctrl+Y
    QMenu* PopupMenu5 = nullptr;
    QMenu* Undo1 = nullptr; // undo history
    QMenu* Redo1 = nullptr; // redo history
    // The chart's bar context menu.
    QMenu* BarPopUp = nullptr;
    QAction* Delete2 = nullptr;
    // The ribbon's editors.
    QComboBox* cbFontNames = nullptr;
    QComboBox* cbFontSize = nullptr;
    QComboBox* CBBarStyle = nullptr;
    QSpinBox* scSpinEdit1 = nullptr; // tree width
    QSpinBox* scSpinEdit2 = nullptr; // cell width
    QSpinBox* scSpinEdit3 = nullptr; // legend frame width
    QSpinBox* scSpinEdit4 = nullptr; // PERT width
    QSpinBox* scSpinEdit5 = nullptr; // PERT height
    QDateEdit* DateTimePicker_StartDate = nullptr;
    QDateEdit* DateTimePicker_ScrollRangeStart = nullptr;
    QDateEdit* DateTimePicker_ScrollRangeEnd = nullptr;

    // --- Captions and view controls (main_frm.cpp) --------------------------------------------
    void scSpinEdit1Change();
    void scSpinEdit2Change();
    void scSpinEdit3Change();
    void scSpinEdit4Change();
    void scSpinEdit5Change();
    void SetNumeration(TRowNumeration Value);
    void SetTimeMode(TGanttChartTimeMode Value);
    void SelectionToFontControls();
    void spdbtnFillColorClick();
    void spdbtnFontColorClick();

    // --- Row, column, bar and link commands (main_frm_commands.cpp) ----------------------------
    void AddRowClick();
    void InsertRow();
    void DeleteSelectedRows();
    void UpgradeRows();
    void DowngradeRows();
    void AddColumnClick();
    void InsertColumnClick();
    void DeleteColumnClick();
    void MoveColumnLeftClick();
    void MoveColumnRightClick();
    void CBBarStyleChange();
    void DeleteBarsClick();
    void DeleteLinkClick();
    void DeleteBar(); // the bar pop-up's delete
    void bnClearAll();

    // --- Formatting (main_frm_format.cpp) ---------------------------------------------------
    void SetCellColor(TColor Value);
    void SetCellHorzAlignment(TCellHorzAlign Value);
    void SetCellVertAlignment(TCellVerticalAlign Value);
    void SetCellFontName(const QString& Name);
    void SetCellFontColor(TColor Value);
    void SetCellFontSize(int Value);
    void SetCellFontStyle(TFontStyles Styles, bool Add);
    void cbFontNamesChange();
    void cbFontSizeChange();
    void BoldClick();
    void ItalicClick();
    void UnderlineClick();
    void CutClick();
    // The alignment buttons: ATag is the TCellHorzAlign, respectively TCellVerticalAlign.
    void AlignCellsHorizontally(int ATag);
    void AlignCellsVertically(int ATag);
    void CopyClick();
    void PasteClick();
    void EmptyAreaColorClick();
    void RowColorClick();
    void FrameColorClick();
    void SoftGridColorClick();
    void GridLineColorClick();
    void PertGridColorClick();
    void LegendFrameColorClick();
    void LegendColorClick();
    bool BoldToggle = false;
    bool ItalicToggle = false;
    bool UnderlineToggle = false;

    // --- View commands (main_frm_view.cpp) ----------------------------------------------------
    void ShowGanttClick();
    void ShowPertClick();
    void ShowAOAClick();
    void ShowDcaClick();
    // The numbering and time-mode menus: ATag is the chosen item's value.
    void ChooseNumbering(int ATag);
    void ChooseTimeMode(int ATag);
    void LegendBelowClick();
    void LegendRightClick();
    void DateTimePicker_StartDateChange();
    void DateTimePicker_ScrollRangeStartChange();
    void DateTimePicker_ScrollRangeEndChange();
    void PertTitleClick();
    // The subtitle button edits the title as well.
    void PertSubtitleClick();
    void HelpClick();
    // The help page shipped with the program, written out as a file the browser can show;
    // empty when it could not be written.
    static QString HelpPageFile();

    // --- Chart events, undo and redo (main_frm_events.cpp) -----------------------------------
    void GanttChart1AfterBarAdd(TGanttBaseBar* Bar);
    void GanttChart1BarMouseDown(TObject* Sender, TShiftState Shift);
    void GanttChart1CellMouseDown(TObject* Sender);
    void GanttChart1ColumnHeaderMouseDown(TObject* Sender);
    void GanttChart1IndicatorColumnHeaderMouseDown(TObject* Sender);
    void GanttChart1SelectionChanged();
    void GanttChart1SplitterMoved();
    void acUndoExecute();
    void acRedoExecute();
    // The ribbon's undo and redo buttons run the actions (nothing while these are disabled).
    void UndoClick();
    void RedoClick();
    void RefreshUndoRedoMenus();
    void UndoToEntryClick(int ATag);
    void RedoToEntryClick(int ATag);

    // --- Project commands and File page (main_frm_file.cpp) -----------------------------------
    void NewClick();
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    bool SaveFile(bool ASaveAs);
    void SaveTo_XML_ZipFile(const QString& AFileName);
    void Open_File(const QString& Filename);
    // Opens the File page below the File button.
    void scGPButton1DropDown();

    // --- AI assistant and predecessor column (main_frm_ai.cpp) --------------------------------
    void AIAssistantClick();
    void AIKeysClick();
    void GanttChart1CellStartEditing(TGanttCell* Cell);
    void GanttChart1CellValidate(TGanttCell* Cell, QVariant& AValue, QString& AText);
    void GanttChart1AfterConnectionAccepted(TObject* Sender, TGanttBaseBar* BarFrom, TGanttBaseBar* BarTo,
                                            TBarConnectionType AConnectionType, bool& ACreateConnection,
                                            bool& AAutoResolveConnection);
    // A link the user deleted: the predecessor cells follow.
    void GanttChart1AfterLinkRemoved(TGanttBaseBar* BarFrom, TGanttBaseBar* BarTo);

    // --- Print preview (main_frm_print.cpp) ---------------------------------------------------
    // The File page's print item: prepares the page settings of the preview of the chart's
    // graph type (those of a new project on the first run for a new project) and opens it.
    void bnPrintPreview();
    // The print previews of the Gantt, AOA and PERT graphs, bound to the chart; their page
    // settings are the project's: a preview starts from those the project file read at open
    // (or those of a new project), and a save takes them back.
    TGanttPrintPreview* GanttPrintPreview_Gantt();
    TGanttPrintPreview* GanttPrintPreview_AOA();
    TGanttPrintPreview* GanttPrintPreview_PERT();
    // The page settings of the previews made so far (nil for the others).
    TProjectPrintSettings ProjectPrintSettings();

    // --- Property dialogs (main_frm_dialogs.cpp) ----------------------------------------------
    // The dialog of a bar by its kind; Sender that is no bar does nothing.
    void EditBar(TObject* Sender);
    void BarSettingsClick();
    void ColumnSettingsClick();
    void RowSettingsClick();
    void PeopleClick();
    void TimeScalesClick();
    void WorkingCalendarClick();
    void AppOptionsClick();
    void AboutClick();
    void ChartOptionsClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The picture cache's listeners of failed and ended decodings (and the legends' of those
    // that do not read), and what failed since it last said so (each picture named once). What
    // one action makes fail is said in one message once its work on pictures has ended; one
    // message at a time, never over another box.
    int FPictureFailures = 0;
    int FPicturesSettled = 0;
    int FLegendFailures = 0;
    QStringList FFailedPictures;
    bool FFailuresSaying = false;
    bool FFailuresWaitForBox = false;
    void SayFailedPicturesOnceSettled();
    // Made on first use (shared: the deleter is fixed where the type is known).
    std::shared_ptr<TGanttPrintPreview> FPrintPreviews[3];
    TGanttPrintPreview* PrintPreviewAt(int AIndex);
    TProjectFileCommands& FileCommands();
    // Runs a project command on the window's state (name, state, counter, print flag).
    void RunFileCommand(const std::function<void(TProjectCommands&)>& ACommand);
    TProjectFileCommands* FFileCommands = nullptr;
    // A command must not run over an open cell edit: stored first, the text lands in the cell it
    // was typed into, the command sees it, and one undo takes back the command alone. A refused
    // text keeps its editor, with its message, and holds the command back (false).
    bool StoreOpenEdit();

    void FormCreate(const QStringList& AArguments);
    void FormShow();
    void CreateRibbon();
    void CreateRibbonEditors();
    // Sets the caption and tool tip of every ribbon control that has them in the table.
    void CaptionRibbon();
    // The ribbon's controls and menu items by their names.
    QHash<QString, QObject*> FCommands;
    void BindChartEvents();
    // Asks the colour dialog; the colour chosen last is offered again.
    bool PickColor(TColor& AColor);
    // A styled message box with one OK button.
    void ShowInfo(const QString& AText);
    void ShowWarning(const QString& AText);
    // The selected cells, for the formatting operations.
    std::vector<TGanttCell*> SelectedCells() const;
    // Bold, italic and underline: flips the toggle and applies it, with cells selected only.
    void ToggleCellStyle(bool& AToggle, TFontStyle AStyle);
    // The selected cell whose column a column command changes, after the open edit is stored;
    // null when the edit is refused or, with a message asking for one, no cell is selected.
    const TGanttCell* CellOfColumnCommand();
    // The column of the first selected cell moves by ADelta places, within the columns.
    void MoveSelectedColumn(int ADelta);
    // The chart shows AType, and the chart-type menu ticks it.
    void ShowGraph(TGraphType AType);
    // In the drop-down menu of the button AMenuButton, only the item whose value is AValue is
    // ticked.
    void TickMenuItem(const char* AMenuButton, int AValue);
    void PlaceLegend(TGanttLegendPosition APosition);
    // A view command's one call: the data controller sets it and marks the project modified.
    bool SetViewSetting(TViewSetting AWhich, double AValue);
    // A colour command of the project tab: the colour dialog, then the chart's colour AWhich.
    void ApplyChartColor(TChartColor AWhich);
    TColor FLastColor = clBlack;
    bool FShownOnce = false;
    // Keeps the before-work cells and the links in step.
    std::unique_ptr<TPredecessorColumn> FPredecessors;
};

// The application's main window (nil before it is created).
extern QPointer<TfrmMain> frmMain;
