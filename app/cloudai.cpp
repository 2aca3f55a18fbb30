/*
 * Talks to cloud AI services: it keeps their API keys enciphered under a password, builds each
 * service's HTTP request from a prompt and attached files, sends it and hands back the answer text
 * or an error. BuildAIRequest checks the key, reads the files and shapes the body in one of three
 * request forms (chat completions, Claude, Gemini). TCloudAI::Execute posts it and gathers the
 * reply body piece by piece through TakeBody and a zero-interval timer. Finished chooses among
 * timeout, redirect, broken-off answer and network failure, or parses the body on a pool thread.
 * Report hides the key in the texts it passes to OnExecuted; failures while building or sending
 * are thrown as std::runtime_error.
 */
#include "cloudai.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTimer>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "backgroundwork.h"
#include "ganttresources.h"
#include "inifiles.h"
#include "optionini.h"
#include "paths.h"
#include "texttrim.h"

namespace {

// The only section of the keys file; SaveToFile writes it by hand.
const QString KeysSection = QStringLiteral("Keys");
// The section of the option file holding each service's model and address, the timeout and the key
// password.
const QString SettingsSection = QStringLiteral("AIServices");
// Larger files would make requests the services refuse anyway.
constexpr qint64 MaxAttachmentBytes = 20 * 1024 * 1024;

// Opens the option file anew on each call, so a changed value is seen by the next request.
TIniFile Options() { return TIniFile(OptionIni::FileName()); }

// Every failure of this file leaves as a std::runtime_error holding the message in UTF-8, so
// callers of BuildAIRequest and TCloudAI::Execute must catch it to show the text.
[[noreturn]] void Fail(const QString& AMessage) { throw std::runtime_error(AMessage.toStdString()); }

// --- Cipher: HMAC-SHA256 as key stream and seal, the key derived from the password ---------------

QByteArray DerivedKey(const QString& APassword)
{
    // A 32-byte key from the password by PBKDF2 with SHA-256 and 4096 rounds. The salt is fixed,
    // so one password always yields the same key, and values enciphered on one run can be read
    // back on another.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, APassword.toUtf8(),
                                              QByteArrayLiteral("Quorvatel aikeys"), 4096, 32);
}

// Counter-mode stream: block n is HMAC-SHA256 over the nonce followed by n as four big-endian
// bytes, 32 bytes per block, cut to ALength. For 40 bytes, blocks 0 and 1 give 64 bytes and 24 are
// dropped; a length of 0 gives an empty stream.
QByteArray KeyStream(const QByteArray& AKey, const QByteArray& ANonce, qsizetype ALength)
{
    QByteArray stream;
    for (quint32 block = 0; stream.size() < ALength; ++block) {
        QByteArray input = ANonce;
        for (int shift = 24; shift >= 0; shift -= 8)
            input.append(static_cast<char>((block >> shift) & 0xFF));
        stream += QMessageAuthenticationCode::hash(input, AKey, QCryptographicHash::Sha256);
    }
    stream.truncate(ALength);
    return stream;
}

// The first 16 bytes of an HMAC over the marker "seal", the nonce and the cipher text. A wrong
// password or any changed byte of nonce or cipher makes DecipherKeyValue's comparison fail.
QByteArray Seal(const QByteArray& AKey, const QByteArray& ANonce, const QByteArray& ACipher)
{
    return QMessageAuthenticationCode::hash(QByteArrayLiteral("seal") + ANonce + ACipher, AKey,
                                            QCryptographicHash::Sha256)
        .left(16);
}

// AStream must be at least as long as AData; both callers pass a stream made for exactly that
// length.
QByteArray Xor(QByteArray AData, const QByteArray& AStream)
{
    for (qsizetype i = 0; i < AData.size(); ++i)
        AData[i] = static_cast<char>(AData[i] ^ AStream[i]);
    return AData;
}

// Marks a value enciphered by CipherKeyValue; DecipherKeyValue gives an empty key for anything
// without it, plain text included.
const QString CipherPrefix = QStringLiteral("q1:");

// --- Requests ------------------------------------------------------------------------------------

struct TFilePart {
    TCloudAIFile File;
    // The whole file, read at once by ReadPart and at most MaxAttachmentBytes.
    QByteArray Bytes;
    // Taken from the extension by MimeOf, not from the contents.
    QString Mime;
};

