#pragma once

#include <functional>

class QCoreApplication;

namespace kestro {

// Makes SIGTERM, SIGINT and SIGHUP (a logout, a kill, Ctrl-C in the terminal) run
// `stop` on the event loop, which must end the run without asking anyone: the log,
// the preferences, unsaved list text and the crash flag are stored as at a normal
// quit instead of being lost. The event loop notices a signal even while a dialog
// runs its own loop; a stop that has not ended the process within a few seconds (a
// hang in what the stop waits for) ends it at once.
void quitOnTerminationSignals(QCoreApplication& application, std::function<void()> stop);

}  // namespace kestro
