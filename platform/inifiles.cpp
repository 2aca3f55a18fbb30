/*
 * TIniFile holds only a file name. Every read calls Load to parse the whole file into an ordered
 * list of sections, and every write loads that list, edits it and rewrites the whole file through
 * Save. ParseIniText is the line parser behind both Load and TMemIniFile, which parses its text
 * once into lower-cased hashes instead. Section and key lookups ignore case, and values are shaped
 * on reading by Unquote and ParseInteger. Load skips comment and blank lines, so any write drops
 * them from the file.
 */
#include "inifiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include "paths.h"

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName) {}

void ParseIniText(const QString& text, const std::function<void(const QString& section)>& ASection,
                  const std::function<void(const QString& key, const QString& value)>& AEntry)
{
    bool inSection = false;
    // Splitting on '\n' and chopping a trailing '\r' makes CRLF and LF files read alike.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
            continue;
        // A header is any trimmed line in brackets, and its name is trimmed too: "[ Main ]" gives
        // "Main", and "[]" gives an empty name.
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            ASection(trimmed.mid(1, trimmed.size() - 2).trimmed());
            inSection = true;
            continue;
        }
        // Entries above the first header belong to no section and are skipped.
        if (!inSection)
            continue;
        // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c". A line without '='
        // is skipped.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        AEntry(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
}

