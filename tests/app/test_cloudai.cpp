/*
 * Drives TCloudAI against a local TFakeService. PointAt writes the fake's address for a service
 * into Option.ini. A client is then given a key and context, and Execute starts its request.
 * OnExecuted hands back the status, the parsed response and the result text, and RunRequest waits
 * for them. Other tests call KeyFault, AttachmentKind and BuildAIRequest directly, and round-trip
 * TCloudAIAPIKeys through its enciphered key file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <optional>

#include "cloudai.h"
#include "fakeservice.h"
#include "inifiles.h"
#include "paths.h"
#include "testutil.h"

namespace {

// The fixture deletes this file before and after each test, so an address written by one test
// never steers another.
QString OptionIni() { return QDir(ConfigurationFolder()).filePath(QStringLiteral("Option.ini")); }

// What a run of the client gave back.
struct TOutcome {
    bool Done = false;
    TCloudAIResponse Response;
    int Status = -1;
    QString Result;
};

// Replaces any earlier OnExecuted and waits up to ten seconds. On a timeout the expectation fails
// and the outcome comes back with Done false.
TOutcome RunRequest(TCloudAI& AClient)
{
    TOutcome outcome;
    AClient.OnExecuted = [&](TCloudAI*, const TCloudAIResponse& response, int status, const QString& result) {
        outcome = {true, response, status, result};
    };
    AClient.Execute(QStringLiteral("AddDesks"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.Done; }, 10000));
    return outcome;
}

// A body that is not a JSON object gives an empty object, so later lookups fail as mismatches
// rather than crashing.
QJsonObject BodyOf(const TFakeService::TRequest& ARequest) { return QJsonDocument::fromJson(ARequest.Body).object(); }

class CloudAIExchange : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(OptionIni()); }
    void TearDown() override { QFile::remove(OptionIni()); }

    // The entry goes under the AIServices section, keyed by the service's name followed by
    // "Address".
    void PointAt(TCloudAIService AService, const QString& AAddress)
    {
        TIniFile(OptionIni()).WriteString(QStringLiteral("AIServices"), ServiceName(AService) + "Address", AAddress);
    }

    // Each test sets this fake's Status, Reason, Body and Silent before the client runs. It
    // records every request in Requests and the raw bytes in Received.
    TFakeService service;
};

} // namespace

// Each service's reply format must produce the same text, "[1]\nok". For Claude, the text blocks
// are joined in order and the tool_use block between them is skipped. For Gemini, the parts are
// joined in order.
TEST_F(CloudAIExchange, EachServiceGetsItsRequestAndGivesItsAnswer)
{
    const struct {
        TCloudAIService Service;
        const char* Path;
        const char* KeyHeader;
        const char* KeyValue;  // %1: the key
        const char* Reply;
    } cases[] = {
        {TCloudAIService::aiOpenAI, "/v1/chat/completions", "authorization", "Bearer %1",
         R"({"choices":[{"message":{"role":"assistant","content":"[1]\nok"}}]})"},
        {TCloudAIService::aiGrok, "/v1/chat/completions", "authorization", "Bearer %1",
         R"({"choices":[{"message":{"content":"[1]\nok"}}]})"},
        {TCloudAIService::aiMistral, "/v1/chat/completions", "authorization", "Bearer %1",
         R"({"choices":[{"message":{"content":"[1]\nok"}}]})"},
        {TCloudAIService::aiDeepSeek, "/chat/completions", "authorization", "Bearer %1",
         R"({"choices":[{"message":{"content":"[1]\nok"}}]})"},
        {TCloudAIService::aiClaude, "/v1/messages", "x-api-key", "%1",
         R"({"content":[{"type":"text","text":"[1]\n"},{"type":"tool_use","id":"x"},{"type":"text","text":"ok"}]})"},
        {TCloudAIService::aiGemini, "/v1beta/models/{model}:generateContent", "x-goog-api-key", "%1",
         R"({"candidates":[{"content":{"parts":[{"text":"[1]\n"},{"text":"ok"}]}}]})"},
    };
    for (const auto& c : cases) {
        const QString name = ServiceName(c.Service);
        SCOPED_TRACE(name.toStdString());
        service.Requests.clear();
        service.Body = c.Reply;
        // The address keeps its literal "{model}". The path check below expects the client to put
        // the default model in its place.
        PointAt(c.Service, service.Address(QString::fromLatin1(c.Path)));
        TCloudAI client;
        client.Service = c.Service;
        // Sent as stored (a key holding a blank is refused, see the key tests).
        const QString key = QStringLiteral("key-of-") + name;
        // Key returns a reference, so this stores the key for the case's service only.
        client.APIKeys.Key(c.Service) = key;
        // The context lines reach the service joined with CR LF, as the prompt check at the end
        // shows.
        client.Context = QStringList{QStringLiteral("Plan"), QStringLiteral("a house")};
        const TOutcome outcome = RunRequest(client);
        EXPECT_EQ(outcome.Status, 200);
        EXPECT_TRUE(outcome.Response.Error.isEmpty());
        EXPECT_EQ(outcome.Response.Text, QStringLiteral("[1]\nok"));

        ASSERT_EQ(service.Requests.size(), 1u);
        const TFakeService::TRequest& request = service.Requests[0];
        EXPECT_EQ(request.Method, "POST");
        const TCloudAIServiceSettings defaults = DefaultServiceSettings(c.Service);
        EXPECT_EQ(QString::fromLatin1(request.Path),
                  QString::fromLatin1(c.Path).replace("{model}", defaults.Model));
        // Header names are looked up in lower case, so the case table spells them that way.
        EXPECT_EQ(QString::fromUtf8(request.Headers.value(c.KeyHeader)),
                  QString::fromLatin1(c.KeyValue).arg(key));
        const QJsonObject body = BodyOf(request);
        QString prompt;
        // Gemini carries the prompt in contents/parts. The other services carry it in messages,
        // where content is either a plain string or an array of parts whose first holds the text.
        if (c.Service == TCloudAIService::aiGemini) {
            prompt = body["contents"][0]["parts"][0]["text"].toString();
        } else {
            if (c.Service == TCloudAIService::aiClaude) {
                // Claude also needs a version header and a positive max_tokens in its body.
                EXPECT_EQ(request.Headers.value("anthropic-version"), "2023-06-01");
                EXPECT_GT(body["max_tokens"].toInt(), 0);
            }
            EXPECT_EQ(body["model"].toString(), defaults.Model);
            const QJsonValue content = body["messages"][0]["content"];
            prompt = content.isString() ? content.toString() : content[0]["text"].toString();
            EXPECT_EQ(body["messages"][0]["role"].toString(), QStringLiteral("user"));
        }
        EXPECT_EQ(prompt, QStringLiteral("Plan\r\na house"));
    }
}

// Covers four failures: a body that is not JSON, a reply with no choices, an HTTP error whose
// message quotes the key, and a silent service with a 300 ms limit, which comes back with status
// 0. In the error case the quoted key reaches the caller as "***".
TEST_F(CloudAIExchange, FailuresComeBackWithoutTheKey)
{
    const QString key = QStringLiteral("sk-secret-123456");
    PointAt(TCloudAIService::aiOpenAI, service.Address(QStringLiteral("/v1/chat/completions")));
    const struct {
        const char* Name;
        int Status;
        const char* Body;
        int TimeoutMs;
        bool Silent;
        int WantStatus;
        const char* WantInResult;
    } cases[] = {
        {"not JSON", 200, "<html>busy</html>", 0, false, 200, "not a JSON object"},
        {"no answer text", 200, R"({"choices":[]})", 0, false, 200, "no answer text"},
        {"HTTP error", 401, R"({"error":{"message":"Incorrect API key provided: sk-secret-123456"}})", 0, false, 401,
         "Incorrect API key provided: ***"},
        {"timeout", 200, "", 300, true, 0, "No answer from OpenAI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        service.Status = c.Status;
        // The reason phrase matters only for the 401 case.
        service.Reason = c.Status == 200 ? "OK" : "Unauthorized";
        service.Body = c.Body;
        service.Silent = c.Silent;
        TCloudAI client;
        client.APIKeys.OpenAI = key;
        client.TimeoutMs = c.TimeoutMs;
        client.Context = QStringList{QStringLiteral("x")};
        const TOutcome outcome = RunRequest(client);
        EXPECT_EQ(outcome.Status, c.WantStatus);
        // The three texts are joined so that the key check covers every place text comes back.
        const QString shown = outcome.Result + outcome.Response.Error + outcome.Response.Text;
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.WantInResult))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(key));
        EXPECT_FALSE(client.Running());
    }
}

// An address on plain HTTP makes Execute throw straight away, and no request starts.
TEST_F(CloudAIExchange, OnlyHttpsLeavesTheMachine)
{
    TCloudAI client;
    client.APIKeys.OpenAI = QStringLiteral("k");
    client.Context = QStringList{QStringLiteral("x")};
    PointAt(TCloudAIService::aiOpenAI, QStringLiteral("http://example.com/v1/chat/completions"));
    EXPECT_THROW(client.Execute(QString()), std::runtime_error);
    EXPECT_FALSE(client.Running());
}

// A key holding a control character, whoever hands it over, starts no request; the reason
// does not show the key.
TEST_F(CloudAIExchange, AKeyHoldingAControlCharacterStartsNoRequest)
{
    PointAt(TCloudAIService::aiOpenAI, service.Address(QStringLiteral("/v1/chat/completions")));
    // The keys hold, in turn, CR LF with a header after it, DEL, U+0085 and NUL. Each one is
    // refused inside Execute, before any connection.
    for (const QString& key : QStringList{QStringLiteral("sk-ctl\r\nX-Injected: yes"), QStringLiteral("sk-ctl\x7F"),
                               QStringLiteral("sk-ctl") + QChar(0x85), QStringLiteral("sk-ctl") + QChar(0)}) {
        TCloudAI client;
        client.APIKeys.OpenAI = key;
        client.Context = QStringList{QStringLiteral("x")};
        try {
            client.Execute(QString());
            // Reached only when Execute did not throw.
            ADD_FAILURE() << key.toStdString();
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QStringLiteral("The OpenAI API key holds")));
            EXPECT_FALSE(QString::fromUtf8(error.what()).contains(QStringLiteral("sk-ctl")));
        }
        EXPECT_FALSE(client.Running());
    }
    // Lets any connection the client might have opened reach the fake before Received is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(service.Received.isEmpty());
}

// What a refused key holds is named, so that the user knows what to take out: a blank that looks
// like one, a character that does not show at all, or a control; the first of them when it holds
// several. The key itself is in no message.
TEST(CloudAIKeyFault, NamesTheBlankTheInvisibleCharacterOrTheControlTheKeyHolds)
{
    // Only the distinguishing part of each message is matched, so the wording around it can
    // change.
    const QString blank = QStringLiteral("holds a blank (a space or a no-break space)");
    const QString invisible = QStringLiteral("holds an invisible character (such as a zero-width space)");
    const QString control = QStringLiteral("(a line break, a tab or another control character)");
    const struct {
        const char* Name;
        QString Inside;
        QString Named;
    } cases[] = {
        {"plain blank", QStringLiteral(" "), blank},
        {"no-break space", QString(QChar(0x00A0)), blank},
        {"ideographic space", QString(QChar(0x3000)), blank},
        {"zero-width space", QString(QChar(0x200B)), invisible},
        {"byte order mark", QString(QChar(0xFEFF)), invisible},
        {"tab", QStringLiteral("\t"), control},
        {"line feed", QStringLiteral("\n"), control},
        {"line separator", QString(QChar(0x2028)), control},
        {"a blank before a tab", QStringLiteral(" x\t"), blank},
        {"a tab before a blank", QStringLiteral("\tx "), control},
    };
    // The fault sits between two known pieces, so a message that quoted any part of the key would
    // be caught. When a key holds several faults, the first decides: a blank before a tab names a
    // blank, and a tab before a blank names a control.
    for (const auto& c : cases) {
        const QString fault = KeyFault(TCloudAIService::aiClaude, QStringLiteral("sk-front") + c.Inside + QStringLiteral("q9tail"));
        EXPECT_TRUE(fault.startsWith(QStringLiteral("The Claude API key "))) << c.Name << ": " << fault.toStdString();
        EXPECT_TRUE(fault.contains(c.Named)) << c.Name << ": " << fault.toStdString();
        EXPECT_FALSE(fault.contains(QStringLiteral("sk-front")) || fault.contains(QStringLiteral("q9tail"))) << c.Name;
    }
    // A key with no fault gives an empty message.
    EXPECT_TRUE(KeyFault(TCloudAIService::aiClaude, QStringLiteral("sk-frontq9tail")).isEmpty());
}

// The silent fake keeps the request open while the client is destroyed. No report may come
// afterwards.
TEST_F(CloudAIExchange, ACancelledRequestReportsNothing)
{
    service.Silent = true;
    PointAt(TCloudAIService::aiOpenAI, service.Address(QStringLiteral("/")));
    int reported = 0;
    {
        TCloudAI client;
        client.APIKeys.OpenAI = QStringLiteral("k");
        client.Context = QStringList{QStringLiteral("x")};
        client.OnExecuted = [&](TCloudAI*, const TCloudAIResponse&, int, const QString&) { ++reported; };
        client.Execute(QString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service.Requests.empty(); }, 10000));
        EXPECT_TRUE(client.Running());
    }  // the client goes while its request runs
    // Gives the event loop time to deliver any late report before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(reported, 0);
}

// AttachmentKind goes by the file's extension, not its content, and ignores case: all three files
// hold the same text. A gif or a name without an extension is unknown. build sends one attachment
// with the service's default settings.
TEST(CloudAIRequest, AttachmentsGoAsEachServiceTakesThem)
{
    QDir folder(ConfigurationFolder());
    const QString text = folder.filePath("notes.txt");
    const QString png = folder.filePath("plan.png");
    const QString gif = folder.filePath("plan.gif");
    for (const QString& name : {text, png, gif}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Plan: a house");
    }
    EXPECT_EQ(AttachmentKind(gif), TCloudAIFileType::aiftUnknown);
    EXPECT_EQ(AttachmentKind("A.JPEG"), TCloudAIFileType::aiftImage);
    EXPECT_EQ(AttachmentKind("a.mp3"), TCloudAIFileType::aiftAudio);
    EXPECT_EQ(AttachmentKind("a.csv"), TCloudAIFileType::aiftCSV);
    EXPECT_EQ(AttachmentKind("a"), TCloudAIFileType::aiftUnknown);

    const auto build = [](TCloudAIService service, const QString& file) {
        return QJsonDocument::fromJson(BuildAIRequest(service, "k", DefaultServiceSettings(service), "p",
                                                      {{file, AttachmentKind(file)}})
                                           .Body)
            .object();
    };
    // Text goes inline everywhere.
    EXPECT_TRUE(build(TCloudAIService::aiDeepSeek, text)["messages"][0]["content"].toString().contains("Plan: a house"));
    // OpenAI takes a text file as its own part, headed by the file's name and a line break.
    // DeepSeek folds it into its single content string.
    EXPECT_EQ(build(TCloudAIService::aiOpenAI, text)["messages"][0]["content"][1]["text"].toString(),
              "notes.txt:\nPlan: a house");
    // Pictures as data.
    EXPECT_TRUE(build(TCloudAIService::aiOpenAI, png)["messages"][0]["content"][1]["image_url"]["url"]
                    .toString()
                    .startsWith("data:image/png;base64,"));
    // Claude puts the picture first in its content, while OpenAI and Gemini put it second.
    EXPECT_EQ(build(TCloudAIService::aiClaude, png)["messages"][0]["content"][0]["source"]["media_type"].toString(),
              "image/png");
    EXPECT_EQ(build(TCloudAIService::aiGemini, png)["contents"][0]["parts"][1]["inline_data"]["mime_type"].toString(),
              "image/png");
    // What a service does not take, and a file that is gone, fail with the file's name.
    for (const auto& [service, file] : {std::pair{TCloudAIService::aiDeepSeek, png},
                                        std::pair{TCloudAIService::aiOpenAI, gif},
                                        std::pair{TCloudAIService::aiOpenAI, folder.filePath("gone.txt")}}) {
        // Every refusal throws runtime_error naming the file: DeepSeek with a picture, OpenAI with
        // a gif, and a file that does not exist.
        try {
            build(service, file);
            ADD_FAILURE() << file.toStdString();
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QFileInfo(file).fileName()));
        }
    }
}

TEST(CloudAIKeys, KeysRoundTripEncipheredInAPrivateFile)
{
    const QString file = AIKeysFileName();
    QFile::remove(file);
    TCloudAIAPIKeys keys;
    // With no file, loading leaves every key empty, and saving then still writes an entry for each
    // service.
    keys.LoadFromFile(file, AIKeysPassword());  // no file: every key empty
    EXPECT_TRUE(keys.OpenAI.isEmpty() && keys.Perplexity.isEmpty());
    ASSERT_TRUE(keys.SaveToFile(file, AIKeysPassword()));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    // Only the owner may read or write the file; group and others get no rights at all.
    EXPECT_EQ(QFileInfo(file).permissions() & others, QFile::Permissions());
    EXPECT_TRUE(QFileInfo(file).permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner));
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadSection("Keys"),
              (QStringList{"Gemini", "OpenAI", "Grok", "Claude", "Perplexity", "DeepSeek", "Mistral"}));

    keys.OpenAI = QStringLiteral("  sk-blanks  ");
    keys.Claude = QString::fromUtf8("schlüssel-鍵");
    keys.Perplexity = QStringLiteral("pplx");
    ASSERT_TRUE(keys.SaveToFile(file, AIKeysPassword()));
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // The key file must not hold any key as plain text.
    EXPECT_FALSE(bytes.contains("sk-blanks"));
    EXPECT_FALSE(bytes.contains("pplx"));

    TCloudAIAPIKeys back;
    back.LoadFromFile(file, AIKeysPassword());
    // The blanks around a key come back dropped.
    EXPECT_EQ(back.OpenAI, QStringLiteral("sk-blanks"));
    EXPECT_EQ(back.Claude, keys.Claude);
    EXPECT_EQ(back.Perplexity, keys.Perplexity);
    // Another password, or a value changed in the file, reads as no key.
    back.LoadFromFile(file, QStringLiteral("other.example"));
    EXPECT_TRUE(back.OpenAI.isEmpty());
    QString value = ini.ReadString("Keys", "OpenAI", "");
    value[5] = value[5] == 'A' ? 'B' : 'A';
    ini.WriteString("Keys", "OpenAI", value);
    back.LoadFromFile(file, AIKeysPassword());
    EXPECT_TRUE(back.OpenAI.isEmpty());
    EXPECT_EQ(back.Claude, keys.Claude);
    QFile::remove(file);
}

// The path runs through a plain file, so the save fails. SaveToFile returns false, and the error
// names the path but never the key.
TEST(CloudAIKeys, AFailedSaveSaysWhy)
{
    // The file's folder is a file: nothing can be written there.
    const QString blocker = QDir(ConfigurationFolder()).filePath("blocker");
    QFile out(blocker);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.close();
    const QString file = QDir(blocker).filePath("aikeys.cfg");
    TCloudAIAPIKeys keys;
    keys.OpenAI = QStringLiteral("sk-never-shown");
    QString error;
    EXPECT_FALSE(keys.SaveToFile(file, "p.example", &error));
    EXPECT_TRUE(error.contains(file));
    EXPECT_FALSE(error.contains("sk-never-shown"));
    QFile::remove(blocker);
}