// Any extension without a case, txt among them, is sent as text/plain; the match ignores case, so
// "PNG" gives image/png.
QString MimeOf(const TCloudAIFile& AFile)
{
    const QString ext = QFileInfo(AFile.FileName).suffix().toLower();
    if (ext == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (ext == QLatin1String("pdf"))
        return QStringLiteral("application/pdf");
    if (ext == QLatin1String("mp3") || ext == QLatin1String("mpeg"))
        return QStringLiteral("audio/mpeg");
    if (ext == QLatin1String("wav"))
        return QStringLiteral("audio/wav");
    if (ext == QLatin1String("csv"))
        return QStringLiteral("text/csv");
    return QStringLiteral("text/plain");
}

// Reads every file up front, so a request fails before anything is sent when one file cannot be
// opened or is over 20 MB. The size is checked only after opening, so a missing file reports the
// open error.
TFilePart ReadPart(const TCloudAIFile& AFile)
{
    QFile file(AFile.FileName);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("%1: %2").arg(AFile.FileName, file.errorString()));
    if (file.size() > MaxAttachmentBytes)
        Fail(QStringLiteral("%1: the file is larger than %2 MB").arg(AFile.FileName).arg(MaxAttachmentBytes >> 20));
    return {AFile, file.readAll(), MimeOf(AFile)};
}

// Text and CSV files are the kinds every request form takes inlined as text.
bool IsTextKind(TCloudAIFileType AKind)
{
    return AKind == TCloudAIFileType::aiftText || AKind == TCloudAIFileType::aiftCSV;
}

// The file name without its folder, a colon and a line break, then the bytes read as UTF-8; for
// "C:/x/plan.csv" the part starts with "plan.csv:".
QString InlineText(const TFilePart& APart)
{
    return QStringLiteral("%1:\n%2").arg(QFileInfo(APart.File.FileName).fileName(), QString::fromUtf8(APart.Bytes));
}

// Throws, naming the file without its folder and the service.
[[noreturn]] void Unsupported(TCloudAIService AService, const TFilePart& APart)
{
    Fail(QStringLiteral("%1: %2 does not take this kind of file")
             .arg(QFileInfo(APart.File.FileName).fileName(), ServiceName(AService)));
}

// The bytes as a data URL, such as "data:image/png;base64,...", the form the chat-completion
// bodies use for images and OpenAI's PDF parts.
QString DataUrl(const TFilePart& APart)
{
    return QStringLiteral("data:%1;base64,%2").arg(APart.Mime, QString::fromLatin1(APart.Bytes.toBase64()));
}

// One user message. For DeepSeek, or when nothing is attached, its content is a plain string, with
// text and CSV files appended after blank lines. Otherwise it is an array with the prompt first
// and one typed part per file. Images go as image_url parts and PDF files only to OpenAI; any
// other kind, audio included, throws through Unsupported, so no request is built.
QJsonObject ChatCompletionBody(TCloudAIService AService, const QString& AModel, const QString& APrompt,
                               const QList<TFilePart>& AParts)
{
    QJsonValue content;
    if (AService == TCloudAIService::aiDeepSeek || AParts.isEmpty()) {
        // A text message; text files go along inside it.
        QString text = APrompt;
        for (const TFilePart& part : AParts) {
            if (!IsTextKind(part.File.Kind))
                Unsupported(AService, part);
            text += QStringLiteral("\n\n") + InlineText(part);
        }
        content = text;
    } else {
        QJsonArray parts{QJsonObject{{"type", "text"}, {"text", APrompt}}};
        for (const TFilePart& part : AParts) {
            if (IsTextKind(part.File.Kind)) {
                parts.append(QJsonObject{{"type", "text"}, {"text", InlineText(part)}});
            } else if (part.File.Kind == TCloudAIFileType::aiftImage) {
                // Mistral takes the address itself, the others an object holding it.
                const QJsonValue url = AService == TCloudAIService::aiMistral
                                           ? QJsonValue(DataUrl(part))
                                           : QJsonValue(QJsonObject{{"url", DataUrl(part)}});
                parts.append(QJsonObject{{"type", "image_url"}, {"image_url", url}});
            } else if (part.File.Kind == TCloudAIFileType::aiftPDF && AService == TCloudAIService::aiOpenAI) {
                parts.append(QJsonObject{
                    {"type", "file"},
                    {"file", QJsonObject{{"filename", QFileInfo(part.File.FileName).fileName()},
                                         {"file_data", DataUrl(part)}}}});
            } else {
                Unsupported(AService, part);
            }
        }
        content = parts;
    }
    return QJsonObject{{"model", AModel},
                       {"messages", QJsonArray{QJsonObject{{"role", "user"}, {"content", content}}}}};
}

// Files come first and the prompt is the last content part. Text and CSV files are inlined as
// text, images and PDF files go as base64 with their MIME type, and anything else throws.
// max_tokens is fixed at 4096.
QJsonObject ClaudeBody(const QString& AModel, const QString& APrompt, const QList<TFilePart>& AParts)
{
    QJsonArray parts;
    for (const TFilePart& part : AParts) {
        const QJsonObject source{{"type", "base64"},
                                 {"media_type", part.Mime},
                                 {"data", QString::fromLatin1(part.Bytes.toBase64())}};
        if (IsTextKind(part.File.Kind))
            parts.append(QJsonObject{{"type", "text"}, {"text", InlineText(part)}});
        else if (part.File.Kind == TCloudAIFileType::aiftImage)
            parts.append(QJsonObject{{"type", "image"}, {"source", source}});
        else if (part.File.Kind == TCloudAIFileType::aiftPDF)
            parts.append(QJsonObject{{"type", "document"}, {"source", source}});
        else
            Unsupported(TCloudAIService::aiClaude, part);
    }
    parts.append(QJsonObject{{"type", "text"}, {"text", APrompt}});
    return QJsonObject{{"model", AModel},
                       {"max_tokens", 4096},
                       {"messages", QJsonArray{QJsonObject{{"role", "user"}, {"content", parts}}}}};
}

