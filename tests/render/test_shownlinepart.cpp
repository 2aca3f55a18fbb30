// The part of a line that can show on a canvas: only that much of a long text is measured and
// shaped, and a "@@" line keeps the codes in force where its part starts.

#include <QImage>
#include <gtest/gtest.h>

#include "ganttdrawutils.h"

namespace {

struct ShownLinePartTest : ::testing::Test {
    QImage image{200, 40, QImage::Format_RGB32};
    TCanvas canvas{&image};
};

}  // namespace

TEST_F(ShownLinePartTest, TakesWhatLiesBetweenTheAnchorAndTheFarEdge)
{
    const QString text = QString(5000, QLatin1Char('a')) + QString(5000, QLatin1Char('b'));
    // A unit a character at the least, and a unit to spare at each end.
    EXPECT_EQ(ShownLinePart(canvas, text, 50, TLineAnchor::laStart), text.left(152));
    EXPECT_EQ(ShownLinePart(canvas, text, 100, TLineAnchor::laEnd), text.right(102));
    EXPECT_EQ(ShownLinePart(canvas, text, 30, TLineAnchor::laMiddle), text.mid((10000 - 342) / 2, 342));
    // Placed off the canvas, towards it or away from it.
    EXPECT_EQ(ShownLinePart(canvas, text, -1000, TLineAnchor::laStart), text.left(1202));
    EXPECT_EQ(ShownLinePart(canvas, text, -1000, TLineAnchor::laEnd), text.right(2));
    // A line the canvas can hold is taken whole.
    const QString shortText(150, QLatin1Char('c'));
    EXPECT_EQ(ShownLinePart(canvas, shortText, 190, TLineAnchor::laEnd), shortText);
}

TEST_F(ShownLinePartTest, ARichLineKeepsTheCodesInForceWhereItsPartStarts)
{
    // Bold from the start, reset, then italic and the second colour; the codes count no width.
    const QString text = QStringLiteral("@@@b") + QString(3000, QLatin1Char('x')) + QStringLiteral("@d@i@2") +
                         QString(3000, QLatin1Char('y')) + QStringLiteral("@0") + QString(10, QLatin1Char('z'));
    EXPECT_EQ(ShownLinePart(canvas, text, 100, TLineAnchor::laEnd),
              QStringLiteral("@@@d@i@2") + QString(92, QLatin1Char('y')) + QStringLiteral("@0") +
                  QString(10, QLatin1Char('z')));
    EXPECT_EQ(ShownLinePart(canvas, text, 0, TLineAnchor::laStart),
              QStringLiteral("@@@b") + QString(202, QLatin1Char('x')));
    // A surrogate pair is never cut in half (201 units would end in the middle of one).
    const QString pairs = QString(2000, QChar(0xD83D)).replace(QChar(0xD83D), QStringLiteral("\U0001F600"));
    const QString part = ShownLinePart(canvas, pairs, 1, TLineAnchor::laStart);
    EXPECT_FALSE(part.back().isHighSurrogate());
    EXPECT_TRUE(pairs.startsWith(part));
}
