// The main window's ribbon: one table names every page, group, button, menu item and editor
// label with its place, picture, texts and command; the ribbon is built from it and
// re-captioned from it, in one loop each.

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <optional>
#include <tuple>

#include "ganttchart.h"
#include "ganttlegend.h"
#include "ganttresources.h"
#include "main_frm.h"

namespace {

// Selects which branch of CreateRibbon's loop builds an entry and which cast CaptionRibbon uses to
// set its text.
enum class TCommandKind {
    Page,     // a tab of the ribbon
    Group,    // a group of a page
    Large,    // a large button in a column of its own
    Small,    // a small button, three to a column
    Icon,     // a button that shows only its icon, in a row
    Color,    // an icon button with a strip of the colour chosen last, in a row
    Menu,     // a large button that opens a menu of items ticked independently
    Choice,   // a large button that opens a menu of which one item is ticked
    Item,     // an item of the menu of its button
    Labelled, // a caption left of one of the window's editors
    Editor,   // one of the window's editors, in a row
};

// One row of the ribbon table. CreateRibbon builds a control from it and stores it in FCommands
// under Id; CaptionRibbon later finds it there again by that Id.
struct TRibbonCommand {
    // The component's name; tests and the window find the control by it.
    const char* Id;
    // Where it stands: a group's page, a control's group, a menu item's button; empty for a page.
    const char* Group;
    // Decides which of the other fields are read; for example, Partner only matters for Labelled,
    // Menu and Choice entries.
    TCommandKind Kind;
    // For Item entries, an empty Icon adds the menu action without a picture. Buttons pass the
    // icon name on to the ribbon as it is.
    const char* Icon = "";
    // When unset, CaptionRibbon falls back to FixedCaption, or skips the entry when both are
    // unset.
    std::optional<TResId> Caption = {};
    // CaptionRibbon applies this only when the built object is a QAction, that is, to menu items.
    std::optional<TResId> ToolTip = {};
    // What a click runs: Run, or Choose with Value.
    void (TfrmMain::*Run)() = nullptr;
    void (TfrmMain::*Choose)(int) = nullptr;
    // Menu items also store Value as their data, which TickMenuItem compares. The chart-view items
    // therefore carry a Value even though they use Run.
    int Value = 0;
    // Labelled: the editor's name; Menu and Choice: the menu's name.
    const char* Partner = nullptr;
    // A caption that the language tables do not hold.
    const char* FixedCaption = nullptr;
    // Icon, Color and Editor: starts a new row of its group.
    bool NewRow = false;
    // Only Color entries read this, as the starting colour of the button's strip.
    Qt::GlobalColor Swatch = Qt::transparent;
    // Only Group entries read this; the group is built and captioned but not shown.
    bool Hidden = false;
};

using K = TCommandKind;
using F = TfrmMain;

// A menu item's or button's value: the enumerator it stands for.
template <typename E>
constexpr int Tag(E AValue)
{
    // Lets an enumerator be stored as the int that Value and the menu item's data hold.
    return static_cast<int>(AValue);
}

// In the order in which the ribbon is laid out.
const TRibbonCommand kRibbonCommands[] = {
    {.Id = "StartPage", .Group = "", .Kind = K::Page, .Caption = TResId::rsMainStartTab},

    {.Id = "scToolGroupPanel1", .Group = "StartPage", .Kind = K::Group, .Caption = TResId::rsMainFile},
    {.Id = "New_Button", .Group = "scToolGroupPanel1", .Kind = K::Large, .Icon = "new", .Caption = TResId::rsMainNew,
     .Run = &F::NewClick},
    {.Id = "Open_Button", .Group = "scToolGroupPanel1", .Kind = K::Large, .Icon = "open", .Caption = TResId::rsMainOpen,
     .Run = &F::OpenClick},
    {.Id = "Save_Button", .Group = "scToolGroupPanel1", .Kind = K::Large, .Icon = "save", .Caption = TResId::rsMainSave,
     .Run = &F::SaveClick},
    {.Id = "SaveAs_Button", .Group = "scToolGroupPanel1", .Kind = K::Large, .Icon = "saveas",
     .Caption = TResId::rsMainSaveAs, .Run = &F::SaveAsClick},

    {.Id = "scToolGroupPanel2", .Group = "StartPage", .Kind = K::Group, .Caption = TResId::rsMainEdit},
    {.Id = "UndoButton", .Group = "scToolGroupPanel2", .Kind = K::Large, .Icon = "undo", .Caption = TResId::rsMainUndo,
     .Run = &F::UndoClick},
    {.Id = "RedoButton", .Group = "scToolGroupPanel2", .Kind = K::Large, .Icon = "redo", .Caption = TResId::rsMainRedo,
     .Run = &F::RedoClick},
    {.Id = "scButton9", .Group = "scToolGroupPanel2", .Kind = K::Large, .Icon = "clear", .Caption = TResId::rsMainClear,
     .Run = &F::bnClearAll},

    {.Id = "scToolGroupPanel8", .Group = "StartPage", .Kind = K::Group, .Caption = TResId::rsMainClipboard},
    {.Id = "Cut_Button", .Group = "scToolGroupPanel8", .Kind = K::Small, .Icon = "cut", .Caption = TResId::rsMainCut,
     .Run = &F::CutClick},
    {.Id = "scButton40", .Group = "scToolGroupPanel8", .Kind = K::Small, .Icon = "copy", .Caption = TResId::rsMainCopy,
     .Run = &F::CopyClick},
    {.Id = "scButton43", .Group = "scToolGroupPanel8", .Kind = K::Small, .Icon = "paste", .Caption = TResId::rsMainPaste,
     .Run = &F::PasteClick},

    {.Id = "scToolGroupPanel6", .Group = "StartPage", .Kind = K::Group, .Caption = TResId::rsMainRow},
    {.Id = "scButton10", .Group = "scToolGroupPanel6", .Kind = K::Choice, .Icon = "number",
     .Caption = TResId::rsMainNumber, .Partner = "PopupMenu3"},
    {.Id = "Hierarchical1", .Group = "scButton10", .Kind = K::Item, .Caption = TResId::rsMainHierarchical,
     .Choose = &F::ChooseNumbering, .Value = Tag(TRowNumeration::rnHierarchical)},
    {.Id = "Continuous1", .Group = "scButton10", .Kind = K::Item, .Caption = TResId::rsMainContinuous,
     .Choose = &F::ChooseNumbering, .Value = Tag(TRowNumeration::rnContinuous)},
    {.Id = "scButton16", .Group = "scToolGroupPanel6", .Kind = K::Small, .Icon = "rowadd", .Caption = TResId::rsMainAdd,
     .Run = &F::AddRowClick},
    {.Id = "scButton27", .Group = "scToolGroupPanel6", .Kind = K::Small, .Icon = "rowinsert",
     .Caption = TResId::rsMainInsert, .Run = &F::InsertRow},
    {.Id = "scButton26", .Group = "scToolGroupPanel6", .Kind = K::Small, .Icon = "rowdelete",
     .Caption = TResId::rsMainDelete, .Run = &F::DeleteSelectedRows},
    {.Id = "scButton25", .Group = "scToolGroupPanel6", .Kind = K::Small, .Icon = "outdent",
     .Caption = TResId::rsMainUpgrade, .Run = &F::UpgradeRows},
    {.Id = "scButton24", .Group = "scToolGroupPanel6", .Kind = K::Small, .Icon = "indent",
     .Caption = TResId::rsMainDowngrade, .Run = &F::DowngradeRows},
    {.Id = "scButton35", .Group = "scToolGroupPanel6", .Kind = K::Small, .Icon = "options", .Caption = TResId::rsOptions,
     .Run = &F::RowSettingsClick},

    {.Id = "scToolGroupPanel7", .Group = "StartPage", .Kind = K::Group, .Caption = TResId::rsMainColumns},
    {.Id = "scButton28", .Group = "scToolGroupPanel7", .Kind = K::Small, .Icon = "coladd", .Caption = TResId::rsMainAdd,
     .Run = &F::AddColumnClick},
    {.Id = "scButton32", .Group = "scToolGroupPanel7", .Kind = K::Small, .Icon = "colinsert",
     .Caption = TResId::rsMainInsert, .Run = &F::InsertColumnClick},
    {.Id = "scButton31", .Group = "scToolGroupPanel7", .Kind = K::Small, .Icon = "coldelete",
     .Caption = TResId::rsMainDelete, .Run = &F::DeleteColumnClick},
    {.Id = "scButton30", .Group = "scToolGroupPanel7", .Kind = K::Small, .Icon = "colleft", .Caption = TResId::rsMainLeft,
     .Run = &F::MoveColumnLeftClick},
    {.Id = "scButton29", .Group = "scToolGroupPanel7", .Kind = K::Small, .Icon = "colright",
     .Caption = TResId::rsMainRight, .Run = &F::MoveColumnRightClick},
    {.Id = "scButton2", .Group = "scToolGroupPanel7", .Kind = K::Small, .Icon = "options", .Caption = TResId::rsOptions,
     .Run = &F::ColumnSettingsClick},

    {.Id = "scToolGroupPanel3", .Group = "StartPage", .Kind = K::Group, .Caption = TResId::rsMainCell},
    {.Id = "cbFontNames", .Group = "scToolGroupPanel3", .Kind = K::Editor, .NewRow = true},
    {.Id = "cbFontSize", .Group = "scToolGroupPanel3", .Kind = K::Editor},
    {.Id = "scButton4", .Group = "scToolGroupPanel3", .Kind = K::Icon, .Icon = "bold", .Run = &F::BoldClick,
     .NewRow = true},
    {.Id = "scButton11", .Group = "scToolGroupPanel3", .Kind = K::Icon, .Icon = "italic", .Run = &F::ItalicClick},
    {.Id = "scButton17", .Group = "scToolGroupPanel3", .Kind = K::Icon, .Icon = "underline", .Run = &F::UnderlineClick},
    {.Id = "spdbtnFontColor", .Group = "scToolGroupPanel3", .Kind = K::Color, .Icon = "fontcolor",
     .Run = &F::spdbtnFontColorClick, .Swatch = Qt::red},
    {.Id = "spdbtnFillColor", .Group = "scToolGroupPanel3", .Kind = K::Color, .Icon = "fillcolor",
     .Run = &F::spdbtnFillColorClick, .Swatch = Qt::yellow},
    {.Id = "scButton18", .Group = "scToolGroupPanel3", .Kind = K::Icon, .Icon = "alignleft",
     .Choose = &F::AlignCellsHorizontally, .Value = Tag(TCellHorzAlign::chaLeft), .NewRow = true},
    {.Id = "scButton19", .Group = "scToolGroupPanel3", .Kind = K::Icon, .Icon = "aligncenter",
     .Choose = &F::AlignCellsHorizontally, .Value = Tag(TCellHorzAlign::chaCenter)},
    {.Id = "scButton20", .Group = "scToolGroupPanel3", .Kind = K::Icon, .Icon = "alignright",
     .Choose = &F::AlignCellsHorizontally, .Value = Tag(TCellHorzAlign::chaRight)},
    {.Id = "scButton21", .Group = "scToolGroupPanel3", .Kind = K::Icon, .Icon = "aligntop",
     .Choose = &F::AlignCellsVertically, .Value = Tag(TCellVerticalAlign::cvaTop)},
    {.Id = "scButton22", .Group = "scToolGroupPanel3", .Kind = K::Icon, .Icon = "alignmiddle",
     .Choose = &F::AlignCellsVertically, .Value = Tag(TCellVerticalAlign::cvaCenter)},
    {.Id = "scButton23", .Group = "scToolGroupPanel3", .Kind = K::Icon, .Icon = "alignbottom",
     .Choose = &F::AlignCellsVertically, .Value = Tag(TCellVerticalAlign::cvaBottom)},

    {.Id = "scToolGroupPanel4", .Group = "StartPage", .Kind = K::Group, .Caption = TResId::rsMainBars},
    {.Id = "scLabel1", .Group = "scToolGroupPanel4", .Kind = K::Labelled, .Caption = TResId::rsMainBarStyle,
     .Partner = "CBBarStyle"},
    {.Id = "scButton6", .Group = "scToolGroupPanel4", .Kind = K::Small, .Icon = "bardelete",
     .Caption = TResId::rsMainDeleteBar, .Run = &F::DeleteBarsClick},
    {.Id = "scButton7", .Group = "scToolGroupPanel4", .Kind = K::Small, .Icon = "linkdelete",
     .Caption = TResId::rsMainDeleteLink, .Run = &F::DeleteLinkClick},
    {.Id = "scButton8", .Group = "scToolGroupPanel4", .Kind = K::Large, .Icon = "options", .Caption = TResId::rsOptions,
     .Run = &F::BarSettingsClick},

    {.Id = "scToolGroupPanel5", .Group = "StartPage", .Kind = K::Group, .Caption = TResId::rsMainChart},
    {.Id = "scButton12", .Group = "scToolGroupPanel5", .Kind = K::Menu, .Icon = "chart",
     .Caption = TResId::rsMainChartStyle, .Partner = "PopupMenuChart"},
    {.Id = "Gantt1", .Group = "scButton12", .Kind = K::Item, .Icon = "gantt", .Caption = TResId::rsMainGantt,
     .ToolTip = TResId::rsMainGanttHint, .Run = &F::ShowGanttClick, .Value = Tag(TGraphType::gtGantt)},
    {.Id = "AOA", .Group = "scButton12", .Kind = K::Item, .Icon = "aoa", .Caption = TResId::rsMainDCAD,
     .ToolTip = TResId::rsMainAOAHint, .Run = &F::ShowAOAClick, .Value = Tag(TGraphType::gtAOA)},
    {.Id = "Pert1", .Group = "scButton12", .Kind = K::Item, .Icon = "pert", .Caption = TResId::rsMainPERT,
     .ToolTip = TResId::rsMainPertHint, .Run = &F::ShowPertClick, .Value = Tag(TGraphType::gtPert)},
    // The DCA view has no picture of its own; the view switch offers every view a project can
    // be saved in.
    {.Id = "Dca1", .Group = "scButton12", .Kind = K::Item, .Caption = TResId::rsDcaTitle,
     .ToolTip = TResId::rsDcaSubtitle, .Run = &F::ShowDcaClick, .Value = Tag(TGraphType::gtDca)},
    {.Id = "Option_Button", .Group = "scToolGroupPanel5", .Kind = K::Large, .Icon = "options",
     .Caption = TResId::rsOptions, .Run = &F::ChartOptionsClick},

    {.Id = "ProjectPage", .Group = "", .Kind = K::Page, .Caption = TResId::rsMainProject},

    {.Id = "scToolGroupPanel12", .Group = "ProjectPage", .Kind = K::Group, .Caption = TResId::rsMainView},
    {.Id = "scLabel2", .Group = "scToolGroupPanel12", .Kind = K::Labelled, .Caption = TResId::rsMainTreeWidth,
     .Partner = "scSpinEdit1"},
    {.Id = "scLabel3", .Group = "scToolGroupPanel12", .Kind = K::Labelled, .Caption = TResId::rsMainCellWidth,
     .Partner = "scSpinEdit2"},
    {.Id = "scLabel7", .Group = "scToolGroupPanel12", .Kind = K::Labelled, .Caption = TResId::rsMainProjectStart,
     .Partner = "DateTimePicker_StartDate"},
    {.Id = "scLabel8", .Group = "scToolGroupPanel12", .Kind = K::Labelled, .Caption = TResId::rsMainScrollStart,
     .Partner = "DateTimePicker_ScrollRangeStart"},
    {.Id = "scLabel9", .Group = "scToolGroupPanel12", .Kind = K::Labelled, .Caption = TResId::rsMainScrollEnd,
     .Partner = "DateTimePicker_ScrollRangeEnd"},

    // The legend group stays hidden: the legend shows only on printed pages.
    {.Id = "scToolGroupPanel13", .Group = "ProjectPage", .Kind = K::Group, .FixedCaption = "图例", .Hidden = true},
    {.Id = "scLabel4", .Group = "scToolGroupPanel13", .Kind = K::Labelled, .Partner = "scSpinEdit3",
     .FixedCaption = "框线宽度"},
    {.Id = "scButton41", .Group = "scToolGroupPanel13", .Kind = K::Small, .Icon = "color",
     .Run = &F::LegendFrameColorClick, .FixedCaption = "边框颜色"},
    {.Id = "scButton42", .Group = "scToolGroupPanel13", .Kind = K::Small, .Icon = "color", .Run = &F::LegendColorClick,
     .FixedCaption = "颜色"},
    {.Id = "scButton37", .Group = "scToolGroupPanel13", .Kind = K::Choice, .Icon = "options", .Partner = "PopupMenu6",
     .FixedCaption = "位置"},
    {.Id = "Below", .Group = "scButton37", .Kind = K::Item, .Run = &F::LegendBelowClick,
     .Value = Tag(TGanttLegendPosition::glposBelow), .FixedCaption = "下方"},
    {.Id = "Right", .Group = "scButton37", .Kind = K::Item, .Run = &F::LegendRightClick,
     .Value = Tag(TGanttLegendPosition::glposRight), .FixedCaption = "右方"},

    {.Id = "scToolGroupPanel15", .Group = "ProjectPage", .Kind = K::Group, .Caption = TResId::rsMainPertGroup},
    {.Id = "scLabel5", .Group = "scToolGroupPanel15", .Kind = K::Labelled, .Caption = TResId::rsMainPertWidth,
     .Partner = "scSpinEdit4"},
    {.Id = "scLabel6", .Group = "scToolGroupPanel15", .Kind = K::Labelled, .Caption = TResId::rsMainPertHeight,
     .Partner = "scSpinEdit5"},
    {.Id = "scButton48", .Group = "scToolGroupPanel15", .Kind = K::Small, .Icon = "gridcolor",
     .Caption = TResId::rsMainPertGridColor, .Run = &F::PertGridColorClick},
    {.Id = "scButton34", .Group = "scToolGroupPanel15", .Kind = K::Large, .Icon = "title",
     .Caption = TResId::rsMainPertTitle, .Run = &F::PertTitleClick},
    {.Id = "scButton36", .Group = "scToolGroupPanel15", .Kind = K::Large, .Icon = "subtitle",
     .Caption = TResId::rsMainPertSubTitle, .Run = &F::PertSubtitleClick},

    {.Id = "scToolGroupPanel16", .Group = "ProjectPage", .Kind = K::Group, .Caption = TResId::rsMainSchedule},
    {.Id = "scButton1", .Group = "scToolGroupPanel16", .Kind = K::Choice, .Icon = "datetime",
     .Caption = TResId::rsMainDateTime, .Partner = "PopupMenu2"},
    {.Id = "Hours1", .Group = "scButton1", .Kind = K::Item, .Caption = TResId::rsTimeScaleHour,
     .Choose = &F::ChooseTimeMode, .Value = Tag(TGanttChartTimeMode::tmHour)},
    {.Id = "Days1", .Group = "scButton1", .Kind = K::Item, .Caption = TResId::rsMainDay, .Choose = &F::ChooseTimeMode,
     .Value = Tag(TGanttChartTimeMode::tmDay)},
    {.Id = "Weeks1", .Group = "scButton1", .Kind = K::Item, .Caption = TResId::rsTimeScaleWeek,
     .Choose = &F::ChooseTimeMode, .Value = Tag(TGanttChartTimeMode::tmWeek)},
    {.Id = "Months1", .Group = "scButton1", .Kind = K::Item, .Caption = TResId::rsTimeScaleMonth,
     .Choose = &F::ChooseTimeMode, .Value = Tag(TGanttChartTimeMode::tmMonth)},
    {.Id = "Quarter1", .Group = "scButton1", .Kind = K::Item, .Caption = TResId::rsTimeScaleQuarter,
     .Choose = &F::ChooseTimeMode, .Value = Tag(TGanttChartTimeMode::tmQuarter)},
    {.Id = "Years1", .Group = "scButton1", .Kind = K::Item, .Caption = TResId::rsTimeScaleYear,
     .Choose = &F::ChooseTimeMode, .Value = Tag(TGanttChartTimeMode::tmYear)},
    {.Id = "scButton3", .Group = "scToolGroupPanel16", .Kind = K::Large, .Icon = "timescale",
     .Caption = TResId::rsMainTimeScale, .Run = &F::TimeScalesClick},
    {.Id = "scButton39", .Group = "scToolGroupPanel16", .Kind = K::Large, .Icon = "calendar",
     .Caption = TResId::rsMainWeekday, .Run = &F::WorkingCalendarClick},

    {.Id = "scToolGroupPanel10", .Group = "ProjectPage", .Kind = K::Group, .Caption = TResId::rsMainResource},
    {.Id = "scButton50", .Group = "scToolGroupPanel10", .Kind = K::Large, .Icon = "people",
     .Caption = TResId::rsMainHuman, .Run = &F::PeopleClick},

    {.Id = "scToolGroupPanel11", .Group = "ProjectPage", .Kind = K::Group, .Caption = TResId::rsMainColor},
    {.Id = "scButton33", .Group = "scToolGroupPanel11", .Kind = K::Small, .Icon = "color",
     .Caption = TResId::rsMainFooter, .Run = &F::EmptyAreaColorClick},
    {.Id = "scButton5", .Group = "scToolGroupPanel11", .Kind = K::Small, .Icon = "rowcolor",
     .Caption = TResId::rsMainRowColor, .Run = &F::RowColorClick},
    {.Id = "scButton44", .Group = "scToolGroupPanel11", .Kind = K::Small, .Icon = "gridcolor",
     .Caption = TResId::rsMainFrameColor, .Run = &F::FrameColorClick},
    {.Id = "scButton46", .Group = "scToolGroupPanel11", .Kind = K::Small, .Icon = "gridcolor",
     .Caption = TResId::rsMainGridColor, .Run = &F::GridLineColorClick},
    {.Id = "scButton45", .Group = "scToolGroupPanel11", .Kind = K::Small, .Icon = "color",
     .Caption = TResId::rsMainMatchColor, .Run = &F::SoftGridColorClick},

    {.Id = "AIPage", .Group = "", .Kind = K::Page, .FixedCaption = "AI"},
    {.Id = "scToolGroupPanel14", .Group = "AIPage", .Kind = K::Group, .FixedCaption = "LLM"},
    {.Id = "scButton38", .Group = "scToolGroupPanel14", .Kind = K::Large, .Icon = "ai",
     .Caption = TResId::rsMainAssistant, .Run = &F::AIAssistantClick},
    {.Id = "scButton51", .Group = "scToolGroupPanel14", .Kind = K::Large, .Icon = "key", .Caption = TResId::rsOptions,
     .Run = &F::AIKeysClick},

    {.Id = "HelpPage", .Group = "", .Kind = K::Page, .Caption = TResId::rsMainHelp},
    {.Id = "scToolGroupPanel9", .Group = "HelpPage", .Kind = K::Group, .Caption = TResId::rsMainHelp},
    {.Id = "scButton49", .Group = "scToolGroupPanel9", .Kind = K::Large, .Icon = "options", .Caption = TResId::rsOptions,
     .Run = &F::AppOptionsClick},
    {.Id = "scButton15", .Group = "scToolGroupPanel9", .Kind = K::Large, .Icon = "help", .Caption = TResId::rsMainHelp,
     .Run = &F::HelpClick},
    {.Id = "scButton14", .Group = "scToolGroupPanel9", .Kind = K::Large, .Icon = "about", .Caption = TResId::rsMainAbout,
     .Run = &F::AboutClick},
};

// Range 0..AMax, so the ribbon cannot enter a negative value, and a larger value set by code is
// clamped to AMax.
QSpinBox* NewSpinEdit(const char* AName, int AMax, QWidget* AParent)
{
    auto* spin = new QSpinBox(AParent);
    spin->setObjectName(QLatin1String(AName));
    spin->setRange(0, AMax);
    spin->setMinimumWidth(70);
    return spin;
}

// Shows the date as year-month-day, with a pop-up calendar for picking.
QDateEdit* NewDatePicker(const char* AName, QWidget* AParent)
{
    auto* picker = new QDateEdit(AParent);
    picker->setObjectName(QLatin1String(AName));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setMinimumWidth(110);
    return picker;
}

} // namespace

