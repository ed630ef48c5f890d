#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kestro {

// What a bounded read found at a path.
enum class ReadOutcome { read, notRegular, tooLarge, failed };

struct BoundedRead {
    ReadOutcome outcome = ReadOutcome::failed;
    // The bytes read: all of them when read, the first `limit` when too large and the
    // head was asked for, else none.
    QByteArray bytes;
};

// Reads the regular file at `path` (a link to one counts) without ever blocking on or
// draining anything else: a device such as /dev/zero, a pipe or a folder answers
// notRegular without a byte read. A file of more than `limit` bytes answers tooLarge,
// with its first `limit` bytes when `keepHead`, so that memory stays bounded however
// large the file is or grows while it is read. For example, a 3 GB sparse file with a
// limit of 4 MB reads no more than 4 MB.
BoundedRead readRegularFile(const QString& path, qint64 limit, bool keepHead = false);

}  // namespace kestro
