#include "ganttprojectfile.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "ganttchart.h"
#include "ganttprintoptions.h"
#include "ganttresources.h"
#include "ziparchive.h"

namespace {

const char* const DocumentEntry = "data.xml";

QByteArray& PasswordSetting()
{
    static QByteArray password = DefaultProjectPassword();
    return password;
}

}  // namespace

QByteArray DefaultProjectPassword()
{
    // Seven "$xx," groups, "Lp-Yx," and two characters in the GBK code page: 38 bytes.
    return QByteArray("$9F,$5C,$E1,$3B,$08,$D7,$AE,Lp-Yx,\xBA\xA3\xD4\xC2");
}

QByteArray ProjectPassword()
{
    return PasswordSetting();
}

void SetProjectPassword(const QByteArray& password)
{
    PasswordSetting() = password;
}

TGanttProjectFile::TGanttProjectFile(TGanttChart* AChart, TImageList* ASharedImages)
    : FChart(AChart), FSharedImages(ASharedImages)
{
    ResetPrintSettings();
}

void TGanttProjectFile::ResetPrintSettings()
{
    FPrintSettings.fill(TKeptPrintSettings::NewProject());
}

void TGanttProjectFile::GetPrintSettings(const TProjectPrintSettings& ASettings) const
{
    TPrintPreviewOptions* const targets[] = {ASettings.Gantt, ASettings.AOA, ASettings.PERT};
    for (size_t i = 0; i < FPrintSettings.size(); ++i)
        if (targets[i])
            FPrintSettings[i].Read(*targets[i]);
}

void TGanttProjectFile::GetPrintSettings(int AIndex, TPrintPreviewOptions& ASettings) const
{
    FPrintSettings[static_cast<size_t>(AIndex)].Read(ASettings);
}

void TGanttProjectFile::SetPrintSettings(const TProjectPrintSettings& ASettings)
{
    const TPrintPreviewOptions* const sources[] = {ASettings.Gantt, ASettings.AOA, ASettings.PERT};
    for (size_t i = 0; i < FPrintSettings.size(); ++i)
        if (sources[i])
            FPrintSettings[i] = TKeptPrintSettings(*sources[i]);
}

QByteArray TGanttProjectFile::WriteArchive(const QByteArray& ABase) const
{
    try {
        // A new buffer each time: one kept for the next save would hold what the largest save
        // wrote (hundreds of megabytes for a project of photos) while the window sits idle.
        const QByteArray document = WriteDocument();
        if (document.size() > FMaxDocumentSize)
            throw EProjectFileError(
                QStringLiteral("The project is too large to be saved: its data takes %1 MB, a project file holds at most %2 MB.")
                    .arg((document.size() + (1 << 20) - 1) >> 20)
                    .arg(FMaxDocumentSize >> 20));
        return ZipWriteEntry(ABase, QString::fromLatin1(DocumentEntry), document, ProjectPassword());
    } catch (const EZipError& e) {
        throw EProjectFileError(e.Message());
    }
}

void TGanttProjectFile::ReadArchive(const QByteArray& AArchive)
{
    QByteArray document = UnpackDocument(AArchive);
    ReadDocumentBuffer(document);
}

QByteArray TGanttProjectFile::UnpackDocument(const QByteArray& AArchive) const
{
    QByteArray document;
    QString error;
    bool cancelled = false;
    TZipProgress unpacked;
    if (OnProgress)
        unpacked = [&](qint64 ADone, qint64 ATotal) {
            cancelled = !OnProgress(static_cast<int>(ReadPercentUnpacked * ADone / std::max<qint64>(ATotal, 1)), true);
            return !cancelled;
        };
    TZipFailure failure = TZipFailure::None;
    if (ZipReadEntry(AArchive, QString::fromLatin1(DocumentEntry), ProjectPassword(), FMaxDocumentSize, document, error,
                     unpacked, &failure))
        return document;
    if (cancelled)
        throw EProjectFileCancelled();
    // In words a user can act on: the archive's own are about passwords he never gives.
    const auto notProject = [](TResId AReason) { return ResStr(TResId::rsFileNotProject).arg(ResStr(AReason)); };
    switch (failure) {
    case TZipFailure::Empty: throw EProjectFileError(ResStr(TResId::rsFileEmpty));
    case TZipFailure::NotArchive: throw EProjectFileError(notProject(TResId::rsFileNoArchive));
    case TZipFailure::DuplicateEntry: throw EProjectFileError(notProject(TResId::rsFileDuplicateEntry));
    case TZipFailure::NoEntry: throw EProjectFileError(notProject(TResId::rsFileNoDocument));
    case TZipFailure::WrongPassword: throw EProjectFileError(notProject(TResId::rsFileOtherPassword));
    case TZipFailure::Damaged:
        throw EProjectFileError(ResStr(TResId::rsFileNotProject).arg(ResStr(TResId::rsFileCannotUnpack).arg(error)));
    default: throw EProjectFileError(error);
    }
}

