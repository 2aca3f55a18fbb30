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

void TfrmMain::ShowGraph(TGraphType AType, QAction* AItem)
{
    for (QAction* item : {Gantt1, Pert1, AOA, Dca1})
        item->setChecked(item == AItem);
    SetViewSetting(TViewSetting::vsGraphType, static_cast<double>(AType));
}

void TfrmMain::Gantt1Click()
{
    ShowGraph(TGraphType::gtGantt, Gantt1);
}

void TfrmMain::Pert1Click()
{
    ShowGraph(TGraphType::gtPert, Pert1);
}

void TfrmMain::AOAClick()
{
    ShowGraph(TGraphType::gtAOA, AOA);
}

void TfrmMain::Dca1Click()
{
    ShowGraph(TGraphType::gtDca, Dca1);
}

void TfrmMain::Hierarchical1Click(QAction* Sender)
{
    if (!Sender)
        return;
    Sender->setChecked(true);
    SetNumeration(Sender->data().toInt() == 0 ? TRowNumeration::rnHierarchical : TRowNumeration::rnContinuous);
}

void TfrmMain::bnClickTimeMode(QAction* Sender)
{
    if (!Sender)
        return;
    const int tag = Sender->data().toInt();
    if (tag < 0 || tag > 5)
        return;
    Sender->setChecked(true);
    SetTimeMode(static_cast<TGanttChartTimeMode>(tag));
}

bool TfrmMain::SetViewSetting(TViewSetting AWhich, double AValue)
{
    return GanttChart1->DataController()->SetViewSetting(AWhich, AValue);
}

void TfrmMain::PlaceLegend(TGanttLegendPosition APosition)
{
    Below->setChecked(APosition == TGanttLegendPosition::glposBelow);
    Right->setChecked(APosition == TGanttLegendPosition::glposRight);
    SetViewSetting(TViewSetting::vsLegendPosition, static_cast<double>(APosition));
}

void TfrmMain::BelowClick()
{
    PlaceLegend(TGanttLegendPosition::glposBelow);
}

void TfrmMain::RightClick()
{
    PlaceLegend(TGanttLegendPosition::glposRight);
}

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

void TfrmMain::scButton34Click()
{
    QString text = GanttChart1->PertChartView()->PertCaption();
    const QString caption = ResStr(TResId::rsMainTitle);
    const QString prompt = ResStr(TResId::rsMainEnterText);
    if (StandardDialogs::InputQuery(this, caption, prompt, text))
        GanttChart1->DataController()->SetPertCaption(text);
}

void TfrmMain::scButton36Click()
{
    scButton34Click();
}

QString TfrmMain::HelpPageFile()
{
    // The page lives in the program's resources, so that it always matches the program; the
    // browser needs a file, written anew when the shipped page changed.
    QFile source(QStringLiteral(":/app/help/index.html"));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray page = source.readAll();
    const QString folder = UserDataFolder() + QStringLiteral("/Help");
    if (!ForceDirectories(folder))
        return {};
    const QString path = folder + QStringLiteral("/index.html");
    QFile target(path);
    if (target.open(QIODevice::ReadOnly) && target.readAll() == page)
        return path;
    target.close();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(page) != page.size() || !out.commit())
        return {};
    return path;
}

void TfrmMain::scButton15Click()
{
    const QString path = HelpPageFile();
    const QUrl url = QUrl::fromLocalFile(path);
    const bool shown = !path.isEmpty() && (OnOpenUrl ? OnOpenUrl(url) : QDesktopServices::openUrl(url));
    if (!shown)
        ShowWarning(ResStr(TResId::rsMainHelpUnavailable) + QLatin1Char('\n') + path);
}
