#pragma once

// The client of the language-model services: the keys and where they are kept, one request
// form per service, reading the answer text out of each service's reply, and the exchange
// itself over HTTPS on the main event loop.

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

enum class TCloudAIService { aiOpenAI, aiGemini, aiGrok, aiClaude, aiPerplexity, aiOllama, aiMistral, aiDeepSeek };
enum class TCloudAIFileType { aiftUnknown, aiftText, aiftPDF, aiftImage, aiftCSV, aiftAudio };

// The kind of a file by its extension, compared in lower case.
TCloudAIFileType AttachmentKind(const QString& AFileName);
// "OpenAI", "Claude", …; "Unknown service" for the services no window offers.
QString ServiceName(TCloudAIService AService);

// --- Keys --------------------------------------------------------------------------------------

// The seven keys, read from and written to the key file. Each value is enciphered with a key
// derived from the password: this keeps the keys from being read in passing, not from
// anyone who has the program and the file.
class TCloudAIAPIKeys {
public:
    QString Gemini;
    QString OpenAI;
    QString Grok;
    QString Claude;
    QString Perplexity;
    QString Mistral;
    QString DeepSeek;

    QString& Key(TCloudAIService AService);
    QString Key(TCloudAIService AService) const;

    // A missing file or value, or a value that does not decipher, reads as an empty key. The
    // white space around a key, as a key copied from a page brings along, is dropped.
    void LoadFromFile(const QString& AFileName, const QString& APassword);
    // Writes the section "Keys" with its seven values into a new file that replaces the old
    // one only once it is complete, readable by the owner alone. False with the reason when
    // the file cannot be written; the old file is left as it was.
    bool SaveToFile(const QString& AFileName, const QString& APassword, QString* AError = nullptr) const;
};

// Why a key of a service cannot go into a request, empty when it can: a key that holds a
// control character (a line break, a tab, a NUL) would write headers, or a whole request, of
// its own into the request; a blank or an invisible character inside is no part of any key.
// The text names which of these the key holds, never the key itself.
QString KeyFault(TCloudAIService AService, const QString& AKey);

// <configuration folder>/aikeys.cfg; the folder is created when missing.
QString AIKeysFileName();
// The password the key file is enciphered with: a setting whose default is built in.
QString AIKeysPassword();
// One value enciphered and back; Decipher gives an empty text for a value that is not ours.
QString CipherKeyValue(const QString& APlain, const QString& APassword);
QString DecipherKeyValue(const QString& ACipher, const QString& APassword);

// --- Requests and replies ---------------------------------------------------------------------

struct TCloudAIFile {
    QString FileName;
    TCloudAIFileType Kind = TCloudAIFileType::aiftUnknown;
};

// Model and address of a service: settings, with the defaults built in.
struct TCloudAIServiceSettings {
    QString Model;
    QString Address;
};
TCloudAIServiceSettings DefaultServiceSettings(TCloudAIService AService);
TCloudAIServiceSettings ServiceSettings(TCloudAIService AService);
// Seconds a request may take before it is given up (a setting).
int RequestTimeoutSeconds();

struct TCloudAIRequest {
    QUrl Url;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;
};

// The request of a service's chat interface: the prompt as the user's message with the
// attached files as the service takes them. Throws std::runtime_error when the key cannot go
// into a request (KeyFault), or a file cannot be read, is too large, or is of a kind the
// service does not take; the message never holds the key.
TCloudAIRequest BuildAIRequest(TCloudAIService AService, const QString& AKey, const TCloudAIServiceSettings& ASettings,
                               const QString& APrompt, const QList<TCloudAIFile>& AFiles);
// The answer text of a reply body; False with the reason when the body is not the
// service's reply form or holds no text (a tool call).
bool ReadAIReply(TCloudAIService AService, const QByteArray& ABody, QString& AText, QString& AError);
// The service's own error message in an error reply, empty when there is none.
QString ReadAIErrorMessage(const QByteArray& ABody);
// An error message is shown up to this many characters: a person reads a sentence or two, and
// megabytes of it would hold the window.
constexpr qsizetype AIErrorMessageChars = 2000;

// --- The exchange ------------------------------------------------------------------------------

struct TCloudAIResponse {
    QString Text;  // the answer text, its lines ended by LF
    // Why a reply with a success status could not be read; empty otherwise.
    QString Error;
};

// One request at a time. Completion comes on the main thread once the reply is read (away
// from the main thread); a client destroyed or cancelled while a request runs, its answer
// arrives or its reply is read aborts it and reports nothing.
class TCloudAI : public QObject {
public:
    explicit TCloudAI(QObject* AParent = nullptr);
    ~TCloudAI() override;

    TCloudAIService Service = TCloudAIService::aiOpenAI;
    TCloudAIAPIKeys APIKeys;
    QList<TCloudAIFile> Files;
    QStringList Context;
    // Milliseconds a request may take; 0 takes the setting.
    int TimeoutMs = 0;

    void AddFile(const QString& AFileName, TCloudAIFileType AType) { Files.push_back({AFileName, AType}); }
    // Starts the request; throws std::runtime_error when it cannot start (see BuildAIRequest,
    // and an address that is neither https nor a loopback http address).
    bool Execute(const QString& AId);
    void Cancel();
    bool Running() const;
    // The reply has come and is being read.
    bool Reading() const;
    // Bytes of the reply's body taken so far.
    qint64 BytesReceived() const { return FReceived; }
    // The most of the body taken in one turn of the event loop.
    static constexpr qint64 BodyPieceBytes = 256 * 1024;

    // Status 0 with the reason for a request that got no whole HTTP answer (timeout, network,
    // a connection that broke off before the end of the answer).
    std::function<void(TCloudAI* Sender, const TCloudAIResponse& AResponse, int AHttpStatusCode,
                       const QString& AHttpResult)>
        OnExecuted;

private:
    void Finished(QNetworkReply* AReply);
    // A piece of what has come of the body: at most BodyPieceBytes, the rest on later turns of
    // the event loop. The network layer hands some bodies over at one go (an error answer's
    // body comes whole at its end), and copying megabytes of them would hold the window.
    void TakeBody(QNetworkReply* AReply);
    void Report(TCloudAIResponse AResponse, int AHttpStatusCode, const QString& AHttpResult);
    // What the answer box says of a reply that redirects the request, or of a redirect the
    // network layer reports as failed; empty for any other reply.
    QString RedirectText(QNetworkReply* AReply, int AStatus, const QString& AReason) const;

    QNetworkAccessManager* FManager;
    QPointer<QNetworkReply> FReply;
    // The body as it came, piece by piece: taking megabytes out of the reply at its end would
    // hold the window while they are copied.
    QByteArrayList FBody;
    qint64 FReceived = 0;
    QTimer* FTimeout;
    // Takes the body's pieces that have come, one per turn of the event loop.
    QTimer* FTaking;
    // The reply has ended while pieces of its body were still to be taken.
    bool FEnded = false;
    class TBackgroundWork* FReading;
    bool FTimedOut = false;
    QString FSentKey;
    QUrl FSentUrl;
    TCloudAIService FSentService = TCloudAIService::aiOpenAI;
};
