/*
 * Converts project-file attribute values between their text and program forms: floats, sortable
 * and local dates, day counts, pictures, enum identifiers, colours and GUIDs. Every float write
 * uses one shared decimal separator, which SetDecimalSeparator changes for all later writes. The
 * ReadWritten functions take raw text, accept only the exact forms the writers produce and return
 * false on anything else, leaving the value untouched. The Read functions accept wider forms and
 * throw EProjectFileError naming the attribute. A TLocalDateFormat holds the system locale's short
 * format, widened to four-digit years, and its month names, so one instance can read many dates.
 */
#include "projectfilevalues.h"

#include <QDateTime>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "colornames.h"
#include "gantthelpers.h"
#include "picturetext.h"

namespace projectfile {

namespace {

// A function-local static, set once from the system locale's decimal point ('.' when that is
// empty). It is returned by reference so that SetDecimalSeparator changes the same object every
// later FloatText reads.
QChar& Separator()
{
    static QChar separator = QLocale::system().decimalPoint().isEmpty() ? QLatin1Char('.')
                                                                       : QLocale::system().decimalPoint().at(0);
    return separator;
}

// Quotes at most 80 characters of the offending text in the message, and never returns.
[[noreturn]] void Fail(const char* name, const QString& text, const char* kind)
{
    throw EProjectFileError(QStringLiteral("The attribute \"%1\" holds \"%2\", which is not a valid %3.")
                                .arg(QLatin1String(name), text.left(80), QLatin1String(kind)));
}

}  // namespace

QChar DecimalSeparator()
{
    return Separator();
}

void SetDecimalSeparator(QChar separator)
{
    Separator() = separator;
}

// Writes up to 15 significant digits, then rewrites any exponent with an upper-case E, no plus
// sign and no leading zeros. The separator is swapped last, so with ',' the value 1.5e-07 becomes
// "1,5E-7".
QString FloatText(double v)
{
    QString text = QString::number(v, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // 1e+20 -> 1E20, 1.5e-07 -> 1.5E-7
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        bool negative = exponent.startsWith(QLatin1Char('-'));
        if (exponent.startsWith(QLatin1Char('+')) || negative)
            exponent.remove(0, 1);
        // Keeps at least one digit, so an exponent of "00" becomes "0", not empty.
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        text = mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    if (Separator() != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), Separator());
    return text;
}

QString DateText(TDateTime v)
{
    return DateTimeToSortableText(v);
}

namespace {

// Widens a two-digit year so dates round-trip: "dd.MM.yy" becomes "dd.MM.yyyy". A format that
// already has "yyyy" is left as it is.
QString LocalDateFormat()
{
    QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

}  // namespace

TLocalDateFormat::TLocalDateFormat() : FLocale(QLocale::system()), FFormat(LocalDateFormat())
{
    // Month names are loaded only when the format has MMM; a format with MMMM also loads them, but
    // ReadWritten rejects it and leaves it to the locale parser.
    if (FFormat.contains(QLatin1String("MMM")))
        for (int m = 1; m <= 12; ++m)
            FMonthNames << FLocale.monthName(m, QLocale::ShortFormat);
}

// Any time is added as " HH:mm:ss", which drops milliseconds. This is the exact nine-character
// tail that ReadWritten accepts.
QString TLocalDateFormat::Text(TDateTime v) const
{
    QString text = FLocale.toString(ToQDate(v), FFormat);
    if (TimeOf(v) != 0) {
        int h, n, s, ms;
        DecodeTime(v, h, n, s, ms);
        text += QLatin1Char(' ') + QTime(h, n, s, ms).toString(QStringLiteral("HH:mm:ss"));
    }
    return text;
}

namespace {

// Reads digits at pos: at least min, at most max of them.
bool ReadNumber(QStringView text, qsizetype& pos, int min, int max, int& value)
{
    // Stops after max digits even when more follow: "123" with max 2 gives 12 and leaves pos on
    // the '3'.
    value = 0;
    int n = 0;
    while (n < max && pos < text.size() && text[pos] >= QLatin1Char('0') && text[pos] <= QLatin1Char('9')) {
        value = value * 10 + (text[pos].unicode() - '0');
        ++pos;
        ++n;
    }
    return n >= min;
}

}  // namespace

// What Text writes, read without the locale's general parser (which is slow): the format's
// sections one by one, the result accepted only when writing it gives the same text back.
// Anything else (another format, names of days ...) is left to the parser.
bool TLocalDateFormat::ReadWritten(const QString& text, TDateTime& value) const
{
    // The format is walked in runs of one character. For d, dd, M and MM the run length is the
    // fewest digits allowed (two at most), MMM matches a short month name, and yyyy takes exactly
    // four digits. Any other letter or a quote rejects the text, and every other character must
    // appear in the text as it is.
    int year = -1, month = -1, day = -1;
    qsizetype pos = 0;
    const QStringView format(FFormat);
    for (qsizetype f = 0; f < format.size();) {
        const QChar ch = format[f];
        qsizetype run = 1;
        while (f + run < format.size() && format[f + run] == ch)
            ++run;
        if (ch == QLatin1Char('d') && run <= 2) {
            if (!ReadNumber(text, pos, static_cast<int>(run), 2, day))
                return false;
        } else if (ch == QLatin1Char('M') && run <= 2) {
            if (!ReadNumber(text, pos, static_cast<int>(run), 2, month))
                return false;
        } else if (ch == QLatin1Char('M') && run == 3) {
            month = -1;
            // Takes the first month name that the text starts with at pos; the loop stops as soon
            // as a month is set.
            for (int m = 1; m <= FMonthNames.size() && month < 0; ++m) {
                const QString& name = FMonthNames[m - 1];
                if (!name.isEmpty() && QStringView(text).mid(pos).startsWith(name)) {
                    month = m;
                    pos += name.size();
                }
            }
            if (month < 0)
                return false;
        } else if (ch == QLatin1Char('y') && run == 4) {
            if (!ReadNumber(text, pos, 4, 4, year))
                return false;
        } else if (ch.isLetter() || ch == QLatin1Char('\'')) {
            return false;
        } else {
            for (qsizetype k = 0; k < run; ++k, ++pos)
                if (pos >= text.size() || text[pos] != ch)
                    return false;
        }
        f += run;
    }
    if (year < 0 || month < 0 || day < 0)
        return false;
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    // Only the last checked date and its written text are kept, so a run of equal dates formats
    // once. The round trip rejects what Text would not write: with format "d.M.yyyy", "01.03.2024"
    // reads but writes as "1.3.2024", so it returns false.
    if (date != FCheckedDate) {
        FCheckedText = FLocale.toString(date, FFormat);
        FCheckedDate = date;
    }
    if (FCheckedText != QStringView(text).left(pos))
        return false;
    TDateTime time = 0;
    if (pos < text.size()) {
        // " HH:mm:ss"
        const QStringView rest = QStringView(text).mid(pos);
        // The tail must be exactly a blank, HH, ':', mm, ':', ss; the digits sit at offsets 1, 4
        // and 7.
        if (rest.size() != 9 || rest[0] != QLatin1Char(' ') || rest[3] != QLatin1Char(':') || rest[6] != QLatin1Char(':'))
            return false;
        int parts[3];
        for (int k = 0; k < 3; ++k) {
            qsizetype at = 1 + 3 * k;
            if (!ReadNumber(rest, at, 2, 2, parts[k]))
                return false;
        }
        if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
            return false;
        // Turned into a fraction of a day: 12:00:00 gives 43200000 / 86400000 = 0.5.
        time = QTime(parts[0], parts[1], parts[2]).msecsSinceStartOfDay() / 86400000.0;
    }
    const TDateTime d = FromQDate(date);
    // Before day zero the time moves the value further from zero: day -1 at noon becomes -1.5.
    // MaxDate + 1 admits times on the last day.
    value = d >= 0 ? d + time : d - time;
    return value >= MinDate && value <= MaxDate + 1;
}

// Tries the fast reader first, then the locale parser with a time, then without one. Last comes
// ReadDate, which throws when nothing could read the text.
TDateTime TLocalDateFormat::Read(const QString& text, const char* name) const
{
    TDateTime value = 0;
    if (ReadWritten(text, value))
        return value;
    const QDateTime withTime = FLocale.toDateTime(text, FFormat + QStringLiteral(" HH:mm:ss"));
    if (withTime.isValid())
        return FromQDateTime(withTime);
    const QDate date = FLocale.toDate(text, FFormat);
    if (date.isValid())
        return FromQDate(date);
    return ReadDate(text, name);
}

// Each call builds a new TLocalDateFormat and queries the locale again; code that reads or writes
// many dates should keep one instance.
QString LocalDateText(TDateTime v)
{
    return TLocalDateFormat().Text(v);
}

TDateTime ReadLocalDate(const QString& text, const char* name)
{
    return TLocalDateFormat().Read(text, name);
}

QString DayCountText(double days)
{
    return DateTimeToSortableText(days);
}

// An empty picture is written as "None", which ReadPictureText reads back as no picture.
QString PictureText(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("None");
    return QString::fromLatin1(PictureHexText(bytes));
}

// A text that could not be read as picture bytes was kept by ReadPictureText and is written back
// unchanged.
QString PictureText(const TPicture& APicture)
{
    if (!APicture.KeptText().isEmpty())
        return QString::fromUtf8(APicture.KeptText());
    return PictureText(APicture.Bytes());
}

// The overloads are chosen by a null pointer of the enum type. A name's place in its list is the
// index ReadEnumIndex returns for it.
const QStringList& EnumIdents(const TPenStyle*)
{
    static const QStringList names = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot",
                                      "psClear", "psInsideFrame", "psUserStyle", "psAlternate"};
    return names;
}

const QStringList& EnumIdents(const TBrushStyle*)
{
    static const QStringList names = {"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                      "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
    return names;
}

const QStringList& EnumIdents(const TGradientDirection*)
{
    static const QStringList names = {"gdHorizontal", "gdVertical"};
    return names;
}

const QStringList& EnumIdents(const TFontPitch*)
{
    static const QStringList names = {"fpDefault", "fpVariable", "fpFixed"};
    return names;
}

const QStringList& EnumIdents(const TFontQuality*)
{
    static const QStringList names = {"fqDefault", "fqDraft", "fqProof", "fqNonAntialiased",
                                      "fqAntialiased", "fqClearType", "fqClearTypeNatural"};
    return names;
}

const QStringList& EnumIdents(const TFontStyle*)
{
    static const QStringList names = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
    return names;
}

// Accepts an optional '-' and one to ten digits, with no '+', blanks or other characters. Ten
// digits cannot overflow the 64-bit sum, and the range check then rejects "2147483648" but accepts
// "-2147483648".
bool ReadWrittenInt(const char* text, int& v)
{
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    qint64 n = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (++digits > 10)
            return false;
        else
            n = n * 10 + (*p - '0');
    if (*p || digits == 0)
        return false;
    n = negative ? -n : n;
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return false;
    v = static_cast<int>(n);
    return true;
}

// Any written integer counts, and non-zero means true. "True" is not taken here; ReadBool reads
// it.
bool ReadWrittenBool(const char* text, bool& v)
{
    int n = 0;
    if (!ReadWrittenInt(text, n))
        return false;
    v = n != 0;
    return true;
}

// Takes only digits with an optional '.' and more digits, so "1.", ".5", "1,5" and exponents are
// all rejected.
bool ReadWrittenFloat(const char* text, double& v)
{
    const char* p = text + (*text == '-');
    const char* digits = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    if (p == digits)
        return false;
    if (*p == '.') {
        const char* fraction = ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (p == fraction)
            return false;
    }
    // Longer texts (and other forms) go the general way, which decides what they mean.
    if (*p || p - text > 30)
        return false;
    double n = 0;
    const auto [end, error] = std::from_chars(text, p, n);
    if (error != std::errc() || end != p || !std::isfinite(n))
        return false;
    v = n;
    return true;
}

bool ReadWrittenGuid(const char* text, TGUID& v)
{
    if (text[0] != '{' || std::strlen(text) != 38 || text[37] != '}')
        return false;
    const TGUID g = QUuid::fromString(QLatin1StringView(text, 38));
    if (g.isNull())
        return false;
    v = g;
    return true;
}

// '$' and one to eight hex digits, so "$FF" gives 255. A ninth digit is rejected before it can
// shift the value out of 32 bits.
bool ReadWrittenColour(const char* text, TColor& v)
{
    if (text[0] == '$') {
        quint32 n = 0;
        int digits = 0;
        for (const char* p = text + 1; *p; ++p, ++digits) {
            const int d = HexDigit(static_cast<unsigned char>(*p));
            if (d < 0 || digits == 8)
                return false;
            n = n * 16 + static_cast<quint32>(d);
        }
        if (digits == 0)
            return false;
        v = static_cast<TColor>(n);
        return true;
    }
    // Identifiers as written; the first of the list that matches, as the general reader.
    static const std::vector<std::pair<QByteArray, TColor>> idents = [] {
        std::vector<std::pair<QByteArray, TColor>> list;
        for (const QString& name : ColorIdentNames()) {
            TColor c = 0;
            if (IdentToColor(name, c))
                list.emplace_back(name.toLatin1(), c);
        }
        return list;
    }();
    for (const auto& [name, colour] : idents)
        if (name == text) {
            v = colour;
            return true;
        }
    return false;
}

// A trimmed integer comes first, so " 0 " reads as false. The words True and False are compared
// without trimming and with case ignored.
bool ReadBool(const QString& text, const char* name)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (ok)
        return n != 0;
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    Fail(name, text, "boolean value");
}

// Base-10 conversion; a value outside int's range fails just as non-digits do.
int ReadInt(const QString& text, const char* name)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        Fail(name, text, "integer value");
    return v;
}

