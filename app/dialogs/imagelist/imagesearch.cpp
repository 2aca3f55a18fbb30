/*
 * Runs one page search of an image provider and gathers its pictures, reading local files, taking
 * them from the cache or downloading them. Start reads the page, by a queued call for a local
 * provider or through a TPageFetch otherwise. PageRead then hands over to LoadLocal or
 * QueueDownloads, and TaskEnded counts each finished download. FProvider doubles as the busy flag:
 * End clears it first so late callbacks return early, and only a successful End erases the flagged
 * items from the provider's Items.
 */
#include "imagesearch.h"

#include "downmgr.h"
#include "pnghelper.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

QImage LoadPicture(const QString& fileName, const QString& ext)
{
    // An empty answer refuses the file; otherwise the text after its first character names the
    // reader format.
    const QString safe = SafePictureExt(ext);
    if (safe.isEmpty())
        return {};
    return ReadPictureFile(fileName, safe.mid(1).toLatin1().constData());
}

TImageSearch::TImageSearch(QString cacheDir, QObject* parent)
    : QObject(parent), FCacheDir(std::move(cacheDir)), FTimeOut(TDownMgr::DefaultTimeOut),
      FMaxBytes(TDownMgr::DefaultMaxBytes), FNet(new QNetworkAccessManager(this))
{
}

TImageSearch::~TImageSearch() = default;

bool TImageSearch::Start(TBaseImageProvider* provider, const TImageReqInfo& req)
{
    if (Busy() || !provider)
        return false;
    FProvider = provider;
    FReq = req;
    // Resetting FLastProgress to -1 makes the Report(0) below always emit.
    FLastProgress = -1;
    FQueued = 0;
    FRemoved.clear();
    Report(0);
    provider->Items.clear();
    provider->PageCount = 0;
    provider->TotalCount = 0;
    QDir().mkpath(FCacheDir);
    if (provider->IsLocalImage()) {
        auto* local = static_cast<TImageProvider_LocalCache*>(provider);
        const bool ok = local->SearchPage(req);
        // Ends from the event loop like a network search, so callers see one order of events.
        QMetaObject::invokeMethod(this, [this, ok] { PageRead(ok); }, Qt::QueuedConnection);
        return true;
    }
    FFetch = new TPageFetch(FNet, provider->PageRequest(req).toString(QUrl::FullyEncoded), provider->UserAgent(),
                            provider->RequestHeaders(), FTimeOut, FMaxBytes, this);
    connect(FFetch, &TPageFetch::Done, this, [this](bool ok, const QByteArray& body) {
        // Deleted later because this runs inside the fetch's own signal.
        FFetch->deleteLater();
        FFetch = nullptr;
        // A good reply that the provider cannot read still ends the search as failed.
        PageRead(ok && FProvider->ReadPage(body, FReq));
    });
    return true;
}

void TImageSearch::PageRead(bool ok)
{
    // A search cancelled before the queued local call runs has already ended.
    if (!FProvider)
        return;
    if (!ok) {
        End(false);
        return;
    }
    // FRemoved runs parallel to Items; items are only flagged here and erased in End, so indices
    // and item pointers stay valid while downloads run.
    FRemoved.assign(FProvider->Items.size(), false);
    if (FProvider->IsLocalImage())
        LoadLocal();
    else
        QueueDownloads();
}

void TImageSearch::LoadLocal()
{
    Report(5);
    const size_t n = FProvider->Items.size();
    for (size_t i = 0; i < n; ++i) {
        TImageRespItem& item = FProvider->Items[i];
        item.FCacheName = item.FUrl;
        if (SafePictureExt(item.FExt).isEmpty())
            FRemoved[i] = true;
        else
            item.FBitmap = LoadPicture(item.FCacheName, item.FExt);
        // Progress runs from 5 to 100; with 4 items it reports 28, 52, 76 and 100, and with none
        // the loop never divides.
        Report(static_cast<int>(i + 1) * 95 / static_cast<int>(n) + 5);
    }
    End(true);
}

