#pragma once

#include <QFont>
#include <QString>

#include "colors.h"
#include "sets.h"

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

enum class TFontPitch { fpDefault, fpVariable, fpFixed };
enum class TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural };

constexpr int DEFAULT_CHARSET = 1;

// A font as the model stores it: the nine stored properties. Height is the primary size:
// negative for a character height in pixels, positive for a cell height; Size is in points
// at the font's pixels per inch. Converted to QFont only when painting.
class TFont {
public:
    static constexpr int DefaultPixelsPerInch = 96;
    // The largest size in points, of either sign, that a project file holds.
    static constexpr int MaxSize = 1000;

    TFont();

    int Charset = DEFAULT_CHARSET;
    TColor Color = clWindowText;
    QString Name;
    int Orientation = 0;
    TFontPitch Pitch = TFontPitch::fpDefault;
    TFontQuality Quality = TFontQuality::fqDefault;
    TFontStyles Style;

    int Height() const { return FHeight; }
    void SetHeight(int value) { FHeight = value; }
    int Size() const;
    void SetSize(int points);
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int ppi) { FPixelsPerInch = ppi > 0 ? ppi : DefaultPixelsPerInch; }

    // Copies every stored property (as Delphi's TFont.Assign does).
    void Assign(const TFont& other) { *this = other; }

    friend bool operator==(const TFont& a, const TFont& b)
    {
        // A copy shares the name's characters, so copies compare without reading them.
        return a.Charset == b.Charset && a.Color == b.Color && a.Orientation == b.Orientation &&
               a.Pitch == b.Pitch && a.Quality == b.Quality && a.Style == b.Style && a.FHeight == b.FHeight &&
               a.Name.size() == b.Name.size() && (a.Name.constData() == b.Name.constData() || a.Name == b.Name);
    }

    // The face to paint with; "Segoe UI", "Tahoma" and other names that are not installed
    // resolve to an installed sans-serif face.
    QFont ToQFont() const;

private:
    int FHeight = -11;
    int FPixelsPerInch = DefaultPixelsPerInch;
};

// A font value held once per process: the many cells and bar texts that show the same font
// share one copy instead of carrying their own. It reads as a TFont; assigning looks the
// value up (fonts are never changed in place, so a shared copy never changes under anyone).
class TSharedFont {
public:
    TSharedFont() : FFont(Intern(TFont())) {}
    explicit TSharedFont(const TFont& AFont) : FFont(Intern(AFont)) {}
    TSharedFont& operator=(const TFont& AFont)
    {
        FFont = Intern(AFont);
        return *this;
    }
    const TFont& operator*() const { return *FFont; }
    const TFont* operator->() const { return FFont; }
    operator const TFont&() const { return *FFont; }

private:
    static const TFont* Intern(const TFont& AFont);
    const TFont* FFont;
};

// Name of the platform's default face, used where a font keeps the platform default.
QString DefaultFontName();

// Registers the substitutions of the face names that the model uses; safe to call often.
void EnsureFontSubstitutions();

// Whether a face of that name is installed (not substituted).
bool IsFontInstalled(const QString& family);
