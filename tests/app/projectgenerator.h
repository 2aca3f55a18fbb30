/*
 * Builds test projects on a TGanttChart through its data controller and setters, shaped by a
 * TShape. Build is the entry point. It turns off the network views' own nodes and snaps to minutes
 * so that bars keep their exact times. It then adds columns and fills rows through FillRow. After
 * that, as the shape asks, it formats cells, links bars, assigns people, sets calendar exceptions,
 * and applies either SetOptions or day snapping. FillRow pushes each row's task bar into a vector,
 * and the link and people steps walk that vector in fill order.
 */
#pragma once

// Projects built through the model's own operations for the project-file tests and
// benchmarks: rows of any depth, every bar kind with its appearance and people, every column
// kind, links of every type with lags, calendar exceptions, date lines, time scales, options.

#include <QImage>
#include <QPainter>

#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttcalendars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttdatelines.h"
#include "gantteditors.h"
#include "ganttimagebars.h"
#include "ganttindicator.h"
#include "ganttindicatoritems.h"
#include "ganttlegend.h"
#include "ganttmilestonebars.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttprogressbars.h"
#include "ganttshadowbars.h"
#include "ganttsplitter.h"
#include "gantttextbars.h"
#include "gantttimescale.h"
#include "humanresource.h"
#include "imageencode.h"
#include "imagelist.h"
#include "dcachartview.h"
#include "pertchartview.h"

namespace projectgen {

// One generated project. Every top row i with i % 3 == 1 gets one child, and a Depth above 1 adds
// a chain of Depth more rows. So Rows 5 with Depth 3 gives 5 + 2 + 3 = 10 rows.
struct TShape {
    const char* Name;
    int Rows = 0;          // top-level task rows (each with a child or not, see below)
    int Depth = 1;         // length of one nested chain of group rows (1: none)
    // Set: one column per editor kind with non-default settings, plus values in every third row.
    // Unset: only a task-name and an auto-start column.
    bool AllColumns = false;
    // Set: rows outside the nested chain get an extra bar, or settings on their task bar, chosen
    // by row number modulo 8.
    bool AllBarKinds = false;
    bool Options = false;  // chart-wide settings other than the defaults
    bool People = false;
    bool Links = false;
    bool Calendar = false;
};

// Encodes a size by size square of the colour with a diagonal drawn from corner to corner, so the
// picture is not one flat colour.
inline QByteArray PngBytes(QColor colour, int size = 8)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    // The QPainter is a temporary that ends with this statement, so its drawing is finished before
    // the image is encoded.
    QPainter(&image).drawLine(0, 0, size - 1, size - 1);
    return EncodeImage(image);
}

// Fills in charset, pitch and quality as well as name, size, style and colour, so every field
// shown is given a value.
inline TFont MakeFont(const QString& name, int size, TFontStyles style, TColor colour)
{
    TFont f;
    f.Name = name;
    f.SetSize(size);
    f.Style = style;
    f.Color = colour;
    f.Charset = 134;
    f.Pitch = TFontPitch::fpVariable;
    f.Quality = TFontQuality::fqClearType;
    return f;
}

