#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class QWidget;
#include <QStringList>
#include <ostream>

// QString values in GoogleTest messages as text (found by argument-dependent lookup).
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < texts.size(); ++i)
        *os << (i ? ", \"" : "\"") << texts[i].toStdString() << '"';
    *os << '}';
}

namespace testutil {

// A white image of the given size for painting tests.
QImage BlankImage(int width, int height);

// The smallest rectangle holding every pixel of the colour (within 8 a channel); empty when none.
QRect ColourBounds(const QImage& image, QRgb colour);

// Folder of the test fixtures (tests/ in the source tree).
QString DataPath(const QString& relative);
// Lets the decodings of pictures that paints asked for end, and the paints they call for run,
// until a round of events asks for none; sizes a view waits for to hold are taken as held.
void SettlePictures();

// Counts, while it lives, the rows of pictures decoded on the window's thread (none should be).
class TWindowThreadDecodes {
public:
    TWindowThreadDecodes();
    ~TWindowThreadDecodes();
    TWindowThreadDecodes(const TWindowThreadDecodes&) = delete;
    TWindowThreadDecodes& operator=(const TWindowThreadDecodes&) = delete;
    int Rows() const;
};

// The image resized in one step, each pixel the average of the source area it covers (the
// fractions of pixels at its edges weighted by how much of them it covers).
QImage AreaResize(const QImage& ASource, QSize ASize);
// How close two images of one size are (dB of peak signal to noise; 99 when equal).
double Psnr(const QImage& A, const QImage& B);

// Where a person looks at what the tests show: the folder named by QUORVATEL_SCREENSHOT_DIR,
// empty when none is named.
QString ScreenshotDir();

// Saves the picture as <name>.png in the screenshot folder when one is named; true when nothing
// was asked or the file was written.
bool SaveScreenshot(const QImage& image, const QString& name);

// Lays out and paints a widget (shown or not) into a picture of its own size, and saves it as
// above. Dialogs and windows call this after they are filled.
bool SaveScreenshot(QWidget* widget, const QString& name);

} // namespace testutil
