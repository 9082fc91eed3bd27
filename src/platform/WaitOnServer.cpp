#include "platform/WaitOnServer.h"
#include "platform/TerminationSignal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {
namespace {

// The work that runs now: its end is waited for by a work asked for meanwhile.
struct Running {
    std::mutex lock;
    std::condition_variable ended;
    const std::function<void()>* work = nullptr;
    const std::function<void()>* settle = nullptr;
    bool settled = false;  // touched only on the application's thread, as settle runs
    std::exception_ptr failure;
    QEventLoop* loop = nullptr;  // set while the calling thread runs its events until the work ends
    bool done = false;
    void waitEnd() {
        std::unique_lock<std::mutex> hold(lock);
        ended.wait(hold, [this] { return done; });
    }
    // Once the work has ended: its settle runs once, by whoever sees the end first.
    void settleOnce() {
        if (std::exchange(settled, true)) return;
        if (settle && *settle) (*settle)();
    }
};
std::shared_ptr<Running> g_running;  // touched only on the application's thread
// A statement answered within this wait runs no events meanwhile. A window not drawn for a second is not yet taken
// for a frozen one, and the events of a command keep their order for every statement a sound server answers, even
// on a busy machine: a timer or a queued call that acts once the command's dialog is up never runs before it.
constexpr int kAnsweredAtOnceMs = 1000;

// The one thread the works run on, started with the first and kept for the program's life (a thread for each
// statement would cost each statement its start).
class WorkThread {
public:
    WorkThread() : thread_([this] { serve(); }) { thread_.detach(); }
    void hand(std::shared_ptr<Running> running) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            next_ = std::move(running);
        }
        handed_.notify_one();
    }

private:
    void serve() {
        for (;;) {
            std::shared_ptr<Running> running;
            {
                std::unique_lock<std::mutex> hold(lock_);
                handed_.wait(hold, [this] { return static_cast<bool>(next_); });
                running = std::move(next_);
            }
            try {
                (*running->work)();
            } catch (...) {
                running->failure = std::current_exception();
            }
            {
                // The loop is told under the lock: the calling thread ends it only once the work is done.
                std::lock_guard<std::mutex> hold(running->lock);
                running->done = true;
                if (running->loop) QMetaObject::invokeMethod(running->loop, &QEventLoop::quit, Qt::QueuedConnection);
            }
            running->ended.notify_all();
        }
    }
    std::mutex lock_;
    std::condition_variable handed_;
    std::shared_ptr<Running> next_;
    std::thread thread_;
};

WorkThread& workThread() {
    static WorkThread* thread = new WorkThread;  // lives with the program
    return *thread;
}

int currentLoopLevel() { return QThread::currentThread()->loopLevel(); }

