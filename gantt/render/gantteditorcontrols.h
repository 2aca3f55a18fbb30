#pragma once

// The in-place controls of the column editor kinds: made over a cell in the chart's parent
// widget, bound to the in-place editor's key handler and read back. The model's kinds reach
// them through the chart's TEditorControlFactory.

#include <QString>

#include "gantteditors.h"

class TGanttChart;

class TGanttEditorControls : public TEditorControlFactory {
public:
    explicit TGanttEditorControls(TGanttChart* AChart) : FChart(AChart) {}

    QWidget* CreateControl(TEditorProperties& AKind, QChar AInitialChar, TGanttCell* ACell,
                           QWidget** AButton) override;
    void BindKeyDown(QWidget* AEditor, const TGanttKeyDownEvent& AKeyDown) override;
    QString ControlText(const TEditorProperties& AKind, QWidget* AEditor) const override;
    bool ControlNumber(QWidget* AEditor, double& AValue) const override;
    TEditorArea EditorArea() const override;

private:
    TGanttChart* FChart;
};

// A date-time format in Delphi codes ("dd.mm.yyyy hh:nn") as a Qt date-time format
// for the pickers; "m" means minutes after an hour code, as Delphi reads it.
QString PickerDisplayFormat(const QString& AFormat);
