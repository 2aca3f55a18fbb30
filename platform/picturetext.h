#pragma once

// A picture's bytes as a document's text holds them: two hexadecimal digits a byte.

#include <QByteArray>
#include <string_view>

// The value of a hexadecimal digit (either case); -1 for another character.
int HexDigit(unsigned char AChar);
// The text of the bytes, upper-case digits.
QByteArray PictureHexText(const QByteArray& ABytes);
// The bytes of such a text (digits of either case); false, ABytes unchanged, for a text of odd
// length or with a character that is no hexadecimal digit.
bool PictureBytesFromHex(std::string_view AText, QByteArray& ABytes);
// Tests only: called with the length of each text the two above make or read, on the thread
// doing it.
extern void (*PictureTextHookForTests)(qsizetype ALength);
