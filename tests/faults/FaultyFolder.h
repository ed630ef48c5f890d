#pragma once

#include "app/storage/AtomicFiles.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

#include <ostream>
#include <string>
#include <vector>

namespace kestro {

// NearlyFull leaves one page free: room for a lock file, not for a new store.
enum class Fault { ReadOnly, Full, NearlyFull };

inline std::string faultName(const ::testing::TestParamInfo<Fault>& info) {
    return info.param == Fault::ReadOnly ? "ReadOnly" : info.param == Fault::Full ? "Full" : "NearlyFull";
}

inline void PrintTo(Fault fault, std::ostream* out) {
    *out << (fault == Fault::ReadOnly ? "read-only" : fault == Fault::Full ? "full" : "nearly full");
}

// A folder on a small tmpfs of its own that a test can make read-only or fill to the
// brim, and heal again. Where nothing can be mounted, the faults are injected instead:
// the atomic writes fail, and for a non-root user the folder loses its write bit.
class FaultyFolder {
public:
    explicit FaultyFolder(const QString& path, int megabytes = 4) : path_(QFile::encodeName(path).toStdString()) {
        const std::string options = "size=" + std::to_string(megabytes) + "m,mode=0700";
        mounted_ = mountsAllowed() && mount("kestro-faults", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~FaultyFolder() {
        heal();
        if (mounted_) {
            umount2(path_.c_str(), MNT_DETACH);
        }
    }
    FaultyFolder(const FaultyFolder&) = delete;
    FaultyFolder& operator=(const FaultyFolder&) = delete;

    // Whether the faults are real file-system ones (else injected, and then every
    // atomic write fails, wherever it goes).
    bool real() const { return mounted_; }

    void inject(Fault fault) {
        fault_ = fault;
        if (!mounted_) {
            failNextAtomicWrites(INT_MAX);
            chmod(path_.c_str(), 0555);
        } else if (fault == Fault::ReadOnly) {
            ASSERT_EQ(mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0) << errno;
        } else {
            fill(fault == Fault::NearlyFull ? 1 : 0);
        }
        injected_ = true;
    }

    void heal() {
        if (!injected_) {
            return;
        }
        injected_ = false;
        if (!mounted_) {
            failNextAtomicWrites(0);
            chmod(path_.c_str(), 0700);
        } else if (fault_ == Fault::ReadOnly) {
            mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr);
        } else {
            unlink(fillerPath().c_str());
        }
    }

    static void setMountsAllowed(bool allowed) { mountsAllowed() = allowed; }

private:
    static bool& mountsAllowed() {
        static bool allowed = false;
        return allowed;
    }

    std::string fillerPath() const { return path_ + "/.filler"; }

    // Writes ever smaller pieces until not one byte more fits, then gives back
    // `freePages` pages.
    void fill(long freePages) {
        const int fd = open(fillerPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0) << errno;
        const std::vector<char> piece(1 << 16, 'f');
        for (std::size_t size = piece.size(); size > 0; size /= 2) {
            while (write(fd, piece.data(), size) > 0) {}
        }
        const int error = errno;
        ASSERT_EQ(error, ENOSPC);
        const long page = sysconf(_SC_PAGESIZE);
        const off_t pages = (lseek(fd, 0, SEEK_END) + page - 1) / page;
        ASSERT_EQ(ftruncate(fd, (pages - freePages) * page), 0) << errno;
        close(fd);
    }

    std::string path_;
    bool mounted_ = false;
    bool injected_ = false;
    Fault fault_ = Fault::ReadOnly;
};

}  // namespace kestro