// Moves chart-wide settings away from the ones a new chart has: views, indicator column, legend,
// scheduling, view options, PERT, splitter, two date lines and three time scales. Its hour
// snapping must come after the bars are made.
inline void SetOptions(TGanttChart& c)
{
    c.SetColor(0x00F2F2F2);
    c.GanttChartView()->SetTimeMode(TGanttChartTimeMode::tmWeek);
    // The scroll range, 2 January 2023 to 28 December 2026, holds both the start date and every
    // bar, since bars start between 1 May 2024 and 199 days later.
    c.GanttChartView()->SetScrollRangeStart(EncodeDate(2023, 1, 2));
    c.GanttChartView()->SetScrollRangeEnd(EncodeDate(2026, 12, 28));
    c.GanttChartView()->SetStartDate(EncodeDate(2024, 4, 29));
    c.GanttChartView()->SetGanttCellWidth(33);
    c.GanttChartView()->SetDragNewBarType(TCreateNewBarType::nbProgressBar);
    c.AOAChartView()->SetGanttCellWidth(41);
    c.SetHeaderHeight(52);
    TGanttIndicatorColumn* ic = c.IndicatorColumn();
    ic->SetCaption(QStringLiteral("Nr. & <id>"));
    ic->SetColor(clCream);
    ic->SetNumeration(TRowNumeration::rnHierarchical);
    ic->SetFont(MakeFont(QStringLiteral("Tahoma"), 10, {TFontStyle::fsBold}, clNavy));
    ic->SetAutoWidth(false);
    ic->SetWidth(77);
    c.Legend()->BorderWidth = 3;
    c.Legend()->Position = TGanttLegendPosition::glposRight;
    c.OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttHours);
    c.OptionsSchedule()->SetUpdateCriticalPath(true);
    TGanttOptionsView* ov = c.OptionsView();
    ov->SetColorHot(clTeal);
    ov->SetDefaultRowHeight(31);
    // Texts here and further on hold tabs, line breaks, quotes, ampersands and angle brackets,
    // which an XML document must escape.
    ov->SetNoDataToDisplay(QStringLiteral("nothing\there"));
    ov->SetTaskBarMaxHeight(true);
    ov->CriticalPathOptions()->PenStyle = TPenStyle::psDashDot;
    ov->CriticalPathOptions()->Visible = true;
    ov->DefaultCellOptions()->SetFont(MakeFont(QStringLiteral("Segoe UI"), 11, {}, clMaroon));
    ov->DefaultSummaryBarOptions()->Color = clPurple;
    ov->DefaultTaskBarOptions()->DrawStyle = TGanttBarDrawStyle::dsGradient;
    ov->DefaultTaskBarOptions()->BrushStyle = TBrushStyle::bsCross;
    ov->DefaultTaskBarOptions()->TextCenter = TGanttBarDrawText::dtDuration;
    ov->DefaultTextBarOptions()->SetTitleFont(MakeFont(QStringLiteral("Tahoma"), 12, {TFontStyle::fsItalic}, clRed));
    ov->DefaultTextBarOptions()->Transparent = true;
    c.PertChartView()->SetMaxWidth(3333);
    c.PertChartView()->SetPertCaption(QStringLiteral("PERT \"plan\""));
    c.Splitter()->SetColor(clSilver);
    c.Splitter()->Fixed = true;
    c.SetTreeWidth(420);

    // One visible line with a time of day and a two-line vertical caption, and one hidden line of
    // the current-date type.
    TGanttDateLine* d = c.DateLines()->Add();
    d->SetCaption(QStringLiteral("Review\r\nday"));
    d->SetDate(EncodeDateTime(2024, 5, 14, 9, 30, 0, 0));
    d->SetColor(clBlue);
    d->SetPenStyle(TPenStyle::psDash);
    d->SetTextOrientation(TTextOrientation::toVertical);
    d = c.DateLines()->Add();
    d->SetDate(EncodeDate(2024, 6, 1));
    d->SetDateLineType(TGanttDateLineType::gdlCurrentDate);
    d->SetVisible(false);

    // Three scales replace the chart's own: month, week and day. Scale i gets height 18 + i and
    // font size 8 + i; the middle one is yellow, and only the day scale is underlined.
    c.TimeScales()->Clear();
    const TGanttChartTimeMode modes[] = {TGanttChartTimeMode::tmMonth, TGanttChartTimeMode::tmWeek,
                                         TGanttChartTimeMode::tmDay};
    for (int i = 0; i < 3; ++i) {
        TGanttTimeScale* t = c.TimeScales()->Add();
        t->SetTimeMode(modes[i]);
        t->SetHeight(18 + i);
        t->SetColor(i == 1 ? clYellow : clWhite);
        t->SetFont(MakeFont(QStringLiteral("Tahoma"), 8 + i, i == 2 ? TFontStyles{TFontStyle::fsUnderline} : TFontStyles{},
                            clBlack));
    }
    c.GetGanttTimeScale(0)->SetDisplayFormat(QStringLiteral("MMMM yyyy"));
}