// The prompt comes first, then the files. Every kind but text, CSV and unknown goes as inline
// base64 data, audio and PDF included. The body holds no model: BuildAIRequest puts it into the
// address.
QJsonObject GeminiBody(const QString& APrompt, const QList<TFilePart>& AParts)
{
    QJsonArray parts{QJsonObject{{"text", APrompt}}};
    for (const TFilePart& part : AParts) {
        if (IsTextKind(part.File.Kind))
            parts.append(QJsonObject{{"text", InlineText(part)}});
        else if (part.File.Kind == TCloudAIFileType::aiftUnknown)
            Unsupported(TCloudAIService::aiGemini, part);
        else
            parts.append(QJsonObject{
                {"inline_data",
                 QJsonObject{{"mime_type", part.Mime}, {"data", QString::fromLatin1(part.Bytes.toBase64())}}}});
    }
    return QJsonObject{{"contents", QJsonArray{QJsonObject{{"role", "user"}, {"parts", parts}}}}};
}

// Joins the "text" members of the parts with no separator. With ATyped, only parts whose "type" is
// "text" count; a part without a string "text" adds nothing, and an empty array gives an empty
// string.
QString JoinTexts(const QJsonArray& AParts, bool ATyped)
{
    QString text;
    for (const QJsonValue& part : AParts) {
        const QJsonObject object = part.toObject();
        if (ATyped && object.value(QLatin1String("type")).toString() != QLatin1String("text"))
            continue;
        const QJsonValue value = object.value(QLatin1String("text"));
        if (value.isString())
            text += value.toString();
    }
    return text;
}

bool IsLoopback(const QUrl& AUrl)
{
    const QString host = AUrl.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

} // namespace

// Kinds by extension, case ignored; the request builders decide per service which kinds they take.
// Unknown extensions give aiftUnknown, which each of the three body builders rejects.
TCloudAIFileType AttachmentKind(const QString& AFileName)
{
    const QString ext = QFileInfo(AFileName).suffix().toLower();
    if (ext == QLatin1String("txt"))
        return TCloudAIFileType::aiftText;
    if (ext == QLatin1String("pdf"))
        return TCloudAIFileType::aiftPDF;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("png"))
        return TCloudAIFileType::aiftImage;
    if (ext == QLatin1String("csv"))
        return TCloudAIFileType::aiftCSV;
    if (ext == QLatin1String("mpeg") || ext == QLatin1String("mp3") || ext == QLatin1String("wav"))
        return TCloudAIFileType::aiftAudio;
    return TCloudAIFileType::aiftUnknown;
}

// Used in option-file key names and in messages; services without a case share the name "Unknown
// service".
QString ServiceName(TCloudAIService AService)
{
    switch (AService) {
    case TCloudAIService::aiOpenAI: return QStringLiteral("OpenAI");
    case TCloudAIService::aiClaude: return QStringLiteral("Claude");
    case TCloudAIService::aiGemini: return QStringLiteral("Gemini");
    case TCloudAIService::aiGrok: return QStringLiteral("Grok");
    case TCloudAIService::aiMistral: return QStringLiteral("Mistral");
    case TCloudAIService::aiDeepSeek: return QStringLiteral("DeepSeek");
    default: return QStringLiteral("Unknown service");
    }
}

// --- Keys ------------------------------------------------------------------------------------------

QString& TCloudAIAPIKeys::Key(TCloudAIService AService)
{
    // Hands back the member to read or set; any service without a case maps to the OpenAI member.
    switch (AService) {
    case TCloudAIService::aiGemini: return Gemini;
    case TCloudAIService::aiGrok: return Grok;
    case TCloudAIService::aiClaude: return Claude;
    case TCloudAIService::aiPerplexity: return Perplexity;
    case TCloudAIService::aiMistral: return Mistral;
    case TCloudAIService::aiDeepSeek: return DeepSeek;
    default: return OpenAI;
    }
}

// Ollama reads as empty here, while the writable overload maps it to the OpenAI member.
QString TCloudAIAPIKeys::Key(TCloudAIService AService) const
{
    if (AService == TCloudAIService::aiOllama)
        return QString();
    return const_cast<TCloudAIAPIKeys*>(this)->Key(AService);
}

