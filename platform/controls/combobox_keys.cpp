// The combo box's keys.
#include "platform/controls/combobox_keys.h"

#include "platform/winapi.h"

#include <algorithm>

namespace {

// Where a navigation key moves from item from: -1 for a key that does not navigate.
int KeyTarget(int count, int from, int key, int page) {
    // A count of zero or less gives -1 for every key.
    int last = count - 1;
    if (last < 0)
        return -1;
    // The page keys move one less than a page, at least one: a page of 10 moves 9, and a page of 0
    // or 1 moves 1.
    int step = std::max(page - 1, 1);
    int base = std::clamp(from, 0, last);
    switch (key) {
    case VK_UP:
        return from < 0 ? 0 : std::max(base - 1, 0);
    case VK_DOWN:
        return from < 0 ? 0 : std::min(base + 1, last);
    case VK_PRIOR:
        // The sum is done in long long so that a very large page cannot overflow int.
        return (int)std::max((long long)base - step, 0LL);
    case VK_NEXT:
        return (int)std::min((long long)base + step, (long long)last);
    case VK_HOME:
        return 0;
    case VK_END:
        return last;
    default:
        return -1;
    }
}

} // namespace

ComboKey ComboKeyFor(int key, bool alt, bool dropped, int count, int from, int page) {
    ComboKey result;
    // With Alt, Up or Down toggles the list; without Alt, only F4 does.
    bool toggles = alt ? key == VK_UP || key == VK_DOWN : key == VK_F4;
    if (toggles) {
        result.action = dropped ? ComboKeyAction::Accept : ComboKeyAction::Open;
        return result;
    }
    // Alt with any other key returns the result as constructed.
    if (alt)
        return result;
    if (dropped && key == VK_RETURN) {
        result.action = ComboKeyAction::Accept;
        return result;
    }
    if (dropped && key == VK_ESCAPE) {
        result.action = ComboKeyAction::Cancel;
        return result;
    }
    // Enter or Escape while the list is closed reach here and get -1.
    int item = KeyTarget(count, from, key, page);
    if (item >= 0) {
        result.action = ComboKeyAction::Select;
        result.item = item;
    }
    return result;
}
