#pragma once
// SIGTERM and SIGINT end the program as closing its window does.
//
// Firebird's client library and its embedded engine install handlers of their own for
// both signals when a database is first attached; those handlers only start the
// library's own shutdown and then swallow the signal, so a plain handler of ours would
// be replaced and `kill` would leave the program running. Instead both signals are
// blocked before any thread exists, so that every thread (the library's included)
// inherits the block and no handler ever runs, and one thread of ours takes them with
// sigwaitinfo and wakes the event loop through a pipe.
#include <QObject>

#include <functional>

class QSocketNotifier;

namespace pos::app {

class TerminationSignals : public QObject {
public:
    // Call first thing in main, before any other thread starts.
    static void blockInEveryThread();

    // Starts the waiting thread; onSignal runs on the user-interface thread for the first
    // signal. A second signal, while the first could not end the program (the window busy
    // in a database call that does not return), ends the process at once, as the signal's
    // default action would.
    explicit TerminationSignals(std::function<void()> onSignal);

private:
    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    // Both ends stay open for the life of the process: the waiting thread may write at
    // any time, and a signal that comes while the program is ending is simply not read.
    int pipe_[2] = {-1, -1};
};

} // namespace pos::app
