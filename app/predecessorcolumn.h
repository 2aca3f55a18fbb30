#pragma once

// Before-work columns: a cell lists the row's predecessors by row number (the row's place in
// the depth-first list of all rows, from 1), and the chart's finish-to-start links follow
// what is typed there. The text routines need no chart; TPredecessorColumn keeps the cells
// and the links in step for one chart.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "ganttbarconnections.h"
#include "texttrim.h"

class TCustomGanttChart;
class TGanttBaseBar;
class TGanttCell;
class TGanttRow;

// True when the text is link notation: «7FS+3», «4SS+1», «4FF-1» (one row and a lag), or
// «2,3SS», «2,3FF», «2,3SF» (a list of rows). Digits are ASCII only. RowPart and LagPart are
// empty when False.
bool ParseLinkNotation(const QString& Text, QString& RowPart, QString& LagPart);
// Not empty, "0" alone, or entries that are whole numbers other than "0" (a sign allowed).
bool IsRowNumberList(const QString& Text);
// «7+3» and «7-2»: one sign between two digit strings, blanks ignored.
bool IsPlusLagForm(const QString& Text);
bool IsMinusLagForm(const QString& Text);
// Not empty and only the ASCII digits.
bool IsDigitString(const QString& Text);
// The whole numbers of each list (others dropped, duplicates collapsed) split into those in
// both, only in the new and only in the old text; ascending.
void CompareRowNumberLists(const QString& OldText, const QString& NewText, QStringList& Common,
                           QStringList& Added, QStringList& Removed);
// Trimmed, one "," dropped at each end, the entries sorted as text («10» before «2»).
void NormalizeRowNumberList(QString& Text);
// The whole numbers of Text plus NumberText, ascending as numbers, each once.
QString MergeRowNumbers(const QString& Text, const QString& NumberText);
// Drops every entry whose value is RowNumber; other entries stay.
void RemoveRowNumber(QString& Text, int RowNumber);
// What a typed predecessor text is stored as: full-width commas and full stops become ",",
// blanks go, ends trimmed, one "," dropped at each end.
QString NormalizeTypedPredecessors(const QString& Text);

// Keeps the before-work cells of one chart and its links in step. The main window forwards
// the chart's events here.
class TPredecessorColumn {
public:
    explicit TPredecessorColumn(TCustomGanttChart* AChart);

    // The cell's value and text when its in-place edit starts (every column).
    void CellStartEditing(TGanttCell* Cell);
    // The editor posted Cell with AValue and AText; both come back as the cell is to keep
    // them. A refused edit throws std::runtime_error with the message: the editor then puts
    // the cell and the model back as they were, and every link change of the edit with them.
    void CellValidate(TGanttCell* Cell, QVariant& AValue, QString& AText);
    // A link drawn with the mouse in the Gantt view: the predecessor's number joins every
    // before-work cell of the successor's row that does not hold link notation.
    void ConnectionAccepted(TGanttBaseBar* BarFrom, TGanttBaseBar* BarTo);
    // A link the user deleted (in any view): the predecessor's number leaves the successor's
    // before-work cells that list row numbers; link notation is the user's own text.
    void ConnectionRemoved(TGanttBaseBar* BarFrom, TGanttBaseBar* BarTo);

    bool IsEditing() const { return FIsEditing; }

private:
    struct TCellBackup {
        QVariant OriginalValue;
        QString OriginalText;
    };
    struct TUpdate;

    bool IsBeforeWorkColumn(int AColumn) const;
    // Every before-work cell of the row takes what ARewrite makes of its text; nothing where
    // it gives none.
    void RewriteCellsOf(TGanttRow* ARow, const std::function<std::optional<QString>(const QString&)>& ARewrite);
    void RemoveLinksInto(TGanttRow* ARow);
    // Removes every link from a bar of row ARowNumber to a bar of ARow; what went into
    // ADropped. Throws when the chart refuses a removal.
    void RemoveLinksFromRow(TGanttRow* ARow, int ARowNumber, std::vector<TUndoConnection>* ADropped = nullptr);
    // The lag of the link between the two bars, the successors following it.
    void SetLag(TGanttBaseBar* AFrom, TGanttBaseBar* ATo, int ALag);
    TBarConnection* FindLink(const TGanttBaseBar* AFrom, const TGanttBaseBar* ATo) const;
    void ChangeLinks(bool AEditorPushed, const std::function<void()>& AChange);
    void Update(TUpdate& AUpdate);

    TCustomGanttChart* FChart;
    TCellBackup FCellBackup;
    bool FIsEditing = false;
    // The newest undo entry when the edit started: the editor pushes one before it validates
    // a changed text.
    int FUndoTop = 0;
};