// Both separators are read by turning commas into points: "1,5" gives 1.5. More than one point is
// rejected, so "1,000.5" fails rather than being read with a thousands mark. Infinite and NaN
// values are rejected too.
double ReadFloat(const QString& text, const char* name)
{
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || t.count(QLatin1Char('.')) > 1)
        Fail(name, text, "floating point value");
    return v;
}

QString DateRangeText()
{
    return QStringLiteral("%1 and %2").arg(ToQDate(MinDate).toString(Qt::ISODate), ToQDate(MaxDate).toString(Qt::ISODate));
}

namespace {

[[noreturn]] void DateOutOfRange(const char* name, const QString& text)
{
    throw EProjectFileError(
        QStringLiteral("The attribute \"%1\" holds \"%2\", a date outside the days this program holds (%3).")
            .arg(QLatin1String(name), text.left(80), DateRangeText()));
}

}  // namespace

// Inclusive range MinDate to MaxDate + 1, so the end of the last day is kept.
TDateTime ReadDate(const QString& text, const char* name)
{
    const double v = ReadUnboundedDate(text, name);
    if (v < MinDate || v > MaxDate + 1)
        DateOutOfRange(name, text);
    return v;
}

// A conversion error from the general date parser, or a non-finite result, becomes an
// EProjectFileError for the attribute.
TDateTime ReadUnboundedDate(const QString& text, const char* name)
{
    try {
        const double v = ParseDateAnyFormat(text);
        if (!std::isfinite(v))
            Fail(name, text, "date");
        return v;
    } catch (const EConvertError&) {
        Fail(name, text, "date");
    }
}

