#include "aitasklist.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "ganttcalendar.h"
#include "ganttresources.h"
#include "texttrim.h"

namespace {

// The text of a member's value; a number is taken as the answer wrote it (AWritten, the
// value's own text in the answer): 0.1, 1.50 and 1e3 stay so, which no double gives back.
QString ValueText(const QJsonValue& AValue, const QByteArray& AWritten)
{
    switch (AValue.type()) {
    case QJsonValue::String: return AValue.toString();
    case QJsonValue::Double: {
        const bool number = !AWritten.isEmpty() && std::all_of(AWritten.begin(), AWritten.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
        });
        // The reader accepted the text, so it is a number token; the fallback only guards.
        return number ? QString::fromLatin1(AWritten) : QString::number(AValue.toDouble(), 'g', 17);
    }
    case QJsonValue::Bool: return AValue.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null: return QStringLiteral("null");
    default: return QString();
    }
}

// JSON that is one number, string, true, false or null: a document of its own holds only an
// object or an array, so the value is read as the one element of an array.
bool IsJsonScalar(const QByteArray& AText)
{
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + AText + ']');
    return wrapped.isArray() && wrapped.array().size() == 1;
}

// Steps through JSON text that QJsonDocument has accepted, so no step checks the grammar;
// every step stays inside the text and moves forward, whatever the text.
class TJsonWalk {
public:
    explicit TJsonWalk(const QByteArray& AText) : FText(AText) {}

