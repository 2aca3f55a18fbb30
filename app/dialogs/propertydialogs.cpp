#include "propertydialogs.h"

#include <optional>

#include "barsoptionsedit_frm.h"
#include "chartstate.h"
#include "col_edit_frm.h"
#include "gc_timescalesedit_frm.h"
#include "col_indicatorcolumnedit_frm.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "gantteditors.h"
#include "ganttindicatoritems.h"
#include "ganttundoredo.h"
#include "dialogedit.h"
#include "ganttchart.h"
#include "ganttimagebars.h"
#include "humanresource.h"
#include "humanresource_frm.h"
#include "peoplegrid.h"
#include "taskbaredit_addhuman_frm.h"
#include "ganttmilestonebars.h"
#include "ganttprogressbars.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsummarybar.h"
#include "gantttextbars.h"
#include "messages.h"
#include "progressbaredit_frm.h"
#include "rowedit_frm.h"
#include "taskbaredit_frm.h"
#include "taskbarmilestoneedit_frm.h"
#include "workdayedit_frm.h"

TDialogRunner& DialogRunner()
{
    static TDialogRunner runner = [](QDialog* ADialog) { return ADialog->exec(); };
    return runner;
}

TDialogRunnerGuard::TDialogRunnerGuard(TDialogRunner ARunner) : FPrevious(DialogRunner())
{
    DialogRunner() = std::move(ARunner);
}

TDialogRunnerGuard::~TDialogRunnerGuard()
{
    DialogRunner() = FPrevious;
}

