// Word-wrapping and rich-text measuring of long cell texts (row notes, hints), against the
// straightforward way that measures every growing prefix of a line.

#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include "ganttdrawutils.h"

namespace {

// A note of about `length` characters: words of 1 to 11 letters, a comma now and then.
QString MakeNote(int length)
{
    // A fixed seed gives every run, and both wrapping benchmarks, the very same note for a given
    // length.
    QRandomGenerator random(2024);
    QString text;
    while (text.size() < length) {
        // A separator goes before each word but the first; one in eight on average is a comma and
        // a space.
        if (!text.isEmpty())
            text += random.bounded(8) == 0 ? QStringLiteral(", ") : QStringLiteral(" ");
        const int letters = 1 + random.bounded(11);
        for (int i = 0; i < letters; ++i)
            text += QChar(u'a' + random.bounded(26));
    }
    // The last word can run past `length`, so the note is cut to exactly that many characters.
    return text.left(length);
}

// A markup text of about `length` characters that switches style and colour every few words.
QString MakeRichText(int length)
{
    static const QStringList codes = {"@b", "@d", "@i", "@1", "@0", "@u", "@2", "@d"};
    // The leading "@@" marks the text as markup; without it NaiveRichTextWidth measures the text
    // plain.
    QString text = QStringLiteral("@@");
    const QString note = MakeNote(length);
    int word = 0;
    for (const QString& w : note.split(u' ')) {
        // `word` is raised before indexing, so words 0, 3, 6 and 9 get codes[1], codes[4],
        // codes[7] and codes[2].
        if (word++ % 3 == 0)
            text += codes[word % codes.size()];
        text += w + u' ';
    }
    return text;
}

class TBenchCanvas {
public:
    // FImage is declared before FCanvas, so the image exists when the canvas is built on its
    // address.
    TBenchCanvas() : FImage(400, 400, QImage::Format_RGB32), FCanvas(&FImage)
    {
        FCanvas.Font.Name = QStringLiteral("Segoe UI");
        FCanvas.Font.SetHeight(-12);
    }
    TCanvas& Canvas() { return FCanvas; }

private:
    QImage FImage;
    TCanvas FCanvas;
};

// The rich width character by character through the canvas, as measuring did before.
int NaiveRichTextWidth(TCanvas& canvas, const QString& text)
{
    // Text shorter than two characters, or without the leading "@@", is measured as one plain
    // string.
    if (text.size() < 2 || !text.startsWith(QStringLiteral("@@")))
        return canvas.TextWidth(text);
    int width = 0;
    for (qsizetype i = 2; i < text.size(); ++i) {
        // An '@' with a character after it is a code: both characters are skipped and add no
        // width. Only d, b, u and i change the style. A final lone '@' is measured as text.
        if (text[i] == u'@' && i + 1 < text.size()) {
            const QChar code = text[++i];
            if (code == u'd')
                canvas.Font.Style = TFontStyles();
            else if (code == u'b')
                canvas.Font.Style.Include(TFontStyle::fsBold);
            else if (code == u'u')
                canvas.Font.Style.Include(TFontStyle::fsUnderline);
            else if (code == u'i')
                canvas.Font.Style.Include(TFontStyle::fsItalic);
            continue;
        }
        // Each character is measured alone, so each costs one canvas call and pairs of letters are
        // not measured together.
        width += canvas.TextWidth(QString(text[i]));
    }
    // Back to no style, so the next call starts plain.
    canvas.Font.Style = TFontStyles();
    return width;
}

// Wrapping that measures the whole rest of a line and then every growing prefix of it.
void NaiveWrapTextLines(TCanvas& canvas, const TRect& rect, const QString& text, QStringList& lines)
{
    // Lines inserted after index i are visited later by this same loop, so a long line is cut
    // again and again.
    lines = text.split(u'\n');
    const int room = rect.Width() - CellMarginLeft - CellMarginRight;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i];
        // The whole line is checked with the rich width, but the prefixes below use the plain
        // width.
        if (NaiveRichTextWidth(canvas, line) <= room)
            continue;
        // Prefixes of 1, 2, 3, … characters are measured until one is too wide, which costs time
        // in the square of the line length.
        for (qsizetype k = 1; k <= line.size(); ++k) {
            if (canvas.TextWidth(line.left(k)) > room) {
                const qsizetype cut = line.left(k).lastIndexOf(u' ');
                // Without a space in the overflowing prefix, the line stays whole.
                if (cut >= 0) {
                    lines[i] = line.left(cut);
                    lines.insert(i + 1, line.mid(cut + 1));
                }
                break;
            }
        }
    }
}

void BM_WrapTextLines(benchmark::State& state)
{
    TBenchCanvas bench;
    const QString note = MakeNote(static_cast<int>(state.range(0)));
    QStringList lines;
    for (auto _ : state) {
        WrapTextLines(bench.Canvas(), TRect(0, 0, 200, 100), note, lines, true, true);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_WrapTextLines)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

void BM_WrapTextLines_GrowingPrefix(benchmark::State& state)
{
    TBenchCanvas bench;
    const QString note = MakeNote(static_cast<int>(state.range(0)));
    QStringList lines;
    for (auto _ : state) {
        NaiveWrapTextLines(bench.Canvas(), TRect(0, 0, 200, 100), note, lines);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    // After timing, the library wrapper wraps the same note. Any difference from the
    // straightforward result fails the benchmark.
    QStringList fast;
    WrapTextLines(bench.Canvas(), TRect(0, 0, 200, 100), note, fast, true, true);
    if (fast != lines)
        state.SkipWithError("the two ways of wrapping disagree");
}
BENCHMARK(BM_WrapTextLines_GrowingPrefix)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

void BM_GetRichTextWidth(benchmark::State& state)
{
    TBenchCanvas bench;
    const QString text = MakeRichText(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(GetRichTextWidth(bench.Canvas(), text));
}
BENCHMARK(BM_GetRichTextWidth)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

void BM_GetRichTextWidth_PerCharacterCanvas(benchmark::State& state)
{
    TBenchCanvas bench;
    const QString text = MakeRichText(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(NaiveRichTextWidth(bench.Canvas(), text));
}
BENCHMARK(BM_GetRichTextWidth_PerCharacterCanvas)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

} // namespace

// Fonts need a GUI application.
int main(int argc, char** argv)
{
    // The platform is chosen when the application object is built, so it must be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