    qsizetype Pos() const { return FPos; }
    char At() const { return FPos < FText.size() ? FText[FPos] : '\0'; }
    bool AtEnd() const { return FPos >= FText.size(); }
    void Next() { ++FPos; }
    void SkipBlanks()
    {
        while (!AtEnd() && (At() == ' ' || At() == '\t' || At() == '\n' || At() == '\r'))
            ++FPos;
    }
    // From the opening quote to after the closing one.
    void SkipString()
    {
        ++FPos;
        while (!AtEnd() && At() != '"')
            FPos += At() == '\\' ? 2 : 1;
        FPos = std::min(FPos + 1, FText.size());
    }
    // Past one value: a string, a scalar, or an object or array with all it holds.
    void SkipValue()
    {
        int depth = 0;
        while (!AtEnd()) {
            const char c = At();
            if (c == '"') {
                SkipString();
                if (depth == 0)
                    return;
                continue;
            }
            if (depth == 0 && (c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r'))
                return;
            ++FPos;
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return;
        }
    }
    QByteArray Text(qsizetype AFrom, qsizetype ATo) const { return FText.mid(AFrom, ATo - AFrom); }

private:
    const QByteArray& FText;
    qsizetype FPos = 0;
};

// A number token of JSON's grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(QByteArrayView AText)
{
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < AText.size() && AText[i] >= '0' && AText[i] <= '9')
            ++i;
        return i > from;
    };
    if (i < AText.size() && AText[i] == '-')
        ++i;
    if (i < AText.size() && AText[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < AText.size() && AText[i] == '.' && (++i, !digits()))
        return false;
    if (i < AText.size() && (AText[i] == 'e' || AText[i] == 'E')) {
        ++i;
        if (i < AText.size() && (AText[i] == '+' || AText[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == AText.size();
}

// The text with every number that no double holds (1e400, 1e-400) written as a string: the
// JSON reader refuses the whole text for one of them, and as a string it reads as the text the
// answer wrote, which is what a task takes of a number. Anything else stays as it is.
QByteArray QuoteNumbersOutOfRange(const QByteArray& AText)
{
    QByteArray quoted;
    qsizetype copied = 0;
    TJsonWalk walk(AText);
    while (!walk.AtEnd()) {
        const char c = walk.At();
        if (c == '"') {
            walk.SkipString();
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            walk.Next();
            continue;
        }
        const qsizetype start = walk.Pos();
        while (!walk.AtEnd() && (walk.At() == '-' || walk.At() == '+' || walk.At() == '.' || walk.At() == 'e' ||
                                 walk.At() == 'E' || (walk.At() >= '0' && walk.At() <= '9')))
            walk.Next();
        const QByteArray number = walk.Text(start, walk.Pos());
        bool inRange = false;
        number.toDouble(&inRange);
        if (inRange || !IsJsonNumber(number))
            continue;
        quoted += walk.Text(copied, start) + '"' + number + '"';
        copied = walk.Pos();
    }
    return copied == 0 ? AText : quoted + walk.Text(copied, AText.size());
}

// One JSON value written on its own; a document holds only an object or an array, so the
// value is read as the one element of an array.
QJsonValue ReadJsonValue(const QByteArray& AText)
{
    return QJsonDocument::fromJson('[' + AText + ']').array().at(0);
}

// The members of an object, the first of each name. QJsonObject keeps the last of two
// members with one name; the task list wants the first.
class TFirstMembers {
public:
    // Reads the object at the walk's position and leaves the walk after it.
    explicit TFirstMembers(TJsonWalk& AWalk) : FWalk(AWalk)
    {
        AWalk.Next();  // "{"
        while (true) {
            AWalk.SkipBlanks();
            if (AWalk.At() != '"') {
                AWalk.Next();  // "}", or nothing at the end of the text
                return;
            }
            const qsizetype nameStart = AWalk.Pos();
            AWalk.SkipString();
            const QByteArray quoted = AWalk.Text(nameStart, AWalk.Pos());
            // Most names hold no escape and are read as they stand.
            const QString name = quoted.contains('\\') ? ReadJsonValue(quoted).toString()
                                                       : QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
            AWalk.SkipBlanks();
            AWalk.Next();  // ":"
            AWalk.SkipBlanks();
            const qsizetype valueStart = AWalk.Pos();
            AWalk.SkipValue();
            if (!FValues.contains(name))
                FValues.insert(name, {valueStart, AWalk.Pos()});
            AWalk.SkipBlanks();
            if (AWalk.At() == ',')
                AWalk.Next();
        }
    }

    bool contains(const QString& AName) const { return FValues.contains(AName); }
    // The value's text as the answer wrote it.
    QByteArray written(const QString& AName) const
    {
        const auto [from, to] = FValues.value(AName);
        return FWalk.Text(from, to);
    }
    QJsonValue value(const QString& AName) const
    {
        const QByteArray text = written(AName);
        // A string without escapes, the usual value, needs no reader.
        if (text.size() >= 2 && text.front() == '"' && !text.contains('\\'))
            return QString::fromUtf8(text.mid(1, text.size() - 2));
        return ReadJsonValue(text);
    }

private:
    const TJsonWalk& FWalk;
    QHash<QString, std::pair<qsizetype, qsizetype>> FValues;
};

// A failure of reading: the interface text and what fills it in. The text itself is read on
// the main thread (AiTaskListError), as interface texts are.
struct TReadFailure {
    std::optional<TResId> Id;
    QStringList Args;
};

bool ReadTask(const TFirstMembers& AObject, TAiTask& ATask, TReadFailure& AError)
{
    for (const char* member : {"StartTime", "EndTime", "TaskName"}) {
        if (!AObject.contains(QLatin1String(member))) {
            AError = {TResId::rsAiMissingMember, {QLatin1String(member)}};
            return false;
        }
    }
    const auto text = [&AObject](const char* AMember) {
        const QString name = QLatin1String(AMember);
        return ValueText(AObject.value(name), AObject.written(name));
    };
    const QString start = text("StartTime");
    const QString end = text("EndTime");
    for (const auto& [text, date] : {std::pair{&start, &ATask.Start}, std::pair{&end, &ATask.End}}) {
        if (!ReadIsoDateTime(*text, *date)) {
            AError = {TResId::rsAiBadDate, {*text}};
            return false;
        }
        // Dates outside the chart's range would give bars that no view or calendar can walk.
        if (*date < CalendarMinDate || *date > CalendarMaxDate) {
            AError = {TResId::rsAiDateOutOfRange,
                      {*text, ToQDateTime(CalendarMinDate).date().toString(Qt::ISODate),
                       ToQDateTime(CalendarMaxDate).date().toString(Qt::ISODate)}};
            return false;
        }
    }
    ATask.Name = text("TaskName");
    return true;
}

} // namespace

QString ExtractJsonText(const QString& AText)
{
    const QString s = TrimControls(AText);
    if (s.isEmpty())
        return QString();
    qsizetype p = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('{') || s[i] == QLatin1Char('[')) {
            p = i;
            break;
        }
    }
    if (p < 0)
        return s;
    int braces = 0;
    int brackets = 0;
    bool inString = false;
    for (qsizetype i = p; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"')) {
            if (!(i > 0 && s[i - 1] == QLatin1Char('\\')))
                inString = !inString;
            continue;
        }
        if (inString)
            continue;
        if (c == QLatin1Char('{'))
            ++braces;
        else if (c == QLatin1Char('}'))
            --braces;
        else if (c == QLatin1Char('['))
            ++brackets;
        else if (c == QLatin1Char(']'))
            --brackets;
        else
            continue;
        if (braces == 0 && brackets == 0)
            return s.mid(p, i - p + 1);
    }
    return s.mid(p);
}

bool ReadIsoDateTime(const QString& AText, TDateTime& AValue)
{
    const QString text = AText.trimmed();
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            return false;
        dt = QDateTime(date, QTime(0, 0), Qt::UTC);
    }
    if (dt.timeSpec() == Qt::OffsetFromUTC || dt.timeSpec() == Qt::TimeZone)
        dt = dt.toUTC();
    // Without a zone the fields count as written, whatever the local zone.
    AValue = FromQDateTime(QDateTime(dt.date(), dt.time()));
    return true;
}

