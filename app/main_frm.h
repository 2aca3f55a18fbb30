#pragma once

// The main window: the ribbon above one chart that holds the project. Its implementation is
// split by topic:
//   main_frm.cpp          construction, ribbon, captions, default project, show and close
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

    // --- Ribbon: tabs and groups --------------------------------------------------------------
    TRibbon* scGPToolPager1 = nullptr;
    QToolButton* scGPButton1 = nullptr;       // File button
    TRibbonGroup* scToolGroupPanel1 = nullptr;  // File
    TRibbonGroup* scToolGroupPanel2 = nullptr;  // Edit
    TRibbonGroup* scToolGroupPanel8 = nullptr;  // Clipboard
    TRibbonGroup* scToolGroupPanel6 = nullptr;  // Row
    TRibbonGroup* scToolGroupPanel7 = nullptr;  // Column
    TRibbonGroup* scToolGroupPanel3 = nullptr;  // Cell
    TRibbonGroup* scToolGroupPanel4 = nullptr;  // Bar
    TRibbonGroup* scToolGroupPanel5 = nullptr;  // Chart type
    TRibbonGroup* scToolGroupPanel12 = nullptr; // View
    TRibbonGroup* scToolGroupPanel13 = nullptr; // Legend (hidden)
    TRibbonGroup* scToolGroupPanel15 = nullptr; // PERT
    TRibbonGroup* scToolGroupPanel16 = nullptr; // Schedule
    TRibbonGroup* scToolGroupPanel10 = nullptr; // Resource
    TRibbonGroup* scToolGroupPanel11 = nullptr; // Colour
    TRibbonGroup* scToolGroupPanel14 = nullptr; // LLM
    TRibbonGroup* scToolGroupPanel9 = nullptr;  // Help

    // File group
    TRibbonButton* New_Button = nullptr;
    TRibbonButton* Open_Button = nullptr;
    TRibbonButton* Save_Button = nullptr;
    TRibbonButton* SaveAs_Button = nullptr;
    // Edit group
    TRibbonButton* UndoButton = nullptr;
    TRibbonButton* RedoButton = nullptr;
    TRibbonButton* scButton9 = nullptr;  // clear
    QAction* acUndo = nullptr;           // Ctrl+Z
    QAction* acRedo = nullptr;           // Ctrl+Y
    QMenu* PopupMenu5 = nullptr;
    QMenu* Undo1 = nullptr;              // undo history
    QMenu* Redo1 = nullptr;              // redo history
    // Clipboard group
    TRibbonButton* Cut_Button = nullptr;
    TRibbonButton* scButton40 = nullptr; // copy
    TRibbonButton* scButton43 = nullptr; // paste
    // Row group
    TRibbonButton* scButton10 = nullptr; // numbering
    QMenu* PopupMenu3 = nullptr;
    QAction* Hierarchical1 = nullptr;
    QAction* Continuous1 = nullptr;
    TRibbonButton* scButton16 = nullptr; // add row
    TRibbonButton* scButton27 = nullptr; // insert row
    TRibbonButton* scButton26 = nullptr; // delete rows
    TRibbonButton* scButton25 = nullptr; // outdent
    TRibbonButton* scButton24 = nullptr; // indent
    TRibbonButton* scButton35 = nullptr; // row settings
    // Column group
    TRibbonButton* scButton28 = nullptr; // add column
    TRibbonButton* scButton32 = nullptr; // insert column
    TRibbonButton* scButton31 = nullptr; // delete column
    TRibbonButton* scButton30 = nullptr; // move left
    TRibbonButton* scButton29 = nullptr; // move right
    TRibbonButton* scButton2 = nullptr;  // column settings
    // Cell group
    QComboBox* cbFontNames = nullptr;
    QComboBox* cbFontSize = nullptr;
    TRibbonButton* scButton4 = nullptr;  // bold
    TRibbonButton* scButton11 = nullptr; // italic
    TRibbonButton* scButton17 = nullptr; // underline
    TRibbonColorButton* spdbtnFontColor = nullptr;
    TRibbonColorButton* spdbtnFillColor = nullptr;
    TRibbonButton* scButton18 = nullptr; // left
    TRibbonButton* scButton19 = nullptr; // centre
    TRibbonButton* scButton20 = nullptr; // right
    TRibbonButton* scButton21 = nullptr; // top
    TRibbonButton* scButton22 = nullptr; // middle
    TRibbonButton* scButton23 = nullptr; // bottom
    // Bar group
    QLabel* scLabel1 = nullptr;
    QComboBox* CBBarStyle = nullptr;
    TRibbonButton* scButton6 = nullptr;  // delete bars
    TRibbonButton* scButton7 = nullptr;  // delete link
    TRibbonButton* scButton8 = nullptr;  // bar settings
    QMenu* BarPopUp = nullptr;
    QAction* Delete2 = nullptr;
    // Chart type group
    TRibbonButton* scButton12 = nullptr; // chart type
    QMenu* PopupMenuChart = nullptr;
    QAction* Gantt1 = nullptr;
    QAction* AOA = nullptr;
    QAction* Pert1 = nullptr;
    QAction* Dca1 = nullptr;
    TRibbonButton* Option_Button = nullptr;
    // View group
    QLabel* scLabel2 = nullptr;
    QLabel* scLabel3 = nullptr;
    QLabel* scLabel7 = nullptr;
    QLabel* scLabel8 = nullptr;
    QLabel* scLabel9 = nullptr;
    QSpinBox* scSpinEdit1 = nullptr; // tree width
    QSpinBox* scSpinEdit2 = nullptr; // cell width
    QDateEdit* DateTimePicker_StartDate = nullptr;
    QDateEdit* DateTimePicker_ScrollRangeStart = nullptr;
    QDateEdit* DateTimePicker_ScrollRangeEnd = nullptr;
    // Legend group (hidden)
    QLabel* scLabel4 = nullptr;
    QSpinBox* scSpinEdit3 = nullptr; // legend frame width
    TRibbonButton* scButton41 = nullptr; // legend frame colour
    TRibbonButton* scButton42 = nullptr; // legend colour
    TRibbonButton* scButton37 = nullptr; // legend position
    QMenu* PopupMenu6 = nullptr;
    QAction* Below = nullptr;
    QAction* Right = nullptr;
    // PERT group
    TRibbonButton* scButton48 = nullptr; // PERT grid colour
    QLabel* scLabel5 = nullptr;
    QLabel* scLabel6 = nullptr;
    QSpinBox* scSpinEdit4 = nullptr; // PERT width
    QSpinBox* scSpinEdit5 = nullptr; // PERT height
    TRibbonButton* scButton34 = nullptr; // PERT title
    TRibbonButton* scButton36 = nullptr; // PERT subtitle (edits the title too)
    // Schedule group
    TRibbonButton* scButton1 = nullptr;  // time mode
    QMenu* PopupMenu2 = nullptr;
    QAction* Hours1 = nullptr;
    QAction* Days1 = nullptr;
    QAction* Weeks1 = nullptr;
    QAction* Months1 = nullptr;
    QAction* Quarter1 = nullptr;
    QAction* Years1 = nullptr;
    TRibbonButton* scButton3 = nullptr;  // time scales
    TRibbonButton* scButton39 = nullptr; // working calendar
    // Resource group
    TRibbonButton* scButton50 = nullptr; // people
    // Colour group
    TRibbonButton* scButton33 = nullptr; // empty table area
    TRibbonButton* scButton5 = nullptr;  // row colour
    TRibbonButton* scButton44 = nullptr; // frame colour
    TRibbonButton* scButton46 = nullptr; // grid line colour
    TRibbonButton* scButton45 = nullptr; // soft grid colour
    // LLM group
    TRibbonButton* scButton38 = nullptr; // AI assistant
    TRibbonButton* scButton51 = nullptr; // AI keys
    // Help group
    TRibbonButton* scButton49 = nullptr; // application options
    TRibbonButton* scButton15 = nullptr; // help
    TRibbonButton* scButton14 = nullptr; // about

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
    void acAddRowExecute();
    void InsertRow();
    void DeleteSelectedRows();
    void UpgradeRows();
    void DowngradeRows();
    void scButton28Click(); // add column
    void scButton32Click(); // insert column
    void scButton31Click(); // delete column
    void scButton30Click(); // move column left
    void scButton29Click(); // move column right
    void CBBarStyleChange();
    void scButton6Click();  // delete bars
    void scButton7Click();  // delete link
    void DeleteBar();       // the bar pop-up's delete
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
    void scButton4Click();  // bold
    void scButton11Click(); // italic
    void scButton17Click(); // underline
    void Cut_ButtonClick();
    void scButton40Click(); // copy
    void scButton43Click(); // paste
    void scButton33Click(); // empty table area colour
    void scButton5Click();  // row colour
    void scButton44Click(); // frame colour
    void scButton45Click(); // soft grid colour
    void scButton46Click(); // grid line colour
    void scButton48Click(); // PERT grid colour
    void scButton41Click(); // legend frame colour
    void scButton42Click(); // legend colour
    bool BoldToggle = false;
    bool ItalicToggle = false;
    bool UnderlineToggle = false;

    // --- View commands (main_frm_view.cpp) ----------------------------------------------------
    void Gantt1Click();
    void Pert1Click();
    void AOAClick();
    void Dca1Click();
    void Hierarchical1Click(QAction* Sender);
    void bnClickTimeMode(QAction* Sender);
    void BelowClick();
    void RightClick();
    void DateTimePicker_StartDateChange();
    void DateTimePicker_ScrollRangeStartChange();
    void DateTimePicker_ScrollRangeEndChange();
    void scButton34Click(); // PERT title
    void scButton36Click(); // PERT subtitle button: edits the title as well
    void scButton15Click(); // help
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
    void RefreshUndoRedoMenus();
    void UndoToEntryClick(int ATag);
    void RedoToEntryClick(int ATag);

    // --- Project commands and File page (main_frm_file.cpp) -----------------------------------
    void New_ButtonClick();
    void Open_ButtonClick();
    void Save_ButtonClick();
    void SaveAs_ButtonClick();
    // False when the user cancelled or the save failed.
    bool SaveFile(bool ASaveAs);
    void SaveTo_XML_ZipFile(const QString& AFileName);
    void Open_File(const QString& Filename);
    // Opens the File page below the File button.
    void scGPButton1DropDown();

    // --- AI assistant and predecessor column (main_frm_ai.cpp) --------------------------------
    void scButton38Click(); // AI assistant
    void scButton51Click(); // AI keys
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
    void scButton8Click();     // bar settings
    void scButton2Click();     // column settings
    void scButton35Click();    // row settings
    void scButton50Click();    // people
    void scButton3Click();     // time scales
    void scButton39Click();    // working calendar
    void scButton49Click();    // application options
    void scButton14Click();    // about
    void Option_ButtonClick(); // chart options

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Made on first use (shared: the deleter is fixed where the type is known).
    std::shared_ptr<TGanttPrintPreview> FPrintPreviews[3];
    TGanttPrintPreview* PrintPreviewAt(int AIndex);
    TProjectFileCommands& FileCommands();
    // Runs a project command on the window's state (name, state, counter, print flag).
    void RunFileCommand(const std::function<void(TProjectCommands&)>& ACommand);
    TProjectFileCommands* FFileCommands = nullptr;

    void FormCreate(const QStringList& AArguments);
    void FormShow();
    void CreateRibbon();
    void CreateStartPage();
    void CreateProjectPage();
    void CreateAIPage();
    void CreateHelpPage();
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
    // The column of the first selected cell moves by ADelta places, within the columns.
    void MoveSelectedColumn(int ADelta);
    // The chart shows AType; AItem alone is ticked in the chart-type menu.
    void ShowGraph(TGraphType AType, QAction* AItem);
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