namespace {
// The values in the order they are written.
const QList<QPair<QString, QString TCloudAIAPIKeys::*>> KeyValues = {
    {QStringLiteral("Gemini"), &TCloudAIAPIKeys::Gemini},   {QStringLiteral("OpenAI"), &TCloudAIAPIKeys::OpenAI},
    {QStringLiteral("Grok"), &TCloudAIAPIKeys::Grok},       {QStringLiteral("Claude"), &TCloudAIAPIKeys::Claude},
    {QStringLiteral("Perplexity"), &TCloudAIAPIKeys::Perplexity},
    {QStringLiteral("DeepSeek"), &TCloudAIAPIKeys::DeepSeek}, {QStringLiteral("Mistral"), &TCloudAIAPIKeys::Mistral},
};
} // namespace

// Replaces every key with the value read from the file, deciphered and trimmed of blanks and
// invisible characters. A missing entry, a plain-text value or one sealed under another password
// becomes an empty key, not an error.
void TCloudAIAPIKeys::LoadFromFile(const QString& AFileName, const QString& APassword)
{
    TIniFile ini(AFileName);
    for (const auto& [name, member] : KeyValues)
        this->*member = TrimBlanksAndInvisibles(DecipherKeyValue(ini.ReadString(KeysSection, name, QString()), APassword));
}

// Writes the whole file anew with only the [Keys] section and CRLF line ends. Each value is
// enciphered with a fresh nonce, so saving the same keys twice gives different text, and an empty
// key is written as an empty value. QSaveFile replaces the old file only at commit, so a failed
// write leaves it as it was; the new file gets only the owner's read and write permissions.
bool TCloudAIAPIKeys::SaveToFile(const QString& AFileName, const QString& APassword, QString* AError) const
{
    QByteArray text = "[Keys]\r\n";
    for (const auto& [name, member] : KeyValues)
        text += name.toUtf8() + '=' + CipherKeyValue(this->*member, APassword).toUtf8() + "\r\n";
    QSaveFile file(AFileName);
    bool ok = file.open(QIODevice::WriteOnly) &&
              file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
              file.write(text) == text.size() && file.commit();
    if (!ok && AError)
        *AError = QStringLiteral("%1: %2").arg(AFileName, file.errorString());
    if (!ok)
        file.cancelWriting();
    return ok;
}

QString KeyFault(TCloudAIService AService, const QString& AKey)
{
    // The first character a key cannot have names what to remove: a blank looks like one, an
    // invisible format character (a zero-width space) does not show at all, and the rest break
    // lines or are controls.
    const QList<uint> chars = AKey.toUcs4();
    const auto bad = std::find_if(chars.begin(), chars.end(), [](uint c) { return IsBlankOrInvisible(c); });
    if (bad == chars.end())
        return QString();
    TResId text = TResId::rsAiKeyBadCharacter;
    if (QChar::category(*bad) == QChar::Separator_Space)
        text = TResId::rsAiKeyBlank;
    else if (QChar::category(*bad) == QChar::Other_Format)
        text = TResId::rsAiKeyInvisible;
    // The "%s" in the resource text becomes the service name; an empty result means the key has no
    // character to remove.
    return ResStr(text).replace(QLatin1String("%s"), ServiceName(AService));
}

// Creates the configuration folder first, so SaveToFile can write the file on a first run.
QString AIKeysFileName()
{
    const QString folder = ConfigurationFolder();
    ForceDirectories(folder);
    return QDir(folder).filePath(QStringLiteral("aikeys.cfg"));
}

// The password the keys are enciphered under, from the option file, with a built-in default. Keys
// saved under one password read as empty once it changes.
QString AIKeysPassword()
{
    return Options().ReadString(SettingsSection, QStringLiteral("KeyPassword"), QStringLiteral("quorvatel.app"));
}

// The result is "q1:" plus the base64 of 16 random nonce bytes, the cipher text and the 16-byte
// seal. A 10-byte key gives 42 bytes, which is 56 base64 characters after the prefix. An empty key
// stays empty instead of being enciphered.
QString CipherKeyValue(const QString& APlain, const QString& APassword)
{
    if (APlain.isEmpty())
        return QString();
    const QByteArray key = DerivedKey(APassword);
    QByteArray nonce(16, '\0');
    // Four 32-bit words fill exactly the 16 bytes of the nonce.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(nonce.data()), 4);
    const QByteArray plain = APlain.toUtf8();
    const QByteArray cipher = Xor(plain, KeyStream(key, nonce, plain.size()));
    return CipherPrefix + QString::fromLatin1((nonce + cipher + Seal(key, nonce, cipher)).toBase64());
}

// Undoes CipherKeyValue. A value without the prefix, one shorter than a nonce and a seal (32
// bytes), or one whose seal does not match under this password gives an empty string, so a wrong
// password reads as no key.
QString DecipherKeyValue(const QString& ACipher, const QString& APassword)
{
    if (!ACipher.startsWith(CipherPrefix))
        return QString();
    const QByteArray data = QByteArray::fromBase64(ACipher.mid(CipherPrefix.size()).toLatin1());
    if (data.size() < 32)
        return QString();
    const QByteArray key = DerivedKey(APassword);
    const QByteArray nonce = data.left(16);
    // The cipher text lies between the first 16 and the last 16 bytes; exactly 32 bytes give an
    // empty key.
    const QByteArray cipher = data.mid(16, data.size() - 32);
    if (Seal(key, nonce, cipher) != data.right(16))
        return QString();
    return QString::fromUtf8(Xor(cipher, KeyStream(key, nonce, cipher.size())));
}