TAiTaskList ParseAiTaskList(const QString& AAnswer)
{
    TAiTaskList list;
    QJsonParseError parseError;
    QByteArray cut = ExtractJsonText(AAnswer).toUtf8();
    QJsonDocument document = QJsonDocument::fromJson(cut, &parseError);
    if (document.isNull() && parseError.error == QJsonParseError::IllegalNumber) {
        cut = QuoteNumbersOutOfRange(cut);
        document = QJsonDocument::fromJson(cut, &parseError);
    }
    if (document.isNull()) {
        list.ErrorId = IsJsonScalar(cut) ? TResId::rsAiUnsupportedJson : TResId::rsAiInvalidJson;
        return list;
    }
    if (!document.isArray() && !document.isObject()) {
        list.ErrorId = TResId::rsAiUnsupportedJson;
        return list;
    }
    // The cut starts with the "[" or "{" of the document.
    TJsonWalk walk(cut);
    const auto readTask = [&] {
        TAiTask task;
        TReadFailure failure;
        if (!ReadTask(TFirstMembers(walk), task, failure)) {
            list.ErrorId = failure.Id;
            list.ErrorArgs = failure.Args;
            list.StoppedAt = static_cast<int>(list.Tasks.size()) + 1;
            return false;
        }
        list.Tasks.push_back(task);
        return true;
    };
    if (document.isObject()) {
        readTask();
        return list;
    }
    walk.Next();  // "["
    while (true) {
        walk.SkipBlanks();
        if (walk.AtEnd() || walk.At() == ']')
            break;
        if (walk.At() == '{') {
            if (!readTask())
                break;
        } else {
            walk.SkipValue();
        }
        walk.SkipBlanks();
        if (walk.At() == ',')
            walk.Next();
    }
    return list;
}

QString AiTaskListError(const TAiTaskList& AList)
{
    if (!AList.ErrorId)
        return QString();
    QString text = ResStr(*AList.ErrorId);
    if (*AList.ErrorId == TResId::rsAiDateOutOfRange)
        return text.arg(AList.ErrorArgs.value(0), AList.ErrorArgs.value(1), AList.ErrorArgs.value(2));
    // The other texts name at most one value, as "%s".
    return AList.ErrorArgs.isEmpty() ? text : text.replace(QLatin1String("%s"), AList.ErrorArgs[0]);
}

TAiTaskList ReadAiTaskList(const QString& AAnswer)
{
    TAiTaskList list = ParseAiTaskList(AAnswer);
    list.Error = AiTaskListError(list);
    return list;
}
