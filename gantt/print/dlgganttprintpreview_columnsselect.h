#pragma once

// The printable-column selection of the print preview: a check list of the indicator column
// and the columns the preview offers, each checked after its printable flag. The dialog only
// collects the answer; the preview fills it before showing it and acts on it after OK.

#include <vector>

#include "ganttprintdialogframe.h"

class QLabel;
class QListWidget;
class TGanttChart;

class TfrmColumnsSelect : public TPrintDialogFrame {
    Q_OBJECT
public:
    explicit TfrmColumnsSelect(QWidget* AOwner = nullptr);

    // Fills the list: the indicator column first (checked when it is visible), then every
    // column whose flag is set, in column order, checked after its printable flag. The
    // flags (one per column) tell which columns are offered.
    void SetUp_Columns(TGanttChart* AGantt, const std::vector<bool>& AInitialVisibleStates);
    // Reads the list into AIndicatorState and APrintableCols. A column that was not offered
    // keeps the printable flag it had at SetUp_Columns: the user could not change it here.
    void GetColStates(const std::vector<bool>& AInitialVisibleStates);
    // Writes the answer into the chart: the indicator column's and every column's printable
    // flag (after GetColStates).
    void ApplyColStates(TGanttChart* AGantt) const;

    QLabel* lbHeading;
    QLabel* lbPrompt;
    QListWidget* clbColumns;

    // One entry per column of the chart.
    std::vector<bool> APrintableCols;
    bool AIndicatorState = false;

private:
    void LocalizeDlg();
};
