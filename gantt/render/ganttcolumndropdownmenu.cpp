/*
 * Builds a column's drop-down menu on demand and passes its clicks to the chart's data controller.
 * ShowAt checks the index, closes any open menu, then creates a panel on the chart's parent and
 * stacks the parts from top to bottom, moving y0 down by each part's height. Row and button
 * handlers call Sort, CancelSort, DeleteAllFilter or ApplyFilter and then close the menu through
 * HideMenu. The control fields point into the panel and are all cleared when it closes.
 * FChangingChecks keeps the check list's own state changes from running CheckListItemChanged
 * again.
 */
#include "ganttcolumndropdownmenu.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSet>

#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "gantteditors.h"
#include "ganttflatbutton.h"
#include "ganttoptions.h"
#include "ganttresourcefiles.h"
#include "ganttresources.h"

namespace {

// The menu's lines and the sizes of its parts.
constexpr int RowWidth = 249;
constexpr int RowHeight = 25;
constexpr int MenuWidth = 250;
constexpr int FilterLeft = 23;
// The list starts at FilterLeft, so 23 + 216 = 239 keeps it inside the 249-wide rows.
constexpr int CheckListWidth = 216;
constexpr int CheckListHeight = 200;

} // namespace

// --- A line of the menu -----------------------------------------------------------------------

TGanttDropDownMenuRow::TGanttDropDownMenuRow(QWidget* AParent, TColor AColor, TColor AHotColor)
    : QFrame(AParent), FLabel(new QLabel(this)), FColor(AColor), FHotColor(AHotColor)
{
    setFrameShape(QFrame::NoFrame);
    // Starting the text at x = 23 leaves room on its left for the 16-pixel picture that SetPicture
    // places at x = 3.
    FLabel->move(23, 6);
    SetPanelColor(this, FColor);
}

void TGanttDropDownMenuRow::SetPicture(const QString& AResourceName)
{
    EnsureRenderResources();
    // A second call reuses the existing picture label and only swaps its pixmap; for example "AZ1"
    // loads :/gantt/AZ1.png.
    if (!FPicture)
        FPicture = new QLabel(this);
    FPicture->setGeometry(3, 3, 16, 16);
    FPicture->setPixmap(QPixmap(QStringLiteral(":/gantt/") + AResourceName + QStringLiteral(".png")));
}

void TGanttDropDownMenuRow::SetHot(bool AHot)
{
    SetPanelColor(this, AHot ? FHotColor : FColor);
}

void TGanttDropDownMenuRow::enterEvent(QEnterEvent* event)
{
    SetHot(true);
    QFrame::enterEvent(event);
}

void TGanttDropDownMenuRow::leaveEvent(QEvent* event)
{
    SetHot(false);
    QFrame::leaveEvent(event);
}

void TGanttDropDownMenuRow::mousePressEvent(QMouseEvent* event)
{
    // Taken, so that the release comes here; the label and picture pass their presses on.
    event->accept();
}

void TGanttDropDownMenuRow::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // The action runs only for a left-button release that is still inside the row, so dragging off
    // the row skips it. OnMouseUp runs on any release, so the menu closes either way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
    if (OnMouseUp)
        OnMouseUp();
}

// --- The menu ---------------------------------------------------------------------------------------

TGanttColumnDropDownMenu::TGanttColumnDropDownMenu(TGanttChart* AOwner) : FOwner(AOwner) {}

TGanttColumnDropDownMenu::~TGanttColumnDropDownMenu()
{
    // Deletes an open panel at once, together with its child controls, so none of their handlers
    // can call back into a freed menu; the QPointer is null if the panel is already gone.
    delete FPanel.data();
}

TGanttColumn* TGanttColumnDropDownMenu::Column() const
{
    const TGanttColumns* columns = FOwner->Columns();
    // Gives null when the index is -1, as on a closed menu, or when it no longer fits the chart's
    // column list.
    return FColumnIndex >= 0 && FColumnIndex < columns->Count() ? columns->Items(FColumnIndex) : nullptr;
}