namespace {

// A pair of enclosing quotes is removed.
QString Unquote(QString v)
{
    // Only a matching pair is removed: "'a\"" stays as it is, and a lone '"' is shorter than two
    // and also stays.
    if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                          (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
        v = v.mid(1, v.size() - 2);
    return v;
}

// Decimal, or hexadecimal after "$" or "0x".
int ParseInteger(const QString& text, int def)
{
    const QString s = text.trimmed();
    bool ok = false;
    // For example, "$1F" and "0x1f" both give 31, and "12" gives 12. Text that does not parse,
    // such as "", "$" or "1.5", gives def.
    int v = s.startsWith(QLatin1Char('$')) ? s.mid(1).toInt(&ok, 16)
          : s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? s.mid(2).toInt(&ok, 16)
                                                                  : s.toInt(&ok);
    return ok ? v : def;
}

} // namespace

QList<TIniFile::Section> TIniFile::Load() const
{
    QList<Section> sections;
    QFile f(FFileName);
    // A missing or unreadable file gives no sections, so every read returns its default.
    if (!f.open(QIODevice::ReadOnly))
        return sections;
    QByteArray data = f.readAll();
    // The UTF-8 byte order mark is dropped so that it is not taken into the first line, where it
    // would stop the first header from starting with '['.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    // Each header appends a new section, even one with a repeated name, and entries go to the last
    // one. sections.last() always exists here because entries come only after a header.
    // FindSection finds only the first of a repeated name, so later ones are written back but
    // never read.
    ParseIniText(
        QString::fromUtf8(data), [&](const QString& name) { sections.append(Section{name, {}}); },
        [&](const QString& key, const QString& value) { sections.last().Entries.append(Entry{key, value}); });
    return sections;
}

bool TIniFile::Save(const QList<Section>& sections)
{
    ForceDirectories(QFileInfo(FFileName).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old file in place.
    QSaveFile f(FFileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const Section& s : sections) {
        // Values are written as they are held, with CRLF line ends and a blank line after each
        // section.
        out += '[' + s.Name.toUtf8() + "]\r\n";
        for (const Entry& e : s.Entries)
            out += e.Key.toUtf8() + '=' + e.Value.toUtf8() + "\r\n";
        out += "\r\n";
    }
    f.write(out);
    return f.commit();
}

int TIniFile::FindSection(const QList<Section>& sections, const QString& name)
{
    for (int i = 0; i < sections.size(); ++i)
        if (sections[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TIniFile::FindEntry(const Section& section, const QString& key)
{
    for (int i = 0; i < section.Entries.size(); ++i)
        if (section.Entries[i].Key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const
{
    // The whole file is read and parsed on every call.
    const QList<Section> sections = Load();
    const int s = FindSection(sections, section);
    if (s < 0)
        return def;
    const int e = FindEntry(sections[s], ident);
    if (e < 0)
        return def;
    return Unquote(sections[s].Entries[e].Value);
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int def) const
{
    // A missing key reads as an empty string, which fails to parse and so yields def.
    return ParseInteger(ReadString(section, ident, QString()), def);
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool def) const
{
    // Any non-zero integer reads as true. Text such as "true" does not parse and gives def.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& ident, double def) const
{
    QString s = ReadString(section, ident, QString()).trimmed();
    // A comma is taken as the decimal point, so "1,5" reads as 1.5.
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : def;
}

bool TIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    QList<Section> sections = Load();
    int s = FindSection(sections, section);
    // A new section goes at the end of the file and a new key at the end of its section. An
    // existing key keeps its place and its spelling, and only its value changes.
    if (s < 0) {
        sections.append(Section{section, {}});
        s = sections.size() - 1;
    }
    const int e = FindEntry(sections[s], ident);
    if (e < 0)
        sections[s].Entries.append(Entry{ident, value});
    else
        sections[s].Entries[e].Value = value;
    return Save(sections);
}

bool TIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    return WriteString(section, ident, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    return WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::WriteFloat(const QString& section, const QString& ident, double value)
{
    // Fifteen significant digits.
    return WriteString(section, ident, QString::number(value, 'g', 15));
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    for (const Section& s : Load())
        names << s.Name;
    return names;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    const QList<Section> sections = Load();
    const int s = FindSection(sections, section);
    if (s >= 0)
        for (const Entry& e : sections[s].Entries)
            keys << e.Key;
    return keys;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const
{
    QStringList lines;
    const QList<Section> sections = Load();
    const int s = FindSection(sections, section);
    if (s >= 0)
        for (const Entry& e : sections[s].Entries)
            lines << e.Key + QLatin1Char('=') + e.Value;
    return lines;
}

bool TIniFile::SectionExists(const QString& section) const
{
    return FindSection(Load(), section) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& ident) const
{
    const QList<Section> sections = Load();
    const int s = FindSection(sections, section);
    return s >= 0 && FindEntry(sections[s], ident) >= 0;
}

bool TIniFile::EraseSection(const QString& section)
{
    QList<Section> sections = Load();
    const int s = FindSection(sections, section);
    // A section or key that is not there counts as deleted, and nothing is written.
    if (s < 0)
        return true;
    sections.removeAt(s);
    return Save(sections);
}

bool TIniFile::DeleteKey(const QString& section, const QString& ident)
{
    QList<Section> sections = Load();
    const int s = FindSection(sections, section);
    if (s < 0)
        return true;
    const int e = FindEntry(sections[s], ident);
    if (e < 0)
        return true;
    sections[s].Entries.removeAt(e);
    return Save(sections);
}

TMemIniFile::TMemIniFile(const QString& text)
{
    // current is always set before an entry is read, because ParseIniText calls the entry callback
    // only after a header.
    QHash<QString, QString>* current = nullptr;
    QHash<QString, QString> ignored;
    ParseIniText(
        text,
        [&](const QString& name) {
            const QString key = name.toLower();
            // A repeated section is not read: the first one of a name holds.
            current = FSections.contains(key) ? &ignored : &FSections[key];
            ignored.clear();
        },
        [&](const QString& key, const QString& value) {
            const QString k = key.toLower();
            // Within a section, the first key of a name keeps its value.
            if (!current->contains(k))
                current->insert(k, value);
        });
}

QString TMemIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const
{
    // Names were stored lower-cased, so the lookups lower-case theirs as well.
    const auto s = FSections.constFind(section.toLower());
    if (s == FSections.constEnd())
        return def;
    const auto v = s->constFind(ident.toLower());
    return v == s->constEnd() ? def : Unquote(*v);
}

int TMemIniFile::ReadInteger(const QString& section, const QString& ident, int def) const
{
    return ParseInteger(ReadString(section, ident, QString()), def);
}

bool TMemIniFile::ReadBool(const QString& section, const QString& ident, bool def) const
{
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

bool TMemIniFile::SectionExists(const QString& section) const
{
    return FSections.contains(section.toLower());
}
