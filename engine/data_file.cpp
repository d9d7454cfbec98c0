/*
 * Reads a small file whole into memory, and replaces one by writing a sibling and renaming it, on
 * raw POSIX descriptors. The reader opens first and judges the open descriptor with fstat, so the
 * kind and size it checks belong to the very file it then reads. The writer keeps a fixed order:
 * write and fsync the temporary file, rename it over the target, then fsync the folder. The reader
 * reports failure as a status with a text, the writer as false with one.
 */
#include "engine/data_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a FIFO, not a file";
    if (S_ISSOCK(mode)) return "a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
    return "not a regular file";
}

// Writes all of data to path and flushes it to the disk; false (errno set) on any failure.
bool writeDurably(const std::filesystem::path& path, const std::string& data) {
    // O_NONBLOCK: a FIFO put where the temporary file goes fails at once instead of waiting for a reader.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return false;
    // write may take only part of the data, so the loop goes on from done: 10000 bytes taken as
    // 4096 and then 5904 end after two calls.
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // close may overwrite errno, from which the caller builds its message.
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const int saved = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced) errno = saved;
    return closed && synced;
}

// Flushes a folder's entries, so that a rename inside it survives a power cut.
void syncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which means the current folder. Failure is
    // ignored, since the rename has already happened by now.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

DataFileRead readDataFile(const std::filesystem::path& path, std::size_t limit) {
    DataFileRead r;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // r still says Missing here, which tells an absent file apart from one that cannot be
        // opened.
        if (errno == ENOENT) return r;
        r.status = DataFileRead::Status::Failed;
        r.why = errno == EISDIR ? kindOf(S_IFDIR) : std::strerror(errno);
        return r;
    }
    struct stat st {};
    r.status = DataFileRead::Status::Ok;
    if (::fstat(fd, &st) != 0) {
        r.status = DataFileRead::Status::Failed;
        r.why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        r.status = DataFileRead::Status::Failed;
        r.why = kindOf(st.st_mode);
    } else if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        r.status = DataFileRead::Status::TooBig;
    } else {
        char buffer[4096];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.status = DataFileRead::Status::Failed;
                r.why = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            r.content.append(buffer, static_cast<std::size_t>(n));
            // Tested after each block, so content never runs over the limit by more than one
            // buffer. Exactly limit bytes still pass.
            if (r.content.size() > limit) {   // grew while being read
                r.status = DataFileRead::Status::TooBig;
                break;
            }
        }
    }
    ::close(fd);
    if (r.status != DataFileRead::Status::Ok) r.content.clear();
    return r;
}

bool holdsNonFile(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool writeDataFileAtomically(const std::filesystem::path& path, const std::string& data, std::string& error) {
    std::filesystem::path temp = path;
    // The same folder means the same file system, which rename needs to replace the target in one
    // step.
    temp += ".tmp";
    std::error_code ec;
    if (!writeDurably(temp, data)) {
        error = "could not write " + temp.string() + " (" + std::strerror(errno) + ")";
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "could not replace it (" + ec.message() + ")";
        std::filesystem::remove(temp, ec);
        return false;
    }
    syncFolder(path.parent_path());
    return true;
}

} // namespace engine
