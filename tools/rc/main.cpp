// quorvin-rc: compiles a resource script into a C++ source holding the binary resources.
//
//   quorvin-rc [-I DIR]... SCRIPT OUTPUT.cpp
//
// Faults in the script are reported as "file:line: message" and give exit code 1; the
// output is written only when the whole script is sound, first as OUTPUT.cpp.partial, which
// then takes the output's name. A wrong command line gives exit code 2, and so does an
// output that is no file to replace (a directory, a device) or that is the script itself.
#include "tools/rc/binary.h"
#include "tools/rc/emit.h"
#include "tools/rc/script.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::vector<fs::path> includeDirs;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-I" && i + 1 < argc)
            includeDirs.push_back(argv[++i]);
        else if (arg.size() > 2 && arg.compare(0, 2, "-I") == 0)
            includeDirs.push_back(arg.substr(2));
        else
            files.push_back(arg);
    }
    if (files.size() != 2 || files[0].empty() || files[0][0] == '-' || files[1].empty()) {
        std::cerr << "usage: quorvin-rc [-I DIR]... SCRIPT OUTPUT.cpp\n";
        return 2;
    }
    fs::path output = files[1];
    fs::path partial = output;
    partial += ".partial";
    std::error_code error;
    if (!output.has_filename() || fs::is_directory(output, error)) {
        std::cerr << "quorvin-rc: cannot write " << output.string() << ": it names a directory\n";
        return 2;
    }
    // The output is replaced by renaming the partial file over it, which would put a plain
    // file in the place of a device or a FIFO; and the partial file is removed on failure,
    // which must be the compiler's own.
    for (const fs::path& written : {output, partial}) {
        fs::file_status status = fs::status(written, error);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            std::cerr << "quorvin-rc: cannot write " << written.string()
                      << ": it is not a regular file\n";
            return 2;
        }
    }
    // The same file under another name or through a link is the same file.
    for (const fs::path& written : {output, partial}) {
        if (fs::equivalent(files[0], written, error)) {
            std::cerr << "quorvin-rc: cannot write " << written.string()
                      << (written == output ? "" : " (written on the way to the output)")
                      << ": it is the script itself (" << files[0] << ")\n";
            return 2;
        }
    }
    std::string source;
    try {
        auto resources = rc::EncodeResources(rc::ReadScript(files[0], includeDirs));
        source = rc::GenerateSource(resources, fs::path(files[0]).filename().string());
    } catch (const rc::ScriptError& error) {
        std::cerr << error.where().file << ":" << error.where().line << ": " << error.what()
                  << "\n";
        return 1;
    }
    {
        errno = 0;
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << source;
        out.close();
        if (!out) {
            std::cerr << "quorvin-rc: cannot write " << partial.string() << ": "
                      << std::strerror(errno != 0 ? errno : EIO) << "\n";
            std::error_code ignored;
            fs::remove(partial, ignored);
            return 1;
        }
    }
    fs::rename(partial, output, error);
    if (error) {
        std::cerr << "quorvin-rc: cannot write " << output.string() << ": " << error.message()
                  << "\n";
        std::error_code ignored;
        fs::remove(partial, ignored);
        return 1;
    }
    return 0;
}
