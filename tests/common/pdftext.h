/*
 * ReadObjects cuts the file into numbered objects and keeps each dictionary, plus its stream
 * inflated when the stream is flate-encoded. Pages takes the page order from the /Kids of the
 * page-tree objects and reads each page's media box, font resources and content stream. A font's
 * glyph map is built from its ToUnicode stream only when a run first selects that font, and is
 * then cached by font object. TContentWalker tokenizes one content stream, follows the graphics
 * and text state and returns the runs with their glyph boxes and clip. PageTexts joins each page's
 * run texts.
 */
#pragma once

// The text of each page of a PDF as our printer writes it, read back as a search would find
// it: page contents and fonts' character maps inflated, every shown glyph mapped to its
// characters and placed on the page with the clip it was shown in. Enough for the PDFs the
// tests write, not for any PDF.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QRectF>
#include <algorithm>
#include <QTransform>
#include <QtEndian>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace pdftext {

// One numbered object: the text before its stream (or the whole body when it has none) and the
// stream's bytes.
struct TPdfObject {
    QByteArray Dict;
    QByteArray Stream;  // inflated
};

// qUncompress wants zlib data behind a four-byte big-endian expected length. The length given is
// an estimate of eight times the input plus 1024 bytes, so a 100-byte stream is announced as 1,824
// bytes.
inline QByteArray Inflate(const QByteArray& AData)
{
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(AData.size() * 8 + 1024), sized.data());
    return qUncompress(sized + AData);
}

inline std::map<int, TPdfObject> ReadObjects(const QByteArray& AData)
{
    std::map<int, TPdfObject> objects;
    // Only objects of generation 0 are found.
    static const QRegularExpression start(QStringLiteral("(\\d+) 0 obj"));
    // Read as Latin-1 so that each byte is one character and the match offsets are byte offsets
    // into AData.
    const QString latin = QString::fromLatin1(AData);
    for (auto it = start.globalMatch(latin); it.hasNext();) {
        const auto m = it.next();
        const qsizetype from = m.capturedEnd();
        // The body runs from the header to the next endobj; a header without one ends the reading.
        const qsizetype end = AData.indexOf("endobj", from);
        if (end < 0)
            break;
        TPdfObject object;
        QByteArray body = AData.mid(from, end - from);
        // Seven is the length of stream plus its line feed; the raw bytes stop at the last
        // endstream of the body.
        const qsizetype stream = body.indexOf("stream\n");
        if (stream >= 0) {
            object.Dict = body.left(stream);
            QByteArray raw = body.mid(stream + 7);
            raw.truncate(raw.lastIndexOf("endstream"));
            object.Stream = object.Dict.contains("/FlateDecode") ? Inflate(raw) : raw;
        } else {
            object.Dict = body;
        }
        // An object number seen again replaces the earlier body.
        objects[m.captured(1).toInt()] = object;
    }
    return objects;
}

