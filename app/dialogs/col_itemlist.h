#pragma once

// The item list of the combo-box and indicator column dialogs: a list box with add, delete, up
// and down buttons, the index of the item being edited (the one last clicked or moved), and
// the small dialog that asks for a new item's caption. What an action does to the column is
// the owner's business: it listens to the signals.

#include <QWidget>

#include "dlgcontrols.h"

class QLineEdit;
class QListWidget;
class QToolButton;

// Moves the selected item of AList one place up (down) and selects it there; at the ends
// nothing moves. True when it moved.
bool MoveListItemUp(QListWidget* AList);
bool MoveListItemDown(QListWidget* AList);

class TColItemList : public QWidget {
    Q_OBJECT
public:
    explicit TColItemList(QWidget* AParent);

    QListWidget* ListBox_CellEditor_Items;
    QToolButton* AddSpeedButton;
    QToolButton* DeleteSpeedButton;
    QToolButton* UpSpeedButton;
    QToolButton* DownSpeedButton;

    // Fills the list; nothing selected, no item being edited.
    void SetItems(const QStringList& AItems);
    QStringList Items() const;
    // The list index of the item being edited, -1 for none.
    int EditIndex() const { return FEditIndex; }
    // A click in the list: the selected item becomes the item being edited; with none
    // "No item clicked!".
    void ListClick();
    // The buttons' actions. Add asks for a caption (the add dialog, through DialogRunner)
    // and appends it; Delete removes the selected item ("Please select the item to delete!"
    // without one); Up and Down move it and make it the item being edited.
    void Add();
    void Delete();
    void Up();
    void Down();

signals:
    // The item being edited changed (ListClick, Up, Down).
    void ItemClicked(int AIndex);
    void ItemAdded(const QString& ACaption);
    // AIndex was removed from the list.
    void ItemDeleted(int AIndex);
    void ItemMoved(int AFrom, int ATo);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    int FEditIndex = -1;
};

// "Hinzufügen": the caption of a new item, any text.
class TfrmCol_ComboBoxEdit_Add : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TfrmCol_ComboBoxEdit_Add(QWidget* AOwner);
    QLineEdit* Edit_Caption;
};
