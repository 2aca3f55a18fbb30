/*
 * Checks and repairs text so that it holds only what an XML 1.0 document can hold, both for UTF-16
 * text and for UTF-8 bytes. Each repair runs its check first and copies the text only when the
 * check fails. The UTF-8 repair decodes the bytes, runs the UTF-16 repair and encodes the result
 * again.
 */
#include "storabletext.h"

#include <QByteArrayView>

namespace {

constexpr bool IsStorableAscii(unsigned char c)
{
    // Below 0x80, the only control characters that pass are tab, line feed and carriage return, so
    // 0x1 or 0x1F fails.
    return c >= 0x20 || c == 0x9 || c == 0xA || c == 0xD;
}

}  // namespace

bool IsStorableText(QStringView AText)
{
    const qsizetype n = AText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = AText[i].unicode();
        if (c < 0x80) {
            if (!IsStorableAscii(static_cast<unsigned char>(c)))
                return false;
        } else if (QChar::isHighSurrogate(c)) {
            // A high surrogate that is the last unit (i + 1 == n), or that is followed by anything
            // but a low surrogate, is half a pair.
            if (i + 1 == n || !QChar::isLowSurrogate(AText[i + 1].unicode()))
                return false;
            ++i;  // planes above the first are all storable
        } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            return false;
        }
    }
    return true;
}

QString StorableText(const QString& AText)
{
    if (IsStorableText(AText))
        return AText;
    QString result = AText;
    const qsizetype n = result.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = result[i].unicode();
        // A valid pair is stepped over whole, so every surrogate that reaches the else branch is
        // lone and is replaced.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(result[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(c) || !IsStorableChar(c))
            result[i] = QChar(UnstorableReplacement);
    }
    return result;
}

bool IsStorableUtf8(std::string_view AText)
{
    bool ascii = true;
    for (const char ch : AText) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x80)
            ascii = false;
        else if (!IsStorableAscii(c))
            return false;
    }
    // Pure ASCII was fully checked by the loop above, so no decoding is needed.
    if (ascii)
        return true;
    // Valid UTF-8 holds no surrogates; of the rest only U+FFFE and U+FFFF are not storable.
    return QByteArrayView(AText.data(), static_cast<qsizetype>(AText.size())).isValidUtf8() &&
           AText.find("\xEF\xBF\xBE") == std::string_view::npos && AText.find("\xEF\xBF\xBF") == std::string_view::npos;
}

QByteArray StorableUtf8(std::string_view AText)
{
    const QByteArray bytes(AText.data(), static_cast<qsizetype>(AText.size()));
    if (IsStorableUtf8(AText))
        return bytes;
    // The decoder turns what is no UTF-8 into U+FFFD already.
    return StorableText(QString::fromUtf8(bytes)).toUtf8();
}
