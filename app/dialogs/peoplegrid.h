#pragma once

// The people lists of the people dialogs: a grid of whole rows, never edited in place, with
// the columns row number, employee number, name, job, phone, e-mail, standard rate and
// description; and the model side of their two post buttons, which need no window.

#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <vector>

class QBoxLayout;
class QDialog;
class QPushButton;
class THuman;
class THumanResource;
class TGanttTaskBar;
class TRoles;

namespace PeopleGrid {

enum TColumn { colNo, colId, colName, colJob, colPhone, colEmail, colRate, colDescription, ColumnCount };

// A grid with the eight columns and their header texts.
QTableWidget* Create(QWidget* AParent, const QString& AName);
// Header texts of the current language.
void SetHeaders(QTableWidget* AGrid);
// Appends a row with the texts of columns 1 to 7; the row number stays empty until Renumber.
void AppendRow(QTableWidget* AGrid, const QStringList& ACells);
// One row per person, in list order, numbered.
void Fill(QTableWidget* AGrid, const std::vector<THuman*>& APeople);
// The same for every person of a list (none for nil).
void Fill(QTableWidget* AGrid, const THumanResource* APeople);
void Renumber(QTableWidget* AGrid);
QString Cell(const QTableWidget* AGrid, int ARow, int ACol);
// The selected data row, -1 for none.
int SelectedRow(const QTableWidget* AGrid);
// A delete button: without a selected row "Please select a row first"; else ACheck, which may
// refuse (after its own message), then AQuestion (Yes, No); on Yes the row goes and the grid
// is renumbered. True when a row went.
bool DeleteSelected(QTableWidget* AGrid, const QString& AQuestion, const std::function<bool(int ARow)>& ACheck = {});
// The add, delete and post buttons in a row under a people grid, with their object names.
struct TButtons {
    QPushButton* Add;
    QPushButton* Delete;
    QPushButton* Post;
};
TButtons AddButtons(QWidget* AParent, QBoxLayout* ALayout, const char* AAdd, const char* ADelete, const char* APost);
// An add button: runs the dialog that appends rows to the grid; OK renumbers the grid.
void RunAddDialog(QDialog* ADialog, QTableWidget* AGrid);
// The cells 1 to 7 of a person, the rate as the locale's shortest number text.
QStringList PersonCells(const THuman* AHuman);
// Employee number read as a whole number; false when it is none.
bool ReadId(const QString& AText, int& AId);
// The rate read as a number in the user's locale; false when it is none.
bool ReadRate(const QString& AText, double& ARate);

} // namespace PeopleGrid

// The people list's post: rows whose employee number names a person keep that person as it
// is; others become new people with the row's values; people without a row are removed. An
// empty grid empties the list. Returns whether the list changed.
bool PostPeopleList(THumanResource* APeople, const QTableWidget* AGrid);

// The People tab's post: rows of people not yet assigned to the bar are assigned with units 1
// (and an assignment task with the bar's task name); assigned people without a row are
// unassigned. Returns whether the assignments changed.
bool PostBarPeople(THumanResource* APeople, TGanttTaskBar* ABar, const QTableWidget* AGrid);

// A copy of the people list (people with their assignments, and the default roles) that can
// be put back, so that a dialog whose posts are cancelled leaves the list as it was.
class TPeopleSnapshot {
public:
    explicit TPeopleSnapshot(const THumanResource* APeople);
    ~TPeopleSnapshot();
    void Restore(THumanResource* APeople) const;

private:
    std::unique_ptr<THumanResource> FCopy;
};