// --- Requests and replies ----------------------------------------------------------------------------

TCloudAIServiceSettings DefaultServiceSettings(TCloudAIService AService)
{
    // The Gemini address holds "{model}", which BuildAIRequest fills in. Any service without a
    // case, Ollama and Perplexity included, gets the OpenAI defaults.
    switch (AService) {
    case TCloudAIService::aiClaude:
        return {QStringLiteral("claude-3-5-sonnet-20241022"), QStringLiteral("https://api.anthropic.com/v1/messages")};
    case TCloudAIService::aiGemini:
        return {QStringLiteral("gemini-1.5-flash-latest"),
                QStringLiteral("https://generativelanguage.googleapis.com/v1beta/models/{model}:generateContent")};
    case TCloudAIService::aiGrok:
        return {QStringLiteral("grok-3"), QStringLiteral("https://api.x.ai/v1/chat/completions")};
    case TCloudAIService::aiMistral:
        return {QStringLiteral("mistral-large-latest"), QStringLiteral("https://api.mistral.ai/v1/chat/completions")};
    case TCloudAIService::aiDeepSeek:
        return {QStringLiteral("deepseek-chat"), QStringLiteral("https://api.deepseek.com/chat/completions")};
    default:
        return {QStringLiteral("gpt-4o"), QStringLiteral("https://api.openai.com/v1/chat/completions")};
    }
}

// The option file overrides each value under the service name with "Model" or "Address" appended,
// such as "ClaudeModel"; a missing entry keeps the default.
TCloudAIServiceSettings ServiceSettings(TCloudAIService AService)
{
    const TCloudAIServiceSettings defaults = DefaultServiceSettings(AService);
    const TIniFile ini = Options();
    const QString name = ServiceName(AService);
    return {ini.ReadString(SettingsSection, name + QLatin1String("Model"), defaults.Model),
            ini.ReadString(SettingsSection, name + QLatin1String("Address"), defaults.Address)};
}

// 120 seconds unless the option file says otherwise; zero or a negative value becomes 1 second.
int RequestTimeoutSeconds()
{
    return std::max(1, Options().ReadInteger(SettingsSection, QStringLiteral("TimeoutSeconds"), 120));
}

// The key is checked before any file is read, and every failure throws. On return the request
// holds the final address, the headers and the compact JSON body.
TCloudAIRequest BuildAIRequest(TCloudAIService AService, const QString& AKey, const TCloudAIServiceSettings& ASettings,
                               const QString& APrompt, const QList<TCloudAIFile>& AFiles)
{
    if (const QString fault = KeyFault(AService, AKey); !fault.isEmpty())
        Fail(fault);
    QList<TFilePart> parts;
    for (const TCloudAIFile& file : AFiles)
        parts.push_back(ReadPart(file));
    TCloudAIRequest request;
    QString address = ASettings.Address;
    // Percent-encoding keeps a model name with "/" or spaces one path segment of the address; an
    // address without "{model}" is unchanged.
    address.replace(QLatin1String("{model}"), QString::fromLatin1(QUrl::toPercentEncoding(ASettings.Model)));
    request.Url = QUrl(address);
    request.Headers.push_back({"Content-Type", "application/json"});
    QJsonObject body;
    switch (AService) {
    case TCloudAIService::aiClaude:
        request.Headers.push_back({"x-api-key", AKey.toUtf8()});
        request.Headers.push_back({"anthropic-version", "2023-06-01"});
        body = ClaudeBody(ASettings.Model, APrompt, parts);
        break;
    case TCloudAIService::aiGemini:
        // In a header, so that the key never stands in an address that could be logged.
        request.Headers.push_back({"x-goog-api-key", AKey.toUtf8()});
        body = GeminiBody(APrompt, parts);
        break;
    case TCloudAIService::aiOpenAI:
    case TCloudAIService::aiGrok:
    case TCloudAIService::aiMistral:
    case TCloudAIService::aiDeepSeek:
        request.Headers.push_back({"Authorization", "Bearer " + AKey.toUtf8()});
        body = ChatCompletionBody(AService, ASettings.Model, APrompt, parts);
        break;
    default:
        // Services without a request form here fail with their service name as the message, which
        // for Ollama and Perplexity is "Unknown service".
        Fail(ServiceName(AService));
    }
    request.Body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return request;
}

