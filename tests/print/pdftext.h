/*
 * Turns a PDF file into one text per page. ReadObjects splits the bytes into numbered objects,
 * each with its dictionary text and its stream, inflated where the dictionary names FlateDecode.
 * PageTexts takes the page order from the page tree's Kids lists, finds each page's fonts through
 * its resources, and reads each font's ToUnicode map with ReadCMap, which uses HexText to turn hex
 * into UTF-16. The maps are cached by font object number across pages while each content stream is
 * walked operator by operator.
 */
#pragma once

// The text of each page of a PDF as our printer writes it, read back as a search would find
// it: page contents and fonts' character maps inflated, every shown glyph mapped to its
// characters, one line per text run. Enough for the PDFs the tests write, not for any PDF.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <map>

namespace pdftext {

struct TPdfObject {
    // Dict is the object's text before "stream\n", or its whole body when it has no stream, and
    // Stream then stays empty.
    QByteArray Dict;
    QByteArray Stream;  // inflated
};

inline QByteArray Inflate(const QByteArray& AData)
{
    // qUncompress expects a 4-byte big-endian length before the zlib data; this supplies eight
    // times the packed size plus 1024, so 1000 packed bytes give 9024.
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(AData.size() * 8 + 1024), sized.data());
    return qUncompress(sized + AData);
}

inline std::map<int, TPdfObject> ReadObjects(const QByteArray& AData)
{
    std::map<int, TPdfObject> objects;
    static const QRegularExpression start(QStringLiteral("(\\d+) 0 obj"));
    // Latin-1 maps each byte to one character, so positions found in latin are byte offsets into
    // AData and can cut it directly.
    const QString latin = QString::fromLatin1(AData);
    for (auto it = start.globalMatch(latin); it.hasNext();) {
        const auto m = it.next();
        const qsizetype from = m.capturedEnd();
        // The body runs from the end of "N 0 obj" to the next "endobj"; with no "endobj" left the
        // scan stops and keeps the objects found so far.
        const qsizetype end = AData.indexOf("endobj", from);
        if (end < 0)
            break;
        TPdfObject object;
        QByteArray body = AData.mid(from, end - from);
        const qsizetype stream = body.indexOf("stream\n");
        if (stream >= 0) {
            object.Dict = body.left(stream);
            // 7 skips "stream\n", and the raw data ends at the last "endstream" of the body.
            QByteArray raw = body.mid(stream + 7);
            raw.truncate(raw.lastIndexOf("endstream"));
            object.Stream = object.Dict.contains("/FlateDecode") ? Inflate(raw) : raw;
        } else {
            object.Dict = body;
        }
        // Objects are keyed by number, only generation 0 is matched, and a later object with the
        // same number replaces the earlier one.
        objects[m.captured(1).toInt()] = object;
    }
    return objects;
}

