/*
 * Builds and reads the read-only people grids of the people dialogs, and writes what a grid shows
 * back to a people list or to a bar's assignments. PersonCells and AppendRow fill rows from
 * people, and column 0 holds a 1-based number that Renumber rewrites after a fill, a delete or an
 * add dialog ended with OK. The two post functions read each row's employee number with ReadId and
 * match it against people by Id, so people who share an Id are told apart only by their order.
 * TPeopleSnapshot keeps its own list that Restore writes back over the live one.
 */
#include "peoplegrid.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <algorithm>
#include <cmath>
#include <QLocale>

#include "ganttbasebars.h"
#include "dlgcontrols.h"
#include "ganttresources.h"
#include "humanresource.h"
#include "messages.h"
#include "propertydialogs.h"

namespace PeopleGrid {

QTableWidget* Create(QWidget* AParent, const QString& AName)
{
    auto* grid = new QTableWidget(0, ColumnCount, AParent);
    grid->setObjectName(AName);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    // Room for the eight columns without scrolling at the default font.
    grid->setMinimumSize(640, 140);
    SetHeaders(grid);
    return grid;
}

void SetHeaders(QTableWidget* AGrid)
{
    AGrid->setHorizontalHeaderLabels({ResStr(TResId::rsDlgNoDot), ResStr(TResId::rsDlgJobNumber),
                                      ResStr(TResId::rsDlgName), ResStr(TResId::rsDlgJob), ResStr(TResId::rsDlgPhone),
                                      ResStr(TResId::rsDlgEmail), ResStr(TResId::rsDlgStandardRate),
                                      ResStr(TResId::rsDlgDescription)});
}

void AppendRow(QTableWidget* AGrid, const QStringList& ACells)
{
    const int row = AGrid->rowCount();
    AGrid->insertRow(row);
    // The number cell is created empty, so a row can be appended before Renumber gives it its
    // text.
    AGrid->setItem(row, colNo, new QTableWidgetItem);
    // Cell c takes ACells[c - 1] because the list starts at the employee number in column 1. A
    // short list leaves the later cells empty: three texts fill number, name and job and blank the
    // rest.
    for (int c = colId; c < ColumnCount; ++c)
        AGrid->setItem(row, c, new QTableWidgetItem(c - 1 < ACells.size() ? ACells[c - 1] : QString()));
}

void Fill(QTableWidget* AGrid, const std::vector<THuman*>& APeople)
{
    // Clearing the rows first makes a fill replace what the grid showed instead of extending it.
    AGrid->setRowCount(0);
    for (const THuman* h : APeople)
        AppendRow(AGrid, PersonCells(h));
    Renumber(AGrid);
}

void Fill(QTableWidget* AGrid, const THumanResource* APeople)
{
    std::vector<THuman*> people;
    // A null list leaves the vector empty, so the grid ends with no rows.
    for (int i = 0; APeople && i < APeople->Count(); ++i)
        people.push_back(APeople->GetItem(i));
    Fill(AGrid, people);
}

void Renumber(QTableWidget* AGrid)
{
    for (int r = 0; r < AGrid->rowCount(); ++r) {
        // Rows without a number item get one here; the text is the row index plus one, so row 0
        // reads 1.
        if (!AGrid->item(r, colNo))
            AGrid->setItem(r, colNo, new QTableWidgetItem);
        AGrid->item(r, colNo)->setText(QString::number(r + 1));
    }
}

QString Cell(const QTableWidget* AGrid, int ARow, int ACol)
{
    const QTableWidgetItem* item = AGrid->item(ARow, ACol);
    return item ? item->text() : QString();
}

int SelectedRow(const QTableWidget* AGrid)
{
    const QList<QTableWidgetItem*> items = AGrid->selectedItems();
    // With whole-row single selection, as Create sets it, every selected item lies in one row, so
    // the first item's row is the answer.
    return items.isEmpty() ? -1 : items.front()->row();
}

bool DeleteSelected(QTableWidget* AGrid, const QString& AQuestion, const std::function<bool(int ARow)>& ACheck)
{
    const int row = SelectedRow(AGrid);
    if (row < 0) {
        ShowMessage(QStringLiteral("Please select a row first"));
        return false;
    }
    // ACheck runs before the question, so a refused row is never asked about; an empty function
    // lets every row through.
    if (ACheck && !ACheck(row))
        return false;
    // Any answer other than Yes keeps the row.
    if (MessageDlg(AQuestion, TMsgDlgType::mtConfirmation, TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
                   TMsgDlgBtn::mbNo) != mrYes)
        return false;
    AGrid->removeRow(row);
    Renumber(AGrid);
    return true;
}

TButtons AddButtons(QWidget* AParent, QBoxLayout* ALayout, const char* AAdd, const char* ADelete, const char* APost)
{
    auto* row = new QHBoxLayout;
    TButtons buttons{AddButton(AParent, row, AAdd, ResStr(TResId::rsDlgAddEllipsis)),
                     AddButton(AParent, row, ADelete, ResStr(TResId::rsDlgDelete)),
                     AddButton(AParent, row, APost, ResStr(TResId::rsDlgPost))};
    row->addStretch(1);
    ALayout->addLayout(row);
    return buttons;
}

void RunAddDialog(QDialog* ADialog, QTableWidget* AGrid)
{
    // Rows appended by the dialog are numbered only when it ends with OK.
    if (DialogRunner()(ADialog) == mrOk)
        Renumber(AGrid);
}

QStringList PersonCells(const THuman* AHuman)
{
    // The seven texts line up with columns 1 to 7 as AppendRow expects. The rate uses the current
    // locale's shortest form (12.5 shows as "12,5" under a German locale), and ReadRate reads it
    // back with the same locale.
    return {QString::number(AHuman->Id()), AHuman->Name(), AHuman->Job(), AHuman->Phone(), AHuman->Email(),
            QLocale().toString(AHuman->StandardRate(), 'g', QLocale::FloatingPointShortest), AHuman->Description()};
}

bool ReadId(const QString& AText, int& AId)
{
    bool ok = false;
    // When toInt fails on empty or non-numeric text it gives 0, so AId is 0 whenever false comes
    // back.
    AId = AText.trimmed().toInt(&ok);
    return ok;
}

bool ReadRate(const QString& AText, double& ARate)
{
    bool ok = false;
    const double rate = QLocale().toDouble(AText.trimmed(), &ok);
    // The reader also takes "nan" and "inf": no rate, and no project file could hold one.
    if (!ok || !std::isfinite(rate))
        return false;
    ARate = rate;
    return true;
}

} // namespace PeopleGrid

