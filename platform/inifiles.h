#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

// An INI file with the Windows INI-file semantics: section and key names compare without regard
// to case, every write reaches the disk at once, reads see the file as it is now, values
// keep their text (a pair of enclosing quotes is removed), and a missing file reads as empty.
class TIniFile {
public:
    explicit TIniFile(const QString& fileName);

    const QString& FileName() const { return FFileName; }

    QString ReadString(const QString& section, const QString& ident, const QString& def) const;
    int ReadInteger(const QString& section, const QString& ident, int def) const;
    bool ReadBool(const QString& section, const QString& ident, bool def) const;
    double ReadFloat(const QString& section, const QString& ident, double def) const;

    bool WriteString(const QString& section, const QString& ident, const QString& value);
    bool WriteInteger(const QString& section, const QString& ident, int value);
    bool WriteBool(const QString& section, const QString& ident, bool value);
    bool WriteFloat(const QString& section, const QString& ident, double value);

    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const;  // key names
    QStringList ReadSectionValues(const QString& section) const;  // "key=value" lines
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    bool EraseSection(const QString& section);
    bool DeleteKey(const QString& section, const QString& ident);
    void UpdateFile() {}

private:
    struct Entry {
        QString Key;
        QString Value;
    };
    struct Section {
        QString Name;
        QList<Entry> Entries;
    };
    QList<Section> Load() const;
    bool Save(const QList<Section>& sections);
    static int FindSection(const QList<Section>& sections, const QString& name);
    static int FindEntry(const Section& section, const QString& key);

    QString FFileName;
};

// Reads INI text line by line: calls ASection for a section header and AEntry for a
// "key=value" line below one (names and values trimmed); comments and other lines are skipped.
void ParseIniText(const QString& text, const std::function<void(const QString& section)>& ASection,
                  const std::function<void(const QString& key, const QString& value)>& AEntry);

// INI text held in memory and read with the semantics of TIniFile: the first section and the
// first key of a name count, names compare without regard to case.
class TMemIniFile {
public:
    explicit TMemIniFile(const QString& text);

    QString ReadString(const QString& section, const QString& ident, const QString& def) const;
    int ReadInteger(const QString& section, const QString& ident, int def) const;
    bool ReadBool(const QString& section, const QString& ident, bool def) const;
    bool SectionExists(const QString& section) const;

private:
    // Lower-case section name -> lower-case key -> value.
    QHash<QString, QHash<QString, QString>> FSections;
};
