#include "aitasklist.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ganttcalendar.h"
#include "ganttresources.h"
#include "texttrim.h"

namespace {

QString ValueText(const QJsonValue& AValue)
{
    switch (AValue.type()) {
    case QJsonValue::String: return AValue.toString();
    case QJsonValue::Double: {
        const double d = AValue.toDouble();
        return d == static_cast<double>(static_cast<long long>(d)) && std::abs(d) < 1e15
                   ? QString::number(static_cast<long long>(d))
                   : QString::number(d, 'g', 17);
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

bool ReadTask(const QJsonObject& AObject, TAiTask& ATask, QString& AError)
{
    for (const char* member : {"StartTime", "EndTime", "TaskName"}) {
        if (!AObject.contains(QLatin1String(member))) {
            AError = ResStr(TResId::rsAiMissingMember).replace(QLatin1String("%s"), QLatin1String(member));
            return false;
        }
    }
    const QString start = ValueText(AObject.value(QLatin1String("StartTime")));
    const QString end = ValueText(AObject.value(QLatin1String("EndTime")));
    for (const auto& [text, date] : {std::pair{&start, &ATask.Start}, std::pair{&end, &ATask.End}}) {
        if (!ReadIsoDateTime(*text, *date)) {
            AError = ResStr(TResId::rsAiBadDate).replace(QLatin1String("%s"), *text);
            return false;
        }
        // Dates outside the chart's range would give bars that no view or calendar can walk.
        if (*date < CalendarMinDate || *date > CalendarMaxDate) {
            AError = ResStr(TResId::rsAiDateOutOfRange)
                         .arg(*text, ToQDateTime(CalendarMinDate).date().toString(Qt::ISODate),
                              ToQDateTime(CalendarMaxDate).date().toString(Qt::ISODate));
            return false;
        }
    }
    ATask.Name = ValueText(AObject.value(QLatin1String("TaskName")));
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

TAiTaskList ReadAiTaskList(const QString& AAnswer)
{
    TAiTaskList list;
    QJsonParseError parseError;
    const QByteArray cut = ExtractJsonText(AAnswer).toUtf8();
    const QJsonDocument document = QJsonDocument::fromJson(cut, &parseError);
    if (document.isNull()) {
        list.Error = IsJsonScalar(cut) ? ResStr(TResId::rsAiUnsupportedJson) : ResStr(TResId::rsAiInvalidJson);
        return list;
    }
    QJsonArray items;
    if (document.isArray()) {
        items = document.array();
    } else if (document.isObject()) {
        items.append(document.object());
    } else {
        list.Error = ResStr(TResId::rsAiUnsupportedJson);
        return list;
    }
    for (const QJsonValue& item : items) {
        if (!item.isObject())
            continue;
        TAiTask task;
        if (!ReadTask(item.toObject(), task, list.Error))
            return list;
        list.Tasks.push_back(task);
    }
    return list;
}
