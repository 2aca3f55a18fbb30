#include "gantthelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <limits>
#include <unistd.h>

#include "ganttconsts.h"

EConvertError::EConvertError(const QString& message)
    : std::runtime_error(message.toStdString()), FMessage(message)
{
}

// ---------------------------------------------------------------------------------------
// Date reader

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int ReadDigits(const QString& text, qsizetype& pos, int maxDigits, int& digits)
{
    int value = 0;
    digits = 0;
    while (pos < text.size() && digits < maxDigits && IsAsciiDigit(text[pos])) {
        value = value * 10 + (text[pos].unicode() - '0');
        ++pos;
        ++digits;
    }
    return value;
}

// Month number of the longest locale month name at pos (case ignored), 0 when none.
int ReadMonthName(const QString& text, qsizetype& pos)
{
    const QList<QStringList>& months = LocaleDateFormats().MonthNames;
    int best = 0;
    qsizetype bestLength = 0;
    for (int m = 0; m < months.size(); ++m) {
        for (const QString& name : months[m]) {
            if (name.size() > bestLength &&
                QStringView(text).mid(pos, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                best = m + 1;
                bestLength = name.size();
            }
        }
    }
    if (best == 0)
        return 0;
    pos += bestLength;
    return best;
}

bool IsDateLetter(QChar c)
{
    const QChar l = c.toLower();
    return l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y');
}

// Whether the rest of a pattern is only literals followed by a closing year field, so that a
// text ending here leaves out the year.
bool OnlyYearRemains(QStringView pattern)
{
    qsizetype i = 0;
    while (i < pattern.size() && !IsDateLetter(pattern[i]))
        ++i;
    if (i == pattern.size())
        return false;
    while (i < pattern.size() && pattern[i].toLower() == QLatin1Char('y'))
        ++i;
    return i == pattern.size();
}

// Reads text against one date pattern: d/dd a day and m/mm a month of one or two digits,
// mmm/mmmm a month name, yy/yyyy a year (two digits or fewer go through the century
// window), "/" the pattern's separator, a blank one or more blanks, anything else itself.
// The whole text must be read; a text that stops before a closing year is in this year.
bool ReadDatePattern(const QString& text, QStringView pattern, QChar separator, TDateTime& date)
{
    int day = -1, month = -1, year = -1;
    bool shortYear = false;
    qsizetype pos = 0;
    qsizetype i = 0;
    while (i < pattern.size()) {
        if (pos == text.size() && day >= 0 && month >= 0 && year < 0 && OnlyYearRemains(pattern.mid(i))) {
            year = HelperNow().date().year();
            break;
        }
        const QChar p = pattern[i];
        if (IsDateLetter(p)) {
            const QChar letter = p.toLower();
            qsizetype run = 0;
            while (i + run < pattern.size() && pattern[i + run].toLower() == letter)
                ++run;
            i += run;
            int digits = 0;
            if (letter == QLatin1Char('d')) {
                day = ReadDigits(text, pos, 2, digits);
            } else if (letter == QLatin1Char('m') && run <= 2) {
                month = ReadDigits(text, pos, 2, digits);
            } else if (letter == QLatin1Char('m')) {
                month = ReadMonthName(text, pos);
                digits = month > 0 ? 1 : 0;
                // "Jan." where the pattern has no period after the name.
                if (digits && pos < text.size() && text[pos] == QLatin1Char('.') &&
                    (i >= pattern.size() || pattern[i] != QLatin1Char('.')))
                    ++pos;
            } else {
                year = ReadDigits(text, pos, run <= 2 ? 2 : 4, digits);
                shortYear = digits <= 2;
            }
            if (digits == 0)
                return false;
        } else if (p == QLatin1Char('/')) {
            if (separator.isNull() || pos >= text.size() || text[pos] != separator)
                return false;
            ++pos;
            ++i;
        } else if (p == QLatin1Char(' ')) {
            if (pos >= text.size() || !text[pos].isSpace())
                return false;
            while (pos < text.size() && text[pos].isSpace())
                ++pos;
            ++i;
        } else {
            if (pos >= text.size() || text[pos] != p)
                return false;
            ++pos;
            ++i;
        }
    }
    if (pos != text.size() || day < 0 || month < 0 || year < 0)
        return false;
    // Expanded only for a complete read: asking the clock costs more than most attempts.
    if (shortYear)
        year = ExpandTwoDigitYear(year);
    return TryEncodeDate(year, month, day, date);
}

struct TDatePattern {
    const char16_t* Pattern;
    char16_t Separator; // stands for "/" in the pattern; 0 for none
};

// Tried in this order; the first that reads the text wins. Day-first forms come before the
// month-first one, so "03/04/2025" is 3 April.
constexpr TDatePattern DatePatterns[] = {
    {u"yyyy/m/d", u'/'},
    {u"yyyy-mm-d", u'-'},
    {u"yyyy.m.d", u'.'},
    {u"yy/m/d", u'/'},
    {u"yy-m-d", u'-'},
    {u"yy.m.d", u'.'},
    {u"yyyy年m月d日", u' '},
    {u"yyyy년 mm월 dd일", u' '},
    {u"dd.MM.yyyy", u'.'},
    {u"dd/mm/yyyy", u'/'},
    {u"yyyy-mm-dd", u'-'},
    {u"dd-mm-yyyy", u'-'},
    {u"mm/dd/yyyy", u'/'},
    {u"dd mmmm yyyy", u' '},
    {u"yyyy/mm/dd", u'/'},
    {u"ddmmyyyy", 0},
    {u"yyyymmdd", 0},
    {u"yyyy.mm.dd", u'.'},
    {u"yyyy-mm-dd hh:nn:ss", u' '},
    {u"dd mmm yyyy", u' '},
    {u"d mmmm yyyy", u' '},
    {u"dd/mm/yy", u'/'},
    {u"mm dd, yyyy", u' '},
    {u"yyyy/m/d", u'/'},
};

// "2025-03-07 14:30:00" or "2025-03-07 14:30", the form DateTimeToSortableText writes.
bool ReadSortableDateTime(const QString& text, TDateTime& value)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return false;
    TDateTime date = 0;
    if (!ReadDatePattern(text.left(blank), u"yyyy-mm-dd", QChar(), date))
        return false;
    const QString time = text.mid(blank).trimmed();
    int parts[3] = {0, 0, 0};
    int count = 0;
    qsizetype pos = 0;
    while (count < 3) {
        int digits = 0;
        parts[count] = ReadDigits(time, pos, 2, digits);
        if (digits == 0)
            return false;
        ++count;
        if (pos == time.size() || time[pos] != QLatin1Char(':'))
            break;
        ++pos;
    }
    if (pos != time.size() || count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return false;
    const TDateTime t = EncodeTime(parts[0], parts[1], parts[2], 0);
    value = date >= 0 ? date + t : date - t;
    return true;
}

} // namespace

