#pragma once

// The people-list dialog: the people of the project with the tasks of the clicked person, the
// add, delete and post buttons, and the roles offered as jobs. Only the post button writes the
// people list; the opener puts the list back when the dialog is cancelled after a post.

#include "dlgcontrols.h"

class QLineEdit;
class QTableWidget;
class THumanResource;

class TfrmHumanResource : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TfrmHumanResource(QWidget* AOwner);

    void ShowData(THumanResource* AHumanResource);
    // The buttons' work, callable from tests.
    void ShowTasksOfRow(int ARow);
    void AddPerson();
    bool DeleteSelected();
    // Writes the grid into the people list; true when the list changed.
    bool Post();
    void AddRole();
    // Whether a post changed the list since ShowData.
    bool Posted() const { return FPosted; }

    QTableWidget* StringGrid1;
    QTableWidget* StringGrid2;
    QPushButton* Button_Add;
    QPushButton* Button_Delete;
    QPushButton* Button_Post;
    QLineEdit* Edit_RoleName;
    QLineEdit* Edit_RoleDescription;
    QPushButton* Button_AddRole;

private:
    THumanResource* FPeople = nullptr;
    bool FPosted = false;
};
