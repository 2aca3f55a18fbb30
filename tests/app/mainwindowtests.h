#pragma once

// What the main window's tests share: a shown window whose message boxes a script answers,
// and the grid column of an editor kind.

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

#include "ganttchart.h"
#include "ganttcolumns.h"
#include "main_frm.h"
#include "messages.h"

// The index of the first column of AKind, -1 when the chart has none.
inline int ColumnOfKind(const TCustomGanttChart* AChart, TGanttColumnEditorType AKind)
{
    for (int c = 0; c < AChart->Columns()->Count(); ++c)
        if (AChart->Columns()->Items(c)->PropertySelector() == AKind)
            return c;
    return -1;
}

struct TShownMainWindow : ::testing::Test {
    TScriptedMessageService messages;
    std::unique_ptr<TfrmMain> form = std::make_unique<TfrmMain>();

    void SetUp() override
    {
        form->resize(1400, 800);
        form->show();
        QApplication::processEvents();
    }
    TGanttChart* chart() const { return form->GanttChart1; }
};
