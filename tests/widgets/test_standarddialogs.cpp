// The standard-dialogs service and the guard that answers it in tests.

#include <gtest/gtest.h>

#include "standarddialogs.h"

// Answers are queued in order. A call whose kind differs from the answer at the head is cancelled
// and leaves the queue untouched, which is why the later colour and open calls still get red and
// "a.png".
TEST(StandardDialogsGuard, AnswersInOrderAndCancelsACallItHasNoAnswerFor)
{
    TStandardDialogsGuard dialogs;
    dialogs.Color(clRed).OpenFile(QStringLiteral("a.png"));
    QString file = QStringLiteral("kept");
    // The next answer is a colour: an open dialog now is cancelled and leaves the queue.
    EXPECT_FALSE(StandardDialogs::OpenFile(nullptr, QStringLiteral("Open"), QString(), QStringLiteral("*.png"), file));
    EXPECT_EQ(file, QStringLiteral("kept"));
    TColor color = clBlack;
    EXPECT_TRUE(StandardDialogs::PickColor(nullptr, color));
    EXPECT_EQ(color, clRed);
    EXPECT_TRUE(StandardDialogs::OpenFile(nullptr, QStringLiteral("Open"), QString(), QStringLiteral("*.png"), file));
    EXPECT_EQ(file, QStringLiteral("a.png"));
    EXPECT_EQ(dialogs.Pending(), 0);
    // Nothing left to answer with: cancelled, the colour stays.
    EXPECT_FALSE(StandardDialogs::PickColor(nullptr, color));
    EXPECT_EQ(color, clRed);

    // Every call is recorded, cancelled ones too: open (cancelled), colour, open, and colour
    // (cancelled), four in all.
    ASSERT_EQ(dialogs.Calls().size(), 4u);
    EXPECT_EQ(dialogs.Calls()[0].Kind, TStdDialogKind::OpenFile);
    EXPECT_EQ(dialogs.Calls()[0].Title, QStringLiteral("Open"));
    EXPECT_EQ(dialogs.Calls()[0].Filter, QStringLiteral("*.png"));
    EXPECT_EQ(dialogs.Calls()[1].Kind, TStdDialogKind::Color);
}

// A standing answer serves a kind only once the queue is empty, and it receives the caller's
// current text. "start" therefore becomes "queued" from the queue, and then "queued!" from the
// handler.
TEST(StandardDialogsGuard, QueuedAnswersComeBeforeTheStandingOneAndAnInnerGuardHandsBack)
{
    const QString caption = QStringLiteral("Title"), prompt = QStringLiteral("Text:");
    TStandardDialogsGuard outer;
    outer.Always(TStdDialogKind::InputQuery, [](TStdDialogCall& call) {
        call.Text += QLatin1Char('!');
        return true;
    });
    outer.Input(QStringLiteral("queued"));
    QString text = QStringLiteral("start");
    EXPECT_TRUE(StandardDialogs::InputQuery(nullptr, caption, prompt, text));
    EXPECT_EQ(text, QStringLiteral("queued"));
    EXPECT_TRUE(StandardDialogs::InputQuery(nullptr, caption, prompt, text));
    EXPECT_EQ(text, QStringLiteral("queued!")) << "the input box starts with the caller's text";
    {
        // While the inner guard lives it answers alone. Having no answers, it cancels the call and
        // records it itself.
        TStandardDialogsGuard inner;
        EXPECT_FALSE(StandardDialogs::InputQuery(nullptr, caption, prompt, text));
        EXPECT_EQ(text, QStringLiteral("queued!"));
        EXPECT_EQ(inner.Calls().size(), 1u);
    }
    EXPECT_TRUE(StandardDialogs::InputQuery(nullptr, caption, prompt, text));
    EXPECT_EQ(text, QStringLiteral("queued!!"));
    // Three calls: the inner guard's call is recorded only by the inner guard.
    ASSERT_EQ(outer.Calls().size(), 3u);
    EXPECT_EQ(outer.Calls()[0].Prompt, prompt);
}

// The answer for each case writes new values into the call and then returns its verdict. For file
// dialogs that say OK, it returns an empty name, and an empty name counts as a cancel just as a
// false answer does.
TEST(StandardDialogs, ACancelledOrEmptyAnswerLeavesTheCallersValue)
{
    struct TCase {
        const char* Name;
        TStdDialogKind Kind;
        bool OK;
    };
    const TCase cases[] = {
        {"open, cancelled", TStdDialogKind::OpenFile, false},
        {"open, no name", TStdDialogKind::OpenFile, true},
        {"save, cancelled", TStdDialogKind::SaveFile, false},
        {"save, no name", TStdDialogKind::SaveFile, true},
        {"input, cancelled", TStdDialogKind::InputQuery, false},
        {"font, cancelled", TStdDialogKind::Font, false},
        {"colour, cancelled", TStdDialogKind::Color, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TStandardDialogsGuard dialogs;
        // The answer writes into the call whether or not it says OK.
        dialogs.Answer(c.Kind, [&](TStdDialogCall& call) {
            const bool file = c.Kind == TStdDialogKind::OpenFile || c.Kind == TStdDialogKind::SaveFile;
            call.Text = file && c.OK ? QString() : QStringLiteral("changed");
            call.Color = clLime;
            call.Font.Name = QStringLiteral("Changed");
            return c.OK;
        });
        QString text = QStringLiteral("kept");
        TColor color = clNavy;
        TFont font;
        font.Name = QStringLiteral("Kept");
        bool ok = true;
        switch (c.Kind) {
        case TStdDialogKind::OpenFile: ok = StandardDialogs::OpenFile(nullptr, {}, {}, {}, text); break;
        case TStdDialogKind::SaveFile: ok = StandardDialogs::SaveFile(nullptr, {}, {}, {}, text); break;
        case TStdDialogKind::InputQuery: ok = StandardDialogs::InputQuery(nullptr, {}, {}, text); break;
        case TStdDialogKind::Font: ok = StandardDialogs::PickFont(nullptr, font); break;
        case TStdDialogKind::Color: ok = StandardDialogs::PickColor(nullptr, color); break;
        // The case table holds no OpenFiles entry, so this label is never reached.
        case TStdDialogKind::OpenFiles: break;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(text, QStringLiteral("kept"));
        EXPECT_EQ(color, clNavy);
        EXPECT_EQ(font.Name, QStringLiteral("Kept"));
        EXPECT_EQ(dialogs.Pending(), 0);
    }
}
