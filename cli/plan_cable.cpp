#include "cli/plan_cable.h"

#include "cli/messages.h"
#ifdef TRAPPLAN_FINDS_INSTALLED_TABLE
#include "start/datadir.h"
#endif

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

__attribute__((format(printf, 1, 2))) void Complain(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ComplainOf("trapplan", format, args);
    va_end(args);
}

bool SameLetters(const char* a, const char* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = (char)(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = (char)(y - 'A' + 'a');
        if (x != y)
            return false;
        if (x == '\0')
            return true;
    }
    return true;
}

// Whether there is anything of that name; it is not opened, which could wait for a pipe.
bool Exists(const std::string& name) {
    struct stat info;
    return stat(name.c_str(), &info) == 0;
}

// The cable table where the desktop program finds it: in the current directory
// "coaxtype.tbl", or the first name in byte order that differs from it only in the case of
// its letters; else the one in the configuration directory, else the installed one.
std::string CableTableName() {
    const char name[] = "coaxtype.tbl";
    if (Exists(name))
        return name;
    std::string found;
    if (DIR* dir = opendir(".")) {
        while (dirent* entry = readdir(dir)) {
            if (strlen(entry->d_name) == sizeof name - 1 &&
                SameLetters(entry->d_name, name, sizeof name) &&
                (found.empty() || strcmp(entry->d_name, found.c_str()) < 0))
                found = entry->d_name;
        }
        closedir(dir);
    }
    if (!found.empty())
        return found;
#ifdef TRAPPLAN_FINDS_INSTALLED_TABLE
    std::string config = ConfigDirectory();
    if (!config.empty() && Exists(config + "/" + name))
        return config + "/" + name;
    std::string installed = InstalledTablePath();
    if (!installed.empty() && Exists(installed))
        return installed;
#endif
    return name;
}

long ReadTableBytes(void* source, char* buffer, unsigned long size) {
    int file = *(const int*)source;
    while (true) {
        long got = (long)read(file, buffer, (unsigned)size);
        if (got >= 0 || errno != EINTR)
            return got < 0 ? -1 : got;
    }
}

// Says a remark on a line of the table as a warning.
void RemarkOnTable(void* context, int lineNumber, const char* text) {
    fprintf(stderr, "trapplan: warning: %s: line %d: %s\n", (const char*)context, lineNumber, text);
}

// Reads the table into table; false, with the message, when it cannot be read. Only a file
// is read: a pipe would keep trapplan waiting, a device such as /dev/zero would never end.
bool ReadTable(CableTable* table) {
    std::string name = CableTableName();
    int flags = O_RDONLY;
#ifdef O_NONBLOCK
    flags |= O_NONBLOCK; // opening a pipe does not wait for its other end
#endif
#ifdef O_CLOEXEC
    flags |= O_CLOEXEC;
#endif
#ifdef O_BINARY
    flags |= O_BINARY;
#endif
    int file = open(name.c_str(), flags);
    if (file < 0) {
        Complain("cannot read the cable table %s: %s", Shown(name.c_str()).c_str(),
                 strerror(errno));
        return false;
    }
    struct stat info;
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        Complain("the cable table %s is not a file (a pipe, a device or a folder)",
                 Shown(name.c_str()).c_str());
        close(file);
        return false;
    }
    DataLines lines;
    StartDataLines(&lines, ReadTableBytes, &file);
    std::string shown = Shown(name.c_str());
    CableTableSource source = {&lines, nullptr, RemarkOnTable, (void*)shown.c_str()};
    static int rowLines[CABLE_TABLE_ROWS];
    ReadCableRows(&source, table, rowLines);
    close(file);
    return true;
}

} // namespace

bool FindCable(const char* prefix, CableType* cable) {
    static CableTable table;
    if (!ReadTable(&table))
        return false;
    std::vector<const CableType*> matches;
    size_t length = strlen(prefix);
    for (int32_t k = 1; k < table.rowCount; ++k) {
        const CableType& row = table.rows[k];
        if (strlen(row.name) >= length && SameLetters(row.name, prefix, length)) {
            if (strlen(row.name) == length) {
                *cable = row;
                return true;
            }
            matches.push_back(&row);
        }
    }
    if (matches.size() == 1) {
        *cable = *matches[0];
        return true;
    }
    std::string list;
    if (matches.empty()) {
        for (int32_t k = 1; k < table.rowCount; ++k)
            list += "\n  " + Shown(table.rows[k].name);
        Complain("no cable in the cable table is called '%s'; the cables are:%s",
                 Shown(prefix).c_str(), list.c_str());
    } else {
        for (const CableType* row : matches)
            list += "\n  " + Shown(row->name);
        Complain("'%s' names more than one cable:%s", Shown(prefix).c_str(), list.c_str());
    }
    return false;
}
