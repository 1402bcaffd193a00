// The project's version, as the top-level CMakeLists.txt declares it: what every program's
// --version must print.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

// file is the calling test's __FILE__, somewhere under tests/.
inline std::string ProjectVersion(std::string file) {
    file.erase(file.rfind("tests/"));
    std::ifstream cmake(file + "CMakeLists.txt");
    std::string text(std::istreambuf_iterator<char>(cmake), {});
    const std::string key = "project(Quorvin VERSION ";
    size_t at = text.find(key);
    if (at == std::string::npos)
        return "(no project version in " + file + "CMakeLists.txt)";
    at += key.size();
    return text.substr(at, text.find_first_of(" )", at) - at);
}