// "/Key N 0 R" in a dictionary; -1 when absent.
inline int Ref(const QByteArray& ADict, const QByteArray& AKey)
{
    // The key is escaped so its characters match literally; for key "/Contents", "/Contents 12 0
    // R" gives 12.
    const QRegularExpression re(QRegularExpression::escape(QString::fromLatin1(AKey)) +
                                QStringLiteral("\\s+(\\d+)\\s+0\\s+R"));
    const auto m = re.match(QString::fromLatin1(ADict));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

inline QString HexText(const QString& AHex)
{
    QString text;
    // Each four hex digits make one UTF-16 unit and a shorter tail is dropped: "00480069" gives
    // "Hi".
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
    // Each bfchar pair maps one glyph code to its text.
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
            // An array target gives each glyph from first on the next text of the array, stopping
            // at last or when the array runs out.
            if (target.startsWith(QLatin1Char('['))) {
                uint g = first;
                for (auto h = hex.globalMatch(target); h.hasNext() && g <= last; ++g)
                    map[g] = HexText(h.next().captured(1));
            } else {
                // A single target is the text of the first glyph; each later glyph adds its
                // distance from first to the last UTF-16 unit, so <0003> <0005> <0041> maps 3, 4
                // and 5 to A, B and C. At most 65536 glyphs are filled per range.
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

// The pages' texts in page order; each text run (one BT ... ET) on a line of its own.
inline QStringList PageTexts(const QString& AFileName)
{
    QStringList pages;
    QFile file(AFileName);
    // A file that cannot be opened gives an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return pages;
    const std::map<int, TPdfObject> objects = ReadObjects(file.readAll());
    auto object = [&objects](int AId) -> const TPdfObject* {
        const auto it = objects.find(AId);
        return it == objects.end() ? nullptr : &it->second;
    };
    QList<int> order;
    for (const auto& [id, o] : objects)
        if (o.Dict.contains("/Type /Pages")) {
            static const QRegularExpression kid(QStringLiteral("(\\d+)\\s+0\\s+R"));
            const qsizetype kids = o.Dict.indexOf("/Kids");
            const QByteArray list = o.Dict.mid(kids, o.Dict.indexOf(']', kids) - kids);
            for (auto it = kid.globalMatch(QString::fromLatin1(list)); it.hasNext();)
                order.push_back(it.next().captured(1).toInt());
        }
    QHash<int, QHash<uint, QString>> cmaps;
    static const QRegularExpression fontEntry(QStringLiteral("/(F\\d+)\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression op(
        QStringLiteral("/(F\\d+)\\s+[-\\d.]+\\s+Tf|<([0-9A-Fa-f]*)>\\s*Tj|\\bBT\\b|\\bET\\b"));
    for (int id : order) {
        const TPdfObject* page = object(id);
        if (!page)
            continue;
        QByteArray resources = page->Dict;
        // The resources are the referenced object when the page names one, otherwise the page's
        // own dictionary text.
        if (const TPdfObject* r = object(Ref(page->Dict, "/Resources")))
            resources = r->Dict;
        QHash<QString, int> fonts;
        const qsizetype fontAt = resources.indexOf("/Font");
        // The font dictionary runs from "/Font" to the next ">>", and each entry /F<n> N 0 R maps
        // a font name to its object number.
        const QByteArray fontDict = fontAt >= 0 ? resources.mid(fontAt, resources.indexOf(">>", fontAt) - fontAt)
                                                : QByteArray();
        for (auto it = fontEntry.globalMatch(QString::fromLatin1(fontDict)); it.hasNext();) {
            const auto m = it.next();
            fonts[m.captured(1)] = m.captured(2).toInt();
        }
        // Ref reads only a single reference, so a page whose /Contents is an array finds no
        // contents and gets an empty text.
        const TPdfObject* contents = object(Ref(page->Dict, "/Contents"));
        QString text;
        const QHash<uint, QString>* cmap = nullptr;
        if (contents)
            for (auto it = op.globalMatch(QString::fromLatin1(contents->Stream)); it.hasNext();) {
                const auto m = it.next();
                // Tf selects the font: an unknown name becomes -1, and a font without a ToUnicode
                // map caches an empty map, so its glyphs come out as U+FFFD.
                if (!m.captured(1).isEmpty()) {
                    const int font = fonts.value(m.captured(1), -1);
                    if (!cmaps.contains(font)) {
                        const TPdfObject* f = object(font);
                        const TPdfObject* u = f ? object(Ref(f->Dict, "/ToUnicode")) : nullptr;
                        cmaps[font] = u ? ReadCMap(u->Stream) : QHash<uint, QString>();
                    }
                    cmap = &cmaps[font];
                } else if (m.captured(0) == QStringLiteral("ET")) {
                    // ET ends a run with one line break, except when the page text is empty or
                    // already ends in one.
                    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
                        text += QLatin1Char('\n');
                } else if (m.captured(0) != QStringLiteral("BT")) {
                    // A hex string shown with Tj: each four hex digits are a two-byte glyph code
                    // looked up in the current map, and a glyph without an entry, or text before
                    // any Tf, gives U+FFFD. BT adds nothing, and literal strings are not matched
                    // at all.
                    const QString hexText = m.captured(2);
                    for (qsizetype i = 0; i + 4 <= hexText.size(); i += 4) {
                        const uint glyph = hexText.mid(i, 4).toUInt(nullptr, 16);
                        text += cmap ? cmap->value(glyph, QStringLiteral("\uFFFD")) : QStringLiteral("\uFFFD");
                    }
                }
            }
        pages.push_back(text);
    }
    return pages;
}

} // namespace pdftext
