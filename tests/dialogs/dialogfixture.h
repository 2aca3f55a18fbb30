#pragma once

// A small chart for the dialog tests: rows added through the data controller, bars created
// in them, and an empty undo stack with the modified flag cleared.

#include <QString>

#include "datetime.h"
#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttundoredo.h"
#include "messages.h"

struct TDialogFixture {
    TGanttChart Chart;
    TScriptedMessageService Messages;

    TGanttRow* AddRow() { return Chart.DataController()->AddRow(); }

    template <class T = TGanttBaseBar>
    T* AddBar(TGanttRow* ARow, TGanttBarType AKind, TDateTime AStart, TDateTime AEnd)
    {
        ARow->FBars.push_back(TGanttRow::CreateBar(AKind, ARow, AStart, AEnd));
        return dynamic_cast<T*>(ARow->FBars.back().get());
    }

    // Forget the set-up: no undo entries, not modified.
    void Settle()
    {
        Chart.UndoRedoStack()->Clear();
        Chart.Modified = false;
    }

    int UndoCount() const { return static_cast<int>(Chart.UndoRedoStack()->UndoStack().size()); }
    QString LastUndoCaption() const
    {
        const auto& stack = Chart.UndoRedoStack()->UndoStack();
        return stack.empty() ? QString() : stack.back()->Caption;
    }
};
