// A cell holding 10 MB of text (words of 1 to 11 letters, one paragraph, word wrap on) in the
// main window: one repaint of the window's chart, and a click on that cell, the way a user
// selects it. Beside each the same with a short text in that cell: a cell is painted and
// measured from the part that can show, so both should cost about what the short text costs.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>
#include <random>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "main_frm.h"

namespace {

QString Words(qsizetype ALength)
{
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> letters(1, 11), letter(0, 25);
    QString text;
    text.reserve(ALength + 12);
    while (text.size() < ALength) {
        for (int n = letters(rng); n > 0; --n)
            text += QChar(u'a' + letter(rng));
        text += QLatin1Char(' ');
    }
    return text;
}

struct TWindow {
    explicit TWindow(qsizetype ALength)
    {
        Form = std::make_unique<TfrmMain>();
        Form->resize(1920, 1080);
        Form->show();
        TGanttChart* chart = Form->GanttChart1;
        while (chart->AbsoluteRowCount() < 20)
            chart->DataController()->AddRow();
        TGanttCell* cell = chart->GetAbsoluteGanttRow(2)->GetGanttCell(0);
        cell->SetWordWrap(true);
        cell->SetText(Words(ALength));
        chart->Repaint();
        QApplication::processEvents();
    }
    TGanttChart* Chart() const { return Form->GanttChart1; }
    QPoint CellCentre() const
    {
        const TRect r = PaintedCellRect(Chart(), Chart()->GetAbsoluteGanttRow(2)->GetGanttCell(0));
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    std::unique_ptr<TfrmMain> Form;
};

constexpr qsizetype TenMegabytes = 10 * 1024 * 1024;

void BM_LargeCell_Paint(benchmark::State& state)
{
    TWindow window(state.range(0));
    for (auto _ : state)
        window.Chart()->Repaint();
}
BENCHMARK(BM_LargeCell_Paint)->Arg(40)->Arg(TenMegabytes)->Unit(benchmark::kMillisecond);

void BM_LargeCell_Click(benchmark::State& state)
{
    TWindow window(state.range(0));
    const QPoint at = window.CellCentre();
    for (auto _ : state) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, window.Chart()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(window.Chart(), &event);
        }
        QApplication::processEvents();
    }
}
BENCHMARK(BM_LargeCell_Click)->Arg(40)->Arg(TenMegabytes)->Unit(benchmark::kMillisecond);

}  // namespace