using namespace PeopleGrid;

bool PostPeopleList(THumanResource* APeople, const QTableWidget* AGrid)
{
    APeople->BeginUpdate();
    // The guard's destructor calls EndUpdate on every return path, including the early return for
    // an empty grid.
    struct TEnd {
        THumanResource* p;
        ~TEnd() { p->EndUpdate(); }
    } end{APeople};
    if (AGrid->rowCount() == 0) {
        const bool changed = APeople->Count() > 0;
        APeople->Clear();
        return changed;
    }
    std::vector<THuman*> kept;
    for (int i = 0; i < APeople->Count(); ++i)
        kept.push_back(APeople->GetItem(i));
    bool changed = false;
    for (int r = 0; r < AGrid->rowCount(); ++r) {
        int id = 0;
        // An unreadable number leaves id at 0, so such a row matches a person with Id 0 or else
        // becomes a new person with Id 0.
        ReadId(Cell(AGrid, r, colId), id);
        // Searching from the back and erasing each match lets a person answer one row at most.
        // With people A and B both of Id 5, the first row of 5 takes B, the second takes A, and a
        // third row of 5 creates a new person.
        auto it = std::find_if(kept.rbegin(), kept.rend(), [id](const THuman* h) { return h->Id() == id; });
        if (it != kept.rend()) {
            // std::next(it).base() turns the reverse iterator into the forward iterator of the
            // same element.
            kept.erase(std::next(it).base());
            continue;
        }
        THuman* h = APeople->Add();
        h->SetId(id);
        h->SetName(Cell(AGrid, r, colName));
        h->SetJob(Cell(AGrid, r, colJob));
        h->SetPhone(Cell(AGrid, r, colPhone));
        h->SetEmail(Cell(AGrid, r, colEmail));
        h->SetDescription(Cell(AGrid, r, colDescription));
        double rate = 0;
        // An unreadable rate leaves the rate at 0.
        ReadRate(Cell(AGrid, r, colRate), rate);
        h->SetStandardRate(rate);
        changed = true;
    }
    // People still in kept had no row. New people never enter kept, so only people who were in the
    // list before can be removed here.
    for (THuman* h : kept) {
        APeople->Remove(h);
        changed = true;
    }
    APeople->Refresh();
    return changed;
}

