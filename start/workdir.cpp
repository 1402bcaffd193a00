// Choosing the directory the desktop program works in, and filling it the first time.
#include "start/workdir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes a directory and its missing parents; true when it is there afterwards. A file in
// the way fails with ENOTDIR, not EEXIST: it is there, but it is no directory.
bool MakeDirectories(const std::string& path, mode_t mode) {
    if (IsDirectory(path))
        return true;
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash), 0700))
        return false;
    if (mkdir(path.c_str(), mode) == 0)
        return true;
    if (errno == EEXIST) {
        if (IsDirectory(path))
            return true;
        errno = ENOTDIR;
    }
    return false;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= (size_t)written;
    }
    return true;
}

enum class CopyResult { Copied, Kept, NoSource, Failed };

// Copies from into to, unless to already exists: a file there is never replaced, even one
// made at the same moment by another copy of the program. The copy is written under a
// name of its own and given its name only once it is whole, so an interrupted copy never
// leaves a cut table under the table's name; a failed copy leaves nothing.
CopyResult CopyNew(const std::string& from, const std::string& to) {
    if (Exists(to))
        return CopyResult::Kept;
    int in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return CopyResult::NoSource;
    // Only a file is a table: a pipe or a device could hang the start or never end.
    struct stat source;
    if (fstat(in, &source) != 0 || !S_ISREG(source.st_mode)) {
        close(in);
        return CopyResult::Failed;
    }
    std::string temporary = to + ".XXXXXX";
    int out = mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) {
        close(in);
        return CopyResult::Failed;
    }
    bool ok = fchmod(out, 0644) == 0;
    char buffer[8192];
    while (ok) {
        ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        ok = WriteAll(out, buffer, (size_t)got);
    }
    close(in);
    ok = fsync(out) == 0 && ok;
    ok = close(out) == 0 && ok;
    CopyResult result = ok ? CopyResult::Copied : CopyResult::Failed;
    // A link to the whole copy gives it its name, and fails if the name has come meanwhile.
    // A file system without links has the copy renamed, unless the name has come.
    if (ok && link(temporary.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST || Exists(to))
            result = CopyResult::Kept;
        else if (rename(temporary.c_str(), to.c_str()) != 0)
            result = CopyResult::Failed;
    }
    unlink(temporary.c_str());
    return result;
}

std::string CurrentDirectory() {
    std::string path(4096, '\0');
    while (getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE || path.size() > (1u << 20))
            return ".";
        path.resize(path.size() * 2);
    }
    path.resize(std::strlen(path.c_str()));
    return path;
}

} // namespace

WorkDirChoice ChooseWorkDirectory(bool here, const std::string& installedTable) {
    WorkDirChoice choice;
    if (here || Exists("coaxtype.tbl") || Exists("Quorvin.ini")) {
        choice.directory = CurrentDirectory();
        return choice;
    }
    std::string directory = ConfigDirectory();
    if (directory.empty()) {
        choice.directory = CurrentDirectory();
        choice.warning = "no home directory; working in the current directory";
        return choice;
    }
    if (!MakeDirectories(directory, 0755)) {
        choice.directory = CurrentDirectory();
        choice.warning = "cannot make " + directory + " (" + std::strerror(errno) +
                         "); working in the current directory";
        return choice;
    }
    choice.directory = directory;
    choice.changed = true;
    if (!installedTable.empty() &&
        CopyNew(installedTable, directory + "/coaxtype.tbl") == CopyResult::Failed)
        choice.warning = "cannot copy the cable table into " + directory;
    return choice;
}
