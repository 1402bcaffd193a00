// Icons and cursors: the system's own, and icon groups from the program's resources.
#include "platform/user/window_manager.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

namespace {

// One picture behind a handle: the size recorded for it and, for an icon taken from a group, the
// bytes of the chosen image; cursors and system pictures keep an empty image.
struct IconRecord {
    int width = 0;
    int height = 0;
    std::vector<BYTE> image; // the RT_ICON resource: a DIB with its mask; empty for system ones
};

// Maps each handle given out to its record, and each load request to the handle it got, so loading
// the same request again returns the same handle.
struct IconTable {
    std::map<HICON, IconRecord> icons;
    // Loaded icons are shared: one handle per instance, name and size.
    std::map<std::tuple<HINSTANCE, std::string, int, int, int>, HICON> loaded;
    // Handles are made by adding 4 to this counter, so each one is new and none is reused. They
    // are keys into icons, not pointers.
    uintptr_t lastHandle = 0x7A0000;
};

IconTable& Icons() {
    static IconTable table;
    return table;
}

constexpr WORD RtGroupCursor = 12;

// Builds the name part of a cache key. A string name is used as it is, and an integer name becomes
// "#" and its number: MAKEINTRESOURCEA(101) gives "#101". The largest, "#65535", needs 7 bytes
// with its terminator.
std::string NameKey(LPCSTR name) {
    if (!IS_INTRESOURCE(name))
        return std::string(name);
    char number[8];
    snprintf(number, sizeof number, "#%u", (unsigned)LOWORD(name));
    return number;
}

// Files a new picture under a fresh handle and under key. Callers check Cached first, so each key
// is filed once.
HICON Remember(const std::tuple<HINSTANCE, std::string, int, int, int>& key, IconRecord record) {
    IconTable& table = Icons();
    table.lastHandle += 4;
    HICON handle = reinterpret_cast<HICON>(table.lastHandle);
    table.icons[handle] = std::move(record);
    table.loaded[key] = handle;
    return handle;
}

// nullptr when this request has not been loaded before.
HICON Cached(const std::tuple<HINSTANCE, std::string, int, int, int>& key) {
    auto found = Icons().loaded.find(key);
    return found == Icons().loaded.end() ? nullptr : found->second;
}

// A picture the system provides: kind 0 icons, 1 cursors.
HICON SystemPicture(LPCSTR name, int kind) {
    // Only integer names can name a system picture; a string name gives nullptr.
    if (!IS_INTRESOURCE(name))
        return nullptr;
    WORD id = LOWORD(name);
    bool known = kind == 0 ? (id >= 32512 && id <= 32517)
                           : ((id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651));
    if (!known)
        return nullptr;
    // The key has a null instance and a zero size, and kind keeps an icon and a cursor with the
    // same number apart.
    auto key = std::make_tuple((HINSTANCE) nullptr, NameKey(name), kind, 0, 0);
    if (HICON handle = Cached(key))
        return handle;
    IconRecord record;
    record.width = record.height = GetSystemMetrics(kind == 0 ? SM_CXICON : SM_CXCURSOR);
    return Remember(key, std::move(record));
}

// Gives the bytes and size of a resource. It returns false when the resource is not found, leaving
// both outputs untouched, or when it cannot be locked, leaving data null.
bool ResourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type, const BYTE** data, DWORD* size) {
    HRSRC resource = FindResourceA(instance, name, type);
    if (resource == nullptr)
        return false;
    HGLOBAL loaded = LoadResource(instance, resource);
    *data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    *size = SizeofResource(instance, resource);
    return *data != nullptr;
}

// Reads a little-endian 16-bit value: the bytes 0x01 0x00 give 1.
WORD Word(const BYTE* p) {
    return (WORD)(p[0] | p[1] << 8);
}