void TImageSearch::QueueDownloads()
{
    FTemp = std::make_unique<QTemporaryDir>();
    FDown = new TDownMgr(this);
    FDown->SetTimeOut(FTimeOut);
    FDown->SetMaxBytes(FMaxBytes);
    connect(FDown, &TDownMgr::TaskEnded, this, &TImageSearch::TaskEnded);
    auto& items = FProvider->Items;
    for (size_t i = 0; i < items.size(); ++i) {
        TImageRespItem& item = items[i];
        // Only pictures the cache keeps are fetched; nothing else can become a file name.
        if (SafePictureExt(item.FExt).isEmpty() || !FTemp->isValid()) {
            FRemoved[i] = true;
            continue;
        }
        item.FCacheName = MakeCacheName(FCacheDir, item.FUrl, FReq.Keyword, item.FExt, item.FSize);
        // A picture already in the cache is read from there and not downloaded.
        if (QFile::exists(item.FCacheName)) {
            item.FBitmap = LoadPicture(item.FCacheName, item.FExt);
            continue;
        }
        item.FFileName = FTemp->filePath(QString::number(i));
        // Each download carries a pointer to its item, which TaskEnded turns back into an index.
        if (FDown->NewDownload(item.FUrl, item.FFileName, item.FUserAgent, item.FReferer, &item))
            ++FQueued;
        else
            FRemoved[i] = true;
    }
    Report(5);
    // With nothing queued no TaskEnded will come, so the search ends here.
    if (FQueued == 0)
        End(true);
}

void TImageSearch::TaskEnded(TDownTask* task)
{
    if (!FProvider)
        return;
    auto* item = static_cast<TImageRespItem*>(task->FData);
    // The pointer difference holds because Items is not resized while downloads run.
    const size_t index = static_cast<size_t>(item - FProvider->Items.data());
    if (task->FStatus != tsFinished) {
        FRemoved[index] = true;
    } else {
        // An answer that is not a picture of the stated kind (an error page served as success,
        // a wrong type) leaves the result empty and never reaches the cache.
        const bool isImage = task->FContentType.startsWith(u"image/", Qt::CaseInsensitive);
        const QImage image = isImage ? LoadPicture(task->FFileName, item->FExt) : QImage();
        if (!image.isNull()) {
            item->FBitmap = image;
            // QFile::copy does not overwrite, so an older cache file is removed first.
            QFile::remove(item->FCacheName);
            QFile::copy(task->FFileName, item->FCacheName);
        }
    }
    QFile::remove(task->FFileName);
    // Example: 3 of 4 downloads finished reports 3 * 95 / 4 + 5 = 76.
    Report(FDown->FinishCount() * 95 / FQueued + 5);
    if (FDown->FinishCount() >= FQueued)
        End(true);
}

void TImageSearch::Report(int percent)
{
    // A value equal to the last one is not emitted again.
    if (percent == FLastProgress)
        return;
    FLastProgress = percent;
    emit Progress(percent);
}

void TImageSearch::Cancel()
{
    if (!FProvider)
        return;
    if (FFetch)
        FFetch->Abort();
    End(false);
}

void TImageSearch::End(bool ok)
{
    TBaseImageProvider* provider = FProvider;
    if (!provider)
        return;
    // Cleared first so that reentrant calls and late signals find no search running.
    FProvider = nullptr;
    if (FDown) {
        // Disconnecting before CancelAll keeps any TaskEnded it causes from reaching this object.
        FDown->disconnect(this);
        FDown->CancelAll();
        FDown->deleteLater();
        FDown = nullptr;
    }
    if (FFetch) {
        FFetch->disconnect(this);
        FFetch->deleteLater();
        FFetch = nullptr;
    }
    // Dropping the temporary folder removes it together with any leftover downloads.
    FTemp.reset();
    if (ok) {
        auto& items = provider->Items;
        // Erasing from the back keeps the lower indices valid; a failed search leaves Items as
        // they were and reports no 100.
        for (size_t i = FRemoved.size(); i-- > 0;)
            if (FRemoved[i])
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        Report(100);
    }
    emit Finished(ok);
}
