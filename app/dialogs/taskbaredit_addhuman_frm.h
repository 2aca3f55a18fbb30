#pragma once

// The people tab of the task-bar dialog and the pick dialog it opens: the people assigned to
// the bar as a grid, rows added from the people list and removed, and written to the bar's
// assignments by the tab's post button.

#include "dlgcontrols.h"

class QTableWidget;
class THumanResource;
class TGanttTaskBar;

class TPeopleTab : public QWidget {
    Q_OBJECT
public:
    explicit TPeopleTab(QWidget* AParent);

    void ShowData(THumanResource* APeople, TGanttTaskBar* ABar);
    void AddPeople();
    bool DeleteSelected();
    // Writes the grid into the bar's assignments; true when they changed.
    bool Post();
    bool Posted() const { return FPosted; }

    QTableWidget* StringGrid_People;
    QPushButton* Button_AddHuman;
    QPushButton* Button_DeleteHuman;
    QPushButton* Button_PostHuman;

private:
    THumanResource* FPeople = nullptr;
    TGanttTaskBar* FBar = nullptr;
    bool FPosted = false;
};

class TfrmTaskBarEdit_AddHuman : public TPropertyDialog {
    Q_OBJECT
public:
    // ATarget: the grid of the people tab that the chosen people are added to.
    TfrmTaskBarEdit_AddHuman(QWidget* AOwner, QTableWidget* ATarget, const THumanResource* APeople);

    // Appends the selected person to the target grid; false (after a message) when refused.
    bool Post();

    QTableWidget* StringGrid1;
    QPushButton* Button_Post;

private:
    QTableWidget* FTarget;
};
