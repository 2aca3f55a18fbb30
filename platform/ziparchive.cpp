#include "ziparchive.h"

#include <algorithm>

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "heappages.h"

namespace {

QString LibzipMessage(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

struct TSourceDeleter {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using TSource = std::unique_ptr<zip_source_t, TSourceDeleter>;

struct TArchiveDeleter {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using TArchive = std::unique_ptr<zip_t, TArchiveDeleter>;

// A libzip error record that is released on every way out.
struct TZipError {
    zip_error_t error;
    TZipError() { zip_error_init(&error); }
    ~TZipError() { zip_error_fini(&error); }
    TZipError(const TZipError&) = delete;
    TZipError& operator=(const TZipError&) = delete;
};

// A source over a copy of the bytes that the archive may also be written into.
TSource MakeSource(const QByteArray& bytes, zip_error_t* error)
{
    // libzip frees the copy with the source.
    void* copy = nullptr;
    if (!bytes.isEmpty()) {
        copy = std::malloc(static_cast<size_t>(bytes.size()));
        if (!copy)
            throw std::bad_alloc();
        std::memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    zip_source_t* source = zip_source_buffer_create(copy, static_cast<zip_uint64_t>(bytes.size()), 1, error);
    if (!source)
        std::free(copy);
    return TSource(source);
}

QByteArray ReadWholeSource(zip_source_t* source)
{
    if (zip_source_open(source) < 0)
        throw EZipError(QStringLiteral("The archive cannot be read back: ") +
                        LibzipMessage(zip_source_error(source)));
    QByteArray out;
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_source_read(source, buffer, sizeof buffer);
        if (n < 0) {
            zip_source_close(source);
            throw EZipError(QStringLiteral("The archive cannot be read back: ") +
                            LibzipMessage(zip_source_error(source)));
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<qsizetype>(n));
    }
    zip_source_close(source);
    return out;
}

}  // namespace

QByteArray ZipWriteEntry(const QByteArray& base, const QString& entryName, const QByteArray& data,
                         const QByteArray& password)
{
    TZipError zipError;
    zip_error_t& error = zipError.error;

    TSource target = MakeSource(base, &error);
    if (!target)
        throw EZipError(LibzipMessage(&error));
    zip_t* raw = zip_open_from_source(target.get(), base.isEmpty() ? ZIP_TRUNCATE | ZIP_CREATE : 0, &error);
    if (!raw)
        throw EZipError(QStringLiteral("Not a ZIP archive: ") + LibzipMessage(&error));
    // The archive holds the source now; keep it alive past the close to read the result.
    zip_source_keep(target.get());
    TArchive archive(raw);

    zip_source_t* entry = zip_source_buffer(archive.get(), data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
    if (!entry)
        throw EZipError(QString::fromUtf8(zip_strerror(archive.get())));
    const QByteArray name = entryName.toUtf8();
    // An entry replaced in place keeps the compression of the one it replaces, which libzip
    // then packs at its default (the slowest) level: the old entry goes and a new one comes.
    if (const zip_int64_t old = zip_name_locate(archive.get(), name.constData(), ZIP_FL_ENC_GUESS);
        old >= 0 && zip_delete(archive.get(), static_cast<zip_uint64_t>(old)) < 0) {
        zip_source_free(entry);
        throw EZipError(QString::fromUtf8(zip_strerror(archive.get())));
    }
    const zip_int64_t index = zip_file_add(archive.get(), name.constData(), entry, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS);
    if (index < 0) {
        zip_source_free(entry);
        throw EZipError(QString::fromUtf8(zip_strerror(archive.get())));
    }
    const zip_uint64_t i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive.get(), i, ZIP_CM_DEFLATE, 1) < 0 ||
        zip_file_set_encryption(archive.get(), i, password.isEmpty() ? ZIP_EM_NONE : ZIP_EM_TRAD_PKWARE,
                                password.isEmpty() ? nullptr : password.constData()) < 0)
        throw EZipError(QString::fromUtf8(zip_strerror(archive.get())));
    if (zip_close(archive.get()) < 0)
        throw EZipError(QString::fromUtf8(zip_strerror(archive.get())));
    archive.release();
    return ReadWholeSource(target.get());
}

bool ZipReadEntry(const QByteArray& archiveBytes, const QString& entryName, const QByteArray& password,
                  qint64 maxSize, QByteArray& data, QString& errorText, const TZipProgress& progress,
                  TZipFailure* failure)
{
    data.clear();
    TZipFailure unused = TZipFailure::None;
    TZipFailure& why = failure ? *failure : unused;
    why = TZipFailure::None;
    TZipError zipError;
    zip_error_t& error = zipError.error;

    // Read only: the source reads the caller's bytes in place.
    TSource source(zip_source_buffer_create(archiveBytes.constData(), static_cast<zip_uint64_t>(archiveBytes.size()), 0,
                                            &error));
    if (!source) {
        errorText = LibzipMessage(&error);
        why = TZipFailure::NotArchive;
        return false;
    }
    if (archiveBytes.isEmpty()) {
        errorText = QStringLiteral("The archive is empty.");
        why = TZipFailure::Empty;
        return false;
    }
    zip_t* raw = zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!raw) {
        errorText = QStringLiteral("Not a ZIP archive: ") + LibzipMessage(&error);
        why = zip_error_code_zip(&error) == ZIP_ER_EXISTS ? TZipFailure::DuplicateEntry : TZipFailure::NotArchive;
        return false;
    }
    source.release();  // owned by the archive now
    TArchive archive(raw);

    const QByteArray name = entryName.toUtf8();
    const zip_int64_t index = zip_name_locate(archive.get(), name.constData(), ZIP_FL_ENC_GUESS);
    if (index < 0) {
        errorText = QStringLiteral("The archive holds no entry \"%1\".").arg(entryName);
        why = TZipFailure::NoEntry;
        return false;
    }
    zip_file_t* file = zip_fopen_index_encrypted(archive.get(), static_cast<zip_uint64_t>(index), 0,
                                                 password.isEmpty() ? nullptr : password.constData());
    if (!file) {
        errorText = QString::fromUtf8(zip_strerror(archive.get()));
        const int code = zip_error_code_zip(zip_get_error(archive.get()));
        why = code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD ? TZipFailure::WrongPassword : TZipFailure::Damaged;
        return false;
    }
    // Read straight into the result, sized once from the size the archive states (bounded
    // by the limit and by what the compressed bytes can hold: deflate packs at most 1032 bytes
    // into one, and a text of one repeated letter comes near that; it grows if wrong).
    zip_stat_t stat;
    zip_stat_init(&stat);
    const bool sized =
        zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE);
    if (sized) {
        constexpr qint64 LargestDeflateRatio = 1032;
        data.reserve(static_cast<qsizetype>(std::min<qint64>({static_cast<qint64>(stat.size) + 1, maxSize + 1,
                                                                archiveBytes.size() * LargestDeflateRatio + 65536})));
        AdviseHugePages(data.data(), data.capacity());
    }
    constexpr qsizetype Chunk = 65536;
    bool ok = true;
    for (;;) {
        const qsizetype at = data.size();
        // Within the reserved room while it lasts, so that the bytes read are never moved.
        const qsizetype room = data.capacity() - at;
        const qsizetype chunk = room > 0 ? std::min(Chunk, room) : Chunk;
        data.resize(at + chunk);
        const zip_int64_t n = zip_fread(file, data.data() + at, static_cast<zip_uint64_t>(chunk));
        data.resize(at + std::max<qsizetype>(n, 0));
        if (n < 0) {
            errorText = QString::fromUtf8(zip_file_strerror(file));
            why = TZipFailure::Damaged;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (data.size() > maxSize) {
            errorText = QStringLiteral("The entry \"%1\" is larger than %2 bytes.").arg(entryName).arg(maxSize);
            why = TZipFailure::TooLarge;
            ok = false;
            break;
        }
        const qint64 total = sized ? std::max<qint64>(static_cast<qint64>(stat.size), data.size()) : data.size();
        if (progress && !progress(data.size(), total)) {
            why = TZipFailure::Cancelled;
            ok = false;
            break;
        }
    }
    zip_fclose(file);
    if (!ok)
        data.clear();
    return ok;
}
