#include "app/TerminationSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <thread>

namespace pos::app {
namespace {

sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// The signal's default action: the process ends as killed by it.
[[noreturn]] void dieBy(int sig)
{
    ::signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

} // namespace

void TerminationSignals::blockInEveryThread()
{
    const sigset_t set = terminationSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal))
{
    if (::pipe2(pipe_, O_CLOEXEC) != 0)
        return;
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char sig = 0;
        if (::read(pipe_[0], &sig, 1) != 1)
            return;
        notifier_->setEnabled(false);   // once: the window is closing
        onSignal_();
    });
    // The thread lives as long as the process; it holds nothing that needs an ending.
    std::thread([fd = pipe_[1]] {
        const sigset_t set = terminationSignals();
        bool told = false;
        for (;;) {
            siginfo_t info{};
            const int sig = ::sigwaitinfo(&set, &info);
            if (sig < 0)
                continue;
            if (told)
                dieBy(sig);
            const char byte = static_cast<char>(sig);
            told = ::write(fd, &byte, 1) == 1;
        }
    }).detach();
}

} // namespace pos::app
