// The resource compiler's source: any text is either refused with a message naming a line
// of the script, or compiled into resources that the window manager's readers take.
#include "fuzz/fuzz_support.h"
#include "platform/user/dialog_template.h"
#include "tools/rc/binary.h"
#include "tools/rc/emit.h"
#include "tools/rc/script.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path g_script;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The script may include the identifiers header and name the program's icon.
    std::filesystem::path source = QUORVIN_SOURCE_DIR;
    std::filesystem::path scratch = EnterScratchDirectory("rc");
    for (const char* file : {"resource.h", "trap.ico"})
        std::filesystem::copy_file(source / "res" / file, scratch / file);
    g_script = scratch / "fuzz.rc";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<rc::BinaryResource> resources;
    try {
        resources = rc::EncodeResources(rc::ReadScriptText(text, g_script, {}));
    } catch (const rc::ScriptError& error) {
        // Every message names a line of the script or of a header it includes.
        long lines = std::count(text.begin(), text.end(), '\n') + 1;
        bool inScript = error.where().file == g_script.string();
        FUZZ_CHECK(error.where().line >= 1 && (!inScript || error.where().line <= lines),
                   "%s:%d: %s", error.where().file.c_str(), error.where().line, error.what());
        FUZZ_CHECK(*error.what() != '\0', "an empty message");
        // A dialog that does not read back is a fault of the encoder, not of the script. The
        // message is known by how it starts: other messages may quote the script's own text.
        static const char kNotReadBack[] = "the encoded template does not read back";
        FUZZ_CHECK(strncmp(error.what(), kNotReadBack, sizeof kNotReadBack - 1) != 0, "%s:%d: %s",
                   error.where().file.c_str(), error.where().line, error.what());
        return 0;
    }
    for (const rc::BinaryResource& resource : resources) {
        if (resource.type != 5)
            continue;
        DialogTemplate dialog;
        FUZZ_CHECK(ParseDialogTemplate(resource.data.data(), resource.data.size(), dialog),
                   "dialog %u does not read back", unsigned(resource.name));
    }
    std::string source = rc::GenerateSource(resources, "fuzz.rc");
    FUZZ_CHECK(source.find("ResourceTable()") != std::string::npos, "no table");
    return 0;
}