// "/Key N 0 R" in a dictionary; -1 when absent.
inline int Ref(const QByteArray& ADict, const QByteArray& AKey)
{
    // The key is escaped so that it matches literally; the first match in the dictionary wins.
    const QRegularExpression re(QRegularExpression::escape(QString::fromLatin1(AKey)) +
                                QStringLiteral("\\s+(\\d+)\\s+0\\s+R"));
    const auto m = re.match(QString::fromLatin1(ADict));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Every four hex digits are one UTF-16 code unit and a shorter tail is dropped: "00410042" gives
// "AB", and "004" gives nothing.
inline QString HexText(const QString& AHex)
{
    QString text;
    for (qsizetype i = 0; i + 4 <= AHex.size(); i += 4)
        text += QChar(static_cast<char16_t>(AHex.mid(i, 4).toUInt(nullptr, 16)));
    return text;
}

// Glyph to characters, from a ToUnicode map's bfchar and bfrange entries.
inline QHash<uint, QString> ReadCMap(const QByteArray& ACMap)
{
    QHash<uint, QString> map;
    const QString text = QString::fromLatin1(ACMap);
    static const QRegularExpression chars(QStringLiteral("beginbfchar(.*?)endbfchar"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    // The bfchar entries are read first, so a bfrange covering the same glyph overwrites them.
    for (auto it = chars.globalMatch(text); it.hasNext();)
        for (auto p = pair.globalMatch(it.next().captured(1)); p.hasNext();) {
            const auto m = p.next();
            map[m.captured(1).toUInt(nullptr, 16)] = HexText(m.captured(2));
        }
    static const QRegularExpression ranges(QStringLiteral("beginbfrange(.*?)endbfrange"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(<[0-9A-Fa-f]+>|\\[[^\\]]*\\])"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (auto it = ranges.globalMatch(text); it.hasNext();)
        for (auto r = range.globalMatch(it.next().captured(1)); r.hasNext();) {
            const auto m = r.next();
            const uint first = m.captured(1).toUInt(nullptr, 16);
            const uint last = m.captured(2).toUInt(nullptr, 16);
            const QString target = m.captured(3);
            // An array target gives each glyph from first onward the next string of the array,
            // stopping at last or when the array runs out.
            if (target.startsWith(QLatin1Char('['))) {
                uint g = first;
                for (auto h = hex.globalMatch(target); h.hasNext() && g <= last; ++g)
                    map[g] = HexText(h.next().captured(1));
            } else {
                // A single target is the first glyph's text, and each later glyph adds its offset
                // to the last code unit, so <0003> <0005> <0041> maps 3, 4 and 5 to A, B and C. At
                // most 65,536 glyphs come from one range, which also ends the loop when last is
                // the largest uint.
                const QString base = HexText(target.mid(1, target.size() - 2));
                for (uint g = first; g <= last && g - first < 65536; ++g) {
                    QString t = base;
                    if (!t.isEmpty())
                        t.back() = QChar(static_cast<char16_t>(t.back().unicode() + (g - first)));
                    map[g] = t;
                }
            }
        }
    return map;
}

// One shown glyph: its characters, and where it lies on the page in points from the top
// left: from its origin to the next glyph's (half the font size for a run's last one) across,
// and from the top of capital letters down to the baseline.
struct TPdfGlyph {
    QString Text;
    QRectF Box;
};

// A text run (one BT ... ET) and the area a reader can see while it was shown: the clip of the
// moment, on the page.
struct TPdfRun {
    std::vector<TPdfGlyph> Glyphs;
    // In the same top-left page points as the glyph boxes; it is the clip in force at the run's
    // last shown string.
    QRectF Visible;
    // The font's size in points.
    double Size = 0;
    QString Text() const
    {
        QString text;
        for (const TPdfGlyph& g : Glyphs)
            text += g.Text;
        return text;
    }
    // The first glyph's box seeds the union; a run with no glyphs gives a null rectangle.
    QRectF Bounds() const
    {
        QRectF bounds;
        for (const TPdfGlyph& g : Glyphs)
            bounds = bounds.isNull() ? g.Box : bounds.united(g.Box);
        return bounds;
    }
};

struct TPdfPage {
    // Width and height of the media box; an invalid QSizeF when the page has none.
    QSizeF Size;  // points
    std::vector<TPdfRun> Runs;
};

// The operators and operands of a content stream, walked with the graphics state they set:
// the transformation (q, Q, cm), the clip (a path closed by W n, intersected as its bounding
// box) and the text state (Tf, Tm, Td) of each shown glyph (Tj with a hex string).
class TContentWalker {
public:
    // AFont turns a font resource name without its slash, such as F1, into that font's glyph map,
    // or null. APageHeight turns the stream's upward y into distances from the top.
    TContentWalker(const QByteArray& AStream, double APageHeight, std::function<const QHash<uint, QString>*(const QString&)> AFont)
        : FStream(AStream), FPageHeight(APageHeight), FFont(std::move(AFont))
    {
    }

    // Walks the stream once. The read position FAt is never reset, so a second call on the same
    // walker returns no runs. APage is the first clip, in the stream's own coordinates with y
    // upward.
    std::vector<TPdfRun> Runs(const QRectF& APage)
    {
        std::vector<TPdfRun> runs;
        struct TState {
            QTransform Ctm;
            QRectF Clip;
        };
        TState state{QTransform(), APage};
        std::vector<TState> stack;
        // Set by W or W*, and used by the next path-ending operator, which is when PDF applies a
        // clip.
        bool clipNext = false;
        // tm is the text matrix and tlm the start of the current line; BT resets both.
        QTransform tm;
        QTransform tlm;
        double size = 0;
        const QHash<uint, QString>* cmap = nullptr;
        TPdfRun run;
        std::vector<QByteArray> operands;
        // The AFromEnd-th operand counted from the last, or 0 when there are fewer: for 1 0 0 1 50
        // 700 cm, num(2) is 50 and num(1) is 700.
        auto num = [&operands](size_t AFromEnd) {
            return AFromEnd <= operands.size() ? operands[operands.size() - AFromEnd].toDouble() : 0.0;
        };
        // The bounding box of the path being built, in page points.
        double left = 0, top = 0, right = 0, bottom = 0;
        bool hasPath = false;
        // Each point is mapped through the current transformation first, so the box is in page
        // space.
        auto addPoint = [&](double x, double y) {
            const QPointF p = state.Ctm.map(QPointF(x, y));
            left = hasPath ? std::min(left, p.x()) : p.x();
            right = hasPath ? std::max(right, p.x()) : p.x();
            top = hasPath ? std::min(top, p.y()) : p.y();
            bottom = hasPath ? std::max(bottom, p.y()) : p.y();
            hasPath = true;
        };
        for (QByteArray token; Next(token);) {
            if (!IsOperator(token)) {
                operands.push_back(token);
                continue;
            }
            if (token == "q") {
                stack.push_back(state);
            } else if (token == "Q") {
                if (!stack.empty()) {
                    state = stack.back();
                    stack.pop_back();
                }
            } else if (token == "cm" && operands.size() >= 6) {
                // QTransform takes a b c d e f in PDF order and multiplies row vectors, so putting
                // the new matrix on the left gives PDF's CTM' = M × CTM.
                state.Ctm = QTransform(num(6), num(5), num(4), num(3), num(2), num(1)) * state.Ctm;
            } else if (token == "re" && operands.size() >= 4) {
                // A rectangle adds two opposite corners, and a curve adds its control points as
                // well as its end, so the box can be larger than the curve.
                addPoint(num(4), num(3));
                addPoint(num(4) + num(2), num(3) + num(1));
            } else if ((token == "m" || token == "l") && operands.size() >= 2) {
                addPoint(num(2), num(1));
            } else if (token == "c" && operands.size() >= 6) {
                addPoint(num(6), num(5));
                addPoint(num(4), num(3));
                addPoint(num(2), num(1));
            } else if (token == "W" || token == "W*") {
                clipNext = true;
            } else if (token == "n" || token == "f" || token == "f*" || token == "S" || token == "s" ||
                       token == "B" || token == "B*" || token == "b" || token == "b*") {
                // The clip becomes its intersection with the path's bounding box, or empty when no
                // path was built; every path-ending operator forgets the path.
                if (clipNext)
                    state.Clip = hasPath ? state.Clip.intersected(QRectF(left, top, right - left, bottom - top))
                                         : QRectF();
                clipNext = false;
                hasPath = false;
            } else if (token == "BT") {
                tm = tlm = QTransform();
                run = TPdfRun();
            } else if (token == "ET") {
                if (!run.Glyphs.empty())
                    runs.push_back(run);
                run = TPdfRun();
            } else if (token == "Tf" && operands.size() >= 2) {
                size = num(1);
                // The operand before the size is the font name; its leading slash is cut off.
                cmap = FFont(QString::fromLatin1(operands[operands.size() - 2].mid(1)));
            } else if (token == "Tm" && operands.size() >= 6) {
                tm = tlm = QTransform(num(6), num(5), num(4), num(3), num(2), num(1));
            } else if (token == "Td" && operands.size() >= 2) {
                // Td moves the line start by tx ty in the line's own space, and the text starts
                // there.
                tlm = QTransform::fromTranslate(num(2), num(1)) * tlm;
                tm = tlm;
            } else if (token == "Tj" && !operands.empty() && operands.back().startsWith('<')) {
                // Text space to page space: the text matrix followed by the current
                // transformation.
                const QTransform m = tm * state.Ctm;
                const QPointF origin = m.map(QPointF(0, 0));
                // The font size scaled by the matrix's linear size. With size 12 and a matrix
                // halving both directions, the determinant is 0.25 and the run is 6 points.
                const double points = size * std::sqrt(std::abs(m.determinant()));
                const QString hexText = QString::fromLatin1(operands.back().mid(1, operands.back().size() - 2));
                // Tj does not move the text matrix here, so every glyph of one hex string gets the
                // same origin. Four hex digits are one glyph; a glyph without a map entry becomes
                // U+FFFD.
                for (qsizetype i = 0; i + 4 <= hexText.size(); i += 4) {
                    const uint glyph = hexText.mid(i, 4).toUInt(nullptr, 16);
                    TPdfGlyph g;
                    g.Text = cmap ? cmap->value(glyph, QStringLiteral("\uFFFD")) : QStringLiteral("\uFFFD");
                    const double baseline = FPageHeight - origin.y();
                    // The box is 0.7 em high above the baseline and 0.5 em wide, measured from the
                    // top of the page.
                    g.Box = QRectF(origin.x(), baseline - 0.7 * points, 0.5 * points, 0.7 * points);
                    // The previous glyph of the run reaches to this one's origin.
                    if (!run.Glyphs.empty()) {
                        QRectF& before = run.Glyphs.back().Box;
                        // Only a glyph to the right on the same baseline, within 0.01 points,
                        // stretches the one before; glyphs sharing an origin keep their half-em
                        // width.
                        if (origin.x() > before.left() && std::abs(before.bottom() - baseline) < 0.01)
                            before.setRight(origin.x());
                    }
                    run.Glyphs.push_back(g);
                }
                run.Size = points;
                const QRectF clip = state.Clip;
                // The clip is flipped to top-left: on an 842-point page, a clip from y 100 to 300
                // becomes a rectangle from 542 down to 742.
                run.Visible = QRectF(clip.left(), FPageHeight - clip.bottom(), clip.width(), clip.height());
            }
            // Operands are dropped after every operator, handled or not, so none carries over to
            // the next operator.
            operands.clear();
        }
        return runs;
    }

private:
    static bool IsOperator(const QByteArray& AToken)
    {
        // Operators start with a letter or a quote; numbers, names, strings, arrays and
        // dictionaries do not. An empty token counts as an operand.
        const char c = AToken.isEmpty() ? '0' : AToken[0];
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'' || c == '"';
    }
    // Whitespace and the PDF delimiters end a regular token.
    static bool Delimiter(char c) { return std::isspace(static_cast<unsigned char>(c)) || std::strchr("()<>[]{}/%", c); }

    // Puts the next token in AToken and returns false at the end of the stream. Comments are
    // skipped to the end of their line, and << and >> are one token each. A hex string runs
    // through its closing > or to the end. A literal string follows nested parentheses and skips
    // each backslash-escaped byte.
    bool Next(QByteArray& AToken)
    {
        const qsizetype n = FStream.size();
        for (;;) {
            while (FAt < n && std::isspace(static_cast<unsigned char>(FStream[FAt])))
                ++FAt;
            if (FAt >= n)
                return false;
            const char c = FStream[FAt];
            if (c == '%') {
                while (FAt < n && FStream[FAt] != '\n' && FStream[FAt] != '\r')
                    ++FAt;
                continue;
            }
            const qsizetype from = FAt;
            if (c == '<' && FAt + 1 < n && FStream[FAt + 1] == '<') {
                FAt += 2;
            } else if (c == '>' && FAt + 1 < n && FStream[FAt + 1] == '>') {
                FAt += 2;
            } else if (c == '<') {
                FAt = FStream.indexOf('>', FAt);
                FAt = FAt < 0 ? n : FAt + 1;
            } else if (c == '(') {
                int depth = 0;
                for (; FAt < n; ++FAt) {
                    if (FStream[FAt] == '\\') {
                        ++FAt;
                    } else if (FStream[FAt] == '(') {
                        ++depth;
                    } else if (FStream[FAt] == ')' && --depth == 0) {
                        ++FAt;
                        break;
                    }
                }
            } else if (c == '[' || c == ']' || c == '{' || c == '}') {
                ++FAt;
            } else {
                // Anything else, even a stray delimiter, takes at least one byte, so every call
                // moves forward.
                ++FAt;
                while (FAt < n && !Delimiter(FStream[FAt]))
                    ++FAt;
            }
            AToken = FStream.mid(from, FAt - from);
            return true;
        }
    }

    QByteArray FStream;
    qsizetype FAt = 0;
    double FPageHeight;
    std::function<const QHash<uint, QString>*(const QString&)> FFont;
};

// The pages in page order with their text runs, their glyphs placed on the page.
inline std::vector<TPdfPage> Pages(const QString& AFileName)
{
    std::vector<TPdfPage> pages;
    QFile file(AFileName);
    // A file that cannot be opened gives no pages.
    if (!file.open(QIODevice::ReadOnly))
        return pages;
    const std::map<int, TPdfObject> objects = ReadObjects(file.readAll());
    auto object = [&objects](int AId) -> const TPdfObject* {
        const auto it = objects.find(AId);
        return it == objects.end() ? nullptr : &it->second;
    };
    QList<int> order;
    // The /Kids references of every page-tree object, taken in object-number order, give the page
    // order.
    for (const auto& [id, o] : objects)
        if (o.Dict.contains("/Type /Pages")) {
            static const QRegularExpression kid(QStringLiteral("(\\d+)\\s+0\\s+R"));
            const qsizetype kids = o.Dict.indexOf("/Kids");
            // The list is the text from /Kids to the first closing bracket after it.
            const QByteArray list = o.Dict.mid(kids, o.Dict.indexOf(']', kids) - kids);
            for (auto it = kid.globalMatch(QString::fromLatin1(list)); it.hasNext();)
                order.push_back(it.next().captured(1).toInt());
        }
    // Glyph maps keyed by font object number and shared by all pages. A name the page does not
    // define maps to key -1, which holds an empty map, so its glyphs read as U+FFFD.
    QHash<int, QHash<uint, QString>> cmaps;
    static const QRegularExpression fontEntry(QStringLiteral("/(F\\d+)\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression mediaBox(QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)"));
    for (int id : order) {
        const TPdfObject* page = object(id);
        if (!page)
            continue;
        TPdfPage result;
        const auto box = mediaBox.match(QString::fromLatin1(page->Dict));
        // The size is the media box's upper corner minus its lower one: [0 0 595 842] gives 595 by
        // 842 points.
        if (box.hasMatch())
            result.Size = QSizeF(box.captured(3).toDouble() - box.captured(1).toDouble(),
                                 box.captured(4).toDouble() - box.captured(2).toDouble());
        // Resources come from an indirect object when the page refers to one; otherwise they are
        // looked for in the page dictionary itself.
        QByteArray resources = page->Dict;
        if (const TPdfObject* r = object(Ref(page->Dict, "/Resources")))
            resources = r->Dict;
        QHash<QString, int> fonts;
        const qsizetype fontAt = resources.indexOf("/Font");
        // The font dictionary is the text from /Font to the next >>, and only /F-number entries
        // with references are taken.
        const QByteArray fontDict = fontAt >= 0 ? resources.mid(fontAt, resources.indexOf(">>", fontAt) - fontAt)
                                                : QByteArray();
        for (auto it = fontEntry.globalMatch(QString::fromLatin1(fontDict)); it.hasNext();) {
            const auto m = it.next();
            fonts[m.captured(1)] = m.captured(2).toInt();
        }
        auto cmapOf = [&](const QString& AName) -> const QHash<uint, QString>* {
            const int font = fonts.value(AName, -1);
            if (!cmaps.contains(font)) {
                const TPdfObject* f = object(font);
                const TPdfObject* u = f ? object(Ref(f->Dict, "/ToUnicode")) : nullptr;
                cmaps[font] = u ? ReadCMap(u->Stream) : QHash<uint, QString>();
            }
            return &cmaps[font];
        };
        // Only a single referenced content stream is read; a page without one is kept with no
        // runs.
        if (const TPdfObject* contents = object(Ref(page->Dict, "/Contents"))) {
            TContentWalker walker(contents->Stream, result.Size.height(), cmapOf);
            result.Runs = walker.Runs(QRectF(QPointF(0, 0), result.Size));
        }
        pages.push_back(result);
    }
    return pages;
}

// The pages' texts in page order; each text run (one BT ... ET) on a line of its own.
inline QStringList PageTexts(const QString& AFileName)
{
    // A page without runs gives an empty string, so the list still has one entry per page.
    QStringList texts;
    for (const TPdfPage& page : Pages(AFileName)) {
        QString text;
        for (const TPdfRun& run : page.Runs)
            text += run.Text() + QLatin1Char('\n');
        texts.push_back(text);
    }
    return texts;
}

} // namespace pdftext