// Always adds the task-name column first. With all unset it adds only an auto-start column. With
// all set it adds one column per other editor kind in enum order, varying width (60 + k), colour,
// auto width (k 3 only), resizing (all but k 4) and font (bold italic at k 5), then adjusts the
// editor by its concrete class.
inline void AddColumns(TGanttChart& c, TImageList& images, bool all)
{
    TGanttDataController* dc = c.DataController();
    dc->AddColumn(TGanttColumnEditorType::etTaskName)->SetCaption(QStringLiteral("Task"));
    if (!all) {
        dc->AddColumn(TGanttColumnEditorType::etAutoStart)->SetCaption(QStringLiteral("Start"));
        return;
    }
    for (int k = 0; k < EnumCount<TGanttColumnEditorType>(); ++k) {
        const auto kind = static_cast<TGanttColumnEditorType>(k);
        if (kind == TGanttColumnEditorType::etTaskName)
            continue;
        TGanttColumn* col = dc->AddColumn(kind);
        col->SetCaption(EnumName(kind));
        col->SetWidth(60 + k);
        col->SetColor(k % 2 ? clWhite : clMoneyGreen);
        col->SetAutoWidth(k == 3);
        col->SetAllowResize(k != 4);
        col->SetBarTextKey(QStringLiteral("key%1").arg(k));
        col->SetHorzAlignment(TCellHorzAlign::chaRight);
        col->SetFont(MakeFont(QStringLiteral("Segoe UI"), 9, k == 5 ? TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic}
                                                                    : TFontStyles{},
                              clBlack));
        TEditorProperties* e = col->CellEditor();
        // The casts are tried in order, and the first match wins. If one properties class derives
        // from another tested further down, only the earlier branch runs for it.
        if (auto* p = dynamic_cast<TComboBoxEditorProperties*>(e)) {
            p->Items = {QStringLiteral("low"), QStringLiteral("high & <mighty>")};
            p->DropDownCount = 5;
            p->Style = TComboBoxStyle::csDropDownList;
        } else if (auto* p = dynamic_cast<TBeforeWorkEditorProperties*>(e)) {
            p->Items = {QStringLiteral("1"), QStringLiteral("2")};
        } else if (auto* p = dynamic_cast<TSpinEditEditorProperties*>(e)) {
            p->SetMinValue(-5);
            p->SetMaxValue(50);
            p->SetMinValueAssigned(true);
        } else if (auto* p = dynamic_cast<TButtonEditEditorProperties*>(e)) {
            p->SetButtonCaption(QStringLiteral("..."));
        } else if (auto* p = dynamic_cast<TIndicatorEditorProperties*>(e)) {
            p->SetDrawStyle(TIndicatorDrawStyle::idsLeftAligned);
            TIndicatorItem* item = p->Items()->Add();
            item->SetCaption(QStringLiteral("flag"));
            item->SetGlpyh(QImage::fromData(PngBytes(Qt::red)));
            p->Items()->Add()->SetCaption(QStringLiteral("no picture"));
        } else if (auto* p = dynamic_cast<TAutoDateEditProperties*>(e)) {
            p->SetDisplayMode(TAutoStartEndCellDisplayMode::acdmDateTime);
            p->SetIncludeBars({TGanttBarType::btTaskBar, TGanttBarType::btMileStoneBar});
            p->SetFormat(QStringLiteral("dd.MM.yyyy"));
        } else if (auto* p = dynamic_cast<TDateTimeEditorProperties*>(e)) {
            p->SetKind(TDateTimeKind::dtkDateTime);
            p->SetShowCalWeeks(true);
        } else if (auto* p = dynamic_cast<TAutoDurationEditorProperties*>(e)) {
            p->SetAsWorkingTime(false);
            p->SetIncludeBars({});
        } else if (auto* p = dynamic_cast<TCurrencyEditorProperties*>(e)) {
            p->SetCurrency(QStringLiteral("€"));
        } else if (auto* p = dynamic_cast<TImageComboBoxEditorProperties*>(e)) {
            p->SetItems({QStringLiteral("red"), QStringLiteral("green")});
            // Resets the shared list to two 8 by 8 pictures, red then green, matching the two
            // items. The conversion to RGB32 drops the alpha of the decoded PNGs.
            images.SetSize(8, 8);
            images.Clear();
            images.Add(QImage::fromData(PngBytes(Qt::red)).convertToFormat(QImage::Format_RGB32));
            images.Add(QImage::fromData(PngBytes(Qt::green)).convertToFormat(QImage::Format_RGB32));
            p->SetImages(&images);
            p->SetShowCaption(false);
        } else if (auto* p = dynamic_cast<TMultiLineTextEditorProperties*>(e)) {
            p->SetScrollBars(TScrollStyle::ssBoth);
        }
    }
}