namespace {

template <class TDialog, class TBar>
bool RunBarDialog(QWidget* AOwner, TGanttChart* AChart, TBar* ABar)
{
    if (!ABar)
        return false;
    TDialog dlg(AOwner);
    dlg.ShowData(ABar);
    if (DialogRunner()(&dlg) != mrOk)
        return false;
    return AssignBarAsOneAction(AChart, ABar, dlg.UndoCaption(), [&] { dlg.AssignValue(ABar); });
}

void Inform(TResId AText)
{
    MessageDlg(ResStr(AText), TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
}

// The same for a dialog whose settings can be compared: when they differ from ABefore, OK
// keeps them as one undo entry, Cancel puts ABefore back.
template <class TState>
bool KeepChartState(TGanttChart* AChart, bool AAccepted, const std::shared_ptr<TState>& ABefore,
                    const TUndoCaption& ACaption)
{
    if (TState::Capture(AChart)->SameAs(*ABefore))
        return false;
    if (!AAccepted) {
        RestoreChartState(AChart, ABefore);
        return false;
    }
    return KeepChartChange(AChart, true, ABefore, ACaption);
}

} // namespace

namespace {

bool EditTaskBar(QWidget* AOwner, TGanttChart* AChart, TGanttTaskBar* ABar)
{
    if (!ABar)
        return false;
    // The people tab writes before OK: Cancel puts the people (who hold the assignments) back
    // as they were, and the undo entry of OK holds them so.
    std::shared_ptr<TPeopleState> before = AChart ? TPeopleState::Capture(AChart) : nullptr;
    TfrmTaskBarEdit dlg(AOwner);
    dlg.ShowData(ABar);
    if (DialogRunner()(&dlg) != mrOk) {
        if (dlg.People->Posted())
            RestoreChartState(AChart, before);
        return false;
    }
    // Rows added or removed on the people tab count as part of OK, posted or not.
    const bool peopleChanged = dlg.People->Post() || dlg.People->Posted();
    const bool barChanged = AssignBarAsOneAction(AChart, ABar, dlg.UndoCaption(), [&] { dlg.AssignValue(ABar); },
                                                 peopleChanged ? before : nullptr);
    if (peopleChanged && !barChanged && AChart)
        KeepChartChange(AChart, true, before, dlg.UndoCaption());
    return barChanged || peopleChanged;
}

} // namespace

namespace {

bool RunEditBar(QWidget* AOwner, TGanttChart* AChart, TGanttBaseBar* ABar)
{
    // Every bar kind derives from the base directly, so exactly one of these holds; the exact
    // bar type is asked too, as shadow bars are no task bars of the user's.
    switch (ABar->BarType()) {
    case TGanttBarType::btTaskBar: {
        auto* bar = dynamic_cast<TGanttTaskBar*>(ABar);
        if (!bar)
            return false;
        return bar->IsMileStoneTaskBar() ? RunBarDialog<TfrmTaskBarMileStoneEdit>(AOwner, AChart, bar)
                                         : EditTaskBar(AOwner, AChart, bar);
    }
    case TGanttBarType::btProgressBar:
        return RunBarDialog<TfrmProgressBarEdit>(AOwner, AChart, dynamic_cast<TGanttProgressBar*>(ABar));
    case TGanttBarType::btMileStoneBar:
        return RunBarDialog<TfrmMilestoneBarEdit>(AOwner, AChart, dynamic_cast<TGanttMileStoneBar*>(ABar));
    case TGanttBarType::btTextBar: return RunBarDialog<TfrmTextBarEdit>(AOwner, AChart, dynamic_cast<TGanttTextBar*>(ABar));
    case TGanttBarType::btImageBar:
        return RunBarDialog<TfrmImageBarEdit>(AOwner, AChart, dynamic_cast<TGanttImageBar*>(ABar));
    case TGanttBarType::btSummaryBar:
        return RunBarDialog<TfrmSummaryBarEdit>(AOwner, AChart, dynamic_cast<TGanttSummaryBar*>(ABar));
    default: return false;
    }
}

} // namespace

bool EditBar(QWidget* AOwner, TGanttChart* AChart, TGanttBaseBar* ABar)
{
    if (!ABar)
        return false;
    const bool changed = RunEditBar(AOwner, AChart, ABar);
    // The pointer left the bar for the dialog: its link buttons go with the dialog, not at the
    // next time the pointer crosses the bar.
    if (AChart)
        AChart->CloseBarButtons();
    return changed;
}

bool EditRow(QWidget* AOwner, TGanttChart* AChart, TGanttRow* ARow)
{
    if (!ARow)
        return false;
    TfrmRowEdit dlg(AOwner);
    dlg.ShowData(ARow);
    if (DialogRunner()(&dlg) != mrOk)
        return false;
    return AssignAsOneAction(AChart, dlg.Changes(ARow), dlg.UndoCaption(), [&] { dlg.AssignValue(ARow); });
}

bool EditIndicatorColumn(QWidget* AOwner, TGanttChart* AChart)
{
    TfrmCol_IndicatorColumnEdit dlg(AOwner);
    dlg.ShowData(AChart);
    if (DialogRunner()(&dlg) != mrOk)
        return false;
    return ChangeChartAsOneAction(AChart, TIndicatorColumnState::Capture(AChart), dlg.UndoCaption(),
                                  [&] { return dlg.AssignValue(AChart); });
}

bool EditColumn(QWidget* AOwner, TGanttChart* AChart, TGanttColumn* AColumn, TImageList* AImages,
                TRegistryIniFile* AIni)
{
    if (!AColumn)
        return false;
    const TGanttColumnEditorType kind = AColumn->PropertySelector();
    // An image-combo column refers to the shared image list from the moment its dialog opens.
    if (auto* e = dynamic_cast<TImageComboBoxEditorProperties*>(AColumn->CellEditor()); e && AImages)
        e->SetImages(AImages);
    // The indicator kind edits its indicators in the column while the dialog is open: they are
    // kept as they were, to put back on Cancel and to hold in the undo entry.
    auto* indicators = dynamic_cast<TIndicatorEditorProperties*>(AColumn->CellEditor());
    const std::shared_ptr<TColumnIndicatorsState> before =
        indicators ? TColumnIndicatorsState::Capture(indicators) : nullptr;
    TfrmCol_Edit dlg(AOwner, kind);
    dlg.SharedImages = AImages;
    dlg.ImageListIni = AIni;
    dlg.ShowData(AColumn);
    const bool accepted = DialogRunner()(&dlg) == mrOk;
    // The project file holds the shared pictures: what their editor applied must be saved.
    if (dlg.ImagesApplied()) {
        MarkModified(AChart, true, ResStr(TResId::rsIleCaption));
        if (AChart)
            AChart->Repaint();
    }
    const bool indicatorsChanged = before && !TColumnIndicatorsState::Capture(indicators)->SameAs(*before);
    if (!accepted) {
        if (indicatorsChanged)
            RestoreChartState(AChart, before);
        return false;
    }
    // The text kinds repaint once at the end; the others repaint with each setter.
    const bool bracket = kind == TGanttColumnEditorType::etSingleLineText ||
                         kind == TGanttColumnEditorType::etMultiLineText || kind == TGanttColumnEditorType::etTaskName ||
                         kind == TGanttColumnEditorType::etImageComboBox;
    bool changed = false;
    try {
        std::optional<TChartUpdateGuard> update;
        if (bracket)
            update.emplace(AChart);
        // The undo entry holds the indicators as they were before the dialog.
        changed = AssignAsOneAction(AChart, indicatorsChanged || dlg.Changes(AColumn), dlg.UndoCaption(),
                                    [&] { dlg.AssignValue(AColumn); }, indicatorsChanged ? before : nullptr);
    } catch (const std::exception&) {
        Inform(TResId::rsColCannotConvert);
        MarkModified(AChart, true, dlg.windowTitle());
        return true;
    }
    // The in-place editor of the selected cell opens with the new settings.
    if (AChart && (kind == TGanttColumnEditorType::etComboBox || kind == TGanttColumnEditorType::etBeforeWork ||
                   kind == TGanttColumnEditorType::etImageComboBox))
        AChart->KeyInvokeTreeEditor();
    return changed;
}

bool EditTimeScales(QWidget* AOwner, TGanttChart* AChart)
{
    std::shared_ptr<TTimeScalesState> before = TTimeScalesState::Capture(AChart);
    TfrmGC_TimeScalesEdit dlg(AOwner, AChart);
    dlg.ShowData(AChart->TimeScales());
    const bool accepted = DialogRunner()(&dlg) == mrOk;
    return KeepChartState(AChart, accepted, before, dlg.UndoCaption());
}

bool EditChartOptions(QWidget* AOwner, TGanttChart* AChart)
{
    TfrmBarsOptionsEdit dlg(AOwner);
    dlg.ShowData2(AChart);
    if (DialogRunner()(&dlg) != mrOk)
        return false;
    std::shared_ptr<TChartOptionsState> before = TChartOptionsState::Capture(AChart);
    return ChangeChartAsOneAction(AChart, before, dlg.UndoCaption(), [&] {
        dlg.AssignValue(AChart);
        return !TChartOptionsState::Capture(AChart)->SameAs(*before);
    });
}

bool EditWorkDays(QWidget* AOwner, TGanttChart* AChart)
{
    TfrmWorkDayEdit dlg(AOwner);
    dlg.ShowData(AChart);
    if (DialogRunner()(&dlg) != mrOk)
        return false;
    // The update bracket recomputes the critical path and repaints once, also when the rebuild
    // fails. Bars keep their working durations under the new calendar, in the same entry.
    TChartUpdateGuard update(AChart);
    std::shared_ptr<TBaseCalendarState> before = TBaseCalendarState::Capture(AChart);
    return AChart->DataController()->ChangeCalendarKeepingDurations(before, dlg.UndoCaption(),
                                                                    [&] { return dlg.AssignValue(AChart); });
}

bool EditHumanResource(QWidget* AOwner, TGanttChart* AChart)
{
    // The post button writes before OK: Cancel puts the people back as they were, and the undo
    // entry of OK holds them so.
    std::shared_ptr<TPeopleState> before = TPeopleState::Capture(AChart);
    TfrmHumanResource dlg(AOwner);
    dlg.ShowData(AChart->HumanResource());
    if (DialogRunner()(&dlg) != mrOk) {
        if (dlg.Posted())
            RestoreChartState(AChart, before);
        return false;
    }
    // OK keeps what the grid shows, posted or not.
    return ChangeChartAsOneAction(AChart, before, dlg.UndoCaption(), [&] { return dlg.Post() || dlg.Posted(); });
}

void BarSettingsCommand(QWidget* AOwner, TGanttChart* AChart)
{
    TGanttBaseBar* bar = AChart->Selection()->GetFirstSelectedBar();
    if (!bar) {
        Inform(TResId::rsDlgSelectTaskBarFirst);
        return;
    }
    EditBar(AOwner, AChart, bar);
    AChart->CancelOperation();
}

void RowSettingsCommand(QWidget* AOwner, TGanttChart* AChart)
{
    const std::vector<TGanttRow*> rows = AChart->Selection()->SelectedRows();
    if (rows.size() != 1) {
        Inform(TResId::rsDlgSelectEntireRow);
        return;
    }
    EditRow(AOwner, AChart, rows.front());
}