// The user's input that comes during a wait is dropped: delivered later, it would act in the middle of the command
// that waited (a second Screen inside the run). Only at the wait's own level: a box that an event opens meanwhile
// takes its keys and clicks.
class DropInputDuringWait : public QObject {
public:
    explicit DropInputDuringWait(int level) : level_(level), outer_(innermost()) {
        QCoreApplication::instance()->installEventFilter(this);
        innermost() = this;
    }
    ~DropInputDuringWait() override {
        innermost() = outer_;
        QCoreApplication::instance()->removeEventFilter(this);
    }
    DropInputDuringWait(const DropInputDuringWait&) = delete;
    DropInputDuringWait& operator=(const DropInputDuringWait&) = delete;
    void atLevel(int level) { level_ = level; }
    // Input now is dropped by a wait (and so is no command of the user).
    static bool dropping() { return innermost() && currentLoopLevel() <= innermost()->level_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            if (currentLoopLevel() <= level_) return true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static DropInputDuringWait*& innermost() {
        static DropInputDuringWait* drop = nullptr;
        return drop;
    }
    int level_;
    DropInputDuringWait* outer_;
};

bool g_silent = false;
int g_silentLevel = 0;  // the event-loop level of the command that met the silence
QElapsedTimer g_silentSince;
bool g_lossTold = false;
int g_lossToldLevel = 0;  // the event-loop level of the command that told a lost connection
bool g_busyGivenUp = false;
int g_busyGivenUpLevel = 0;  // the event-loop level of the command that gave up a busy database
// Some mark waits for the user's next command.
bool anyMark() { return g_silent || g_lossTold || g_busyGivenUp; }

// Ends the silence, and the loss told, at the user's next key or click outside the boxes of the command that met it.
class NextCommandFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Input a wait drops is no command: a silence noted meanwhile (by the statement that waited, or by one
            // an event asked for) stays for the command that met it.
            if (!DropInputDuringWait::dropping()) UserCommandBegins();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

NextCommandFilter& nextCommandFilter() {
    static NextCommandFilter* filter = new NextCommandFilter;  // lives with the program
    return *filter;
}

}  // namespace

void RunWhileScreenDrawn(const std::function<void()>& work, const std::function<void()>& settle) {
    QCoreApplication* application = QCoreApplication::instance();
    // Without a display no event may run (platform/TerminationSignal.h): the work runs here, after the one that runs.
    if (!application || QThread::currentThread() != application->thread() || DisplayGone()) {
        AwaitServerWork();
        work();
        if (settle) settle();
        return;
    }
    // Asked for by an event that ran while another work waits: the connection is that work's until it ends.
    AwaitServerWork();
    auto running = std::make_shared<Running>();
    running->work = &work;
    running->settle = &settle;
    g_running = running;
    QEventLoop loop;
    workThread().hand(running);
    // Most statements are answered well within the wait: those run no events at all.
    bool looping = false;
    {
        std::unique_lock<std::mutex> hold(running->lock);
        running->ended.wait_for(hold, std::chrono::milliseconds(kAnsweredAtOnceMs), [&] { return running->done; });
        looping = !running->done;
        if (looping) running->loop = &loop;
    }
    if (looping) {
        // The loop runs one level above the caller; what the window system held back meanwhile is taken once the
        // work has ended, and dropped too, before the command goes on.
        DropInputDuringWait drop(currentLoopLevel() + 1);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        running->waitEnd();  // the loop may have been left otherwise (the application quitting)
        running->settleOnce();  // before the held-back events run
        if (g_running == running) g_running.reset();
        drop.atLevel(currentLoopLevel());
        QCoreApplication::processEvents();
    }
    running->waitEnd();
    running->settleOnce();
    if (g_running == running) g_running.reset();
    if (running->failure) std::rethrow_exception(running->failure);
}

bool WaitingOnServer() { return static_cast<bool>(g_running); }

void AwaitServerWork() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) return;  // no work runs for it
    if (const std::shared_ptr<Running> running = g_running) {
        running->waitEnd();
        running->settleOnce();
    }
}

namespace {
// The filter watches for the next command while either mark is set.
void watchForNextCommand(bool watch) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        if (watch) application->installEventFilter(&nextCommandFilter());
        else application->removeEventFilter(&nextCommandFilter());
    }
}
}  // namespace

void NoteServerSilent() {
    if (!anyMark()) watchForNextCommand(true);
    g_silent = true;
    g_silentLevel = currentLoopLevel();
    g_silentSince.start();
}

bool ServerSilent() { return g_silent; }

void NoteLossToldInCommand() {
    if (!anyMark()) watchForNextCommand(true);
    g_lossTold = true;
    g_lossToldLevel = currentLoopLevel();
}

bool LossToldInCommand() { return g_lossTold; }

void NoteBusyGivenUp() {
    if (!anyMark()) watchForNextCommand(true);
    g_busyGivenUp = true;
    g_busyGivenUpLevel = currentLoopLevel();
}

bool BusyGivenUp() { return g_busyGivenUp; }

void UserCommandBegins() {
    const int level = currentLoopLevel();
    if (g_lossTold && level <= g_lossToldLevel) {
        g_lossTold = false;
        if (!anyMark()) watchForNextCommand(false);
    }
    if (g_busyGivenUp && level <= g_busyGivenUpLevel) {
        g_busyGivenUp = false;
        if (!anyMark()) watchForNextCommand(false);
    }
    if (g_silent && level <= g_silentLevel) ServerAnswers();
}

void AskServerAgain(int afterSeconds) {
    if (!g_silent || (afterSeconds > 0 && !g_silentSince.hasExpired(afterSeconds * 1000LL))) return;
    g_silent = false;
    if (!anyMark()) watchForNextCommand(false);
}

void ServerAnswers() {
    const bool watching = anyMark();
    g_silent = false;
    g_lossTold = false;
    g_busyGivenUp = false;
    if (watching) watchForNextCommand(false);
}

}  // namespace platform
