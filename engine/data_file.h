// Small files of the data folder (the settings, the window state), read and written so that nothing found in
// the folder can block or abort the game: a folder, a FIFO, a device or a socket where the file should be is
// refused unread (a FIFO is never opened for reading in a way that waits for a writer), a file over the limit
// is refused without being read whole, and a write goes to a temporary file that replaces the old one in one
// rename once it is on the disk.
//
//   DataFileRead r = readDataFile(dir / "window.json", 64 * 1024);
//   if (r.status == DataFileRead::Status::Ok) parse(r.content);
//   else if (r.status != DataFileRead::Status::Missing) warn(r.problem());   // "not a regular file (a FIFO)", ...
//   std::string error;
//   if (!writeDataFileAtomically(dir / "window.json", text, error)) warn(error);
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct DataFileRead {
    enum class Status { Missing, Ok, TooBig, Failed };
    Status status = Status::Missing;
    std::string content;   // the whole file when Ok
    std::string why;       // Failed: what is wrong ("a folder, not a file", "Permission denied", ...)
};

DataFileRead readDataFile(const std::filesystem::path& path, std::size_t limit);

// Whether something other than a regular file (or a link to one) is at path: a folder, a FIFO, a device, a socket.
bool holdsNonFile(const std::filesystem::path& path);

// Writes data to path + ".tmp", flushes it to the disk, renames it over path and flushes the folder: a crash
// mid-write leaves the old file whole. False with the reason in error when any step fails; the temporary file
// is removed then, and path is left as it was.
bool writeDataFileAtomically(const std::filesystem::path& path, const std::string& data, std::string& error);

} // namespace engine
