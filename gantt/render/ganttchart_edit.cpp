// The chart's in-place editing: the cell editor's hooks and the row note.

#include "ganttchart.h"
#include "gantteditorcontrols.h"
#include "gantttreecelleditor.h"

#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttundoredo.h"
#include "messages.h"

void TGanttChart::PostTreeEditor()
{
    if (FTreeCellEditor && FTreeCellEditor->Active())
        FTreeCellEditor->PostEditor(0);
}

void TGanttChart::TreeEditorDestroyObjCheck(const TObject* ACell)
{
    if (FTreeCellEditor)
        FTreeCellEditor->DestroyObjCheck(ACell);
}

void TGanttChart::InvokeTreeEditor(TGanttCell* ACell, QChar AChar)
{
    if (!ACell)
        return;
    const TGanttColumn* column = FDataController->ColumnOfCell(ACell);
    if (column && !column->ReadOnly())
        FTreeCellEditor->CreateEditor(ACell, AChar);
}

TEditorControlFactory* TGanttChart::EditorControls() const
{
    return FEditorControls.get();
}

bool TGanttChart::EditRowNote(TGanttRow* AGanttRow, const std::function<void()>& AAfter)
{
    if (!AGanttRow)
        return false;
    QString note = AGanttRow->Note();
    if (!MessageService().EditMemo(ResStr(TResId::rsEditRowNote), note))
        return false;
    // A note that changed can be undone like every other edit. OK on the same note changes
    // nothing, but the caller's action still took place and is reported.
    if (!FDataController->SetRowNote(AGanttRow, note, AAfter) && AAfter) {
        Update();
        AAfter();
        DoDataModified(AGanttRow, ResStr(TResId::rsEditRowNote));
    }
    return true;
}
