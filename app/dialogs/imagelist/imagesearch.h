#pragma once

#include "iconsearch.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QTemporaryDir;
class TDownMgr;
class TPageFetch;
struct TDownTask;

// Runs one page search of a provider on the event loop and fetches its pictures from the icon
// cache or by download, reporting progress 0..100; the window stays responsive and can cancel.
// Downloads go into a private temporary folder and reach the cache only when they are a
// picture of the stated type.
class TImageSearch : public QObject {
    Q_OBJECT
public:
    explicit TImageSearch(QString cacheDir = IconCachePath(), QObject* parent = nullptr);
    ~TImageSearch() override;

    void SetTimeOut(int ms) { FTimeOut = ms; }
    void SetMaxBytes(qint64 bytes) { FMaxBytes = bytes; }

    // Starts the search of req.Page; false when a search is still running. The provider's
    // Items are its results once Finished(true) arrives; the provider must outlive the search.
    bool Start(TBaseImageProvider* provider, const TImageReqInfo& req);
    bool Busy() const { return FProvider != nullptr; }
    // Stops a running search; it ends with Finished(false).
    void Cancel();

signals:
    void Progress(int percent);
    void Finished(bool ok);

private:
    void PageRead(bool ok);
    void LoadLocal();
    void QueueDownloads();
    void TaskEnded(TDownTask* task);
    void Report(int percent);
    void End(bool ok);

    QString FCacheDir;
    int FTimeOut;
    qint64 FMaxBytes;
    QNetworkAccessManager* FNet;
    TBaseImageProvider* FProvider = nullptr;
    TImageReqInfo FReq;
    TPageFetch* FFetch = nullptr;
    TDownMgr* FDown = nullptr;
    std::unique_ptr<QTemporaryDir> FTemp;
    std::vector<bool> FRemoved;
    int FQueued = 0;
    int FLastProgress = -1;
};

// Reads a picture file of the given extension (".png" or ".bmp"); null when it is not one.
QImage LoadPicture(const QString& fileName, const QString& ext);
