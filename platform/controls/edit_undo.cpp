// The edit control's one-level undo record.
#include "platform/controls/edit_undo.h"

#include <algorithm>

void RecordEditChange(EditUndo& undo, const std::string& text, size_t from, size_t to,
                      size_t count) {
    // Clamped so substr stays inside the text: for "abc" with from 5 and to 2, both become 3 and
    // nothing is taken.
    from = std::min(from, text.size());
    to = std::clamp(to, from, text.size());
    // Only a held record that is still open may grow; RecordEditUndo closes it, so nothing joins
    // an undo.
    bool joins = undo.held && undo.open;
    if (from < to) {
        std::string taken = text.substr(from, to - from);
        bool onlyTaken = joins && undo.inserted == 0 && !undo.removed.empty();
        if (onlyTaken && from == undo.at) {
            undo.removed += taken; // Delete, again
        } else if (onlyTaken && to == undo.at) {
            undo.removed.insert(0, taken); // Backspace, again
            undo.at = from;
        } else {
            undo.at = from;
            undo.removed = std::move(taken);
        }
        // The record now holds only what was taken away.
        undo.inserted = 0;
        // joins becomes true so that a replacement's insertion, handled next, joins the removal
        // just recorded.
        undo.held = undo.open = joins = true;
    }
    if (count > 0) {
        // Typing in front of the record or right after its insertion: with at 4 and 2 inserted, a
        // character at 6 makes inserted 3.
        bool next =
            joins && (from == undo.at || (undo.inserted > 0 && from == undo.at + undo.inserted));
        if (next) {
            undo.inserted += count;
        } else {
            undo.at = from;
            undo.inserted = count;
            undo.removed.clear();
        }
        undo.held = undo.open = true;
    }
}

void RecordEditUndo(EditUndo& undo, const std::string& before, size_t from, size_t count) {
    undo.held = true;
    undo.open = false;
    undo.at = from;
    undo.inserted = count;
    undo.removed = before;
}

void EmptyEditUndo(EditUndo& undo) {
    undo = EditUndo();
}
