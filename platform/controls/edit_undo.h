// Inside the layer: the edit control's one-level undo. The record says how to turn the
// text back: the inserted characters at [at, at + inserted) give way to removed.
#pragma once

#include <cstddef>
#include <string>

struct EditUndo {
    bool held = false;   // there is something to undo (EM_CANUNDO)
    size_t at = 0;       // where the change begins
    size_t inserted = 0; // how many characters the change put there
    std::string removed; // the text the change took away
    bool open = false;   // a change right next to it joins it: typing, Backspace, Delete
};

// Notes that text[from, to) is about to be replaced by count characters. A change that
// continues the one recorded (typing on after it or in front of it, Backspace before it or
// Delete after it where only text was taken away) joins the record, so that one undo takes
// back a whole run of typing; any other change replaces it.
void RecordEditChange(EditUndo& undo, const std::string& text, size_t from, size_t to,
                      size_t count);

// What undoing leaves to undo: the text at [from, from + count) that the undo put in,
// which replaced before. Undoing again brings the change back. Nothing joins it.
void RecordEditUndo(EditUndo& undo, const std::string& before, size_t from, size_t count);

// EM_EMPTYUNDOBUFFER, and every change that cannot be undone.
void EmptyEditUndo(EditUndo& undo);