// Day counts may be negative, so the bound applies to their size: -5 passes where ReadDate would
// reject it.
double ReadDayCount(const QString& text, const char* name)
{
    const double v = ReadUnboundedDate(text, name);
    // A valid date all the same: said as the other dates out of range are.
    if (std::abs(v) > MaxDate + 1)
        DateOutOfRange(name, text);
    return v;
}

TColor ReadColour(const QString& text, const char* name)
{
    TColor c = 0;
    if (!TryStringToColor(text, c))
        Fail(name, text, "colour");
    return c;
}

TGUID ReadGuid(const QString& text, const char* name)
{
    const TGUID g = StringToGUID(text.trimmed());
    if (g.isNull() && text.trimmed() != QLatin1String("{00000000-0000-0000-0000-000000000000}"))
        Fail(name, text, "GUID");
    return g;
}

bool ReadPictureBytes(const char* AText, QByteArray& ABytes)
{
    return ReadPictureBytes(std::string_view(AText), ABytes);
}

bool ReadPictureBytes(std::string_view AText, QByteArray& ABytes)
{
    return PictureBytesFromHex(AText, ABytes);
}

// Empty text or "None" means no picture and is a success. Text that is not picture hex is kept on
// the picture and gives false. Otherwise the result is true only when TakeBytes reports the
// picture as shown.
bool ReadPictureText(const char* AText, TPicture& APicture, int AMaxSide)
{
    if (!*AText || std::strcmp(AText, "None") == 0)
        return true;
    QByteArray bytes;
    if (!ReadPictureBytes(AText, bytes)) {
        APicture.KeepText(QByteArray(AText));
        return false;
    }
    // Walked, not decoded: a picture is decoded when it is drawn.
    return APicture.TakeBytes(bytes, AMaxSide) == TPicture::TLoad::Shown;
}