namespace {

// Read: text was found. Failed: the body is no JSON object or has no answer field, with an English
// message. NoText: the field is there but its text is empty or blank.
enum class TReplyRead { Read, Failed, NoText };

// ReadAIReply without the interface text of an answer without text, so that it can run away
// from the main thread.
TReplyRead ReadReplyText(TCloudAIService AService, const QByteArray& ABody, QString& AText, QString& AError)
{
    // Cleared first, so a failed read never leaves the caller's earlier text in place.
    AText.clear();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(ABody, &parseError);
    if (!document.isObject()) {
        AError = QStringLiteral("The answer of %1 is not a JSON object").arg(ServiceName(AService));
        return TReplyRead::Failed;
    }
    const QJsonObject reply = document.object();
    bool found = false;
    switch (AService) {
    case TCloudAIService::aiClaude: {
        const QJsonValue content = reply.value(QLatin1String("content"));
        found = content.isArray();
        AText = JoinTexts(content.toArray(), true);
        break;
    }
    // Reads candidates[0].content.parts; an empty or missing candidates list makes at(0)
    // undefined, so found stays false.
    case TCloudAIService::aiGemini: {
        const QJsonValue parts = reply.value(QLatin1String("candidates")).toArray().at(0).toObject()
                                     .value(QLatin1String("content")).toObject().value(QLatin1String("parts"));
        found = parts.isArray();
        AText = JoinTexts(parts.toArray(), false);
        break;
    }
    // Reads choices[0].message, whose content is a string or an array of typed parts.
    default: {
        const QJsonValue message = reply.value(QLatin1String("choices")).toArray().at(0).toObject()
                                       .value(QLatin1String("message"));
        // A tool call comes as a message whose content is null.
        found = message.isObject();
        const QJsonValue content = message.toObject().value(QLatin1String("content"));
        AText = content.isString() ? content.toString() : JoinTexts(content.toArray(), true);
        break;
    }
    }
    if (!found) {
        AError = QStringLiteral("The answer of %1 holds no answer text").arg(ServiceName(AService));
        return TReplyRead::Failed;
    }
    // A tool call, or nothing at all: one message whichever service sent it.
    return AText.trimmed().isEmpty() ? TReplyRead::NoText : TReplyRead::Read;
}

} // namespace

// True only when text was found. A blank answer gets the interface text rsAiNoAnswerText, so this
// must run on the main thread.
bool ReadAIReply(TCloudAIService AService, const QByteArray& ABody, QString& AText, QString& AError)
{
    const TReplyRead read = ReadReplyText(AService, ABody, AText, AError);
    if (read == TReplyRead::NoText)
        AError = ResStr(TResId::rsAiNoAnswerText);
    return read == TReplyRead::Read;
}

// Accepts three shapes: an "error" object with a "message", an "error" string, or a top-level
// "message". A body that is no JSON object gives an empty string.
QString ReadAIErrorMessage(const QByteArray& ABody)
{
    const QJsonObject reply = QJsonDocument::fromJson(ABody).object();
    const QJsonValue error = reply.value(QLatin1String("error"));
    if (error.isObject())
        return error.toObject().value(QLatin1String("message")).toString();
    if (error.isString())
        return error.toString();
    return reply.value(QLatin1String("message")).toString();
}

// --- The exchange -------------------------------------------------------------------------------------

namespace {

// The text with the key, should a service repeat it, hidden.
QString Redacted(QString AText, const QString& AKey)
{
    // A key under 4 characters after trimming, an empty one above all, replaces nothing.
    const QString key = AKey.trimmed();
    if (key.size() >= 4)
        AText.replace(key, QStringLiteral("***"));
    return AText;
}

} // namespace

// The manager, both timers and the background reader are children, so they end with this object,
// and a background result pending then is dropped.
TCloudAI::TCloudAI(QObject* AParent)
    : QObject(AParent),
      FManager(new QNetworkAccessManager(this)),
      FTimeout(new QTimer(this)),
      FTaking(new QTimer(this)),
      FReading(new TBackgroundWork(this))
{
    // With interval 0 the timer fires once per pass of the event loop and takes one piece of body
    // each time while bytes remain. When none remain it stops, and if the reply had already
    // finished it ends the exchange through Finished.
    FTaking->setInterval(0);
    QObject::connect(FTaking, &QTimer::timeout, this, [this] {
        QNetworkReply* reply = FReply.data();
        if (reply)
            TakeBody(reply);
        if (reply && reply->bytesAvailable() > 0)
            return;
        FTaking->stop();
        if (reply && FEnded)
            Finished(reply);
    });
    // The timeout aborts the reply. The abort makes the reply emit finished, and Finished sees
    // FTimedOut and reports a timeout instead of the abort error.
    FTimeout->setSingleShot(true);
    QObject::connect(FTimeout, &QTimer::timeout, this, [this] {
        if (!FReply)
            return;
        FTimedOut = true;
        FReply->abort();
    });
}

// Cancel disconnects and aborts a running reply, so no handler of this object runs after it is
// gone.
TCloudAI::~TCloudAI() { Cancel(); }

