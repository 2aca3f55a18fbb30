#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>

// ZIP archives in memory on libzip: entries deflated at the fastest level and encrypted with
// the traditional PKWARE password encryption, names stored without the Unicode flag, no
// Zip64. Archives come from files and go to files as whole byte arrays, so that a caller can
// write them atomically (QSaveFile) and read them without any entry name reaching a path.

class EZipError : public std::runtime_error {
public:
    explicit EZipError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// Adds (or replaces) one entry. With an empty base a new archive holds only that entry;
// otherwise the base archive's other entries are kept as they are. Throws EZipError when the
// base is no archive or the archive cannot be built.
QByteArray ZipWriteEntry(const QByteArray& base, const QString& entryName, const QByteArray& data,
                         const QByteArray& password);

// Reads one entry, checking its checksum. Fails (false, with a message) when the bytes are
// no archive, the entry is missing, the password does not fit, the data is damaged or the
// entry would unpack to more than maxSize bytes.
// progress, when given, hears after each chunk how many of the entry's stated bytes are
// unpacked; its answer false stops the read (false, with no message).
using TZipProgress = std::function<bool(qint64 done, qint64 total)>;
// Why a read failed, for callers that word it for their users; the message says it in
// libzip's words.
enum class TZipFailure {
    None,
    Empty,            // no bytes at all
    NotArchive,       // the bytes are no ZIP archive
    DuplicateEntry,   // two entries have one name
    NoEntry,          // no entry of that name
    WrongPassword,    // the entry is encrypted with another password
    Damaged,          // the entry's data does not unpack
    TooLarge,         // the entry unpacks to more than maxSize bytes
    Cancelled,        // progress said stop
};
bool ZipReadEntry(const QByteArray& archive, const QString& entryName, const QByteArray& password,
                  qint64 maxSize, QByteArray& data, QString& error, const TZipProgress& progress = {},
                  TZipFailure* failure = nullptr);
