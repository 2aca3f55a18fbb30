/*
 * Shows the people assigned to one task bar as a grid, together with the pick dialog that adds to
 * it. ShowData binds the tab to the people list and the bar, and fills the grid from the bar's
 * assignments. Adding opens the pick dialog over that same grid, deleting removes a grid row, and
 * Post writes the grid back to the bar. Until ShowData has bound both, Post does nothing and
 * returns false.
 */
#include "taskbaredit_addhuman_frm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ganttbasebars.h"
#include "humanresource.h"
#include "messages.h"
#include "peoplegrid.h"
#include "propertydialogs.h"

TPeopleTab::TPeopleTab(QWidget* AParent) : QWidget(AParent)
{
    auto* lay = new QVBoxLayout(this);
    StringGrid_People = PeopleGrid::Create(this, QStringLiteral("StringGrid_People"));
    lay->addWidget(StringGrid_People, 1);
    const PeopleGrid::TButtons buttons =
        PeopleGrid::AddButtons(this, lay, "Button_AddHuman", "Button_DeleteHuman", "Button_PostHuman");
    Button_AddHuman = buttons.Add;
    Button_DeleteHuman = buttons.Delete;
    Button_PostHuman = buttons.Post;
    connect(Button_AddHuman, &QPushButton::clicked, this, [this] { AddPeople(); });
    connect(Button_DeleteHuman, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(Button_PostHuman, &QPushButton::clicked, this, [this] { Post(); });
}

void TPeopleTab::ShowData(THumanResource* APeople, TGanttTaskBar* ABar)
{
    FPeople = APeople;
    FBar = ABar;
    PeopleGrid::Fill(StringGrid_People, ABar->AssignedHumans());
}

void TPeopleTab::AddPeople()
{
    // The pick dialog appends straight into StringGrid_People, so from here on the grid can differ
    // from the bar until Post writes it.
    TfrmTaskBarEdit_AddHuman pick(window(), StringGrid_People, FPeople);
    PeopleGrid::RunAddDialog(&pick, StringGrid_People);
}

bool TPeopleTab::DeleteSelected()
{
    return PeopleGrid::DeleteSelected(StringGrid_People, QStringLiteral("Are you sure you want to delete the selected row?"));
}

bool TPeopleTab::Post()
{
    if (!FPeople || !FBar)
        return false;
    const bool changed = PostBarPeople(FPeople, FBar, StringGrid_People);
    // Row numbers are redone after every post, whether or not the assignments changed.
    PeopleGrid::Renumber(StringGrid_People);
    // Sticky: once any Post changed the bar, Posted stays true even if later posts change nothing.
    FPosted = FPosted || changed;
    return changed;
}

TfrmTaskBarEdit_AddHuman::TfrmTaskBarEdit_AddHuman(QWidget* AOwner, QTableWidget* ATarget,
                                                   const THumanResource* APeople)
    : TPropertyDialog(AOwner), FTarget(ATarget)
{
    setWindowTitle(ResStr(TResId::rsDlgResource));
    QWidget* page = AddPage(ResStr(TResId::rsDlgHuman));
    auto* lay = new QVBoxLayout(page);
    StringGrid1 = PeopleGrid::Create(page, QStringLiteral("StringGrid1"));
    lay->addWidget(StringGrid1, 1);
    Button_Post = new QPushButton(ResStr(TResId::rsDlgAdd), page);
    Button_Post->setObjectName(QStringLiteral("Button_Post"));
    auto* row = new QHBoxLayout;
    row->addWidget(Button_Post);
    row->addStretch(1);
    lay->addLayout(row);
    // Lists the whole people list, including people already on the task; such a duplicate is
    // refused in Post instead.
    PeopleGrid::Fill(StringGrid1, APeople);
    resize(640, 360);
    connect(Button_Post, &QPushButton::clicked, this, [this] { Post(); });
}

bool TfrmTaskBarEdit_AddHuman::Post()
{
    const int row = PeopleGrid::SelectedRow(StringGrid1);
    if (row < 0) {
        ShowMessage(QStringLiteral("Please select a valid row!"));
        return false;
    }
    // Only the picked id is trimmed. The target grid's id cells are compared exactly as they
    // stand.
    const QString id = PeopleGrid::Cell(StringGrid1, row, PeopleGrid::colId).trimmed();
    for (int r = 0; r < FTarget->rowCount(); ++r)
        if (PeopleGrid::Cell(FTarget, r, PeopleGrid::colId) == id) {
            ShowMessage(QStringLiteral("This task already includes the employee ID number! It cannot be added again!"));
            return false;
        }
    QStringList cells;
    for (int c = PeopleGrid::colId; c < PeopleGrid::ColumnCount; ++c)
        cells << PeopleGrid::Cell(StringGrid1, row, c);
    // The loop starts at colId, so cells[0] is the id column; it is replaced by the trimmed id.
    // Example: a picked id " 17" is appended as "17".
    cells[0] = id;
    PeopleGrid::AppendRow(FTarget, cells);
    return true;
}
