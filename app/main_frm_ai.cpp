// The main window's AI assistant commands and its predecessor column.

#include "main_frm.h"

#include "ai_assistant_frm.h"
#include "ganttchart.h"
#include "predecessorcolumn.h"
#include "propertydialogs.h"

namespace {

// Keeper makes the predecessor column on the first of these calls, bound to the chart it is given,
// and hands back that same column on every later call, so cell edits and link events all work on
// one shared column.
TPredecessorColumn& Keeper(std::unique_ptr<TPredecessorColumn>& AKeeper, TGanttChart* AChart)
{
    if (!AKeeper)
        AKeeper = std::make_unique<TPredecessorColumn>(AChart);
    return *AKeeper;
}

} // namespace

void TfrmMain::GanttChart1CellStartEditing(TGanttCell* Cell)
{
    Keeper(FPredecessors, GanttChart1).CellStartEditing(Cell);
}

void TfrmMain::GanttChart1CellValidate(TGanttCell* Cell, QVariant& AValue, QString& AText)
{
    Keeper(FPredecessors, GanttChart1).CellValidate(Cell, AValue, AText);
}

// Only the two bars reach the predecessor column; the connection type and both out flags are left
// as the chart set them.
void TfrmMain::GanttChart1AfterConnectionAccepted(TObject*, TGanttBaseBar* BarFrom, TGanttBaseBar* BarTo,
                                                  TBarConnectionType, bool&, bool&)
{
    Keeper(FPredecessors, GanttChart1).ConnectionAccepted(BarFrom, BarTo);
}

// A link the user deleted is passed on as its two end bars, so the predecessor cells drop the
// matching entry.
void TfrmMain::GanttChart1AfterLinkRemoved(TGanttBaseBar* BarFrom, TGanttBaseBar* BarTo)
{
    Keeper(FPredecessors, GanttChart1).ConnectionRemoved(BarFrom, BarTo);
}

void TfrmMain::AIAssistantClick()
{
    TfrmAI_Assistant dialog(GanttChart1, this);
    DialogRunner()(&dialog);
}

void TfrmMain::AIKeysClick()
{
    TfrmAIOption dialog(this);
    DialogRunner()(&dialog);
}