// FCommands maps table Ids, and for Menu and Choice entries also their Partner menu names, to the
// built objects. An unknown Id gives nullptr.
QObject* TfrmMain::CommandObject(const QString& AId) const
{
    return FCommands.value(AId);
}

// Ticks every item of the button's menu whose data equals AValue and unticks the others. For
// example, ("scButton1", Tag(tmDay)) ticks Days1 only. The button must be a Menu or Choice entry,
// or it has no menu to walk.
void TfrmMain::TickMenuItem(const char* AMenuButton, int AValue)
{
    for (QAction* item : Command(QLatin1String(AMenuButton))->menu()->actions())
        item->setChecked(item->data().toInt() == AValue);
}

// The editors are direct children of the window with their object names set, because CreateRibbon
// finds them by name with FindDirectChildrenOnly. They must therefore exist before its table loop
// runs.
void TfrmMain::CreateRibbonEditors()
{
    cbFontNames = new QComboBox(this);
    cbFontNames->setObjectName(QStringLiteral("cbFontNames"));
    cbFontNames->setMinimumWidth(150);
    cbFontNames->setMaxVisibleItems(20);
    cbFontSize = new QComboBox(this);
    cbFontSize->setObjectName(QStringLiteral("cbFontSize"));
    cbFontSize->setEditable(true);
    cbFontSize->addItems({"5", "7", "9", "10", "11", "12", "13", "15", "16", "20"});
    // The box is editable, so this sets the shown size without choosing a list item.
    cbFontSize->setEditText(QStringLiteral("9"));
    cbFontSize->setMinimumWidth(56);
    // textActivated is sent only for the user's choice or Enter, so code that changes the boxes'
    // text does not restyle the selected cells.
    connect(cbFontNames, &QComboBox::textActivated, this, [this] { cbFontNamesChange(); });
    connect(cbFontSize, &QComboBox::textActivated, this, [this] { cbFontSizeChange(); });

    CBBarStyle = new QComboBox(this);
    CBBarStyle->setObjectName(QStringLiteral("CBBarStyle"));
    CBBarStyle->setMinimumWidth(110);
    // currentIndexChanged is sent for changes made by code as well, which is why
    // GanttChart1AfterBarAdd blocks this box's signals.
    connect(CBBarStyle, &QComboBox::currentIndexChanged, this, [this] { CBBarStyleChange(); });

    // The second argument is each box's upper limit; all five start at 0.
    scSpinEdit1 = NewSpinEdit("scSpinEdit1", 10000, this);
    scSpinEdit2 = NewSpinEdit("scSpinEdit2", 2000, this);
    scSpinEdit3 = NewSpinEdit("scSpinEdit3", 100, this);
    scSpinEdit4 = NewSpinEdit("scSpinEdit4", 100000, this);
    scSpinEdit5 = NewSpinEdit("scSpinEdit5", 100000, this);
    // valueChanged is also sent for setValue calls, so code that mirrors chart values into these
    // boxes has to block their signals.
    connect(scSpinEdit1, &QSpinBox::valueChanged, this, [this] { scSpinEdit1Change(); });
    connect(scSpinEdit2, &QSpinBox::valueChanged, this, [this] { scSpinEdit2Change(); });
    connect(scSpinEdit3, &QSpinBox::valueChanged, this, [this] { scSpinEdit3Change(); });
    connect(scSpinEdit4, &QSpinBox::valueChanged, this, [this] { scSpinEdit4Change(); });
    connect(scSpinEdit5, &QSpinBox::valueChanged, this, [this] { scSpinEdit5Change(); });

    DateTimePicker_StartDate = NewDatePicker("DateTimePicker_StartDate", this);
    DateTimePicker_ScrollRangeStart = NewDatePicker("DateTimePicker_ScrollRangeStart", this);
    DateTimePicker_ScrollRangeEnd = NewDatePicker("DateTimePicker_ScrollRangeEnd", this);
    // dateChanged is sent for changes made by code too, like the spin boxes above.
    connect(DateTimePicker_StartDate, &QDateEdit::dateChanged, this, [this] { DateTimePicker_StartDateChange(); });
    connect(DateTimePicker_ScrollRangeStart, &QDateEdit::dateChanged, this,
            [this] { DateTimePicker_ScrollRangeStartChange(); });
    connect(DateTimePicker_ScrollRangeEnd, &QDateEdit::dateChanged, this,
            [this] { DateTimePicker_ScrollRangeEndChange(); });
}