TGanttDropDownMenuRow* TGanttColumnDropDownMenu::AddRow(int ATop, const QString& ACaption)
{
    // Rows are children of FPanel, so they are freed with it; each takes the column's colour and
    // the chart's hot colour.
    auto* row = new TGanttDropDownMenuRow(FPanel, Column()->Color(), FOwner->OptionsView()->ColorHot());
    row->setGeometry(0, ATop, RowWidth, RowHeight);
    row->Label()->setText(ACaption);
    row->Label()->adjustSize();
    // Every row closes the menu on release; a row with an OnClick runs it first, following the
    // order in mouseReleaseEvent.
    row->OnMouseUp = [this] { HideMenu(); };
    return row;
}

void TGanttColumnDropDownMenu::ShowAt(int AColumnIndex, int x, int y)
{
    if (AColumnIndex < 0 || AColumnIndex >= FOwner->Columns()->Count())
        return;
    // A menu left open would stay on the parent with nothing to close it.
    HideMenu();
    FColumnIndex = AColumnIndex;
    TGanttColumn* column = Column();

    // The panel goes on the chart's parent, so Qt does not clip it to the chart. Without a parent
    // the chart hosts it, and x, y are moved into chart coordinates: (300, 40) with the chart at
    // (100, 0) becomes (200, 40).
    QWidget* host = FOwner->parentWidget();
    if (!host) {
        host = FOwner;
        x -= FOwner->x();
        y -= FOwner->y();
    }
    FPanel = new QFrame(host);
    // The panel stays hidden and empty while its children are added; it is sized and shown only at
    // the end.
    FPanel->hide();
    FPanel->resize(0, 0);
    SetPanelColor(FPanel, column->Color());

    int y0 = 0;
    const TColumnMenueOptions& options = column->ColumnMenueOptions();
    // On a sorted column the cancel row sits at 0, ascending at 25 and descending at 50, giving y0
    // = 75. On an unsorted column the sort rows sit at 0 and 25, giving y0 = 50.
    if (options.Sorting()) {
        const TEditorProperties* editor = column->CellEditor();
        // The cancelling line shows only above a sorted column's sort lines.
        if (column->SortOrder() != TColumnSortOrder::csNone) {
            FButtonSortCancelPanel = AddRow(0, ResStr(TResId::rsCancelSort));
            FButtonSortCancelPanel->OnClick = [this] { CancelSort(); };
            y0 = RowHeight;
        }
        // A cell editor may supply its own captions for the two sort orders; without one, the
        // A-to-Z texts are used.
        FButtonSortAscPanel = AddRow(y0, editor ? editor->SortAscString() : ResStr(TResId::rsSortAToZ));
        FButtonSortAscPanel->SetPicture(QStringLiteral("AZ1"));
        FButtonSortAscPanel->OnClick = [this] { Sort(TColumnSortOrder::csAsc); };
        FButtonSortDescPanel = AddRow(y0 + RowHeight, editor ? editor->SortDescString() : ResStr(TResId::rsSortZToA));
        FButtonSortDescPanel->SetPicture(QStringLiteral("AZ2"));
        FButtonSortDescPanel->OnClick = [this] { Sort(TColumnSortOrder::csDesc); };
        y0 += 2 * RowHeight;
    }
    // The filter block adds a 1-pixel line, the clear-all row (25) and 222 for the list with its
    // buttons. With sorting on an unsorted column this gives 50 + 1 + 25 + 222 = 298, and a panel
    // 308 high.
    if (options.Filtering()) {
        FBevelFilter = new QFrame(FPanel);
        FBevelFilter->setGeometry(FilterLeft, y0, RowWidth - FilterLeft, 1);
        SetPanelColor(FBevelFilter, clGray);
        y0 += 1;
        FButtonDeleteAllFilterPanel = AddRow(y0, ResStr(TResId::rsCancelAllFilters));
        FButtonDeleteAllFilterPanel->OnClick = [this] { DeleteAllFilter(); };
        y0 += RowHeight;
        FFilterCheckList = new QListWidget(FPanel);
        FFilterCheckList->setGeometry(FilterLeft, y0, CheckListWidth, CheckListHeight);
        FFilterCancelButton = new QPushButton(ResStr(TResId::rsCancel), FPanel);
        // Both buttons sit 204 below the list top, Cancel at x = 216 - 46 = 170 and OK at x = 216
        // - 100 = 116.
        FFilterCancelButton->setGeometry(CheckListWidth - 46, y0 + 204, 70, 22);
        // FPanel is the context object, so the connection ends when the panel is deleted.
        QObject::connect(FFilterCancelButton, &QPushButton::clicked, FPanel, [this] { HideMenu(); });
        FFilterOKButton = new QPushButton(ResStr(TResId::rsOK), FPanel);
        FFilterOKButton->setGeometry(CheckListWidth - 100, y0 + 204, 50, 22);
        QObject::connect(FFilterOKButton, &QPushButton::clicked, FPanel, [this] {
            ApplyFilter();
            HideMenu();
        });
        y0 += 222;
    }
    // The height is the stacked parts plus a 10-pixel margin.
    FPanel->setGeometry(x, y, MenuWidth, y0 + 10);
    FPanel->raise();
    FPanel->show();
    if (options.Filtering())
        FillCheckList();
}

