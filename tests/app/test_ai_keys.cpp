// The keys of the AI services as they reach a request: pasted into AI › Options or read back
// from the key file, a key adds nothing to the request but its own header.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "aiassistanttests.h"
#include "testutil.h"

namespace {

// Pastes each key into its service's edit of AI › Options and presses OK; services left out
// keep their keys.
void PasteKeys(TfrmMain& AForm, const QList<QPair<int, QString>>& AKeys)
{
    bool opened = false;
    TDialogRunnerGuard runner([&](QDialog* ADialog) {
        auto* dialog = dynamic_cast<TfrmAIOption*>(ADialog);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return mrOk;
        opened = true;
        dialog->show();
        for (const auto& [item, key] : AKeys) {
            QLineEdit* edit = dialog->Edits[item];
            edit->selectAll();
            QGuiApplication::clipboard()->setText(key);
            QTest::keySequence(edit, QKeySequence::Paste);
        }
        QTest::mouseClick(dialog->Button3, Qt::LeftButton);
        return mrOk;
    });
    AForm.AIKeysClick();
    EXPECT_TRUE(opened);
}

// The request's header lines, and whether the body that follows them is all that came.
struct TRawRequest {
    QList<QByteArray> Lines;
    bool BodyAlone = false;
};

TRawRequest Split(const TFakeService::TRequest& ARequest)
{
    TRawRequest raw;
    const qsizetype end = ARequest.Raw.indexOf("\r\n\r\n");
    if (end < 0)
        return raw;
    raw.Lines = ARequest.Raw.left(end + 2).split('\n');
    raw.Lines.removeLast();  // after the last line's LF
    raw.BodyAlone = ARequest.Raw.size() == end + 4 + ARequest.Body.size() &&
                    QJsonDocument::fromJson(ARequest.Body).isObject();
    return raw;
}

// The one request received went with the whole body and clean header lines, and holds the
// key's header (e.g. "x-api-key: key") once.
void ExpectOneCleanKeyHeader(const TFakeService& AFake, const QByteArray& AHeader)
{
    ASSERT_EQ(AFake.Requests.size(), 1u);
    EXPECT_EQ(AFake.Received, AFake.Requests[0].Raw);
    const TRawRequest raw = Split(AFake.Requests[0]);
    EXPECT_TRUE(raw.BodyAlone);
    const QByteArray name = AHeader.left(AHeader.indexOf(':') + 1).toLower();
    QList<QByteArray> keyLines;
    for (const QByteArray& line : raw.Lines) {
        // Every line ends in CR LF and names a header; the key's is there once.
        EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
        if (&line != &raw.Lines.front()) {
            EXPECT_GT(line.indexOf(':'), 0) << line.toStdString();
        }
        if (line.toLower().startsWith(name))
            keyLines << line;
    }
    EXPECT_EQ(keyLines, QList<QByteArray>{AHeader + '\r'});
}

// Asks each case's service in turn (AAsk with the case's Item): nothing is refused, and each
// goes as one request with the case's key Header once.
template <class TCases>
void ExpectKeyHeaders(TFakeService& AFake, const TfrmAI_Assistant& AWindow, const TCases& ACases,
                      const std::function<void(int)>& AAsk)
{
    for (const auto& c : ACases) {
        SCOPED_TRACE(c.Header.toStdString());
        AFake.Requests.clear();
        AFake.Received.clear();
        AAsk(c.Item);
        EXPECT_FALSE(AWindow.Memo2->toPlainText().contains(QStringLiteral("cannot have")));
        ExpectOneCleanKeyHeader(AFake, c.Header);
    }
}

} // namespace

// A key that holds a line break, a tab or a NUL would write headers, or a whole second request,
// of its own into the request: it is never sent, and the answer box says whose key it is.
TEST_F(AiAnswers, AKeyHoldingAControlCharacterIsNeverSent)
{
    // The service box's item and its key.
    const QList<QPair<int, QString>> keys = {
        {0, "test-key-openai\r\nX-Injected: yes"},
        {1, "test-key-claude\nX-Injected: yes"},
        {3, "test-key-grok\r\nContent-Length: 0\r\n\r\nGET /smuggled HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"},
        {2, "test-key\tgemini"},
        {4, QStringLiteral("test-key") + QChar(0) + QStringLiteral("mistral")},
        // White space or an invisible character inside a key, which trimming keeps.
        {5, QStringLiteral("test-key\u00A0deep\u200Bseek")},
    };
    PasteKeys(*form, keys);
    InAssistant([&](TfrmAI_Assistant& window) {
        for (const auto& entry : keys) {
            const int item = entry.first;
            const QString service = window.ComboBox1->itemText(item);
            SCOPED_TRACE(service.toStdString());
            window.ComboBox1->setCurrentIndex(item);
            window.Button_Send->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !window.CloudAI1->Running(); }, 60000));  // a bound only
            const QString shown = window.Memo2->toPlainText();
            // The DeepSeek key's first fault is its no-break space: the box names a blank.
            const QString holds = item == 5 ? QStringLiteral("a blank (a space or a no-break space), which a key cannot "
                                                             "have, so nothing was sent. Enter the key again without it")
                                            : QStringLiteral("a character a key cannot have (a line break, a tab or "
                                                             "another control character), so nothing was sent. Enter "
                                                             "the key again");
            EXPECT_EQ(shown, "The " + service + " API key holds " + holds + " under AI › Options.");
            EXPECT_FALSE(shown.contains("test-key"));
            EXPECT_TRUE(window.Button_Send->isEnabled());
            if (item == 3) {
                EXPECT_TRUE(testutil::SaveScreenshot(&window, "ai_assistant_bad_key"));
            }
        }
    });
    EXPECT_TRUE(fake.Received.isEmpty()) << fake.Received.toStdString();
    EXPECT_TRUE(fake.Requests.empty());
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('|').toStdString();
}