// Fills one row: cells and its bars by the row number.
inline void FillRow(TGanttChart& c, TGanttRow* row, int n, bool allKinds, std::vector<TGanttTaskBar*>& tasks)
{
    TGanttDataController* dc = c.DataController();
    // Dates repeat every 200 rows: row n starts n % 200 days after 1 May 2024, so rows 3 and 203
    // both fall on 4 May 2024.
    const TDateTime day = EncodeDate(2024, 5, 1) + (n % 200);
    row->GetGanttCell(0)->SetText(QStringLiteral("Task %1").arg(n + 1));
    // One row in seven (n = 3, 10, 17 ...) also gets a note, its own colour, height 40 and its
    // number as tag.
    if (n % 7 == 3) {
        row->SetNote(QStringLiteral("line 1\r\nline 2\t\"quoted\" & <tagged>"));
        row->SetColor(clInfoBk);
        row->SetHeight(40);
        row->SetTag(n);
    }
    // The task runs from 08:00 to 17:45 two days later; these times stay put only because Build
    // set minute snapping before filling rows. Progress n % 101 stays within 0 to 100. The bar
    // joins tasks in fill order, which the links and people steps use later.
    TGanttTaskBar* task = dc->AddTaskBar(day + EncodeTime(8, 0, 0, 0), day + 2 + EncodeTime(17, 45, 0, 0), row);
    task->SetProgress(n % 101);
    tasks.push_back(task);
    if (!allKinds)
        return;
    // The extra depends on n % 8: 0 milestone, 1 text bar, 2 image bar, 3 shadow task bar, 4
    // shadow progress bar (ending at noon of the next day), 5 progress bar, 6 settings on the task
    // bar itself, 7 nothing. Row 3 thus gets a shadow task bar.
    switch (n % 8) {
    case 0:
        dc->AddMileStoneBar(day + 3, day + 3, row)->SetColor(clFuchsia);
        break;
    case 1: {
        TGanttTextBar* t = dc->AddTextBar(day, day + 1, row);
        t->SetTitle(QStringLiteral("Title"));
        t->SetText(QStringLiteral("some\ntext"));
        t->SetTitleFont(MakeFont(QStringLiteral("Tahoma"), 9, {TFontStyle::fsBold}, clRed));
        t->SetWidth(120);
        break;
    }
    case 2: {
        TGanttImageBar* im = dc->AddImageBar(day, day + 1, row);
        TPicture picture;
        picture.LoadFromBytes(PngBytes(Qt::blue, 12));
        im->SetPicture(picture);
        im->SetStringData1(QStringLiteral("data"));
        break;
    }
    case 3:
        dc->AddShadowTaskBar(day, day + 2, row);
        break;
    case 4:
        dc->AddShadowProgressBar(day, day + 1.5, row)->SetBorderWidth(2);
        break;
    case 5:
        dc->AddProgressBar(day, day + 1, row);
        break;
    case 6: {
        task->SetBufferTimeLeft(3);
        task->SetBufferTimeRight(0.5);
        task->SetStartShape(TBarShape::bsAmanda);
        task->SetEndShapeAlignment(TCellHorzAlign::chaLeft);
        TPicture glyph;
        glyph.LoadFromBytes(PngBytes(Qt::yellow));
        task->SetStartGlyph(glyph);
        task->EditDrawOptions([&](TBarDrawOptions& o) { o.DrawStyle = TGanttBarDrawStyle::ds3D; });
        task->EditTextSettings([](TGanttTextSettings& t) {
            t.TextRight = QStringLiteral("[Dauer]");
            t.TextRightDurationText = true;
            t.SetFont(MakeFont(QStringLiteral("Tahoma"), 7, {TFontStyle::fsStrikeOut}, clGreen));
        });
        task->SetHintTitle(QStringLiteral("hint"));
        task->SetLocked(true);
        break;
    }
    default:
        break;
    }
}

