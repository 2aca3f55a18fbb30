#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <deque>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

enum TTaskStatus { tsWaiting, tsWorking, tsFinished, tsFailure };

// One download into a file. FContentType is the answer's media type once finished.
struct TDownTask {
    QString FUrl;
    QString FFileName;
    QString FUserAgent;
    QString FReferer;
    void* FData = nullptr;
    int FTimeOut = 30000;
    TTaskStatus FStatus = tsWaiting;
    QString FContentType;
    int Tries = 0;
};

// Fetches many small files at once on the event loop: at most MaxRunning at a time, each with
// a time-out from its start, one retry, a size limit, and only a 2xx answer with a body counts
// as finished (an error page is a failure, never a picture).
class TDownMgr : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxRunning = 10;
    static constexpr int DefaultTimeOut = 30000;
    static constexpr qint64 DefaultMaxBytes = 4 * 1024 * 1024;

    explicit TDownMgr(QObject* parent = nullptr);
    ~TDownMgr() override;

    // Queues a download; none for an empty address. Every call makes its own task, so two
    // results with one address are both handled. The manager owns the task.
    TDownTask* NewDownload(const QString& url, const QString& fileName, const QString& userAgent,
                           const QString& referer, void* data);
    int Count() const { return static_cast<int>(FTasks.size()); }
    int FinishCount() const { return FFinished; }
    int RunningCount() const { return static_cast<int>(FRunning.size()); }

    void SetTimeOut(int ms) { FTimeOut = ms; }
    void SetMaxBytes(qint64 bytes) { FMaxBytes = bytes; }
    // Aborts what runs and fails what waits.
    void CancelAll();

signals:
    void TaskEnded(TDownTask* task);

private:
    struct Running {
        TDownTask* Task;
        QNetworkReply* Reply;
        QTimer* Timer;
        QByteArray Body;
        bool TooLarge = false;
    };
    void StartNext();
    void Start(TDownTask* task);
    void OnFinished(QNetworkReply* reply);
    void End(TDownTask* task, TTaskStatus status);

    QNetworkAccessManager* FNet;
    std::vector<std::unique_ptr<TDownTask>> FTasks;
    std::deque<TDownTask*> FWaiting;
    std::vector<std::unique_ptr<Running>> FRunning;
    int FFinished = 0;
    int FTimeOut = DefaultTimeOut;
    qint64 FMaxBytes = DefaultMaxBytes;
};

// A single GET whose answer body is kept in memory (the page requests of the providers).
// Ends with Done(ok, body): ok only for a 2xx answer within the size limit and time-out.
class TPageFetch : public QObject {
    Q_OBJECT
public:
    TPageFetch(QNetworkAccessManager* net, const QString& url, const QByteArray& userAgent,
               const QList<QPair<QByteArray, QByteArray>>& headers, int timeOutMs, qint64 maxBytes,
               QObject* parent = nullptr);
    void Abort();

signals:
    void Done(bool ok, const QByteArray& body);

private:
    QNetworkReply* FReply = nullptr;
    QByteArray FBody;
    bool FTooLarge = false;
};

// True for http and https addresses with a host.
bool IsHttpAddress(const QString& url);
