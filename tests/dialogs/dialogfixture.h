#pragma once

// A small chart for the dialog tests: rows added through the data controller, bars created
// in them, and an empty undo stack with the modified flag cleared.

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <utility>
#include <vector>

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
        ARow->AppendBar(TGanttRow::CreateBar(AKind, ARow, AStart, AEnd));
        return dynamic_cast<T*>(ARow->Bars().back().get());
    }

    // Forget the set-up: no undo entries, not modified.
    void Settle()
    {
        Chart.UndoRedoStack()->Clear();
        Chart.SetModified(false);
    }

    int UndoCount() const { return static_cast<int>(Chart.UndoRedoStack()->UndoStack().size()); }
    QString LastUndoCaption() const
    {
        const auto& stack = Chart.UndoRedoStack()->UndoStack();
        return stack.empty() ? QString() : stack.back()->Caption;
    }
};

// The visible widgets of a laid-out dialog that show a caption (labels without a picture and
// buttons), with their captions.
inline std::vector<std::pair<QWidget*, QString>> VisibleCaptions(QWidget* ADialog)
{
    std::vector<std::pair<QWidget*, QString>> captions;
    for (QWidget* w : ADialog->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(ADialog))
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull())
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        if (!text.isEmpty())
            captions.emplace_back(w, text);
    }
    return captions;
}
