#pragma once

// Work that would hold a window for seconds (reading a long answer of a service) runs on a
// thread of the pool, and its result comes back to the main thread. The work sees only the
// values it was handed: no model object and no interface text, which the main thread alone
// reads. Nothing waits for it: a cancel, a newer start or the end of the owner drops its result.

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QSemaphore>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <utility>

class TBackgroundWork : public QObject {
public:
    explicit TBackgroundWork(QObject* AParent = nullptr) : QObject(AParent) {}

    // Runs AWork on the pool; ADone gets its result on the main thread unless Cancel, a later
    // Start or the end of this object came first.
    template <typename R, typename Work, typename Done>
    void Start(Work AWork, Done ADone)
    {
        const quint64 ticket = ++FTicket;
        FRunning = true;
        QPointer<TBackgroundWork> self(this);
        QThreadPool::globalInstance()->start(
            [self, ticket, work = std::move(AWork), done = std::move(ADone)]() mutable {
                if (const std::function<void()>& hook = Hook())
                    hook();
                auto result = std::make_shared<R>(work());
                QCoreApplication* app = QCoreApplication::instance();
                if (!app)
                    return;
                QMetaObject::invokeMethod(
                    app,
                    [self, ticket, result, done = std::move(done)]() mutable {
                        if (!self || self->FTicket != ticket)
                            return;
                        self->FRunning = false;
                        done(std::move(*result));
                    },
                    Qt::QueuedConnection);
            });
    }

    // Runs AWork on the pool while this thread calls APoll every few milliseconds (to let the
    // events in and hear a cancel), and answers true once the work has ended. APoll's false
    // answers false at once: the work then runs to its end by itself, so it must own all it
    // uses (values and shared pointers, never references to the caller's).
    template <typename Work, typename Poll>
    static bool RunWhile(Work AWork, Poll APoll)
    {
        constexpr int PollMs = 10;
        auto finished = std::make_shared<QSemaphore>();
        QThreadPool::globalInstance()->start([finished, work = std::move(AWork)]() mutable {
            if (const std::function<void()>& hook = Hook())
                hook();
            work();
            finished->release();
        });
        while (!finished->tryAcquire(1, PollMs))
            if (!APoll())
                return false;
        return true;
    }

    // The running work's result is dropped.
    void Cancel()
    {
        ++FTicket;
        FRunning = false;
    }
    bool Running() const { return FRunning; }

    // Runs on the work's thread before each work: tests hold the work there to act while it
    // runs, whatever the speed of the machine. Set it while no work runs.
    static std::function<void()>& Hook()
    {
        static std::function<void()> hook;
        return hook;
    }

private:
    quint64 FTicket = 0;
    bool FRunning = false;
};
