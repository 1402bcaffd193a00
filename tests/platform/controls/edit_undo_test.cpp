// The edit control's one-level undo: what each change records, what undoing twice brings
// back, and what empties the record.
#include "edit_fixture.h"

#include <functional>
#include <vector>

namespace {

// Adds two thin wrappers over the fixture's edit_ so the tests can query and message the control
// without repeating SendMessageA.
class EditUndo : public EditFixture {
  protected:
    // The EM_CANUNDO reply is cast to BOOL so it compares directly with Step::canUndo and with
    // EXPECT_TRUE/EXPECT_FALSE.
    BOOL CanUndo() const { return (BOOL)SendMessageA(edit_, EM_CANUNDO, 0, 0); }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageA(edit_, message, wParam, lParam);
    }
};

// A free function rather than a lambda, so it can sit in a Step's std::function as a plain
// pointer, written bare as CtrlZ in the tables.
void CtrlZ() {
    PressWith(kCtrl, 'Z');
}

// Each step runs its action and then states the whole expected outcome: text, selection start and
// end, and whether EM_CANUNDO answers TRUE.
struct Step {
    const char* name;
    std::function<void()> action;
    const char* text;
    // Kept as DWORD so that std::make_pair(start, end) builds an unsigned pair, the same kind the
    // last test compares Sel() with.
    DWORD start, end;
    BOOL canUndo;
};

struct Sequence {
    const char* name;
    const char* text;
    // Passed straight to Set; the data show that caret -1 with anchor 0 selects the whole text,
    // since typing "14.1" then replaces all of "7.055".
    int anchor, caret;
    std::vector<Step> steps;
};

