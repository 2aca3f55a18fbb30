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
    auto* buttons = new QHBoxLayout;
    Button_AddHuman = AddButton(this, buttons, "Button_AddHuman", ResStr(TResId::rsDlgAddEllipsis));
    Button_DeleteHuman = AddButton(this, buttons, "Button_DeleteHuman", ResStr(TResId::rsDlgDelete));
    Button_PostHuman = AddButton(this, buttons, "Button_PostHuman", ResStr(TResId::rsDlgPost));
    buttons->addStretch(1);
    lay->addLayout(buttons);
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
    TfrmTaskBarEdit_AddHuman pick(window(), StringGrid_People, FPeople);
    if (DialogRunner()(&pick) == mrOk)
        PeopleGrid::Renumber(StringGrid_People);
}

bool TPeopleTab::DeleteSelected()
{
    const int row = PeopleGrid::SelectedRow(StringGrid_People);
    if (row < 0) {
        ShowMessage(QStringLiteral("Please select a row first"));
        return false;
    }
    if (MessageDlg(QStringLiteral("Are you sure you want to delete the selected row?"), TMsgDlgType::mtConfirmation,
                   TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, TMsgDlgBtn::mbNo) != mrYes)
        return false;
    StringGrid_People->removeRow(row);
    PeopleGrid::Renumber(StringGrid_People);
    return true;
}

bool TPeopleTab::Post()
{
    if (!FPeople || !FBar)
        return false;
    const bool changed = PostBarPeople(FPeople, FBar, StringGrid_People);
    PeopleGrid::Renumber(StringGrid_People);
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
    std::vector<THuman*> people;
    for (int i = 0; APeople && i < APeople->Count(); ++i)
        people.push_back(APeople->GetItem(i));
    PeopleGrid::Fill(StringGrid1, people);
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
    const QString id = PeopleGrid::Cell(StringGrid1, row, PeopleGrid::colId).trimmed();
    for (int r = 0; r < FTarget->rowCount(); ++r)
        if (PeopleGrid::Cell(FTarget, r, PeopleGrid::colId) == id) {
            ShowMessage(QStringLiteral("This task already includes the employee ID number! It cannot be added again!"));
            return false;
        }
    QStringList cells;
    for (int c = PeopleGrid::colId; c < PeopleGrid::ColumnCount; ++c)
        cells << PeopleGrid::Cell(StringGrid1, row, c);
    cells[0] = id;
    PeopleGrid::AppendRow(FTarget, cells);
    return true;
}
