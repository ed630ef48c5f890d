#include "FaultyFolder.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace {

bool writeProcFile(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY);
    if (fd < 0) {
        return false;
    }
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written;
}

// The mounts of the tests stay in a namespace of this process, so a test that dies
// leaves nothing mounted on the machine. Root enters a plain mount namespace; anyone
// else tries a user namespace in which they are root. Must run while single-threaded.
bool enterPrivateMountNamespace() {
    bool entered = geteuid() == 0 && unshare(CLONE_NEWNS) == 0;
    if (!entered) {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        entered = unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeProcFile("/proc/self/setgroups", "deny") &&
                  writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
                  writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    return entered && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace

// KESTRO_FAULTS_INJECTED=1 runs the tests on injected faults, as where no namespace
// can be made.
int main(int argc, char* argv[]) {
    kestro::FaultyFolder::setMountsAllowed(qgetenv("KESTRO_FAULTS_INJECTED") != "1" && enterPrivateMountNamespace());
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