TDateTime ParseDateAnyFormat(const QString& AText)
{
    const QString text = AText.trimmed();
    TDateTime value = 0;
    // No form of the list reads a time of day, so the date-time form, which the list would
    // only reach after all of them failed, is tried first: it is what project files hold.
    if (ReadSortableDateTime(text, value))
        return value;
    for (const TDatePattern& p : DatePatterns) {
        if (ReadDatePattern(text, QStringView(p.Pattern), QChar(p.Separator), value))
            return value;
    }
    throw EConvertError(QStringLiteral("Unrecognized date format: %1").arg(AText));
}

QString DateTimeToSortableText(TDateTime ADateTime)
{
    int y, m, d, h, n, s, ms;
    DecodeDate(ADateTime, y, m, d);
    DecodeTime(ADateTime, h, n, s, ms);
    auto pad = [](int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); };
    QString text = pad(y, 4) + QLatin1Char('-') + pad(m, 2) + QLatin1Char('-') + pad(d, 2);
    if (h != 0 || n != 0 || s != 0 || ms != 0)
        text += QLatin1Char(' ') + pad(h, 2) + QLatin1Char(':') + pad(n, 2) + QLatin1Char(':') + pad(s, 2);
    return text;
}

// ---------------------------------------------------------------------------------------
// Identity and system

int64_t NewTimeStampID()
{
    const QDateTime now = HelperNow();
    const QDate d = now.date();
    const QTime t = now.time();
    const QString stamp = QString::asprintf("%d%.2d%.2d%.2d%.2d%.2d%.3d", d.year(), d.month(), d.day(),
                                            t.hour(), t.minute(), t.second(), t.msec());
    uint64_t h = 0;
    for (const QChar c : stamp)
        h = h * 33 + c.unicode();
    const int64_t v = static_cast<int64_t>(h);
    // The one value without a positive counterpart stays as it is.
    if (v == std::numeric_limits<int64_t>::min())
        return v;
    return v < 0 ? -v : v;
}

