// View commands: which diagram the chart shows, the numbering, the time unit, the dates of the
// time axis, the legend's place and the PERT title. They record no undo entry; a user change
// marks the project modified, so that closing asks to save it.

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QSaveFile>
#include <QUrl>
#include <QDateEdit>

#include "datetime.h"
#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttviewsettings.h"
#include "ganttresources.h"
#include "main_frm.h"
#include "paths.h"
#include "pertchartview.h"
#include "standarddialogs.h"

// The graph type's enum value is used both as the tick index in the scButton12 menu and, converted
// to double, as the stored view setting.
void TfrmMain::ShowGraph(TGraphType AType)
{
    TickMenuItem("scButton12", static_cast<int>(AType));
    SetViewSetting(TViewSetting::vsGraphType, static_cast<double>(AType));
}

void TfrmMain::ShowGanttClick()
{
    ShowGraph(TGraphType::gtGantt);
}

void TfrmMain::ShowPertClick()
{
    ShowGraph(TGraphType::gtPert);
}

void TfrmMain::ShowAOAClick()
{
    ShowGraph(TGraphType::gtAOA);
}

void TfrmMain::ShowDcaClick()
{
    ShowGraph(TGraphType::gtDca);
}

// Any tag other than the hierarchical value gives continuous numbering, so an unknown tag also
// falls back to continuous.
void TfrmMain::ChooseNumbering(int ATag)
{
    SetNumeration(ATag == static_cast<int>(TRowNumeration::rnHierarchical) ? TRowNumeration::rnHierarchical
                                                                          : TRowNumeration::rnContinuous);
}

// Tags outside 0 to 5 change nothing; tags in range are cast straight to the time mode, so only
// the mode's first six values can be reached from here.
void TfrmMain::ChooseTimeMode(int ATag)
{
    if (ATag < 0 || ATag > 5)
        return;
    SetTimeMode(static_cast<TGanttChartTimeMode>(ATag));
}

// Returns the controller's result, which the callers in this file ignore.
bool TfrmMain::SetViewSetting(TViewSetting AWhich, double AValue)
{
    return GanttChart1->DataController()->SetViewSetting(AWhich, AValue);
}

// Follows the same pattern as ShowGraph, using the scButton37 menu and the legend setting.
void TfrmMain::PlaceLegend(TGanttLegendPosition APosition)
{
    TickMenuItem("scButton37", static_cast<int>(APosition));
    SetViewSetting(TViewSetting::vsLegendPosition, static_cast<double>(APosition));
}

void TfrmMain::LegendBelowClick()
{
    PlaceLegend(TGanttLegendPosition::glposBelow);
}

void TfrmMain::LegendRightClick()
{
    PlaceLegend(TGanttLegendPosition::glposRight);
}

// FromQDate converts the picker's date to the numeric value the setting stores; the two
// scroll-range handlers below do the same.
void TfrmMain::DateTimePicker_StartDateChange()
{
    SetViewSetting(TViewSetting::vsStartDate, FromQDate(DateTimePicker_StartDate->date()));
}

void TfrmMain::DateTimePicker_ScrollRangeStartChange()
{
    SetViewSetting(TViewSetting::vsScrollRangeStart, FromQDate(DateTimePicker_ScrollRangeStart->date()));
}

void TfrmMain::DateTimePicker_ScrollRangeEndChange()
{
    SetViewSetting(TViewSetting::vsScrollRangeEnd, FromQDate(DateTimePicker_ScrollRangeEnd->date()));
}

void TfrmMain::PertTitleClick()
{
    // The dialog opens with the current caption, and the caption changes only when InputQuery
    // returns true, so cancelling leaves it as it was.
    QString text = GanttChart1->PertChartView()->PertCaption();
    const QString caption = ResStr(TResId::rsMainTitle);
    const QString prompt = ResStr(TResId::rsMainEnterText);
    if (StandardDialogs::InputQuery(this, caption, prompt, text))
        GanttChart1->DataController()->SetPertCaption(text);
}

void TfrmMain::PertSubtitleClick()
{
    // The subtitle command opens the same dialog and edits the same caption as the title.
    PertTitleClick();
}

QString TfrmMain::HelpPageFile()
{
    // The page lives in the program's resources, so that it always matches the program; the
    // browser needs a file, written anew when the shipped page changed.
    QFile source(QStringLiteral(":/app/help/index.html"));
    // An empty return tells HelpClick that no page file is available.
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray page = source.readAll();
    const QString folder = UserDataFolder() + QStringLiteral("/Help");
    if (!ForceDirectories(folder))
        return {};
    const QString path = folder + QStringLiteral("/index.html");
    QFile target(path);
    // A page file that already holds identical bytes is returned without being rewritten.
    if (target.open(QIODevice::ReadOnly) && target.readAll() == page)
        return path;
    target.close();
    QSaveFile out(path);
    // QSaveFile replaces the file only on commit, so a failed or short write leaves the previous
    // page in place and returns an empty path.
    if (!out.open(QIODevice::WriteOnly) || out.write(page) != page.size() || !out.commit())
        return {};
    return path;
}

void TfrmMain::HelpClick()
{
    const QString path = HelpPageFile();
    const QUrl url = QUrl::fromLocalFile(path);
    // An empty path skips opening; when an OnOpenUrl hook is set, it is used instead of
    // QDesktopServices.
    const bool shown = !path.isEmpty() && (OnOpenUrl ? OnOpenUrl(url) : QDesktopServices::openUrl(url));
    // The warning appends the path, which is empty when the page could not be written.
    if (!shown)
        ShowWarning(ResStr(TResId::rsMainHelpUnavailable) + QLatin1Char('\n') + path);
}