// Drops the exchange without a report. The reply is cleared from FReply and disconnected from this
// object before the abort, so its finished signal reaches no handler, and FReading->Cancel
// discards a pending background result. With nothing running it only resets state.
void TCloudAI::Cancel()
{
    FTimeout->stop();
    FTaking->stop();
    FEnded = false;
    FReading->Cancel();
    FBody.clear();
    if (QNetworkReply* reply = FReply.data()) {
        FReply.clear();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

// Busy while a reply is open or its body is still being read on the pool; Execute refuses to start
// meanwhile.
bool TCloudAI::Running() const { return !FReply.isNull() || FReading->Running(); }

bool TCloudAI::Reading() const { return FReading->Running(); }

// Sends the prompt (Context joined with CRLF) and Files to Service and returns at once; the result
// comes later through OnExecuted. It throws when a request is running, when the request cannot be
// built, or when the address is neither https nor plain http to localhost or a loopback IP.
bool TCloudAI::Execute(const QString& AId)
{
    Q_UNUSED(AId);
    if (Running())
        Fail(QStringLiteral("A request is already running"));
    const TCloudAIServiceSettings settings = ServiceSettings(Service);
    const QString key = APIKeys.Key(Service);
    TCloudAIRequest request = BuildAIRequest(Service, key, settings, Context.join(QLatin1String("\r\n")), Files);
    const QUrl& url = request.Url;
    const bool https = url.scheme() == QLatin1String("https");
    if (!url.isValid() || url.host().isEmpty() || (!https && !(url.scheme() == QLatin1String("http") && IsLoopback(url))))
        Fail(QStringLiteral("The address of %1 must be an https address: %2")
                 .arg(ServiceName(Service), url.toDisplayString(QUrl::RemoveUserInfo)));
    QNetworkRequest networkRequest(url);
    for (const auto& [name, value] : request.Headers)
        networkRequest.setRawHeader(name, value);
    // The key and the prompt go to the service's own address and nowhere else: the services
    // do not redirect their interfaces, so a redirect is reported, never followed.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The address, key and service of this exchange, kept for redirect texts, redaction and
    // messages, since Service may change before the reply ends.
    FSentUrl = url;
    FSentKey = key;
    FSentService = Service;
    FTimedOut = false;
    FEnded = false;
    FBody.clear();
    FReceived = 0;
    QNetworkReply* reply = FManager->post(networkRequest, request.Body);
    FReply = reply;
    // A readyRead from a reply that is no longer the current one takes nothing.
    QObject::connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply == FReply.data())
            TakeBody(reply);
    });
    QObject::connect(reply, &QNetworkReply::finished, this, [this, reply] { Finished(reply); });
    // TimeoutMs above 0 overrides the option file's timeout.
    FTimeout->start(TimeoutMs > 0 ? TimeoutMs : RequestTimeoutSeconds() * 1000);
    return true;
}

// Called on finished, and again from FTaking once the body is drained; a reply other than the
// current one is ignored. The outcome, in order of precedence: timeout, redirect, broken-off
// answer, connection failure (status 0); otherwise the body is read on the pool and reported from
// there.
void TCloudAI::Finished(QNetworkReply* AReply)
{
    if (AReply != FReply.data())
        return;
    FTimeout->stop();
    // finished can arrive with bytes still unread; reporting now would lose them, so the exchange
    // waits for FTaking to drain them.
    if (AReply->isOpen() && AReply->bytesAvailable() > 0) {
        // The rest of the body is taken first, a piece per turn; then the reply ends here.
        FEnded = true;
        if (!FTaking->isActive())
            FTaking->start();
        return;
    }
    // From here the reply is no longer current, so its late signals are ignored; deleteLater keeps
    // it usable until control returns to the event loop.
    FEnded = false;
    FReply.clear();
    AReply->deleteLater();
    TCloudAIResponse response;
    // 0 when no HTTP status arrived, as when the connection never got an answer.
    int status = AReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString result = AReply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    QByteArrayList body = std::exchange(FBody, {});
    // The errors up to UnknownNetworkError are those of the connection itself (the others
    // stand for statuses), and a protocol failure is a reply that ended before its end: after
    // a status they mean that the answer broke off on its way.
    const QNetworkReply::NetworkError error = AReply->error();
    const bool brokeOff = status != 0 && error != QNetworkReply::NoError &&
                          (error <= QNetworkReply::UnknownNetworkError || error == QNetworkReply::ProtocolFailure);
    // Computed before the timeout branch, but used only when the request did not time out.
    const QString redirect = RedirectText(AReply, status, result);
    if (FTimedOut) {
        status = 0;
        // For a TimeoutMs of 2500 the message says 2.5 s; with the option file's 120 seconds it
        // says 120 s.
        result = QStringLiteral("No answer from %1 within %2 s")
                     .arg(ServiceName(FSentService))
                     .arg((TimeoutMs > 0 ? TimeoutMs : RequestTimeoutSeconds() * 1000) / 1000.0);
    } else if (!redirect.isEmpty()) {
        // Whatever a redirect's body says is not the service's answer.
        result = redirect;
    } else if (brokeOff) {
        // Part of an answer is no answer: say so instead of what reading the part found.
        status = 0;
        result = ResStr(TResId::rsAiConnectionBrokeOff).replace(QLatin1String("%s"), ServiceName(FSentService));
    } else if (status == 0) {
        // With no status and no timeout, the network layer's own error text is shown.
        result = AReply->errorString();
    } else {
        // Joining and reading megabytes of JSON takes seconds: away from the main thread, for
        // an error reply as well, whose message comes back with the key hidden and cut to what
        // a person reads, so that no megabytes of it reach the window.
        const TCloudAIService service = FSentService;
        // The pair holds what ReadReplyText found and the text or message. An error reply always
        // comes back as Read, with the service's message, which may be empty.
        FReading->Start<std::pair<TReplyRead, QString>>(
            [service, status, key = FSentKey, body = std::move(body)] {
                const QByteArray whole = body.join();
                // Any status outside 200 to 299 is an error reply: its message is read, the key is
                // hidden in it and it is shortened to AIErrorMessageChars.
                if (status / 100 != 2)
                    return std::pair{TReplyRead::Read,
                                     Shortened(Redacted(ReadAIErrorMessage(whole), key), AIErrorMessageChars)};
                QString text;
                QString error;
                const TReplyRead read = ReadReplyText(service, whole, text, error);
                if (read != TReplyRead::Read)
                    return std::pair{read, error};
                // Answers get LF line ends whichever ends the service sent.
                text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                return std::pair{read, text};
            },
            [this, status, result](std::pair<TReplyRead, QString> read) {
                TCloudAIResponse response;
                QString shown = result;
                if (status / 100 != 2) {
                    // The service's own words after the status's.
                    if (!read.second.isEmpty())
                        shown += QStringLiteral("\r\n") + read.second;
                } else if (read.first == TReplyRead::Read) {
                    response.Text = std::move(read.second);
                } else {
                    response.Error = read.first == TReplyRead::NoText ? ResStr(TResId::rsAiNoAnswerText)
                                                                      : read.second;
                    shown = response.Error;
                }
                Report(response, status, shown);
            });
        return;
    }
    // The paths that need no parsing report at once, with an empty response.
    Report(response, status, result);
}