// An icon of an icon group, the image nearest to width x height (0: the first).
HICON GroupIcon(HINSTANCE instance, LPCSTR name, int width, int height) {
    // The requested size is part of the key, so the same group asked for at another size can get a
    // second handle, even for the same image.
    auto key = std::make_tuple(instance, NameKey(name), 0, width, height);
    if (HICON handle = Cached(key))
        return handle;
    const BYTE* group;
    DWORD groupSize;
    // The group starts with a 6-byte header: the word at offset 2 must be 1 and the word at offset
    // 4 is the entry count. Each entry is 14 bytes, so 3 entries need at least 48 bytes.
    if (!ResourceBytes(instance, name, RT_GROUP_ICON, &group, &groupSize) || groupSize < 6)
        return nullptr;
    WORD count = Word(group + 4);
    if (Word(group + 2) != 1 || count == 0 || groupSize < 6 + 14u * count)
        return nullptr;
    int best = -1;
    long bestScore = 0;
    for (int i = 0; i < count; ++i) {
        const BYTE* entry = group + 6 + 14 * i;
        // A width or height byte of 0 stands for 256.
        int w = entry[0] ? entry[0] : 256, h = entry[1] ? entry[1] : 256;
        // The score is the difference in width plus the difference in height. Asking for 32x32
        // among 16x16, 32x32 and 48x48 scores 32, 0 and 32, so the second wins. With no width
        // asked for, the score is the index, so the first entry wins. Ties keep the earlier entry
        // because the test is strict.
        long score = width > 0 ? std::labs(w - width) + std::labs(h - height) : i;
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    const BYTE* entry = group + 6 + 14 * best;
    const BYTE* image;
    DWORD imageSize;
    // The word at offset 12 of the entry is the number of its RT_ICON resource. Fewer than 40
    // bytes cannot hold a bitmap info header.
    if (!ResourceBytes(instance, MAKEINTRESOURCEA(Word(entry + 12)), RT_ICON, &image, &imageSize) ||
        imageSize < 40)
        return nullptr;
    IconRecord record;
    // The record keeps the chosen image's own size, not the size asked for.
    record.width = entry[0] ? entry[0] : 256;
    record.height = entry[1] ? entry[1] : 256;
    record.image.assign(image, image + imageSize);
    return Remember(key, std::move(record));
}

} // namespace

// A null instance picks a system icon; otherwise the group's image nearest the system icon size is
// used.
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (name == nullptr)
        return nullptr;
    if (instance == nullptr)
        return SystemPicture(name, 0);
    return GroupIcon(instance, name, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (name == nullptr)
        return nullptr;
    if (instance == nullptr)
        return SystemPicture(name, 1);
    // The program's resources hold no cursors; one found would still be taken.
    auto key = std::make_tuple(instance, NameKey(name), 1, 0, 0);
    if (HICON handle = Cached(key))
        return handle;
    const BYTE* data;
    DWORD size;
    // Only the presence of the resource is checked. Its bytes are not kept, and the record gets
    // the system cursor size.
    if (!ResourceBytes(instance, name, MAKEINTRESOURCEA(RtGroupCursor), &data, &size))
        return nullptr;
    IconRecord record;
    record.width = record.height = GetSystemMetrics(SM_CXCURSOR);
    return Remember(key, std::move(record));
}

// For IMAGE_ICON with zero width and no LR_DEFAULTSIZE, the group's first image is taken. For
// cursors, the size and flags are not used.
HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height,
                         UINT flags) {
    if (name == nullptr)
        return nullptr;
    switch (type) {
    case IMAGE_ICON:
        if (instance == nullptr)
            return SystemPicture(name, 0);
        if (width == 0 && (flags & LR_DEFAULTSIZE))
            width = GetSystemMetrics(SM_CXICON);
        if (height == 0 && (flags & LR_DEFAULTSIZE))
            height = GetSystemMetrics(SM_CYICON);
        return GroupIcon(instance, name, width, height);
    case IMAGE_CURSOR:
        return LoadCursorA(instance, name);
    default:
        return nullptr; // no bitmaps
    }
}

// Any out pointer may be null. Returns FALSE for a handle not made here. The image is copied, and
// it is empty for cursors and system pictures.
BOOL GetIconImage(HICON icon, int* width, int* height, std::vector<BYTE>* image) {
    auto found = Icons().icons.find(icon);
    if (found == Icons().icons.end())
        return FALSE;
    if (width)
        *width = found->second.width;
    if (height)
        *height = found->second.height;
    if (image)
        *image = found->second.image;
    return TRUE;
}
