// The icon readers: the resource compiler's .ico file reader, and the window manager's
// reader of icon groups and their images in the program's resources. An input whose first
// byte is even is an .ico file: what the compiler takes from it, the window manager must
// load as one of its images. Otherwise the input is a group directory and the images it
// names, read straight from the resource table.
#include "fuzz/fuzz_support.h"
#include "platform/kernel/resource_table.h"
#include "platform/winapi.h"
#include "platform/user/window_internal.h"
#include "tools/rc/binary.h"
#include "tools/rc/script.h"

#include <cstring>
#include <vector>

namespace {

std::vector<ResourceEntry> g_entries;
std::vector<std::vector<uint8_t>> g_blobs; // the bytes the entries point at, 4-aligned copies

void AddEntry(uint16_t type, uint16_t name, const uint8_t* data, size_t size) {
    g_blobs.emplace_back(data, data + size);
    g_entries.push_back({type, name, g_blobs.back().data(), uint32_t(size)});
}

// The window manager keeps every icon it loads for the life of the process, one per name
// and size asked for. Each load asks for a size not asked for before, and loads stop once
// the kept images reach this many bytes, so that a long run stays within its memory.
constexpr size_t kKeptBudget = 256u << 20;
size_t g_kept = 0;
unsigned g_requests = 0;

// Loads icon group 1 at a size never asked for before; nullptr when nothing is loaded.
HICON LoadFresh(std::vector<BYTE>* image) {
    if (g_kept > kKeptBudget)
        return nullptr;
    ++g_requests;
    int width = 1 + int(g_requests % 30000), height = 1 + int(g_requests / 30000);
    HICON icon = static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), IMAGE_ICON, width, height, 0));
    if (icon == nullptr)
        return nullptr;
    int w = 0, h = 0;
    FUZZ_CHECK(GetIconImage(icon, &w, &h, image), "a loaded icon is unknown");
    FUZZ_CHECK(w >= 1 && w <= 256 && h >= 1 && h <= 256, "an icon of %d x %d", w, h);
    g_kept += image->size() + 64;
    return icon;
}

void IcoFile(const uint8_t* data, size_t size) {
    std::string problem;
    std::vector<rc::IconImage> images =
        rc::ReadIconFile(std::vector<uint8_t>(data, data + size), problem);
    if (!problem.empty()) {
        FUZZ_CHECK(images.empty(), "images with the error '%s'", problem.c_str());
        return;
    }
    FUZZ_CHECK(!images.empty(), "no images and no error");
    rc::ResourceDef def;
    def.name = 1;
    def.body = rc::Icon{images};
    std::vector<rc::BinaryResource> resources;
    try {
        resources = rc::EncodeResources({def});
    } catch (const rc::ScriptError&) {
        return; // more images than identifiers
    }
    for (const rc::BinaryResource& resource : resources)
        AddEntry(resource.type, resource.name, resource.data.data(), resource.data.size());
    std::vector<BYTE> image;
    if (LoadFresh(&image) == nullptr) {
        // Only an image too short for its bitmap header is refused.
        bool anyShort = false;
        for (const rc::IconImage& one : images)
            anyShort |= one.bits.size() < 40;
        FUZZ_CHECK(anyShort || g_kept > kKeptBudget, "the compiled group does not load");
        return;
    }
    bool found = false;
    for (const rc::IconImage& one : images)
        found |= one.bits == image;
    FUZZ_CHECK(found, "the loaded image is none of the file's");
}

void RawGroup(const uint8_t* data, size_t size) {
    if (size < 2)
        return;
    size_t groupSize = std::min<size_t>(data[0] | data[1] << 8, size - 2);
    AddEntry(14, 1, data + 2, groupSize);
    // The images: the rest of the input, and each shorter tail of it, as icons 1 to 8.
    const uint8_t* pool = data + 2 + groupSize;
    size_t poolSize = size - 2 - groupSize;
    for (uint16_t id = 1; id <= 8; ++id) {
        size_t skip = std::min<size_t>(poolSize, (id - 1) * 8u);
        AddEntry(3, id, pool + skip, poolSize - skip);
    }
    std::vector<BYTE> image;
    LoadFresh(&image);
    LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(2)); // no such group
}

} // namespace

std::span<const ResourceEntry> ResourceTable() {
    return g_entries;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_entries.clear();
    g_blobs.clear();
    g_blobs.reserve(16);
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        IcoFile(data + 1, size - 1);
    else
        RawGroup(data + 1, size - 1);
    return 0;
}
