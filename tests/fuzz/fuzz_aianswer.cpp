// Answers of the language-model services: the reply body of each service, the answer text in
// it and the task list in that text.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

#include "aitasklist.h"
#include "cloudai.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const TCloudAIService services[] = {TCloudAIService::aiOpenAI, TCloudAIService::aiClaude,
                                               TCloudAIService::aiGemini, TCloudAIService::aiDeepSeek};
    const TCloudAIService service = services[data[0] % 4];
    const QByteArray body(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QString text;
    QString error;
    if (ReadAIReply(service, body, text, error))
        ReadAiTaskList(text);
    ReadAIErrorMessage(body);
    ReadAiTaskList(QString::fromUtf8(body));
    ExtractJsonText(QString::fromUtf8(body));
    return 0;
}
