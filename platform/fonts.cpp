#include "fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <array>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "mathutil.h"

QString DefaultFontName()
{
    return QStringLiteral("Tahoma");
}

void EnsureFontSubstitutions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Faces named by the model and by project files that Linux machines do not have.
    const QStringList sans = {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"),
                              QStringLiteral("Liberation Sans"), QStringLiteral("sans-serif")};
    for (const char* name : {"Segoe UI", "Tahoma", "MS Sans Serif", "Microsoft Sans Serif",
                             "Arial", "Verdana", "Calibri"})
        QFont::insertSubstitutions(QString::fromLatin1(name), sans);
}

bool IsFontInstalled(const QString& family)
{
    if (!QGuiApplication::instance())
        return false;
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

TFont::TFont() : Name(DefaultFontName()) {}

int TFont::Size() const
{
    return -MulDiv(FHeight, 72, FPixelsPerInch);
}

void TFont::SetSize(int points)
{
    FHeight = -MulDiv(points, FPixelsPerInch, 72);
}

QFont TFont::ToQFont() const
{
    EnsureFontSubstitutions();
    QFont f(Name);
    // A negative height is the character (em) height; a positive one the cell height,
    // of which the em takes about four fifths in common faces.
    int px = FHeight < 0 ? -FHeight : RoundHalfEven(FHeight * 0.82);
    f.setPixelSize(px > 0 ? px : 1);
    f.setBold(Style.Contains(TFontStyle::fsBold));
    f.setItalic(Style.Contains(TFontStyle::fsItalic));
    f.setUnderline(Style.Contains(TFontStyle::fsUnderline));
    f.setStrikeOut(Style.Contains(TFontStyle::fsStrikeOut));
    if (Pitch == TFontPitch::fpFixed)
        f.setFixedPitch(true);
    if (Quality == TFontQuality::fqNonAntialiased)
        f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

const TFont* TSharedFont::Intern(const TFont& AFont)
{
    // The fonts of a process are few; each is kept to the end of the process.
    static std::mutex mutex;
    static std::deque<TFont> fonts;
    static std::unordered_multimap<size_t, const TFont*> index;
    // The fonts asked for last, tried before the hash: a new cell or bar text takes the default
    // font and then its own, and the rows of a build take a few fonts in turn.
    static std::array<const TFont*, 4> recent{};
    static size_t nextRecent = 0;
    const std::lock_guard<std::mutex> lock(mutex);
    // Every stored property and the resolution, which the comparison of fonts leaves out.
    const auto same = [&AFont](const TFont* AKept) { return *AKept == AFont && AKept->PixelsPerInch() == AFont.PixelsPerInch(); };
    for (const TFont* kept : recent)
        if (kept && same(kept))
            return kept;
    const auto remember = [](const TFont* AKept) {
        recent[nextRecent] = AKept;
        nextRecent = (nextRecent + 1) % recent.size();
        return AKept;
    };
    const size_t key = qHashMulti(0, AFont.Charset, AFont.Color, AFont.Name, AFont.Orientation,
                                  static_cast<int>(AFont.Pitch), static_cast<int>(AFont.Quality), AFont.Height());
    const auto [first, end] = index.equal_range(key);
    for (auto it = first; it != end; ++it)
        if (same(it->second))
            return remember(it->second);
    fonts.push_back(AFont);
    index.emplace(key, &fonts.back());
    return remember(&fonts.back());
}
