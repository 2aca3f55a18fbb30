#include "projectfilevalues.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "gantthelpers.h"

namespace projectfile {

namespace {

QChar& Separator()
{
    static QChar separator = QLocale::system().decimalPoint().isEmpty() ? QLatin1Char('.')
                                                                       : QLocale::system().decimalPoint().at(0);
    return separator;
}

[[noreturn]] void Fail(const char* name, const QString& text, const char* kind)
{
    throw EProjectFileError(QStringLiteral("The attribute \"%1\" holds \"%2\", which is not a valid %3.")
                                .arg(QLatin1String(name), text.left(80), QLatin1String(kind)));
}

int HexDigit(ushort c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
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

QString LocalDateFormat()
{
    QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

}  // namespace

QString LocalDateText(TDateTime v)
{
    const QDateTime dt = ToQDateTime(v);
    QString text = QLocale::system().toString(dt.date(), LocalDateFormat());
    if (TimeOf(v) != 0)
        text += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    return text;
}

TDateTime ReadLocalDate(const QString& text, const char* name)
{
    const QString format = LocalDateFormat();
    const QLocale locale = QLocale::system();
    const QDateTime withTime = locale.toDateTime(text, format + QStringLiteral(" HH:mm:ss"));
    if (withTime.isValid())
        return FromQDateTime(withTime);
    const QDate date = locale.toDate(text, format);
    if (date.isValid())
        return FromQDate(date);
    return ReadDate(text, name);
}

QString DayCountText(double days)
{
    return DateTimeToSortableText(days);
}

QString PictureText(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("None");
    return QString::fromLatin1(bytes.toHex().toUpper());
}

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

int ReadInt(const QString& text, const char* name)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        Fail(name, text, "integer value");
    return v;
}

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

TDateTime ReadDate(const QString& text, const char* name)
{
    const double v = ReadDayCount(text, name);
    if (v < MinDate || v > MaxDate + 1)
        Fail(name, text, "date between 1899-12-30 and 2100-12-31");
    return v;
}

double ReadDayCount(const QString& text, const char* name)
{
    try {
        const double v = ParseDateAnyFormat(text);
        if (!std::isfinite(v) || std::abs(v) > MaxDate + 1)
            Fail(name, text, "date");
        return v;
    } catch (const EConvertError&) {
        Fail(name, text, "date");
    }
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

QByteArray ReadPicture(const QString& text, const char* name)
{
    if (text.isEmpty() || text == QLatin1String("None"))
        return {};
    if (text.size() % 2 != 0)
        Fail(name, text, "picture");
    QByteArray bytes(text.size() / 2, Qt::Uninitialized);
    const QChar* p = text.constData();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int hi = HexDigit(p[2 * i].unicode());
        const int lo = HexDigit(p[2 * i + 1].unicode());
        if (hi < 0 || lo < 0)
            Fail(name, text, "picture");
        bytes[i] = static_cast<char>(hi * 16 + lo);
    }
    return bytes;
}

int ReadEnumIndex(const QString& text, const QStringList& names, const char* name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    Fail(name, text, "value of its kind");
}

}  // namespace projectfile