void TGanttProjectFile::SaveToFile(const QString& AFileName, bool AUpdate) const
{
    QByteArray base;
    if (AUpdate) {
        QFile old(AFileName);
        if (old.open(QIODevice::ReadOnly))
            base = old.readAll();
    }
    QByteArray archive;
    try {
        archive = WriteArchive(base);
    } catch (const EProjectFileError&) {
        if (base.isEmpty())
            throw;
        // The old file is no archive we can extend: write a new one in its place.
        archive = WriteArchive();
    }
    // Written beside the file and renamed over it once it is complete on disk. Unbuffered,
    // and the rest written again after a short write: the call that writes nothing is the one
    // that reports the system's reason (a full disk, a file-size limit ...).
    QSaveFile file(AFileName);
    auto failed = [&] {
        return EProjectFileError(QStringLiteral("The file \"%1\" cannot be written: %2").arg(AFileName, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // A writable file that still cannot be saved: what cannot be made is the new file
        // beside it, so the folder refuses it.
        const QFileInfo target(AFileName);
        const QString folder = target.absolutePath();
        if (QFileInfo(folder).isDir() && (!target.exists() || target.isWritable()))
            throw EProjectFileError(ResStr(TResId::rsFileFolderNotWritable).arg(QDir::toNativeSeparators(folder), file.errorString()));
        throw failed();
    }
    for (qint64 written = 0; written < archive.size();) {
        const qint64 n = file.write(archive.constData() + written, archive.size() - written);
        if (n <= 0)
            throw failed();
        written += n;
    }
    if (!file.commit())
        throw failed();
}

void TGanttProjectFile::LoadFromFile(const QString& AFileName)
{
    // Only a regular file is read: a named pipe would hold the window until something writes
    // to it, a device gives bytes without end and tells the size 0. The type is checked before
    // the open, and again on what was opened (without waiting for a writer), in case the path
    // changed in between.
    const auto notRegular = [&] {
        return EProjectFileError(QStringLiteral("The file \"%1\" is not a regular file.").arg(AFileName));
    };
    const QByteArray path = QFile::encodeName(AFileName);
    struct stat status {};
    if (::stat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        throw notRegular();
    const int handle = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        throw EProjectFileError(
            QStringLiteral("The file \"%1\" cannot be read: %2").arg(AFileName, qt_error_string(errno)));
    QFile file;
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        throw notRegular();
    }
    const auto tooLarge = [&] {
        return EProjectFileError(QStringLiteral("The file \"%1\" is too large for a project.").arg(AFileName));
    };
    if (status.st_size > FMaxDocumentSize)
        throw tooLarge();
    // Never more than the bound, even from a file that grows while it is read; the buffer
    // starts at the file's size (one read asking for the whole bound would reserve all of it).
    QByteArray archive(std::min<qint64>(status.st_size, FMaxDocumentSize) + 1, Qt::Uninitialized);
    qint64 used = 0;
    for (;;) {
        if (used == archive.size()) {
            if (used > FMaxDocumentSize)
                throw tooLarge();
            archive.resize(std::min<qint64>(2 * used, FMaxDocumentSize + 1));
        }
        // In slices, so that a cancel is heard while a large file comes from a slow disk.
        constexpr qint64 Slice = qint64(8) << 20;
        const qint64 n = file.read(archive.data() + used, std::min(archive.size() - used, Slice));
        if (n <= 0)
            break;
        used += n;
        if (OnProgress && !OnProgress(0, true))
            throw EProjectFileCancelled();
    }
    archive.truncate(used);
    file.close();
    QByteArray document = UnpackDocument(archive);
    archive = QByteArray();  // not kept beside the text it held
    ReadDocumentBuffer(document);
}
