#pragma once

// Charts for the painting tests: a chart with rows, columns, a weekend in its base calendar
// and two time-scale bands, rendered through its own drawer into its back buffer.

#include <QImage>
#include <QString>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "../core/chartfixture.h"
#include "ganttcalendar.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdrawer.h"
#include "ganttindicator.h"
#include "ganttoptions.h"
#include "ganttsplitter.h"
#include "gantttimescale.h"

namespace renderfixture {

// Colours the tests look for; none of them is drawn by anything else.
constexpr TColor WeekendColor = 0x30C0F0;  // $BBGGRR
constexpr TColor HolidayColor = 0x9070E0;

// The pixel at (x, y) as a $BBGGRR colour.
inline TColor PixelColor(const QImage& AImage, int x, int y)
{
    return QColorToColor(QColor::fromRgb(AImage.pixel(x, y)));
}

// How many pixels of the rectangle have the colour.
inline int CountColor(const QImage& AImage, const TRect& ARect, TColor AColor)
{
    int n = 0;
    for (int y = std::max(ARect.Top, 0); y < std::min(ARect.Bottom, AImage.height()); ++y)
        for (int x = std::max(ARect.Left, 0); x < std::min(ARect.Right, AImage.width()); ++x)
            if (PixelColor(AImage, x, y) == AColor)
                ++n;
    return n;
}

// How many pixels of the rectangle show the colour laid over white at a quarter or more of
// its strength: the pixels of a smooth slanted or curved line are such blends.
inline int CountBlended(const QImage& AImage, const TRect& ARect, TColor AColor)
{
    const QColor c = ColorToQColor(AColor);
    const int ink[3] = {c.red(), c.green(), c.blue()};
    int n = 0;
    for (int y = std::max(ARect.Top, 0); y < std::min(ARect.Bottom, AImage.height()); ++y)
        for (int x = std::max(ARect.Left, 0); x < std::min(ARect.Right, AImage.width()); ++x) {
            const QRgb p = AImage.pixel(x, y);
            const int px[3] = {qRed(p), qGreen(p), qBlue(p)};
            double lo = 1, hi = 0;
            bool blend = true;
            for (int i = 0; i < 3 && blend; ++i) {
                const int room = 255 - ink[i];
                if (room < 40) {
                    blend = std::abs(px[i] - ink[i]) < 40;
                    continue;
                }
                const double a = (255 - px[i]) / double(room);
                lo = std::min(lo, a);
                hi = std::max(hi, a);
            }
            if (blend && lo >= 0.25 && hi - lo < 0.15)
                ++n;
        }
    return n;
}

// The smallest rectangle holding every pixel that differs from the background; empty when
// there is none.
inline TRect InkBounds(const QImage& AImage, const TRect& ARect, TColor ABackground = clWhite)
{
    TRect ink(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = std::max(ARect.Top, 0); y < std::min(ARect.Bottom, AImage.height()); ++y)
        for (int x = std::max(ARect.Left, 0); x < std::min(ARect.Right, AImage.width()); ++x)
            if (PixelColor(AImage, x, y) != ABackground) {
                ink.Left = std::min(ink.Left, x);
                ink.Top = std::min(ink.Top, y);
                ink.Right = std::max(ink.Right, x + 1);
                ink.Bottom = std::max(ink.Bottom, y + 1);
            }
    return ink.Left == INT_MAX ? TRect() : ink;
}

// Saturday and Sunday not worked, in WeekendColor, captioned "Weekend".
inline TWeekException* AddWeekend(TGanttCalendar* ACalendar, TColor AColor = WeekendColor)
{
    TWeekException* weekend = ACalendar->Add(QStringLiteral("Weekend"))->AddWeekException();
    weekend->DeclareDayOfTheWeek(QStringLiteral("Weekend"), 6, 7, false);
    weekend->SetColor(AColor);
    return weekend;
}

// A chart 1000 x 400 with the tree 300 wide and no splitter (the chart area starts at x 302),
// columns "Task" (160) and "Dauer" (90) and n
// top-level rows of height 25 named "Task 1" .., a day axis of 25-pixel columns from Monday
// 6 January 2025 and one day band below a month band. Nothing else is set.
class TSampleChart : public TGanttChart {
public:
    explicit TSampleChart(int ARows = 5)
    {
        TChartBlockUpdateGuard noPaint(this);
        resize(1000, 400);
        SetTreeWidth(300);
        Splitter()->SetWidth(0);
        TGanttColumn* task = Columns()->Add(TGanttColumnEditorType::etTaskName);
        task->SetCaption(QStringLiteral("Task"));
        task->SetWidth(160);
        TGanttColumn* duration = Columns()->Add();
        duration->SetCaption(QStringLiteral("Dauer"));
        duration->SetWidth(90);
        for (int i = 0; i < ARows; ++i) {
            TGanttRow* row = AddTopRow(*this);
            row->Cells(0)->SetText(QStringLiteral("Task %1").arg(i + 1));
            row->Cells(1)->SetText(QStringLiteral("%1 Tage").arg(i + 2));
        }
        Numbers();
        GanttChartView()->SetTimeMode(TGanttChartTimeMode::tmDay);
        GanttChartView()->SetStartDate(EncodeDate(2025, 1, 6));
        TGanttTimeScale* days = TimeScales()->Items(0);
        days->SetTimeMode(TGanttChartTimeMode::tmDay);
        days->SetTimeFormat(TGanttTimeFormat::tmfDayOfMonth);
        TGanttTimeScale* months = TimeScales()->Add();
        months->SetTimeMode(TGanttChartTimeMode::tmMonth);
        months->SetTimeFormat(TGanttTimeFormat::tmfMonthFull);
    }

    // Running numbers as the data controller gives them.
    void Numbers()
    {
        RebuildRowLists(*this);
        for (TGanttRow* row : AbsoluteRows())
            row->SetContinuousNumber(QString::number(row->AbsoluteIndex() + 1));
    }

    // Paints into the back buffer and returns it.
    const QImage& Render()
    {
        Repaint();
        return BackBuffer();
    }
};

} // namespace renderfixture
