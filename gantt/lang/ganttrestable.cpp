/*
 * Reads the compiled-in text tables. LoadResTable registers the Qt resources once and takes the
 * root file and the area files of one table index from ResTablePaths. It parses each file with
 * ParseResTable and merges the entries, reporting an id that a later file names again.
 * ParseResTable decodes UTF-8 and checks each LF-separated line, gathering every problem as an
 * error with its line number instead of stopping, and keeps the good lines. Unescape turns the
 * three escapes of the text column into characters.
 */
#include "ganttrestable.h"

#include <QFile>
#include <QStringDecoder>

// Q_INIT_RESOURCE must stand outside any namespace. The tables live in this static library,
// whose resource object is linked only when something refers to it.
static void InitLangResources()
{
    Q_INIT_RESOURCE(lang);
    Q_INIT_RESOURCE(lang_app);
    Q_INIT_RESOURCE(lang_file);
    Q_INIT_RESOURCE(lang_ai);
    Q_INIT_RESOURCE(lang_network);
    Q_INIT_RESOURCE(lang_print);
    Q_INIT_RESOURCE(lang_dialogs);
}

namespace {

// Undoes the escapes of one text; false on a backslash that starts no escape.
bool Unescape(QStringView raw, QString& text)
{
    // On false, text holds a partial result; ParseResTable then drops the line.
    text.clear();
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != u'\\') {
            text += c;
            continue;
        }
        // A backslash at the very end, as in "abc\", has nothing left to escape.
        if (++i == raw.size())
            return false;
        switch (raw[i].unicode()) {
        case u't': text += u'\t'; break;
        case u'n': text += u'\n'; break;
        case u'\\': text += u'\\'; break;
        default: return false;
        }
    }
    return true;
}

} // namespace

TResTable ParseResTable(const QByteArray& utf8)
{
    TResTable table;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString content = decoder(utf8);
    // One invalid byte rejects the whole file: one error and no entries.
    if (decoder.hasError()) {
        table.Errors << QStringLiteral("the file is not valid UTF-8");
        return table;
    }

    bool named[ResIdCount] = {};
    // Splitting on LF only leaves a CR inside the line for the check below. The empty piece after
    // a final LF is skipped as an empty line.
    const QList<QStringView> lines = QStringView(content).split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QStringView line = lines[n];
        const QString where = QStringLiteral("line %1: ").arg(n + 1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.contains(u'\r')) {
            table.Errors << where + QStringLiteral("carriage return (lines end in LF)");
            continue;
        }
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0) {
            table.Errors << where + QStringLiteral("no tab between id and text");
            continue;
        }
        // The id is everything before the first tab; later tabs belong to the text, so
        // "rsSort<TAB>a<TAB>b" gives the text "a<TAB>b".
        const QStringView name = line.left(tab);
        TResId id;
        if (!ResIdFromName(name, id)) {
            table.Errors << where + QStringLiteral("unknown id \"%1\"").arg(name);
            continue;
        }
        // The first accepted line of an id wins. An id is marked only once its line is accepted,
        // so after a line rejected for its escape, a later line with the same id is taken.
        if (named[static_cast<int>(id)]) {
            table.Errors << where + QStringLiteral("\"%1\" named twice").arg(name);
            continue;
        }
        QString text;
        if (!Unescape(line.mid(tab + 1), text)) {
            table.Errors << where + QStringLiteral("a backslash that starts no escape (\\t, \\n, \\\\)");
            continue;
        }
        named[static_cast<int>(id)] = true;
        table.Entries.push_back({id, std::move(text)});
    }
    return table;
}

QString ResTablePath(int tableIndex)
{
    // An index with no language code yields an empty path, which ResTablePaths and LoadResTable
    // treat as no table.
    const QString code = tableIndex == DefaultTableIndex ? QStringLiteral("default") : LanguageCode(tableIndex);
    return code.isEmpty() ? QString() : QStringLiteral(":/lang/%1.txt").arg(code);
}

QStringList ResTablePaths(int tableIndex)
{
    const QString first = ResTablePath(tableIndex);
    if (first.isEmpty())
        return {};
    // The bare file name, for example "de.txt" from ":/lang/de.txt", is reused under each area.
    const QString name = first.mid(first.lastIndexOf(u'/') + 1);
    QStringList paths{first};
    for (const char* area : ResTableAreas)
        paths << QStringLiteral(":/lang/%1/%2").arg(QLatin1String(area), name);
    return paths;
}

TResTable LoadResTable(int tableIndex)
{
    // The comma expression runs InitLangResources only on the first call, as the initialiser of a
    // function-local static.
    static const bool resourcesReady = (InitLangResources(), true);
    Q_UNUSED(resourcesReady);

    const QStringList paths = ResTablePaths(tableIndex);
    TResTable merged;
    if (paths.isEmpty()) {
        merged.Errors << QStringLiteral("no table for index %1").arg(tableIndex);
        return merged;
    }
    // Shared by all the files of the table. The root file's entry therefore wins over an area's,
    // and among the areas the order of ResTableAreas decides.
    bool named[ResIdCount] = {};
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // Every language has its root table; an area may not have its file yet.
            if (path == paths.first())
                merged.Errors << QStringLiteral("no table \"%1\"").arg(path);
            continue;
        }
        TResTable part = ParseResTable(file.readAll());
        for (const QString& error : part.Errors)
            merged.Errors << path + QStringLiteral(", ") + error;
        for (TResTableEntry& entry : part.Entries) {
            bool& seen = named[static_cast<int>(entry.Id)];
            if (seen) {
                merged.Errors << path + QStringLiteral(": \"%1\" named in two files").arg(ResIdName(entry.Id));
                continue;
            }
            seen = true;
            merged.Entries.push_back(std::move(entry));
        }
    }
    return merged;
}