inline void Build(TGanttChart& c, TImageList& images, const TShape& shape)
{
    c.resize(1200, 700);
    TGanttDataController* dc = c.DataController();
    // Network nodes are not part of a file; the views make their own after an open.
    c.PertChartView()->SetAutoCreatePertBars(false);
    c.DcaChartView()->SetAutoCreateDcaBars(false);
    c.AOAChartView()->SetAutoCreateAOABars(false);
    // Bars keep the dates they are given here; the stored snapping is set afterwards.
    c.OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttMinutes);
    AddColumns(c, images, shape.AllColumns);
    std::vector<TGanttTaskBar*> tasks;
    int n = 0;
    // Fill order: row 1 has a collapsed child and row 4 an expanded one, so with Rows 8 rows 1 and
    // 7 are collapsed. n counts every row filled, children included, and sets each row's name and
    // dates.
    for (int i = 0; i < shape.Rows; ++i) {
        TGanttRow* row = dc->AddRow();
        FillRow(c, row, n++, shape.AllBarKinds, tasks);
        if (i % 3 == 1) {
            TGanttRow* child = dc->AddChildRow(row);
            FillRow(c, child, n++, shape.AllBarKinds, tasks);
            if (i % 6 == 1)
                row->SetCollapsed(true);
        }
    }
    // A new top row with Depth - 1 rows below it, each the child of the one before. These rows
    // carry only the task bar, whatever AllBarKinds says.
    if (shape.Depth > 1) {
        TGanttRow* parent = dc->AddRow();
        FillRow(c, parent, n++, false, tasks);
        for (int level = 1; level < shape.Depth; ++level) {
            parent = dc->AddChildRow(parent);
            FillRow(c, parent, n++, false, tasks);
        }
    }
    if (shape.AllColumns) {
        // Cells of every kind: a few with their own look, image-combo cells with a value.
        for (int r = 0; r < c.AbsoluteRowCount(); r += 3) {
            TGanttRow* row = c.GetAbsoluteGanttRow(r);
            for (int k = 1; k < row->CellCount(); ++k) {
                TGanttCell* cell = row->GetGanttCell(k);
                if (c.GetGanttColumn(k)->PropertySelector() == TGanttColumnEditorType::etImageComboBox) {
                    cell->SetValue(r % 2 ? QStringLiteral("green") : QStringLiteral("blue"));
                    continue;
                }
                if (k % 4 == 1) {
                    cell->SetText(QStringLiteral("c%1 & \"x\"\r\n<y>").arg(k));
                    cell->SetColor(clSkyBlue);
                    cell->SetHorzAlignment(TCellHorzAlign::chaCenter);
                    cell->SetWordWrap(false);
                    cell->SetFont(MakeFont(QStringLiteral("Tahoma"), 8, {TFontStyle::fsItalic}, clRed));
                }
            }
        }
    }
    if (shape.Links) {
        // Links each task bar to the next in fill order, across parent, child and chain rows
        // alike. Types repeat every 4 links and lags every 5: link 0 is finish-to-start, lag 0,
        // fixed, black; link 3 is start-to-finish, lag 1.5, fixed, red. A null from AddConnection
        // skips the settings.
        const TBarConnectionType types[] = {TBarConnectionType::bcFinishToStart, TBarConnectionType::bcStartToStart,
                                            TBarConnectionType::bcFinishToFinish, TBarConnectionType::bcStartToFinish};
        const double lags[] = {0, 2, -0.5, 1.5, -3.25};
        for (size_t i = 0; i + 1 < tasks.size(); ++i) {
            TBarConnection* link = dc->AddConnection(tasks[i], tasks[i + 1], types[i % 4], false);
            if (!link)
                continue;
            link->SetMinDistance(lags[i % 5]);
            link->SetDistanceFixed(i % 3 == 0);
            link->SetColor(i % 2 ? clRed : clBlack);
        }
    }
    if (shape.People) {
        // Three people with ids 100 to 102 and rates 12.5, 25 and 37.5. Even-indexed task bars get
        // person i % 3 at 1.0 when i % 4 == 0, else at 0.5; every sixth bar also gets person 2 at
        // 0.25. So task 0 gets persons 0 and 2, task 2 gets person 2, and task 4 gets person 1 at
        // 1.0. As i % 6 == 0 always picks person 0 first, no task gets one person twice.
        THumanResource* people = c.HumanResource();
        for (int p = 0; p < 3; ++p) {
            THuman* h = people->Add();
            h->SetId(100 + p);
            h->SetName(QStringLiteral("Person %1").arg(p));
            h->SetJob(QStringLiteral("Job & \"title\""));
            h->SetEmail(QStringLiteral("p%1@example.org").arg(p));
            h->SetStandardRate(12.5 * (p + 1));
            h->SetDescription(QStringLiteral("line\r\nbreak"));
        }
        for (size_t i = 0; i < tasks.size(); i += 2) {
            tasks[i]->AddHuman(people->GetItem(static_cast<int>(i % 3)), i % 4 ? 0.5 : 1.0);
            if (i % 6 == 0)
                tasks[i]->AddHuman(people->GetItem(2), 0.25);
        }
    }
    if (shape.Calendar) {
        // The exceptions become: Saturdays and Sundays free (days 6 and 7), 9 to 10 May 2024 free,
        // and 18 May 2024, a Saturday, declared a working date.
        TGanttCalendar* calendar = c.BaseCalendar();
        calendar->Clear();
        calendar->Add(QStringLiteral("Sat"))->AddWeekException()->DeclareDayOfTheWeek(QStringLiteral("WeekEnds6"), 6, 6, false);
        calendar->Add(QStringLiteral("Sun"))->AddWeekException()->DeclareDayOfTheWeek(QStringLiteral("WeekEnds7"), 7, 7, false);
        calendar->Add(QStringLiteral("Holiday"))
            ->AddYearException()
            ->DeclareDate(QStringLiteral("NotWorkDate"), EncodeDate(2024, 5, 9), EncodeDate(2024, 5, 10), false);
        calendar->Add(QStringLiteral("Extra"))
            ->AddYearException()
            ->DeclareDate(QStringLiteral("WorkDate"), EncodeDate(2024, 5, 18), EncodeDate(2024, 5, 18), true);
    }
    // Comes last so that the snapping stored in the project is hours with options, or days without
    // them, not the minutes used while making bars.
    if (shape.Options)
        SetOptions(c);
    else
        c.OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttDays);
}

}  // namespace projectgen
