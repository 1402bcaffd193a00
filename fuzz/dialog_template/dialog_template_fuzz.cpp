// The window manager's dialog template reader: whatever the bytes, it reads nothing beyond
// them (the input lies in a buffer of exactly its size), and a template it takes has the
// controls its header counts.
#include "fuzz/fuzz_support.h"
#include "platform/user/dialog_template.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size]);
    if (size > 0)
        memcpy(exact.get(), data, size);
    DialogTemplate dialog;
    bool taken = ParseDialogTemplate(size ? exact.get() : nullptr, size, dialog);
    if (!taken)
        return 0;
    size_t countAt = dialog.extended ? 16 : 8;
    FUZZ_CHECK(size >= countAt + 2, "a template of %zu bytes taken", size);
    size_t count = data[countAt] | data[countAt + 1] << 8;
    FUZZ_CHECK(dialog.items.size() == count, "%zu controls read, %zu counted", dialog.items.size(),
               count);
    for (const DialogItemTemplate& item : dialog.items) {
        FUZZ_CHECK(item.windowClass.isOrdinal || !item.windowClass.text.empty(),
                   "a control without a class");
        if (item.windowClass.isOrdinal)
            PredefinedClassName(item.windowClass.ordinal);
        FUZZ_CHECK(item.creationData.empty() ||
                       item.creationData.size() ==
                           2u + (item.creationData[0] | item.creationData[1] << 8),
                   "creation data of %zu bytes", item.creationData.size());
    }
    return 0;
}
