#pragma once

class QCoreApplication;

namespace kestro {

// Makes SIGTERM, SIGINT and SIGHUP (a logout, a kill, Ctrl-C in the terminal) quit the
// application through its event loop, so that the log, the preferences and the crash
// flag are stored as at a normal quit instead of being lost.
void quitOnTerminationSignals(QCoreApplication& application);

}  // namespace kestro