TEST_F(EditUndo, EachChangeCanBeTakenBackAndBroughtBack) {
    HWND edit = edit_;
    // Each factory returns a closure, so a table entry can describe an action that runs only
    // later, when the loop reaches it.
    auto type = [](const char* text) { return [text] { TypeChars(text); }; };
    auto key = [](int modifiers, int k) { return [modifiers, k] { PressWith(modifiers, k); }; };
    // Captures the HWND copy, not this, and casts the text pointer to LPARAM, which is null when
    // no text is given.
    auto send = [edit](UINT message, WPARAM wParam = 0, const char* text = nullptr) {
        return [=] { SendMessageA(edit, message, wParam, (LPARAM)text); };
    };
    // Steps within a sequence are chained: each starts from the state the previous one left. Undo
    // is one level deep, so a second undo brings the change back, selected: "7.055" plus "1"
    // undoes to "7.055" with caret 5, then returns to "7.0551" with 5..6 selected.
    const Sequence sequences[] = {
        {"a digit typed at the end",
         "7.055",
         5,
         5,
         {{"nothing to undo yet", [] {}, "7.055", 5, 5, FALSE},
          {"type", type("1"), "7.0551", 6, 6, TRUE},
          {"Ctrl+Z", CtrlZ, "7.055", 5, 5, TRUE},
          {"Ctrl+Z again brings it back, selected", CtrlZ, "7.0551", 5, 6, TRUE},
          {"Alt+Backspace undoes too", key(kAlt, VK_BACK), "7.055", 5, 5, TRUE}}},
        {"a run of typing over the selection is one change",
         "7.055",
         0,
         -1,
         {{"type", type("14.1"), "14.1", 4, 4, TRUE},
          {"undo", CtrlZ, "7.055", 0, 5, TRUE},
          {"redo", CtrlZ, "14.1", 0, 4, TRUE}}},
        {"a run of Backspace",
         "abcd",
         4,
         4,
         {{"Backspace twice",
           [] {
               // The two Backspaces form one change, so one WM_UNDO restores "cd" with 2..4
               // selected.
               PressWith(kPlain, VK_BACK);
               PressWith(kPlain, VK_BACK);
           },
           "ab", 2, 2, TRUE},
          {"WM_UNDO", send(WM_UNDO), "abcd", 2, 4, TRUE},
          {"redo", send(WM_UNDO), "ab", 2, 2, TRUE}}},
        {"a run of Delete",
         "abcd",
         1,
         1,
         {{"Delete twice",
           [] {
               PressWith(kPlain, VK_DELETE);
               PressWith(kPlain, VK_DELETE);
           },
           "ad", 1, 1, TRUE},
          {"EM_UNDO", send(EM_UNDO), "abcd", 1, 3, TRUE}}},
        {"Backspace after typing is a change of its own",
         "ab",
         2,
         2,
         {{"type", type("cd"), "abcd", 4, 4, TRUE},
          {"Backspace", key(kPlain, VK_BACK), "abc", 3, 3, TRUE},
          {"undo brings back only the d", CtrlZ, "abcd", 3, 4, TRUE}}},
        {"typing back over what Backspace took joins it",
         "abcd",
         4,
         4,
         {{"Backspace, type",
           [] {
               // Typing where Backspace just removed text joins that change, so undo puts back the
               // d selected 3..4 and drops the x.
               PressWith(kPlain, VK_BACK);
               TypeChars("x");
           },
           "abcx", 4, 4, TRUE},
          {"undo", CtrlZ, "abcd", 3, 4, TRUE}}},
        {"typing elsewhere starts a new change",
         "abcd",
         0,
         0,
         {{"type at the start", type("x"), "xabcd", 1, 1, TRUE},
          {"type at the end",
           [] {
               // End moves the caret away from the run, so the y starts a fresh record and the
               // earlier x survives the undo.
               PressWith(kPlain, VK_END);
               TypeChars("y");
           },
           "xabcdy", 6, 6, TRUE},
          {"undo takes back only the y", CtrlZ, "xabcd", 5, 5, TRUE}}},
        {"moving the caret away and back keeps the run",
         "ab",
         2,
         2,
         {{"type, Home, End, type",
           [] {
               // Home then End returns the caret to where the run stopped, so the d joins the c
               // and one undo removes both.
               TypeChars("c");
               PressWith(kPlain, VK_HOME);
               PressWith(kPlain, VK_END);
               TypeChars("d");
           },
           "abcd", 4, 4, TRUE},
          {"undo", CtrlZ, "ab", 2, 2, TRUE}}},
        {"paste, then undo",
         "hello",
         1,
         3,
         {{"Ctrl+V", key(kCtrl, 'V'), "hXYlo", 3, 3, TRUE},
          {"undo", CtrlZ, "hello", 1, 3, TRUE},
          {"Shift+Insert", key(kShift, VK_INSERT), "hXYlo", 3, 3, TRUE},
          {"undo", CtrlZ, "hello", 1, 3, TRUE}}},
        {"cut, then undo",
         "hello",
         1,
         4,
         {{"Ctrl+X", key(kCtrl, 'X'), "ho", 1, 1, TRUE},
          {"undo", CtrlZ, "hello", 1, 4, TRUE},
          {"redo", CtrlZ, "ho", 1, 1, TRUE},
          {"undo", CtrlZ, "hello", 1, 4, TRUE},
          {"Shift+Delete", key(kShift, VK_DELETE), "ho", 1, 1, TRUE},
          {"undo", CtrlZ, "hello", 1, 4, TRUE},
          {"WM_CLEAR", send(WM_CLEAR), "ho", 1, 1, TRUE},
          {"undo", CtrlZ, "hello", 1, 4, TRUE}}},
        {"WM_SETTEXT empties the record",
         "7.055",
         5,
         5,
         {{"type", type("1"), "7.0551", 6, 6, TRUE},
          {"WM_SETTEXT", send(WM_SETTEXT, 0, "14.100"), "14.100", 0, 0, FALSE},
          {"Ctrl+Z does nothing", CtrlZ, "14.100", 0, 0, FALSE},
          {"nor does Alt+Backspace", key(kAlt, VK_BACK), "14.100", 0, 0, FALSE}}},
        {"EM_REPLACESEL: undoable with TRUE, empties the record with FALSE",
         "abc",
         1,
         2,
         {{"TRUE", send(EM_REPLACESEL, TRUE, "XY"), "aXYc", 3, 3, TRUE},
          {"undo", CtrlZ, "abc", 1, 2, TRUE},
          {"type", type("z"), "azc", 2, 2, TRUE},
          {"FALSE", send(EM_REPLACESEL, FALSE, "!"), "az!c", 3, 3, FALSE},
          {"undo does nothing", CtrlZ, "az!c", 3, 3, FALSE}}},
        {"EM_EMPTYUNDOBUFFER",
         "abc",
         3,
         3,
         {{"type", type("d"), "abcd", 4, 4, TRUE},
          {"empty", send(EM_EMPTYUNDOBUFFER), "abcd", 4, 4, FALSE},
          {"undo does nothing", CtrlZ, "abcd", 4, 4, FALSE}}},
        {"a change the user could not make records nothing",
         "abc",
         0,
         0,
         {{"Backspace at the start, Delete at the end",
           [] {
               // Backspace at position 0 and Delete at the end change nothing, so no change is
               // recorded and canUndo stays FALSE.
               PressWith(kPlain, VK_BACK);
               PressWith(kPlain, VK_END);
               PressWith(kPlain, VK_DELETE);
           },
           "abc", 3, 3, FALSE}}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        // The clipboard is reset for every sequence because cuts overwrite it, while the paste
        // steps expect "XY".
        SetClipboard("XY");
        Set(sequence.text, sequence.anchor, sequence.caret);
        for (const Step& step : sequence.steps) {
            // Nested traces name both the sequence and the step on any failure.
            SCOPED_TRACE(step.name);
            step.action();
            EXPECT_EQ(Text(), step.text);
            EXPECT_EQ(Sel(), std::make_pair(step.start, step.end));
            EXPECT_EQ(CanUndo(), step.canUndo);
        }
    }
}

TEST_F(EditUndo, ReadOnlyFieldDoesNotUndo) {
    Set("abc", 3, 3);
    TypeChars("d");
    Send(EM_SETREADONLY, TRUE);
    // Notes are cleared after the typing so the final check sees only what the refused undo
    // attempts produce.
    EditNotes().clear();
    EXPECT_FALSE(CanUndo());
    CtrlZ();
    PressWith(kAlt, VK_BACK);
    // While read-only, WM_UNDO refuses and answers FALSE, yet the record is kept, as the later
    // check after writing is allowed again shows.
    EXPECT_EQ(Send(WM_UNDO), FALSE);
    EXPECT_EQ(Send(EM_UNDO), TRUE); // a single line answers TRUE whatever happens
    EXPECT_EQ(Text(), "abcd");
    EXPECT_TRUE(EditNotes().empty());
    // Writable again, the change it kept can be undone.
    Send(EM_SETREADONLY, FALSE);
    EXPECT_TRUE(CanUndo());
    EXPECT_EQ(Send(WM_UNDO), TRUE);
    EXPECT_EQ(Text(), "abc");
}

TEST_F(EditUndo, UndoTellsTheParentLikeAnyChange) {
    Set("ab", 2, 2);
    TypeChars("c");
    EditNotes().clear();
    CtrlZ();
    // Undo notifies the parent in the same order as an edit: EN_UPDATE, then EN_CHANGE.
    EXPECT_EQ(EditNotes(), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    // Nothing to undo: nothing said.
    Send(EM_EMPTYUNDOBUFFER);
    EditNotes().clear();
    CtrlZ();
    // With the record emptied, WM_UNDO answers FALSE and the text keeps the typed c removed by the
    // first undo.
    EXPECT_EQ(Send(WM_UNDO), FALSE);
    EXPECT_TRUE(EditNotes().empty());
    EXPECT_EQ(Text(), "ab");
}

// The text a change replaced comes back whole, even when the field's limit has been lowered
// since: undoing must not lose what the user had.
TEST_F(EditUndo, UndoBringsBackTheWholeTextPastALoweredLimit) {
    // Selecting everything makes typing "x" replace all 12 characters as one change.
    Set("a long value", 0, -1);
    TypeChars("x");
    // The new limit of 3 is below the 12 characters the undo must restore.
    Send(EM_LIMITTEXT, 3);
    CtrlZ();
    EXPECT_EQ(Text(), "a long value");
    EXPECT_EQ(Sel(), std::make_pair(0u, 12u));
    // Redo, and the limit still holds for typing.
    CtrlZ();
    EXPECT_EQ(Text(), "x");
    PressWith(kPlain, VK_END);
    // Only two of the three characters fit: "x" plus "yz" reaches the limit of 3, so the w is
    // dropped.
    TypeChars("yzw");
    EXPECT_EQ(Text(), "xyz");
}

} // namespace
