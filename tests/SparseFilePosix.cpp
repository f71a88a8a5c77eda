/*
 * Makes and reads test files with POSIX calls. The offset goes with each pwrite and pread, so
 * neither function depends on a file position.
 */
#include "tests/SparseFile.h"

#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

void WriteSparseFile(const std::string& path, std::int64_t size,
                     const std::vector<TFilePiece>& pieces)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot create " + path);
    // ftruncate sets the length without writing data, so the gaps between pieces read as zeros.
    bool made = ::ftruncate(fd, size) == 0;
    for (const TFilePiece& piece : pieces)
        made = made && ::pwrite(fd, piece.bytes.data(), piece.bytes.size(), piece.offset) ==
                           ssize_t(piece.bytes.size());
    ::close(fd);
    // Thrown only after the close, so a failed write leaks no descriptor.
    if (!made)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFileAt(const std::string& path, std::int64_t offset, std::size_t length)
{
    std::string bytes(length, '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t got = fd < 0 ? -1 : ::pread(fd, bytes.data(), length, offset);
    if (fd >= 0)
        ::close(fd);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}