// The message for a redirected reply, or empty when it was not redirected. Redirect errors of the
// network layer come first, then a 3xx status with or without a Location header.
QString TCloudAI::RedirectText(QNetworkReply* AReply, int AStatus, const QString& AReason) const
{
    const QString service = ServiceName(FSentService);
    // Not followed, a redirect cannot loop nor fail on its way; should the network layer still
    // report either, it is named as what it is.
    switch (AReply->error()) {
    case QNetworkReply::TooManyRedirectsError:
        return ResStr(TResId::rsAiTooManyRedirects).arg(service);
    case QNetworkReply::InsecureRedirectError:
        return ResStr(TResId::rsAiRedirectFailed).arg(service, AReply->errorString());
    default:
        break;
    }
    if (AStatus / 100 != 3)
        return QString();
    // Such as "301 Moved Permanently", or just "307" when the reply had no reason phrase.
    const QString code = AReason.isEmpty() ? QString::number(AStatus) : QStringLiteral("%1 %2").arg(AStatus).arg(AReason);
    const QByteArray location = AReply->rawHeader("Location").trimmed();
    if (location.isEmpty())
        return ResStr(TResId::rsAiRedirectNoAddress).arg(service, code);
    // A relative Location resolves against the sent address, so "/v2/chat" names the same host
    // with that path; RemovePassword keeps any password in it out of the message.
    const QUrl target = FSentUrl.resolved(QUrl::fromEncoded(location));
    // An address that does not read as one is named as the service wrote it, within reason.
    const QString address = target.isValid() ? target.toDisplayString(QUrl::RemovePassword)
                                             : QString::fromLatin1(location.left(500));
    return ResStr(TResId::rsAiRedirected).arg(service, code, address);
}

// Takes at most BodyPieceBytes per call, so a burst of data is drained over several passes of the
// event loop, and starts FTaking when more is waiting. FReceived counts every byte taken; an empty
// read adds no piece.
void TCloudAI::TakeBody(QNetworkReply* AReply)
{
    QByteArray piece = AReply->read(BodyPieceBytes);
    FReceived += piece.size();
    if (!piece.isEmpty())
        FBody.push_back(std::move(piece));
    if (AReply->bytesAvailable() > 0 && !FTaking->isActive())
        FTaking->start();
}

// Hides the key in the shown text and the error, then forgets the key; the answer text is passed
// on as it came. With no OnExecuted set, the result is dropped.
void TCloudAI::Report(TCloudAIResponse AResponse, int AHttpStatusCode, const QString& AHttpResult)
{
    const QString result = Redacted(AHttpResult, FSentKey);
    AResponse.Error = Redacted(AResponse.Error, FSentKey);
    FSentKey.clear();
    if (OnExecuted)
        OnExecuted(this, AResponse, AHttpStatusCode, result);
}
