/*
 * Implements the item list widget: a list box with add, delete, up and down tool buttons, plus the
 * row of the item being edited. Each action edits only the list and then emits a signal, so the
 * owning dialog can mirror the change in its column. Up and Down also run ListClick, which emits
 * ItemClicked after ItemMoved.
 */
#include "col_itemlist.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "messages.h"
#include "propertydialogs.h"

namespace {

// Returns false without touching the list when nothing is selected or the target row falls outside
// it; with three items and row 2 selected, a step of +1 gives 3, which is out of range.
bool MoveListItem(QListWidget* AList, int AStep)
{
    const int from = AList->currentRow();
    const int to = from + AStep;
    if (from < 0 || to < 0 || to >= AList->count())
        return false;
    // takeItem detaches the item without deleting it, so insertItem puts the same object back at
    // the new row.
    QListWidgetItem* item = AList->takeItem(from);
    AList->insertItem(to, item);
    AList->setCurrentRow(to);
    return true;
}

void Inform(TResId AText)
{
    MessageDlg(ResStr(AText), TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
}

} // namespace

bool MoveListItemUp(QListWidget* AList)
{
    return MoveListItem(AList, -1);
}

bool MoveListItemDown(QListWidget* AList)
{
    return MoveListItem(AList, 1);
}

TColItemList::TColItemList(QWidget* AParent) : QWidget(AParent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListBox_CellEditor_Items = new QListWidget(this);
    ListBox_CellEditor_Items->setObjectName(QStringLiteral("ListBox_CellEditor_Items"));
    // The filter sits on the viewport, so clicks on empty space below the items also reach
    // ListClick.
    ListBox_CellEditor_Items->viewport()->installEventFilter(this);
    layout->addWidget(ListBox_CellEditor_Items, 1);
    auto* buttons = new QHBoxLayout;
    const TListButtons listButtons = AddListButtons(this, buttons);
    AddSpeedButton = listButtons.Add;
    DeleteSpeedButton = listButtons.Delete;
    UpSpeedButton = listButtons.Up;
    DownSpeedButton = listButtons.Down;
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(AddSpeedButton, &QToolButton::clicked, this, [this] { Add(); });
    connect(DeleteSpeedButton, &QToolButton::clicked, this, [this] { Delete(); });
    connect(UpSpeedButton, &QToolButton::clicked, this, [this] { Up(); });
    connect(DownSpeedButton, &QToolButton::clicked, this, [this] { Down(); });
}

bool TColItemList::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // A click anywhere in the list, on an item or not, is the list's click.
    if (AWatched == ListBox_CellEditor_Items->viewport() && AEvent->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
        ListClick();
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TColItemList::SetItems(const QStringList& AItems)
{
    ListBox_CellEditor_Items->clear();
    ListBox_CellEditor_Items->addItems(AItems);
    ListBox_CellEditor_Items->setCurrentRow(-1);
    FEditIndex = -1;
}

QStringList TColItemList::Items() const
{
    QStringList items;
    for (int i = 0; i < ListBox_CellEditor_Items->count(); ++i)
        items << ListBox_CellEditor_Items->item(i)->text();
    return items;
}

void TColItemList::ListClick()
{
    // The edited index follows the current row even when that is -1, so a click with nothing
    // selected also drops the item being edited.
    FEditIndex = ListBox_CellEditor_Items->currentRow();
    if (FEditIndex < 0) {
        Inform(TResId::rsColNoItemClicked);
        return;
    }
    emit ItemClicked(FEditIndex);
}

void TColItemList::Add()
{
    TfrmCol_ComboBoxEdit_Add dlg(window());
    // Any result other than OK leaves the list unchanged; an accepted caption is appended at the
    // end, even an empty one.
    if (DialogRunner()(&dlg) != mrOk)
        return;
    ListBox_CellEditor_Items->addItem(dlg.Edit_Caption->text());
    emit ItemAdded(dlg.Edit_Caption->text());
}

void TColItemList::Delete()
{
    const int row = ListBox_CellEditor_Items->currentRow();
    if (row < 0) {
        Inform(TResId::rsDlgSelectItemToDelete);
        return;
    }
    // takeItem hands the item to the caller, so it is deleted here; the signal carries the row the
    // item had, after the list has already shrunk.
    delete ListBox_CellEditor_Items->takeItem(row);
    ListBox_CellEditor_Items->setCurrentRow(-1);
    FEditIndex = -1;
    emit ItemDeleted(row);
}

void TColItemList::Up()
{
    const int row = ListBox_CellEditor_Items->currentRow();
    if (row < 0)
        return;
    // ItemMoved is emitted only when the item really moved; at either end ListClick still runs and
    // emits ItemClicked again for the same row.
    if (MoveListItemUp(ListBox_CellEditor_Items))
        emit ItemMoved(row, row - 1);
    ListClick();
}

void TColItemList::Down()
{
    const int row = ListBox_CellEditor_Items->currentRow();
    if (row < 0)
        return;
    if (MoveListItemDown(ListBox_CellEditor_Items))
        emit ItemMoved(row, row + 1);
    ListClick();
}

TfrmCol_ComboBoxEdit_Add::TfrmCol_ComboBoxEdit_Add(QWidget* AOwner) : TPropertyDialog(AOwner)
{
    setWindowTitle(ResStr(TResId::rsDlgAdd));
    auto* group = new QGroupBox(ResStr(TResId::rsDlgProperties), Content());
    auto* form = new QFormLayout(group);
    Edit_Caption = new QLineEdit(group);
    Edit_Caption->setObjectName(QStringLiteral("Edit_Caption"));
    form->addRow(ResStr(TResId::rsDlgCaptionLine), Edit_Caption);
    ContentLayout()->addWidget(group);
}
