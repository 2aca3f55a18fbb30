// A PERT node dropped onto another and the move undone: the red outline that marked the node
// under the dragged copy belongs to that drag only, and no later paint shows it again.

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttdrawer.h"
#include "ganttlayout.h"
#include "mainwindowtests.h"
#include "networkproject.h"
#include "pertbars.h"
#include "ganttundoredo.h"
#include "testutil.h"

namespace {

struct PertCollisionUndo : TShownMainWindow {
    std::unique_ptr<TNetworkProject> project;

    void SetUp() override
    {
        TShownMainWindow::SetUp();
        project = std::make_unique<TNetworkProject>(chart());
        RibbonCommand<QAction>(*form, "Pert1")->trigger();
        QApplication::processEvents();
        chart()->UndoRedoStack()->Clear();
        chart()->Repaint();
    }
    // Pixels of the collision red along the node's top edge.
    int RedAlongTop(const TPertBar* ANode)
    {
        chart()->Repaint();
        const QImage& image = chart()->BackBuffer();
        const TRect r = PaintedBar(ANode).Info.ARect;
        int red = 0;
        for (int x = r.Left + 4; x < r.Right - 4; ++x)
            for (int y = r.Top - 1; y <= r.Top + 1; ++y)
                red += image.valid(x, y) && image.pixelColor(x, y) == QColor(255, 0, 0);
        return red;
    }
};

} // namespace

TEST_F(PertCollisionUndo, TheOutlineOfACollisionGoesWithTheDragAndStaysGoneAfterUndo)
{
    TPertBar* moved = project->rows[8]->PertBar();
    TPertBar* onto = project->rows[9]->PertBar();
    ASSERT_TRUE(moved && onto);
    const TGUID ontoGUID = onto->GUID();
    const int before = RedAlongTop(onto);
    const QPoint end = DragPertNodeOnto(chart(), moved, onto);
    const TRect r = PaintedBar(onto).Info.ARect;
    ASSERT_GT(RedAlongTop(onto), (r.Width() - 8) / 2) << "the drag marks the node under its copy";
    SendChartMouse(chart(), QEvent::MouseButtonRelease, end, Qt::NoButton);
    QApplication::processEvents();
    ASSERT_EQ(chart()->UndoRedoStack()->UndoStack().size(), 1u);

    QTest::mouseClick(RibbonCommand(*form, "UndoButton"), Qt::LeftButton);
    QApplication::processEvents();
    // Undo puts new rows in place of the old ones: the node is found again by its GUID.
    TPertBar* node = nullptr;
    for (TGanttRow* row : chart()->AbsoluteRows())
        if (row->PertBar() && row->PertBar()->GUID() == ontoGUID)
            node = row->PertBar();
    ASSERT_NE(node, nullptr);
    testutil::SaveScreenshot(chart()->BackBuffer(), QStringLiteral("network-pert-collision-undone"));
    EXPECT_EQ(RedAlongTop(node), before);
    EXPECT_FALSE(node->HotCollision());
}