// Order matters here. The undo and redo actions and their history submenus come first, then the
// editors, then the table loop that needs both. Pages are finished only after every group is
// added, and captions and the history-button wiring follow, since they look controls up in
// FCommands.
void TfrmMain::CreateRibbon()
{
    scGPToolPager1 = new TRibbon(this);
    scGPToolPager1->setObjectName(QStringLiteral("scGPToolPager1"));
    setMenuWidget(scGPToolPager1);
    scGPButton1 = scGPToolPager1->FileButton();
    connect(scGPButton1, &QToolButton::clicked, this, [this] { scGPButton1DropDown(); });

    // WindowShortcut makes Ctrl+Z and Ctrl+Y work anywhere in this window once the actions are
    // added to it.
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
    // PopupMenu5 holds the two history submenus that RefreshUndoRedoMenus fills.
    PopupMenu5 = new QMenu(this);
    Undo1 = PopupMenu5->addMenu(QStringLiteral("Undo"));
    Redo1 = PopupMenu5->addMenu(QStringLiteral("Redo"));
    CreateRibbonEditors();

    // Pages are collected so each can be finished once the whole table has been built.
    std::vector<TRibbonPage*> pages;
    // The row layout that row-placed controls of the current group go into; it is reset when a new
    // group starts.
    QHBoxLayout* row = nullptr;
    for (const TRibbonCommand& c : kRibbonCommands) {
        const QString id = QLatin1String(c.Id);
        // Parents are looked up in FCommands as the loop goes, so every entry must come after the
        // entry named in its Group.
        QObject* parent = FCommands.value(QLatin1String(c.Group));
        // Null when the parent is a page or a menu button; only control kinds that belong to a
        // group use it.
        auto* group = qobject_cast<TRibbonGroup*>(parent);
        QObject* made = nullptr;
        // Made for every entry, but connected only to buttons and menu items. Captures the member
        // pointers by value so that it outlives the loop.
        auto command = [this, run = c.Run, choose = c.Choose, value = c.Value] {
            if (choose)
                (this->*choose)(value);
            else
                (this->*run)();
        };
        // A ribbon command runs, then the keyboard goes back to the chart, so that typing goes
        // on in the grid.
        auto onClick = [this, command](QAbstractButton* AButton) {
            connect(AButton, &QAbstractButton::clicked, this, [this, command] {
                command();
                ReturnKeyboardToChart();
            });
        };
        // Example for the Cell group: cbFontNames (NewRow) opens row 1 and cbFontSize joins it.
        // scButton4 (NewRow) opens row 2 with italic, underline and both colour buttons, and
        // scButton18 (NewRow) opens row 3 with the six alignment icons.
        auto inRow = [&](QWidget* AWidget) {
            if (c.NewRow || !row)
                row = group->AddRow();
            AWidget->setParent(group);
            row->addWidget(AWidget);
        };
        switch (c.Kind) {
        case K::Page:
            pages.push_back(scGPToolPager1->AddPage(id));
            made = pages.back();
            break;
        case K::Group:
            // The parent must be a page. Clearing row makes the group's first row-placed control
            // open a row of its own, not join the last group's row.
            group = static_cast<TRibbonPage*>(parent)->AddGroup(id);
            if (c.Hidden)
                group->setVisible(false);
            row = nullptr;
            made = group;
            break;
        case K::Large:
        case K::Small: {
            // The group lays out these buttons itself, so they do not go through inRow.
            TRibbonButton* button = c.Kind == K::Large ? group->AddLargeButton(QLatin1String(c.Icon), id)
                                                       : group->AddSmallButton(QLatin1String(c.Icon), id);
            onClick(button);
            made = button;
            break;
        }
        case K::Icon:
        case K::Color: {
            // Made without a parent; inRow gives them the group as parent and puts them in the
            // current row.
            TRibbonButton* button =
                c.Kind == K::Icon
                    ? new TRibbonButton(TRibbonButton::IconOnly, QLatin1String(c.Icon))
                    : new TRibbonColorButton(TRibbonButton::IconOnly, QLatin1String(c.Icon), QColor(c.Swatch));
            button->setObjectName(id);
            inRow(button);
            onClick(button);
            made = button;
            break;
        }
        case K::Menu:
        case K::Choice: {
            // The menu is registered under its Partner name as well, while the button itself is
            // stored under Id at the end of the loop.
            TRibbonButton* button = group->AddLargeButton(QLatin1String(c.Icon), id);
            auto* menu = new QMenu(this);
            menu->setObjectName(QLatin1String(c.Partner));
            // A QActionGroup is exclusive by default, so a Choice menu keeps one item ticked. A
            // Menu has no group, and its items tick independently.
            if (c.Kind == K::Choice)
                new QActionGroup(menu);
            button->SetDropDownMenu(menu);
            // The ribbon's drop-down menus are commands too.
            connect(menu, &QMenu::triggered, this, [this] { ReturnKeyboardToChart(); });
            FCommands.insert(menu->objectName(), menu);
            made = button;
            break;
        }
        case K::Item: {
            // The parent is the button built by the earlier Menu or Choice entry.
            QMenu* menu = static_cast<TRibbonButton*>(parent)->menu();
            QAction* item = *c.Icon ? menu->addAction(RibbonIcon(QLatin1String(c.Icon)), QString())
                                    : menu->addAction(QString());
            item->setObjectName(id);
            item->setCheckable(true);
            // TickMenuItem compares this data with the value it is given.
            item->setData(c.Value);
            // Found only in Choice menus, which puts the item under the exclusive group.
            if (auto* choice = menu->findChild<QActionGroup*>())
                choice->addAction(item);
            connect(item, &QAction::triggered, this, command);
            made = item;
            break;
        }
        case K::Labelled:
            // The partner editor is looked up among the window's direct children. The object
            // returned is what CaptionRibbon later sets text on as a QLabel.
            made = group->AddLabelled(findChild<QWidget*>(QLatin1String(c.Partner), Qt::FindDirectChildrenOnly), id);
            break;
        case K::Editor: {
            // An Editor entry's Id is the object name given in CreateRibbonEditors.
            auto* editor = findChild<QWidget*>(id, Qt::FindDirectChildrenOnly);
            inRow(editor);
            made = editor;
            break;
        }
        }
        // Stored even when the entry built nothing, so later entries and CaptionRibbon can find it
        // by Id.
        FCommands.insert(id, made);
    }
    for (TRibbonPage* page : pages)
        page->Finish();
    // Controls are built with no text; this gives them their first captions.
    CaptionRibbon();

    // The undo and redo buttons run their action; their arrows open the history lists.
    for (auto [id, history, action] : {std::tuple{"UndoButton", Undo1, acUndo}, std::tuple{"RedoButton", Redo1, acRedo}}) {
        // MenuButtonPopup splits the button: its face triggers the action, and its arrow opens the
        // history submenu.
        TRibbonButton* button = Command(QLatin1String(id));
        button->setMenu(history);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        // Keeps each button's enabled state following its action's enabled state from now on.
        connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    }

    // The chart's bar context menu offers the bar pop-up's delete.
    BarPopUp = new QMenu(this);
    // The text is read again each time the menu is about to show, so the current language is used
    // without re-captioning.
    Delete2 = BarPopUp->addAction(ResStr(TResId::rsMainDelete));
    connect(Delete2, &QAction::triggered, this, [this] { DeleteBar(); });
    connect(BarPopUp, &QMenu::aboutToShow, this, [this] { Delete2->setText(ResStr(TResId::rsMainDelete)); });
    // Hands the menu to the chart, which shows it as its bar context menu.
    GanttChart1->SetPopupMenuBar(BarPopUp);
}