bool PostBarPeople(THumanResource* APeople, TGanttTaskBar* ABar, const QTableWidget* AGrid)
{
    // assignedBefore stays whole while kept loses each matched person, so a later row naming
    // someone already matched can be told apart from a row naming someone new.
    const std::vector<THuman*> assignedBefore = ABar->AssignedHumans();
    std::vector<THuman*> kept = assignedBefore;
    bool changed = false;
    for (int r = 0; r < AGrid->rowCount(); ++r) {
        int id = 0;
        // Rows without a readable number are skipped here, whereas PostPeopleList turns them into
        // people with Id 0.
        if (!ReadId(Cell(AGrid, r, colId), id))
            continue;
        auto assigned = std::find_if(kept.begin(), kept.end(), [id](const THuman* h) { return h->Id() == id; });
        if (assigned != kept.end()) {
            kept.erase(assigned);
            continue;
        }
        // A second row of a person already taken stays as it is.
        if (std::any_of(assignedBefore.begin(), assignedBefore.end(), [id](const THuman* h) { return h->Id() == id; }))
            continue;
        // A number that names no one in the list, or a person already on the bar, adds nothing.
        THuman* p = APeople->FindHumanID(id);
        if (p && !ABar->HasHuman(p)) {
            // The assignment task (units 1, the bar's task name) is the assignment.
            ABar->AddHuman(p, 1);
            changed = true;
        }
    }
    for (THuman* h : kept)
        changed = ABar->RemoveHuman(h) || changed;
    if (changed)
        APeople->Refresh();
    return changed;
}

// The copy is built with a null argument and takes the default roles first, then each person in
// list order.
TPeopleSnapshot::TPeopleSnapshot(const THumanResource* APeople) : FCopy(std::make_unique<THumanResource>(nullptr))
{
    FCopy->DefaultRoles()->Assign(*APeople->DefaultRoles());
    for (int i = 0; i < APeople->Count(); ++i)
        FCopy->AddHuman(*APeople->GetItem(i));
}

TPeopleSnapshot::~TPeopleSnapshot() = default;

void TPeopleSnapshot::Restore(THumanResource* APeople) const
{
    // Deleting from the last index down means no remaining index shifts. The saved people are then
    // added back in their saved order, and the roles are assigned last.
    APeople->BeginUpdate();
    // Only the people go: assignments kept aside for bars that are deleted (and may come back
    // by undo) stay kept.
    while (APeople->Count() > 0)
        APeople->Delete(APeople->Count() - 1);
    for (int i = 0; i < FCopy->Count(); ++i)
        APeople->AddHuman(*FCopy->GetItem(i));
    APeople->DefaultRoles()->Assign(*FCopy->DefaultRoles());
    APeople->EndUpdate();
    APeople->Refresh();
}
