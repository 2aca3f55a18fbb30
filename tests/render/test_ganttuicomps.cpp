/*
 * Tests the auto-completing edit, the duration spin and the currency edit by creating each widget,
 * driving it with simulated keys, clicks or setters, and checking its text, selection, value and
 * validity. Tests that depend on number or word formats pin the locale to German first, so
 * separators are commas and unit words are German.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include "../core/helperpins.h"
#include "ganttautoedit.h"
#include "ganttuicomps.h"
#include "testutil.h"

// Typing "1" fills in the first item that starts with it, "10a", and selects the added "0a".
// OldText keeps only the typed "1".
TEST(AutoEdit, CompletesThePrefixFromTheFirstMatchingItem)
{
    TGanttAutoEdit edit;
    edit.SetAutoComplete(true);
    edit.fItems = {"10a", "12b", "x"};
    edit.show();
    QTest::keyClick(&edit, Qt::Key_1);
    EXPECT_EQ(edit.text(), QStringLiteral("10a"));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("0a"));
    EXPECT_EQ(edit.OldText(), QStringLiteral("1"));
    // Typing on replaces the completed rest; case of the typed characters stays.
    QTest::keyClick(&edit, Qt::Key_2);
    EXPECT_EQ(edit.text(), QStringLiteral("12b"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("1"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QString());

    // Letters complete too; without a match the typed text stays.
    QTest::keyClicks(&edit, "X");
    EXPECT_EQ(edit.text(), QStringLiteral("X"));
    QTest::keyClicks(&edit, "q");
    EXPECT_EQ(edit.text(), QStringLiteral("Xq"));
}

// Ten items all start with "a", but only five are kept as matches. The completion keeps the typed
// capital: "A" plus "0" from "a0".
TEST(AutoEdit, KeepsAtMostListCountMatchesAndCompletesWithTheFirst)
{
    TGanttAutoEdit edit;
    edit.SetAutoComplete(true);
    for (int i = 0; i < 10; ++i)
        edit.fItems << QStringLiteral("a%1").arg(i);
    edit.show();
    QTest::keyClicks(&edit, "A");
    EXPECT_EQ(edit.Matches(), (QStringList{"a0", "a1", "a2", "a3", "a4"}));
    EXPECT_EQ(edit.text(), QStringLiteral("A0"));

    // A wholly selected text only loses its selection on Left or Right.
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Left);
    EXPECT_FALSE(edit.hasSelectedText());
    EXPECT_EQ(edit.text(), QStringLiteral("A0"));

    // With completion off, typing "a" adds nothing even though "a0" matches.
    edit.SetAutoComplete(false);
    edit.clear();
    QTest::keyClicks(&edit, "a");
    EXPECT_EQ(edit.text(), QStringLiteral("a"));
}

// The unit word is singular for 1 and for 0, and plural otherwise. 2.345 weeks is rounded to two
// decimals, giving "2,35". A negative value is shown as zero.
TEST(DurationSpin, WritesTheValueWithTheUnitWord)
{
    TPinnedLocale pin("de_DE");
    TGanttDurationSpin spin;
    struct Case {
        double Value;
        TSpinDurationMode Mode;
        const char* Text;
    } cases[] = {{1, TSpinDurationMode::dmDays, "1 Tag"},     {0, TSpinDurationMode::dmDays, "0 Tag"},
                 {1.5, TSpinDurationMode::dmDays, "1,5 Tage"}, {36, TSpinDurationMode::dmHours, "36 Stunden"},
                 {1, TSpinDurationMode::dmWeeks, "1 Woche"},   {2.345, TSpinDurationMode::dmWeeks, "2,35 Wochen"},
                 {-3, TSpinDurationMode::dmDays, "0 Tag"}};
    for (const Case& c : cases) {
        spin.SetDurationMode(c.Mode);
        spin.SetValue(c.Value);
        EXPECT_EQ(spin.Text(), QString::fromUtf8(c.Text)) << c.Value;
        // The inner edit shows the same text as Text().
        EXPECT_EQ(spin.Edit()->text(), spin.Text());
    }
}

// SetValue(4) gives a starting value, and each case first selects the whole text so the typed text
// replaces it. A comma and a point both work as the decimal mark, and letters are skipped
// ("12xyz,5" reads as 12.5). A text with both a grouping point and a decimal comma ("1.234,5") is
// invalid, so its value is not checked.
TEST(DurationSpin, ReadsTypedNumbersWithEitherSeparatorAndRefusesOthers)
{
    TPinnedLocale pin("de_DE");
    TGanttDurationSpin spin;
    spin.show();
    spin.Edit()->setFocus();
    spin.SetValue(4);
    struct Case {
        const char* Typed;
        double Value;
        bool Valid;
    } cases[] = {{"12,5", 12.5, true}, {"12.5", 12.5, true}, {"12xyz,5", 12.5, true},
                 {"3", 3, true},       {"1.234,5", 0, false}, {"7", 7, true}};
    for (const Case& c : cases) {
        spin.Edit()->selectAll();
        QTest::keyClicks(spin.Edit(), QString::fromLatin1(c.Typed));
        EXPECT_EQ(spin.Valid(), c.Valid) << c.Typed;
        if (c.Valid) {
            EXPECT_DOUBLE_EQ(spin.Value(), c.Value) << c.Typed;
        }
    }
    // An unreadable text is marked.
    spin.Edit()->selectAll();
    QTest::keyClicks(spin.Edit(), "1.2.3");
    EXPECT_FALSE(spin.Valid());
    EXPECT_FALSE(spin.Edit()->toolTip().isEmpty());
    EXPECT_EQ(spin.Edit()->palette().color(QPalette::Text), QColor(Qt::red));
}

// Typing "wo" after the number picks weeks, rewrites the text as "1 Woche" and selects the rest of
// the word. Up and Down step by one unit. Three Downs from 2 stop at 0 rather than going below it.
TEST(DurationSpin, TwoTypedLettersSwitchTheUnitAndArrowsStep)
{
    TPinnedLocale pin("de_DE");
    TGanttDurationSpin spin;
    spin.show();
    spin.SetValue(1);
    spin.Edit()->setFocus();
    spin.Edit()->setCursorPosition(spin.Edit()->text().size());
    QTest::keyClicks(spin.Edit(), "wo");
    EXPECT_EQ(spin.DurationMode(), TSpinDurationMode::dmWeeks);
    EXPECT_EQ(spin.Edit()->text(), QStringLiteral("1 Woche"));
    EXPECT_EQ(spin.Edit()->selectedText(), QStringLiteral("che"));

    QTest::keyClick(spin.Edit(), Qt::Key_Up);
    EXPECT_EQ(spin.Text(), QStringLiteral("2 Wochen"));
    QTest::keyClick(spin.Edit(), Qt::Key_Down);
    QTest::keyClick(spin.Edit(), Qt::Key_Down);
    QTest::keyClick(spin.Edit(), Qt::Key_Down);
    EXPECT_EQ(spin.Value(), 0);
    spin.UpButton()->click();
    EXPECT_EQ(spin.Value(), 1);

    // The first typed character of an edit goes to the inner edit.
    spin.SetChar(QLatin1Char('8'));
    EXPECT_EQ(spin.Value(), 8);
}

// In a 100×24 spin, the two buttons take a 15-pixel column on the right. The buttons are 13 pixels
// high each, so they overlap between y=10 and y=13.
TEST(DurationSpin, LaysOutItsButtonsBesideTheEdit)
{
    TGanttDurationSpin spin;
    spin.resize(100, 24);
    spin.show();
    EXPECT_EQ(spin.Edit()->geometry(), QRect(0, 0, 85, 24));
    EXPECT_EQ(spin.UpButton()->geometry(), QRect(85, 0, 15, 13));
    EXPECT_EQ(spin.DownButton()->geometry(), QRect(85, 10, 15, 13));
}

// The letter in "3a,14" is dropped. Once two decimals are present, a new digit is refused even at
// the start, and a minus is refused anywhere but position 0.
TEST(CurrencyEdit, FiltersKeysAndLimitsTheDecimals)
{
    TPinnedLocale pin("de_DE");
    TGanttCurrencyEdit edit;
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, "3a,14");
    EXPECT_EQ(edit.text(), QStringLiteral("3,14"));
    // Two decimals are there: a further digit is dropped wherever the caret is.
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, "9");
    EXPECT_EQ(edit.text(), QStringLiteral("3,14"));
    // A minus only at the start.
    edit.setCursorPosition(1);
    QTest::keyClicks(&edit, "-");
    EXPECT_EQ(edit.text(), QStringLiteral("3,14"));
    // With a selection the digit replaces it.
    edit.setSelection(0, 1);
    QTest::keyClicks(&edit, "5");
    EXPECT_EQ(edit.text(), QStringLiteral("5,14"));
}

// setText skips the key filter, so these cases test reading alone. An empty text reads as false
// but still counts as Valid().
TEST(CurrencyEdit, ReadsEitherSeparatorAndRefusesOtherTexts)
{
    TPinnedLocale pin("de_DE");
    TGanttCurrencyEdit edit;
    struct Case {
        const char* Text;
        bool Read;
        double Value;
    } cases[] = {{"12,5", true, 12.5}, {"12.5", true, 12.5}, {"-3", true, -3},
                 {"1.234,5", false, 0}, {"abc", false, 0},   {"", false, 0}};
    for (const Case& c : cases) {
        edit.setText(QString::fromLatin1(c.Text));  // as a paste would put it
        double value = 0;
        EXPECT_EQ(edit.ReadValue(value), c.Read) << c.Text;
        EXPECT_DOUBLE_EQ(edit.Value(), c.Value) << c.Text;
    }
    edit.setText(QStringLiteral("abc"));
    EXPECT_FALSE(edit.Valid());
    edit.clear();
    EXPECT_TRUE(edit.Valid());
    // SetValue writes the German decimal comma and no thousands separator.
    edit.SetValue(1234.5);
    EXPECT_EQ(edit.text(), QStringLiteral("1234,5"));
}