void TGanttColumnDropDownMenu::HideMenu()
{
    // The control pointers are reset first, even when no panel is open.
    FButtonSortAscPanel = FButtonSortDescPanel = FButtonSortCancelPanel = FButtonDeleteAllFilterPanel = nullptr;
    FBevelFilter = nullptr;
    FFilterCheckList = nullptr;
    FFilterOKButton = FFilterCancelButton = nullptr;
    if (!FPanel)
        return;
    QFrame* panel = FPanel;
    // FPanel is cleared before the panel is hidden, so anything called in the meantime sees a
    // closed menu.
    FPanel = nullptr;
    panel->hide();
    // Closing runs inside the handlers of the menu's own controls.
    panel->deleteLater();
}

// --- The value list ---------------------------------------------------------------------------------

void TGanttColumnDropDownMenu::FillCheckList()
{
    const TGanttColumn* column = Column();
    QStringList texts;
    // texts receives the column's values. The column's filter lists the accepted texts, and an
    // empty filter lets every value pass.
    FillEditorItems(FOwner, FColumnIndex, texts);
    const QStringList& filter = column->FilteredItems();
    const QSet<QString> accepted(filter.begin(), filter.end());

    FChangingChecks = true;
    auto* all = new QListWidgetItem(ResStr(TResId::rsAll), FFilterCheckList);
    all->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    // Entry 0 is the all-values switch and starts checked only when no filter is set. For example,
    // filter {A} over values A and B shows All unchecked, A checked and B unchecked.
    all->setCheckState(filter.isEmpty() ? Qt::Checked : Qt::Unchecked);
    for (const QString& text : texts) {
        // Each entry carries the cell text it stands for: the empty text for empty cells,
        // whatever the label reads in the present language, so a cell reading like that
        // label is a value of its own.
        auto* item = new QListWidgetItem(text.isEmpty() ? ResStr(TResId::rsFilterEmpty) : text, FFilterCheckList);
        // The shown text may be the empty-cell label, so the real cell text is kept in UserRole
        // for CheckedFilter.
        item->setData(Qt::UserRole, text);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(filter.isEmpty() || accepted.contains(text) ? Qt::Checked : Qt::Unchecked);
    }
    FChangingChecks = false;
    // The connection is made only after filling, with FPanel as context, so the handler goes away
    // with the panel.
    QObject::connect(FFilterCheckList, &QListWidget::itemChanged, FPanel,
                     [this](QListWidgetItem* item) { CheckListItemChanged(item); });
}