// Reads every text again through ResStr, so running it again re-captions the ribbon in the current
// language. It walks the same table CreateRibbon built from.
void TfrmMain::CaptionRibbon()
{
    scGPButton1->setText(ResStr(TResId::rsMainFile));
    for (const TRibbonCommand& c : kRibbonCommands) {
        QObject* object = FCommands.value(QLatin1String(c.Id));
        // Tooltips are set only on menu items; button entries with a ToolTip get none here.
        if (c.ToolTip) {
            if (auto* item = qobject_cast<QAction*>(object))
                item->setToolTip(ResStr(*c.ToolTip));
        }
        // Entries with neither text, such as the icon buttons and the editors, are skipped.
        if (!c.Caption && !c.FixedCaption)
            continue;
        // A language-table caption wins over FixedCaption when an entry has both.
        const QString text = c.Caption ? ResStr(*c.Caption) : QString::fromUtf8(c.FixedCaption);
        switch (c.Kind) {
        case K::Page:
            // Finds the page's index by comparing each page with the stored object, then captions
            // it by that index.
            for (int i = 0; i < scGPToolPager1->PageCount(); ++i)
                if (scGPToolPager1->Page(i) == object)
                    scGPToolPager1->SetPageCaption(i, text);
            break;
        case K::Group: static_cast<TRibbonGroup*>(object)->SetCaption(text); break;
        case K::Item: static_cast<QAction*>(object)->setText(text); break;
        case K::Labelled: static_cast<QLabel*>(object)->setText(text); break;
        // Editors carry no caption of their own; their label belongs to the Labelled entry.
        case K::Editor: break;
        // The remaining kinds (Large, Small, Icon, Color, Menu, Choice) were all built as
        // TRibbonButton.
        default: static_cast<TRibbonButton*>(object)->SetCaption(text); break;
        }
    }
}
