/*
 * Turns a picture's bytes into a text of two hexadecimal digits a byte and back, calling the test
 * hook with each text's length before the work.
 */
#include "picturetext.h"

void (*PictureTextHookForTests)(qsizetype) = nullptr;

QByteArray PictureHexText(const QByteArray& ABytes)
{
    if (PictureTextHookForTests)
        PictureTextHookForTests(2 * ABytes.size());
    return ABytes.toHex().toUpper();
}

int HexDigit(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool PictureBytesFromHex(std::string_view AText, QByteArray& ABytes)
{
    if (PictureTextHookForTests)
        PictureTextHookForTests(static_cast<qsizetype>(AText.size()));
    if (AText.size() % 2 != 0)
        return false;
    // Left uninitialized: every byte is written before it replaces ABytes, and a bad digit returns
    // first, leaving ABytes untouched.
    QByteArray bytes(static_cast<qsizetype>(AText.size() / 2), Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int hi = HexDigit(static_cast<unsigned char>(AText[static_cast<size_t>(2 * i)]));
        const int lo = HexDigit(static_cast<unsigned char>(AText[static_cast<size_t>(2 * i + 1)]));
        if (hi < 0 || lo < 0)
            return false;
        // For example "3f" gives 3 * 16 + 15 = 63.
        out[i] = static_cast<char>(hi * 16 + lo);
    }
    ABytes = std::move(bytes);
    return true;
}
