/*
 * Runs file downloads and single in-memory page requests over QNetworkAccessManager. NewDownload
 * queues a task the manager owns and schedules StartNext, which starts waiting tasks until
 * MaxRunning replies are active. Each reply gets a single-shot timer that aborts it, and a
 * readyRead handler that collects the body and aborts once it passes the size limit. OnFinished
 * writes a good body to the task's file, retries once unless the failure was a time-out or an
 * oversize body, ends the task through End (which emits TaskEnded) and refills the free slot.
 * TPageFetch applies the same checks to one request and reports through Done.
 */
#include "downmgr.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace {

QNetworkRequest MakeRequest(const QString& url, const QByteArray& userAgent, const QByteArray& referer,
                            const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QNetworkRequest request{QUrl(url)};
    if (!userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    if (!referer.isEmpty())
        request.setRawHeader("Referer", referer);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    // Redirects stay on web addresses and never step from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

bool IsSuccess(QNetworkReply* reply)
{
    // With no HTTP status the attribute reads as 0, which the 2xx range rejects.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

// Reads what arrived; false once the body passes the limit.
bool Collect(QNetworkReply* reply, QByteArray& body, qint64 maxBytes)
{
    body += reply->readAll();
    // With the 4 MiB default, a body of exactly 4194304 bytes passes and one byte more fails.
    return body.size() <= maxBytes;
}

} // namespace

bool IsHttpAddress(const QString& url)
{
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

TDownMgr::TDownMgr(QObject* parent) : QObject(parent), FNet(new QNetworkAccessManager(this)) {}

TDownMgr::~TDownMgr()
{
    for (auto& run : FRunning) {
        // Disconnecting before abort keeps the finished signal from reaching OnFinished while the
        // manager is being destroyed.
        run->Reply->disconnect(this);
        run->Reply->abort();
    }
}

TDownTask* TDownMgr::NewDownload(const QString& url, const QString& fileName, const QString& userAgent,
                                 const QString& referer, void* data)
{
    if (url.isEmpty())
        return nullptr;
    auto task = std::make_unique<TDownTask>();
    task->FUrl = url;
    task->FFileName = fileName;
    task->FUserAgent = userAgent;
    task->FReferer = referer;
    task->FData = data;
    // The task copies the manager's time-out when it is queued, so a later SetTimeOut affects only
    // tasks queued after it.
    task->FTimeOut = FTimeOut;
    TDownTask* raw = task.get();
    FTasks.push_back(std::move(task));
    FWaiting.push_back(raw);
    // Started from the event loop, so that a caller sees every task queued before any ends.
    QTimer::singleShot(0, this, &TDownMgr::StartNext);
    return raw;
}

void TDownMgr::StartNext()
{
    // Entries whose status is no longer tsWaiting are dropped from the queue without being
    // started.
    while (!FWaiting.empty() && RunningCount() < MaxRunning) {
        TDownTask* task = FWaiting.front();
        FWaiting.pop_front();
        if (task->FStatus == tsWaiting)
            Start(task);
    }
}

void TDownMgr::Start(TDownTask* task)
{
    // A non-web address fails at once, counting neither as a try nor for a retry.
    if (!IsHttpAddress(task->FUrl)) {
        End(task, tsFailure);
        return;
    }
    task->FStatus = tsWorking;
    // Tries counts starts, and OnFinished allows a restart only while it is below 2, so a task is
    // started at most twice.
    ++task->Tries;
    auto run = std::make_unique<Running>();
    run->Task = task;
    run->Reply = FNet->get(MakeRequest(task->FUrl, task->FUserAgent.toUtf8(), task->FReferer.toUtf8(), {}));
    // The timer is a child of the reply, so deleteLater on the reply removes it too. The time-out
    // runs from the start of the request, not from the last data received.
    run->Timer = new QTimer(run->Reply);
    run->Timer->setSingleShot(true);
    QNetworkReply* reply = run->Reply;
    // The readyRead lambda keeps this raw pointer; the unique_ptr may move between containers, but
    // the Running object keeps its address.
    Running* state = run.get();
    connect(run->Timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::readyRead, this, [this, state] {
        if (!Collect(state->Reply, state->Body, FMaxBytes)) {
            state->TooLarge = true;
            state->Reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { OnFinished(reply); });
    run->Timer->start(task->FTimeOut);
    FRunning.push_back(std::move(run));
}

void TDownMgr::OnFinished(QNetworkReply* reply)
{
    auto it = std::find_if(FRunning.begin(), FRunning.end(), [reply](const auto& r) { return r->Reply == reply; });
    if (it == FRunning.end())
        return;
    std::unique_ptr<Running> run = std::move(*it);
    FRunning.erase(it);
    reply->deleteLater();
    TDownTask* task = run->Task;
    // Collect runs once more to take bytes still unread when finished arrived, and the limit
    // applies to the total. An empty body fails even with a 2xx status.
    bool ok = !run->TooLarge && IsSuccess(reply) && Collect(reply, run->Body, FMaxBytes) && !run->Body.isEmpty();
    if (ok) {
        // QSaveFile replaces the target only on commit, so a failed write leaves any earlier file
        // untouched.
        QSaveFile file(task->FFileName);
        ok = file.open(QIODevice::WriteOnly) && file.write(run->Body) == run->Body.size() && file.commit();
        task->FContentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    }
    // A time-out shows up as a cancelled reply whose timer has stopped; TooLarge rules out the
    // oversize abort. Only other failures, such as a network error or a non-2xx answer, get the
    // retry.
    const bool timedOut = !run->Timer->isActive() && reply->error() == QNetworkReply::OperationCanceledError && !run->TooLarge;
    if (ok)
        End(task, tsFinished);
    else if (task->Tries < 2 && !run->TooLarge && !timedOut && task->FStatus == tsWorking)
        Start(task);
    else
        End(task, tsFailure);
    // Refills the slot this reply freed, whether its task ended or was restarted.
    StartNext();
}

void TDownMgr::End(TDownTask* task, TTaskStatus status)
{
    task->FStatus = status;
    // FFinished counts successes and failures alike, so FinishCount equals Count once every task
    // has ended.
    ++FFinished;
    emit TaskEnded(task);
}

void TDownMgr::CancelAll()
{
    // Swapping into locals empties both member queues before any TaskEnded is emitted, so handlers
    // see a manager that is already cleared.
    std::deque<TDownTask*> waiting;
    waiting.swap(FWaiting);
    for (TDownTask* task : waiting)
        if (task->FStatus == tsWaiting)
            End(task, tsFailure);
    std::vector<std::unique_ptr<Running>> running;
    running.swap(FRunning);
    for (auto& run : running) {
        // Disconnected before abort, so the finished signal cannot reach OnFinished and end the
        // task a second time.
        run->Reply->disconnect(this);
        run->Reply->abort();
        run->Reply->deleteLater();
        End(run->Task, tsFailure);
    }
}

TPageFetch::TPageFetch(QNetworkAccessManager* net, const QString& url, const QByteArray& userAgent,
                       const QList<QPair<QByteArray, QByteArray>>& headers, int timeOutMs, qint64 maxBytes,
                       QObject* parent)
    : QObject(parent)
{
    if (!IsHttpAddress(url)) {
        // A bad address still reports through Done, but from the event loop, so a caller that
        // connects to Done after construction receives it.
        QTimer::singleShot(0, this, [this] { emit Done(false, {}); });
        return;
    }
    QNetworkRequest request = MakeRequest(url, userAgent, {}, headers);
    // Manual cookie control keeps page requests from reading or writing the manager's cookie jar.
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    FReply = net->get(request);
    auto* timer = new QTimer(FReply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, FReply, &QNetworkReply::abort);
    connect(FReply, &QNetworkReply::readyRead, this, [this, maxBytes] {
        if (!Collect(FReply, FBody, maxBytes)) {
            FTooLarge = true;
            FReply->abort();
        }
    });
    connect(FReply, &QNetworkReply::finished, this, [this, maxBytes] {
        QNetworkReply* reply = FReply;
        // FReply is cleared before Done is emitted, so an Abort called from a Done handler does
        // nothing.
        FReply = nullptr;
        reply->deleteLater();
        const bool ok = !FTooLarge && IsSuccess(reply) && Collect(reply, FBody, maxBytes) && !FBody.isEmpty();
        emit Done(ok, ok ? FBody : QByteArray());
    });
    timer->start(timeOutMs);
}

void TPageFetch::Abort()
{
    if (FReply)
        FReply->abort();
}
