/*
 * Tests for the indicator item collection: clamped positions for Insert and Delete, display names
 * built from index and caption, images stored by value, and Assign copying items into a collection
 * that keeps its own owner. TCountingChart counts repaints in Paints, so a test reads it before
 * and after a change to see whether the collection asked its owner to repaint. A null owner is
 * accepted, as the second test shows.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "chartfixture.h"
#include "ganttindicatoritems.h"

TEST(IndicatorItems, InsertAndDeleteClampTheirIndex)
{
    TCountingChart chart;
    TIndicatorItems items(&chart);
    items.Add()->SetCaption(QStringLiteral("a"));
    items.Add()->SetCaption(QStringLiteral("b"));
    // Insert clamps its index to 0..Count and Index reports where the item landed: with two items,
    // 7 lands at 2, the end, and -1 at 0, the front.
    EXPECT_EQ(items.Insert(7)->Index(), 2);
    EXPECT_EQ(items.Insert(-1)->Index(), 0);
    // The list is now [new, a, b, new]; giving the front item a caption lets the two deletes below
    // be checked by what remains.
    items.GetItem(0)->SetCaption(QStringLiteral("first"));

    items.Delete(99);  // the last
    items.Delete(-4);  // the first
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.GetItem(0)->Caption(), QStringLiteral("a"));
    EXPECT_EQ(items.GetItem(1)->Caption(), QStringLiteral("b"));
    EXPECT_THROW(items.GetItem(2), std::out_of_range);

    items.Clear();
    const int paints = chart.Paints;
    // On an empty collection Delete throws std::out_of_range, and the unchanged Paints shows that
    // the failed delete requested no repaint.
    EXPECT_THROW(items.Delete(0), std::out_of_range);  // nothing to clamp to
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(chart.Paints, paints);
}

TEST(IndicatorItems, DisplayNameAndPictureCopies)
{
    TIndicatorItems items(nullptr);
    TIndicatorItem* item = items.Add();
    // The display name is "Item " plus the index; once a caption is set, it is appended in quotes
    // after a dash.
    EXPECT_EQ(item->GetDisplayName(), QStringLiteral("Item 0"));
    item->SetCaption(QStringLiteral("Notiz"));
    EXPECT_EQ(item->GetDisplayName(), QStringLiteral("Item 0 - 'Notiz'"));

    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The stored glyph is independent of the caller's image: refilling the picture blue afterwards
    // leaves the glyph red.
    item->SetGlpyh(picture);
    picture.fill(Qt::blue);
    EXPECT_EQ(item->Glpyh().pixelColor(0, 0), QColor(Qt::red));
}

TEST(IndicatorItems, AssignCopiesTheItemsAndKeepsItsOwnOwner)
{
    TCountingChart chart;
    TIndicatorItems target(&chart);
    for (int i = 0; i < 5; ++i)
        target.Add();
    TIndicatorItems source(nullptr);
    const TGanttIndicatorAutoItem behaviours[] = {TGanttIndicatorAutoItem::giaGoToBar,
                                                  TGanttIndicatorAutoItem::giaAutoSchedule,
                                                  TGanttIndicatorAutoItem::giaNote};
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    for (int i = 0; i < 3; ++i) {
        TIndicatorItem* item = source.Add();
        item->SetCaption(QStringLiteral("c%1").arg(i));
        item->SetHintDescription(QStringLiteral("h%1").arg(i));
        item->SetAutoBehaviour(behaviours[i]);
        item->SetGlyphInactive(picture);
    }

    // Assign replaces all five target items with copies of the three source items, including
    // caption, hint, auto behaviour and inactive glyph. Each copy's Collection is the target, and
    // the target's owner stays the chart, not the source's null owner.
    target.Assign(source);
    ASSERT_EQ(target.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(target.GetItem(i)->Caption(), QStringLiteral("c%1").arg(i));
        EXPECT_EQ(target.GetItem(i)->HintDescription(), QStringLiteral("h%1").arg(i));
        EXPECT_EQ(target.GetItem(i)->AutoBehaviour(), behaviours[i]);
        EXPECT_EQ(target.GetItem(i)->GlyphInactive().pixelColor(1, 1), QColor(Qt::green));
        EXPECT_EQ(target.GetItem(i)->Collection(), &target);
    }
    EXPECT_EQ(target.Owner(), &chart);

    // Later changes still repaint the chart that owns the collection.
    const int paints = chart.Paints;
    // One more Add raises Paints by exactly one, which shows that the owner link survived Assign.
    target.Add();
    EXPECT_EQ(chart.Paints, paints + 1);
}
