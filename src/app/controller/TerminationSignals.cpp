#include "app/controller/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <csignal>

namespace kestro {

namespace {

int signalPipe[2] = {-1, -1};

// Seconds from the signal to the forced end, should the orderly stop hang.
constexpr unsigned kStopDeadline = 8;

// Only async-signal-safe work here: the event loop reads the byte and stops. The alarm
// keeps its default action, which ends the process.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    alarm(kStopDeadline);
}

}  // namespace

void quitOnTerminationSignals(QCoreApplication& application, std::function<void()> stop) {
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [stop = std::move(stop)] {
        char byte;
        while (read(signalPipe[0], &byte, 1) > 0) {}
        stop();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace kestro