namespace {

QString ReadLinkTarget(const QString& path)
{
    char buffer[4096];
    const QByteArray native = QFile::encodeName(path);
    const ssize_t n = ::readlink(native.constData(), buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return QString();
    QString target = QFile::decodeName(QByteArray(buffer, static_cast<int>(n)));
    // A replaced executable still counts under its name.
    if (target.endsWith(QLatin1String(" (deleted)")))
        target.chop(10);
    return target;
}

QString ReadFirstField(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray data = f.read(4096);
    const qsizetype end = data.indexOf('\0');
    return QFile::decodeName(end >= 0 ? data.left(end) : data).trimmed();
}

// File name of a process's executable: its exe link when readable (other users' are not),
// else the first word of its command line, else its short name.
QString ProcessExeFileName(const QString& procDir)
{
    QString exe = ReadLinkTarget(procDir + QLatin1String("/exe"));
    if (exe.isEmpty())
        exe = ReadFirstField(procDir + QLatin1String("/cmdline"));
    if (exe.isEmpty())
        exe = ReadFirstField(procDir + QLatin1String("/comm"));
    return QFileInfo(exe).fileName();
}

} // namespace

int CountRunningInstances(const QString& procRoot, const QString& exeFileName)
{
    if (exeFileName.isEmpty())
        return 0;
    const QDir root(procRoot);
    if (!root.exists())
        return 0;
    int count = 0;
    for (const QString& entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        if (ProcessExeFileName(root.filePath(entry)).compare(exeFileName, Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}

int CountRunningInstances()
{
    QString exe;
    if (QCoreApplication::instance())
        exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (exe.isEmpty())
        exe = QFileInfo(ReadLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    return CountRunningInstances(QStringLiteral("/proc"), exe);
}

int LeadingDigitsToInt(const QString& AText)
{
    int64_t value = 0;
    for (const QChar c : AText) {
        if (!IsAsciiDigit(c))
            break;
        value = value * 10 + (c.unicode() - '0');
        if (value > std::numeric_limits<int32_t>::max())
            return 0;
    }
    return static_cast<int>(value);
}

QString ChineseWeekdayName(TDateTime ADate)
{
    static const char16_t* const names[7] = {u"一", u"二", u"三", u"四", u"五", u"六", u"日"};
    return QString::fromUtf16(names[DayOfTheWeek(ADate) - 1]);
}

namespace {

// "zh_CN.UTF-8" -> "zh-CN"; encoding and modifier dropped.
QString NormalizedLanguageName(QString name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == QLatin1Char('.') || name[i] == QLatin1Char('@')) {
            name.truncate(i);
            break;
        }
    }
    name.replace(QLatin1Char('_'), QLatin1Char('-'));
    return name.trimmed();
}

// Simplified Chinese of China, the platform language 2052.
bool IsZhCNLanguage(const QString& name)
{
    const QString n = NormalizedLanguageName(name);
    return n.compare(QLatin1String("zh-CN"), Qt::CaseInsensitive) == 0 ||
           n.compare(QLatin1String("zh-Hans-CN"), Qt::CaseInsensitive) == 0;
}

} // namespace

TUILanguages SystemUILanguages()
{
    TUILanguages result;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(var);
        if (!value.isEmpty())
            result.LanguageIds << value;
    }
    const QLocale system = QLocale::system();
    result.LanguageIds << system.name();
    for (const QString& entry : qEnvironmentVariable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        result.PreferredLanguages << NormalizedLanguageName(entry);
    for (const QString& entry : system.uiLanguages()) {
        if (!result.PreferredLanguages.contains(entry))
            result.PreferredLanguages << entry;
    }
    return result;
}

bool PreferredUILanguagesContainZhCN(const TUILanguages& languages)
{
    if (languages.PreferredLanguages.isEmpty())
        return false;
    const QString first = NormalizedLanguageName(languages.PreferredLanguages.first());
    return first.contains(QLatin1String("zh-CN"), Qt::CaseInsensitive) ||
           first.contains(QLatin1String("zh-Hans-CN"), Qt::CaseInsensitive);
}

bool IsChineseSimplifiedUI(const TUILanguages& languages)
{
    for (const QString& id : languages.LanguageIds) {
        if (IsZhCNLanguage(id))
            return true;
    }
    return PreferredUILanguagesContainZhCN(languages);
}

bool PreferredUILanguagesContainZhCN()
{
    return PreferredUILanguagesContainZhCN(SystemUILanguages());
}

bool IsChineseSimplifiedUI()
{
    return IsChineseSimplifiedUI(SystemUILanguages());
}
