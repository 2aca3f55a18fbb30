#pragma once

// The small menu that drops down from a column header's drop-down button: it sorts the rows
// by the column, cancels the sorting, filters the rows by the column's values with a check
// list and clears all filters. It is built anew on every ShowAt, as a panel beside the chart
// on the chart's parent widget, and freed when it closes.

#include <QFrame>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "colors.h"
#include "ganttconsts.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TGanttChart;
class TGanttColumn;

// One line of the menu: a label and, for the sort lines, a picture. It lights up in the hot
// colour under the mouse; a click runs its action and then closes the menu.
class TGanttDropDownMenuRow : public QFrame {
    Q_OBJECT
public:
    TGanttDropDownMenuRow(QWidget* AParent, TColor AColor, TColor AHotColor);
    QLabel* Label() const { return FLabel; }
    // Nil for lines without a picture.
    QLabel* Picture() const { return FPicture; }
    void SetPicture(const QString& AResourceName);
    void SetHot(bool AHot);

    std::function<void()> OnClick;
    // After the click's work: the menu closes.
    std::function<void()> OnMouseUp;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* FLabel;
    QLabel* FPicture = nullptr;
    TColor FColor;
    TColor FHotColor;
};

class TGanttColumnDropDownMenu {
public:
    explicit TGanttColumnDropDownMenu(TGanttChart* AOwner);
    // An open menu is freed with it: its controls call back into this object.
    ~TGanttColumnDropDownMenu();
    TGanttColumnDropDownMenu(const TGanttColumnDropDownMenu&) = delete;
    TGanttColumnDropDownMenu& operator=(const TGanttColumnDropDownMenu&) = delete;

    // Builds the menu of the column and shows it with its top-left corner at (x, y) in the
    // coordinates of the chart's parent (of the chart itself when it has none). It does not
    // close an open menu first: the chart's mouse press, which comes before, does that.
    void ShowAt(int AColumnIndex, int x, int y);
    // Frees an open menu.
    void HideMenu();

    int ColumnIndex() const { return FColumnIndex; }
    // The open menu; nil while closed.
    QFrame* Panel() const { return FPanel; }

    // The controls of the open menu; nil for those the column's menu options leave out.
    TGanttDropDownMenuRow* FButtonSortAscPanel = nullptr;
    TGanttDropDownMenuRow* FButtonSortDescPanel = nullptr;
    TGanttDropDownMenuRow* FButtonSortCancelPanel = nullptr;
    QFrame* FBevelFilter = nullptr;
    TGanttDropDownMenuRow* FButtonDeleteAllFilterPanel = nullptr;
    QListWidget* FFilterCheckList = nullptr;
    QPushButton* FFilterOKButton = nullptr;
    QPushButton* FFilterCancelButton = nullptr;

private:
    TGanttColumn* Column() const;
    TGanttDropDownMenuRow* AddRow(int ATop, const QString& ACaption);
    void FillCheckList();
    // Keeps "Alles" and the value entries in step after a click on one of them.
    void CheckListItemChanged(QListWidgetItem* AItem);
    // The filter the checked values make: empty when every value is checked.
    QStringList CheckedFilter() const;

    void Sort(TColumnSortOrder AOrder);
    void CancelSort();
    void DeleteAllFilter();
    void ApplyFilter();

    TGanttChart* FOwner;
    QPointer<QFrame> FPanel;
    int FColumnIndex = -1;
    bool FChangingChecks = false;
};
