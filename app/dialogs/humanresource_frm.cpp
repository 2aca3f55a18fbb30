/*
 * Sets up the people-list dialog: one page holds the people grid, the grid of the clicked person's
 * tasks and the add, delete and post buttons, and a second page adds roles. ShowData must come
 * first, because it stores the people list that every other action reads; with no list set, these
 * actions do nothing or refuse. Grid rows are matched to people by the number in their ID column.
 * Post writes the whole grid into the list and, like adding a role, sets the flag the opener reads
 * to learn that the list changed.
 */
#include "humanresource_frm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "ganttsuite.h"
#include "humanresource.h"
#include "humanresource_add_frm.h"
#include "messages.h"
#include "peoplegrid.h"
#include "propertydialogs.h"

TfrmHumanResource::TfrmHumanResource(QWidget* AOwner) : TPropertyDialog(AOwner)
{
    SetTitle(TResId::rsDlgResource);
    QWidget* human = AddPage(ResStr(TResId::rsDlgHuman));
    auto* lay = new QVBoxLayout(human);
    StringGrid1 = PeopleGrid::Create(human, QStringLiteral("StringGrid1"));
    // Stretch factors 3 and 1 give the people grid three quarters of the page height, above the
    // task grid.
    lay->addWidget(StringGrid1, 3);
    StringGrid2 = new QTableWidget(0, 2, human);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->setHorizontalHeaderLabels({ResStr(TResId::rsDlgNoDot), ResStr(TResId::rsDlgTaskNameHeader)});
    StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid2->verticalHeader()->hide();
    StringGrid2->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(StringGrid2, 1);
    const PeopleGrid::TButtons buttons = PeopleGrid::AddButtons(human, lay, "Button_Add", "Button_Delete", "Button_Post");
    Button_Add = buttons.Add;
    Button_Delete = buttons.Delete;
    Button_Post = buttons.Post;

    QWidget* job = AddPage(ResStr(TResId::rsDlgJob));
    auto* form = new QFormLayout(job);
    Edit_RoleName = new QLineEdit(job);
    Edit_RoleName->setObjectName(QStringLiteral("Edit_RoleName"));
    Edit_RoleDescription = new QLineEdit(job);
    Edit_RoleDescription->setObjectName(QStringLiteral("Edit_RoleDescription"));
    Button_AddRole = new QPushButton(ResStr(TResId::rsDlgAdd), job);
    Button_AddRole->setObjectName(QStringLiteral("Button_AddRole"));
    form->addRow(ResStr(TResId::rsDlgName) + QLatin1Char(':'), Edit_RoleName);
    form->addRow(ResStr(TResId::rsDlgDescription) + QLatin1Char(':'), Edit_RoleDescription);
    form->addRow(QString(), Button_AddRole);
    resize(720, 460);

    // Only a mouse click on a cell refreshes the task grid; moving the current row with the
    // keyboard does not.
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { ShowTasksOfRow(row); });
    connect(Button_Add, &QPushButton::clicked, this, [this] { AddPerson(); });
    connect(Button_Delete, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(Button_Post, &QPushButton::clicked, this, [this] { Post(); });
    connect(Button_AddRole, &QPushButton::clicked, this, [this] { AddRole(); });
}

void TfrmHumanResource::ShowData(THumanResource* AHumanResource)
{
    FPeople = AHumanResource;
    PeopleGrid::Fill(StringGrid1, AHumanResource);
}

void TfrmHumanResource::ShowTasksOfRow(int ARow)
{
    // The task grid is cleared first, so every early return leaves it empty rather than showing
    // the previous person's tasks.
    StringGrid2->setRowCount(0);
    if (!FPeople || FPeople->Count() == 0 || ARow < 0)
        return;
    int id = 0;
    // An ID cell that does not read as a number gives null, the same as an ID the list does not
    // know.
    THuman* h = PeopleGrid::ReadId(PeopleGrid::Cell(StringGrid1, ARow, PeopleGrid::colId), id) ? FPeople->FindHumanID(id)
                                                                                                 : nullptr;
    if (!h) {
        // A row that is not posted yet names nobody.
        ShowMessage(QStringLiteral("未找到"));
        return;
    }
    for (int i = 0; i < h->AssignmentTasksCount(); ++i) {
        StringGrid2->insertRow(i);
        // The number column counts from 1, while the grid rows count from 0.
        StringGrid2->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        StringGrid2->setItem(i, 1, new QTableWidgetItem(h->AssignmentTasks()->GetItem(i)->TaskName()));
    }
}

void TfrmHumanResource::AddPerson()
{
    // The add dialog lives only for this call and appends straight to StringGrid1, so people added
    // here exist only in the grid until Post writes them.
    TfrmHumanResource_Add add(this, StringGrid1, FPeople);
    PeopleGrid::RunAddDialog(&add, StringGrid1);
}

bool TfrmHumanResource::DeleteSelected()
{
    return PeopleGrid::DeleteSelected(
        StringGrid1, QStringLiteral("Are you sure you want to delete the selected personnel?"), [this](int ARow) {
            int id = 0;
            const THuman* h = FPeople && FPeople->Count() > 0 &&
                                      PeopleGrid::ReadId(PeopleGrid::Cell(StringGrid1, ARow, PeopleGrid::colId), id)
                                  ? FPeople->FindHumanID(id)
                                  : nullptr;
            for (int i = 0; h && i < h->AssignmentTasksCount(); ++i)
                if (!h->AssignmentTasks()->GetItem(i)->TaskBar_GUID().isNull()) {
                    ShowMessage(QStringLiteral("The employee ID has been associated with a task! It cannot be deleted!"));
                    return false;
                }
            return true;
        });
}

bool TfrmHumanResource::Post()
{
    if (!FPeople)
        return false;
    // Renumber runs after the write whether or not the list changed, so the grid always shows the
    // renumbered rows.
    const bool changed = PostPeopleList(FPeople, StringGrid1);
    PeopleGrid::Renumber(StringGrid1);
    // FPosted only goes from false to true, so a later post that changes nothing cannot hide an
    // earlier change from the opener.
    FPosted = FPosted || changed;
    return changed;
}

void TfrmHumanResource::AddRole()
{
    // Only an empty name is refused, and the text is passed on as typed, without trimming.
    if (!FPeople || Edit_RoleName->text().isEmpty())
        return;
    FPeople->AddRole(Edit_RoleName->text(), Edit_RoleDescription->text());
    // A role is written into the list at once, without Post, so it counts as a change for the
    // opener.
    FPosted = true;
}