// A key copied with white space around it (a trailing line break, as copied from a page) goes
// as one clean header: trimmed where it is pasted, and where a key file of an earlier build
// gives it back.
TEST_F(AiAnswers, AKeyCopiedWithWhiteSpaceAroundItGoesAsOneCleanHeader)
{
    PasteKeys(*form, {{0, "test-key-openai\n"}, {1, "  test-key-claude\r\n"}});
    // Written as an earlier build wrote what was pasted.
    TCloudAIAPIKeys stored;
    stored.LoadFromFile(AIKeysFileName(), AIKeysPassword());
    stored.Grok = QStringLiteral("\ttest-key-grok \r\n");
    ASSERT_TRUE(stored.SaveToFile(AIKeysFileName(), AIKeysPassword()));
    const struct {
        int Item;
        QByteArray Header;
    } cases[] = {
        {0, "Authorization: Bearer test-key-openai"},
        {1, "x-api-key: test-key-claude"},
        {3, "Authorization: Bearer test-key-grok"},
    };
    InAssistant([&](TfrmAI_Assistant& window) {
        ExpectKeyHeaders(fake, window, cases, [&](int item) { Ask(window, item, QByteArray()); });
    });
    // The keys as the dialog shows them again.
    PasteKeys(*form, {});
    TCloudAIAPIKeys back;
    back.LoadFromFile(AIKeysFileName(), AIKeysPassword());
    EXPECT_EQ(back.OpenAI, "test-key-openai");
    EXPECT_EQ(back.Claude, "test-key-claude");
    EXPECT_EQ(back.Grok, "test-key-grok");
}

// A key copied with Unicode white space or invisible characters at its ends (a no-break space
// from a web page, a line or paragraph separator, a byte order mark, a zero-width space, U+0085,
// DEL) goes trimmed, as one clean header: pasted into AI › Options, or given back by the key
// file as an earlier build wrote it.
TEST_F(AiAnswers, AKeyCopiedWithUnicodeBlanksAtItsEndsGoesTrimmed)
{
    const struct {
        int Item;
        bool Pasted;  // else written into the key file
        QString Key;
        QByteArray Header;
    } cases[] = {
        {0, true, QStringLiteral("test-key-openai\u00A0"), "Authorization: Bearer test-key-openai"},
        {1, true, QStringLiteral("\uFEFFtest-key-claude\u2028"), "x-api-key: test-key-claude"},
        {2, true, QStringLiteral("\u200B test-key-gemini\u0085"), "x-goog-api-key: test-key-gemini"},
        {4, true, QStringLiteral("\u3000test-key-mistral\u007F"), "Authorization: Bearer test-key-mistral"},
        {3, false, QStringLiteral("\u00A0test-key-grok\u2029\r\n"), "Authorization: Bearer test-key-grok"},
        {5, false, QStringLiteral("\u2060test-key-deepseek\u007F\u200B\u00A0"),
         "Authorization: Bearer test-key-deepseek"},
    };
    QList<QPair<int, QString>> pasted;
    for (const auto& c : cases)
        if (c.Pasted)
            pasted.push_back({c.Item, c.Key});
    PasteKeys(*form, pasted);
    TCloudAIAPIKeys stored;
    stored.LoadFromFile(AIKeysFileName(), AIKeysPassword());
    stored.Grok = cases[4].Key;
    stored.DeepSeek = cases[5].Key;
    ASSERT_TRUE(stored.SaveToFile(AIKeysFileName(), AIKeysPassword()));
    InAssistant([&](TfrmAI_Assistant& window) {
        ExpectKeyHeaders(fake, window, cases, [&](int item) { Ask(window, item, QByteArray()); });
    });
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('|').toStdString();
}