void TGanttColumnDropDownMenu::CheckListItemChanged(QListWidgetItem* AItem)
{
    // Ignores changes the handler makes itself through setCheckState, and any change that arrives
    // after the menu has closed.
    if (FChangingChecks || !FFilterCheckList)
        return;
    FChangingChecks = true;
    QListWidget* list = FFilterCheckList;
    // Row 0 is the all-values entry, so the value rows are 1 to count - 1.
    const int values = list->count() - 1;
    int checked = 0;
    if (list->row(AItem) == 0) {
        // Any state other than Checked counts as Unchecked, and that state is copied to every
        // value row.
        const Qt::CheckState state = AItem->checkState() == Qt::Checked ? Qt::Checked : Qt::Unchecked;
        for (int i = 1; i <= values; ++i)
            list->item(i)->setCheckState(state);
        checked = state == Qt::Checked ? values : 0;
    } else {
        for (int i = 1; i <= values; ++i)
            checked += list->item(i)->checkState() == Qt::Checked ? 1 : 0;
        // All follows the values: 2 of 3 checked gives PartiallyChecked, 3 gives Checked and 0
        // gives Unchecked.
        list->item(0)->setCheckState(checked == values ? Qt::Checked
                                     : checked == 0    ? Qt::Unchecked
                                                       : Qt::PartiallyChecked);
    }
    FChangingChecks = false;
    // OK is disabled when no value is checked, so an empty choice cannot be applied.
    FFilterOKButton->setEnabled(checked > 0);
}

QStringList TGanttColumnDropDownMenu::CheckedFilter() const
{
    QStringList filter;
    bool every = true;
    for (int i = 1; i < FFilterCheckList->count(); ++i) {
        const QListWidgetItem* item = FFilterCheckList->item(i);
        if (item->checkState() == Qt::Checked)
            filter << item->data(Qt::UserRole).toString();
        else
            every = false;
    }
    // Returns an empty list when every value is checked, the same form FillCheckList reads as no
    // filter. Checking A and B out of A, B and C gives {A, B}.
    return every ? QStringList() : filter;
}

// --- Actions ---------------------------------------------------------------------------------------

void TGanttColumnDropDownMenu::Sort(TColumnSortOrder AOrder)
{
    if (FColumnIndex == -1)
        return;
    // Any existing sort is cancelled first, so only this column orders the rows.
    FOwner->DataController()->CancelSort();
    FOwner->DataController()->SortColumn(FColumnIndex, AOrder);
    FOwner->Update();
}

void TGanttColumnDropDownMenu::CancelSort()
{
    TGanttColumn* column = Column();
    if (!column)
        return;
    FOwner->DataController()->CancelSort();
    FOwner->Update();
    // The event runs after the redraw; DoDataModified then reports the change under the
    // cancel-sort caption.
    if (FOwner->OnColumnCancelSort)
        FOwner->OnColumnCancelSort(column);
    FOwner->DoDataModified(column, ResStr(TResId::rsCancelSort));
}

void TGanttColumnDropDownMenu::DeleteAllFilter()
{
    if (FColumnIndex == -1)
        return;
    // This clears every filter the controller holds, not only the menu column's, so the chart
    // itself is passed to the event and to DoDataModified.
    FOwner->DataController()->CancelAllFilter();
    FOwner->DataController()->RebuildAbsoluteRows();
    FOwner->Update();
    if (FOwner->OnColumnCancelFilter)
        FOwner->OnColumnCancelFilter(FOwner);
    FOwner->DoDataModified(FOwner, ResStr(TResId::rsCancelAllFilters));
}

void TGanttColumnDropDownMenu::ApplyFilter()
{
    if (FColumnIndex == -1 || !FFilterCheckList)
        return;
    // Hands the checked values to the controller for this column; an empty list from CheckedFilter
    // stands for all values.
    FOwner->DataController()->ApplyFilter(FColumnIndex, CheckedFilter());
}

void TGanttChart::HideColumnDropDownMenu()
{
    // When no menu is open, HideMenu only resets the control pointers.
    FColumnDropDownMenu->HideMenu();
}
