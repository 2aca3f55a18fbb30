// The view commands as operations: how the project is shown changes through these, records no
// undo entry (the snapshots do not hold the view settings) and marks the project modified when
// something changed, so that closing asks to save it.

#include "ganttdatacontroller.h"
#include "ganttresources.h"
#include "ganttsuite.h"
#include "ganttviewsettings.h"
#include "pertchartview.h"
#include "storabletext.h"

bool TGanttDataController::SetViewSetting(TViewSetting AWhich, double AValue)
{
    const std::vector<double> before = FOwner->ViewSettingValues(AWhich);
    FOwner->SetViewSetting(AWhich, AValue);
    if (FOwner->ViewSettingValues(AWhich) == before)
        return false;
    FOwner->DoDataModified(FOwner, QString(), false);
    return true;
}

bool TGanttDataController::SetPertCaption(const QString& ACaption)
{
    TPertChartView* pert = FOwner->PertChartView();
    const QString caption = StorableText(ACaption);
    if (pert->PertCaption() == caption)
        return false;
    pert->SetPertCaption(caption);
    FOwner->DoDataModified(FOwner, QString(), false);
    return true;
}

void TGanttDataController::LocalizePertTitles()
{
    // A title the user typed, or one a project brought with it, stays; the program's own
    // follow the language. Not a change of the project.
    TPertChartView* pert = FOwner->PertChartView();
    if (IsTextOfAnyLanguage(TResId::rsPertTitle, pert->PertCaption()))
        pert->SetPertCaption(ResStr(TResId::rsPertTitle));
    if (IsTextOfAnyLanguage(TResId::rsPertSubtitle, pert->PertSubCaption()))
        pert->SetPertSubCaption(ResStr(TResId::rsPertSubtitle));
}
