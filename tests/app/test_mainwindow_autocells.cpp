// The automatic start, end and duration cells as a user edits the plan: after typing, undo and
// a paste, the grid and the saved file hold the texts and values that the same project gets
// when it is opened afresh.

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include "../core/helperpins.h"
#include "datetime.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "imagelist.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "testutil.h"

namespace {

using ET = TGanttColumnEditorType;
constexpr ET AutoKinds[] = {ET::etAutoStart, ET::etAutoEnd, ET::etAutoDuration};

// Text, kind of value and value of every automatic cell, row by row.
QStringList AutoCells(TGanttChart* AChart)
{
    QStringList cells;
    for (TGanttRow* row : AChart->AbsoluteRows())
        for (ET kind : AutoKinds) {
            const TGanttCell* cell = row->GetGanttCell(ColumnOfKind(AChart, kind));
            const QVariant& value = cell->Value();
            const QString shown = value.typeId() == QMetaType::QDateTime
                                      ? value.toDateTime().toString(Qt::ISODateWithMs) +
                                            QString::number(value.toDateTime().timeSpec())
                                      : value.toString();
            cells << cell->Text() + QLatin1Char('|') + QString::fromLatin1(value.typeName()) + QLatin1Char('|') + shown;
        }
    return cells;
}

// The helpers' locale is pinned before the window is made.
struct TPinnedGermanLocale {
    TPinnedLocale pin{"de_DE"};
};

struct MainWindowAutoCells : TPinnedGermanLocale, TShownMainWindow {
    TGanttCell* cell(int r, ET kind) const
    {
        return chart()->GetAbsoluteGanttRow(r)->GetGanttCell(ColumnOfKind(chart(), kind));
    }
    void Type(int r, ET kind, const QString& text) { TypeIntoCell(chart(), cell(r, kind), text); }
    void Undo() { QTest::mouseClick(RibbonCommand(*form, "UndoButton"), Qt::LeftButton); }

    // What the grid shows is what the saved file holds and what a fresh open computes.
    void ExpectAsOpenedAfresh(const char* AStep)
    {
        SCOPED_TRACE(AStep);
        chart()->Repaint();
        const QStringList shown = AutoCells(chart());
        const QByteArray saved = form->ProjectFile().WriteDocument();
        for (int r = 0; r < chart()->AbsoluteRowCount(); ++r)
            for (ET kind : AutoKinds)
                EXPECT_TRUE(saved.contains(QStringLiteral("CellText=\"%1\"").arg(cell(r, kind)->Text()).toUtf8()))
                    << cell(r, kind)->Text().toStdString();
        TImageList images;
        TGanttChart fresh;
        TGanttProjectFile(&fresh, &images).ReadDocument(saved);
        EXPECT_EQ(AutoCells(&fresh), shown);
        EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('\n').toStdString();
    }
};

} // namespace

TEST_F(MainWindowAutoCells, GridAndFileHoldTheTextsOfAFreshOpenThroughEditsUndoAndPaste)
{
    QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
    QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
    ASSERT_EQ(chart()->AbsoluteRowCount(), 3);
    // Two rows of the same dates share their values; the third is shorter.
    Type(0, ET::etAutoDuration, QStringLiteral("5"));
    Type(1, ET::etAutoDuration, QStringLiteral("5"));
    Type(2, ET::etAutoDuration, QStringLiteral("3"));
    ASSERT_NE(chart()->GetAbsoluteGanttRow(2)->GetBar(0), nullptr);
    ExpectAsOpenedAfresh("typed durations");
    const QStringList typed = AutoCells(chart());

    // A week after the start the rows got today, so the typed start always moves the row.
    const TDateTime later = static_cast<int>(chart()->GetAbsoluteGanttRow(1)->GetBar(0)->StartDate()) + 7;
    Type(1, ET::etAutoStart, ToQDate(later).toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_DOUBLE_EQ(chart()->GetAbsoluteGanttRow(1)->GetBar(0)->StartDate(), later);
    ExpectAsOpenedAfresh("typed start");
    Type(2, ET::etAutoDuration, QStringLiteral("8"));
    EXPECT_EQ(cell(2, ET::etAutoDuration)->Text(), QStringLiteral("8 days"));
    ExpectAsOpenedAfresh("typed duration");

    Undo();
    ExpectAsOpenedAfresh("one undo");
    Undo();
    ExpectAsOpenedAfresh("two undos");
    EXPECT_EQ(AutoCells(chart()), typed);

    // The first row's end pasted as the second row's start moves that row behind it.
    QApplication::clipboard()->setText(cell(0, ET::etAutoEnd)->Text());
    chart()->Selection()->SelectCell(cell(1, ET::etAutoStart));
    QTest::mouseClick(RibbonCommand(*form, "scButton43"), Qt::LeftButton);
    EXPECT_NE(AutoCells(chart()), typed);
    ExpectAsOpenedAfresh("pasted start");

    // A typed predecessor links the third row behind the second and moves it there.
    const QString thirdStart = cell(2, ET::etAutoStart)->Text();
    Type(2, ET::etBeforeWork, QStringLiteral("2"));
    EXPECT_NE(cell(2, ET::etAutoStart)->Text(), thirdStart);
    ExpectAsOpenedAfresh("typed predecessor");
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-automatic-cells")));
}