// Turns a picture's load state into the sentence for the open warnings. The Pixels and None
// refusals share the pixel-limit text, and states with no reason of their own get the general
// damaged-or-unknown-format text.
QString PictureNotShownReason(const TPicture& APicture)
{
    switch (APicture.Load()) {
    case TPicture::TLoad::Text:
        return QStringLiteral("its text is not the hexadecimal digits of a picture");
    case TPicture::TLoad::TooLarge: {
        const QSize size = APicture.DeclaredSize();
        switch (APicture.Refusal()) {
        case TPicture::TRefusal::Scans:
            return QStringLiteral("it is a JPEG of more than %1 scans, more than any program writes")
                .arg(TPicture::MaxJpegScans);
        case TPicture::TRefusal::Memory:
            return QStringLiteral("it is %1 x %2 pixels, and decoding it would take more than %3 MB")
                .arg(size.width())
                .arg(size.height())
                .arg(TPicture::MaxDecodeMegabytes);
        case TPicture::TRefusal::Pixels:
        case TPicture::TRefusal::None:
            break;
        }
        // The pixel limit depends on the picture's bytes; it is shown in whole millions, rounded
        // down.
        return QStringLiteral("it is %1 x %2 pixels, more than the %3 million pixels a picture may have")
            .arg(size.width())
            .arg(size.height())
            .arg(TPicture::MaxPixelsOf(APicture.Bytes()) / 1'000'000);
    }
    case TPicture::TLoad::TooSlow:
        return QStringLiteral("it takes too long to decode");
    case TPicture::TLoad::Stopped:
    case TPicture::TLoad::NoPicture:
    case TPicture::TLoad::Shown:
        break;
    }
    return QStringLiteral("its bytes hold no picture of a format this program reads, or a damaged one");
}

// Case is ignored, so "PSDASH" gives 1 for pen styles. The first match wins, and no match throws.
int ReadEnumIndex(const QString& text, const QStringList& names, const char* name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    Fail(name, text, "value of its kind");
}

}  // namespace projectfile
