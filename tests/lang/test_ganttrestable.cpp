/*
 * Checks the resource-text table parser and the table paths. A line holds an id, a tab and text
 * that runs to the line's end, with backslash escapes; comment and blank lines give no entry. A
 * bad line is reported with its line number and skipped while its neighbours still load, but
 * invalid UTF-8 rejects the whole table. Table indices map to resource paths, each area keeping
 * its own folder, and an index past the last gives an empty path.
 */
#include <gtest/gtest.h>

#include "ganttrestable.h"
#include "testutil.h"

using enum TResId;

namespace {

TResTable Parse(const QByteArray& utf8)
{
    return ParseResTable(utf8);
}

} // namespace

TEST(ResTable, TextRunsToTheEndOfTheLineBlanksIncluded)
{
    // The blanks after the tab and at the end stay in the text; the comment and blank lines add no
    // entry, so only two entries result.
    const TResTable table = Parse("# comment\n\nrsDragStart\t  Start        \nrsHintTo\t to  ");
    ASSERT_TRUE(table.Errors.isEmpty()) << table.Errors.join(u'\n').toStdString();
    ASSERT_EQ(table.Entries.size(), 2u);
    EXPECT_EQ(table.Entries[0].Id, rsDragStart);
    EXPECT_EQ(table.Entries[0].Text, u"  Start        ");
    EXPECT_EQ(table.Entries[1].Id, rsHintTo);
    EXPECT_EQ(table.Entries[1].Text, u" to  ");
}

TEST(ResTable, Escapes)
{
    const TResTable table = Parse("rsInput\ta\\tb\\nc\\\\d\tE\n");
    ASSERT_TRUE(table.Errors.isEmpty());
    ASSERT_EQ(table.Entries.size(), 1u);
    EXPECT_EQ(table.Entries[0].Text, u"a\tb\nc\\d\tE");
}

TEST(ResTable, EmptyTextAndUtf8)
{
    // A tab with nothing after it gives an empty text, and the three UTF-8 bytes decode to one
    // character.
    const TResTable table = Parse("rsInput\t\nrsCurrencySymbol\t\xe2\x82\xac\n");
    ASSERT_TRUE(table.Errors.isEmpty());
    ASSERT_EQ(table.Entries.size(), 2u);
    EXPECT_TRUE(table.Entries[0].Text.isEmpty());
    EXPECT_EQ(table.Entries[1].Text, u"€");
}

TEST(ResTable, LinesInErrorAreReportedAndSkipped)
{
    struct TCase {
        const char* Line;
        const char* Error;
    };
    const TCase cases[] = {
        {"rsNoSuchText\tx", "line 2: unknown id \"rsNoSuchText\""},
        {"rsInput x", "line 2: no tab between id and text"},
        {"rsInput\tx\\q", "line 2: a backslash that starts no escape"},
        {"rsInput\tx\\", "line 2: a backslash that starts no escape"},
        {"rsInput\tx\r", "line 2: carriage return"},
        {"rsSort\ttwice", "line 2: \"rsSort\" named twice"},
        {" rsInput\tx", "line 2: unknown id \" rsInput\""},
    };
    for (const TCase& c : cases) {
        const TResTable table = Parse(QByteArray("rsSort\tSort\n").append(c.Line).append("\nrsFilter\tFilter\n"));
        ASSERT_EQ(table.Errors.size(), 1) << c.Line;
        // Only the message's start is compared, so the error may go on after it.
        EXPECT_TRUE(table.Errors[0].startsWith(QString::fromUtf8(c.Error))) << table.Errors[0].toStdString();
        ASSERT_EQ(table.Entries.size(), 2u) << c.Line;
        EXPECT_EQ(table.Entries[0].Text, u"Sort");
        EXPECT_EQ(table.Entries[1].Text, u"Filter");
    }
}

TEST(ResTable, InvalidUtf8IsAnError)
{
    // Invalid UTF-8 leaves no entries at all, not just one lost line.
    const TResTable table = Parse("rsInput\t\xff\xfe\n");
    EXPECT_FALSE(table.Errors.isEmpty());
    EXPECT_TRUE(table.Entries.empty());
}

TEST(ResTable, Paths)
{
    EXPECT_EQ(ResTablePath(DefaultTableIndex), u":/lang/default.txt");
    EXPECT_EQ(ResTablePath(1), u":/lang/zh_CN.txt");
    EXPECT_EQ(ResTablePath(13), u":/lang/sw.txt");
    EXPECT_TRUE(ResTablePath(14).isEmpty());
    // Index 14 has no path, so loading it gives errors instead of entries.
    EXPECT_FALSE(LoadResTable(14).Errors.isEmpty());
    // Each area keeps its texts in a folder of its own, under the same file name.
    const QStringList english = ResTablePaths(3);
    EXPECT_EQ(english.first(), u":/lang/en.txt");
    EXPECT_TRUE(english.contains(u":/lang/print/en.txt"));
    EXPECT_TRUE(ResTablePaths(14).isEmpty());
}
