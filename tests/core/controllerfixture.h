#pragma once

// A chart with a task-name column whose cells name the rows, built from an outline such as
// "A(B C(D)) E" (A with children B and C, C with child D, then E) through the data
// controller, with the undo stack emptied afterwards.

#include <QStringList>
#include <gtest/gtest.h>

#include "chartfixture.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"
#include "testutil.h"

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.Columns()->Add(TGanttColumnEditorType::etTaskName)->SetCaption(QStringLiteral("Name"));
    }

    TGanttDataController* dc() { return chart.DataController(); }
    TGanttUndoRedoStack* undo() { return chart.UndoRedoStack(); }
    TGanttSelection* selection() { return chart.Selection(); }

    static QString Name(const TGanttRow* row) { return row->CellCount() > 0 ? row->Cells(0)->Text() : QString(); }

    // Builds the rows of an outline and forgets the undo entries and the modified flag.
    void Build(const QString& outline)
    {
        std::vector<TGanttRow*> parents;
        TGanttRow* last = nullptr;
        QString name;
        auto flush = [&] {
            if (name.isEmpty())
                return;
            last = parents.empty() ? dc()->AddRow() : dc()->AddChildRow(parents.back());
            last->Cells(0)->SetText(name);
            name.clear();
        };
        for (QChar ch : outline) {
            if (ch == QLatin1Char('(')) {
                flush();
                parents.push_back(last);
            } else if (ch == QLatin1Char(')')) {
                flush();
                parents.pop_back();
            } else if (ch == QLatin1Char(' ')) {
                flush();
            } else {
                name += ch;
            }
        }
        flush();
        undo()->Clear();
        chart.SetModified(false);
    }

    // The tree as an outline.
    QString Outline() const
    {
        QStringList parts;
        for (const auto& row : chart.Rows())
            parts << OutlineOf(row.get());
        return parts.join(QLatin1Char(' '));
    }

    // Names of the listed rows, in list order.
    QString Visible() const
    {
        QStringList names;
        for (const TGanttRow* row : chart.VisibleRows())
            names << Name(row);
        return names.join(QLatin1Char(' '));
    }

    TGanttRow* Row(const QString& name) const
    {
        for (TGanttRow* row : chart.AbsoluteRows())
            if (Name(row) == name)
                return row;
        return nullptr;
    }

    int VisibleIndex(const QString& name) const { return Row(name)->VisibleIndex(); }
    int AbsoluteIndex(const QString& name) const { return Row(name)->AbsoluteIndex(); }

    // Selects the rows, each wholly, as separate ranges.
    void SelectRows(const QStringList& names)
    {
        selection()->Deselect();
        for (const QString& name : names)
            selection()->SelectRow(VisibleIndex(name), TSelectionAddMode::omAddToSelection);
    }

    QStringList Captions() const
    {
        QStringList captions;
        for (const auto& entry : chart.UndoRedoStack()->UndoStack())
            captions << entry->Caption;
        return captions;
    }

    TCountingChart chart;

private:
    static QString OutlineOf(const TGanttRow* row)
    {
        QString text = Name(row);
        if (row->ChildCount() == 0)
            return text;
        QStringList children;
        for (const auto& child : row->Children())
            children << OutlineOf(child.get());
        return text + QLatin1Char('(') + children.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
};
