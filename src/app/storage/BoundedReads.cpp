#include "app/storage/BoundedReads.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace kestro {

BoundedRead readRegularFile(const QString& path, qint64 limit, bool keepHead) {
    BoundedRead result;
    // Non-blocking, so that opening a pipe with no writer returns at once; the kind of
    // file is judged on what was opened, not on a name that may change meanwhile.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return result;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        ::close(descriptor);
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        result.outcome = ReadOutcome::notRegular;
        return result;
    }
    if (status.st_size > limit && !keepHead) {
        ::close(descriptor);
        result.outcome = ReadOutcome::tooLarge;
        return result;
    }
    // One byte beyond the limit tells a file that grew past it.
    QByteArray bytes(static_cast<qsizetype>(std::min<qint64>(status.st_size, limit) + 1), Qt::Uninitialized);
    qsizetype filled = 0;
    result.outcome = ReadOutcome::read;
    while (true) {
        if (filled == bytes.size()) {
            if (filled > limit) {
                result.outcome = ReadOutcome::tooLarge;
                break;
            }
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, static_cast<qsizetype>(limit) + 1));
        }
        const ssize_t count =
            ::read(descriptor, bytes.data() + filled, static_cast<std::size_t>(bytes.size() - filled));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            result.outcome = ReadOutcome::failed;
            break;
        }
        if (count == 0) {
            break;
        }
        filled += count;
    }
    ::close(descriptor);
    if (result.outcome == ReadOutcome::read || (result.outcome == ReadOutcome::tooLarge && keepHead)) {
        bytes.resize(std::min<qsizetype>(filled, static_cast<qsizetype>(limit)));
        result.bytes = std::move(bytes);
    }
    return result;
}

}  // namespace kestro
