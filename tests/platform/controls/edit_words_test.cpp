// Moving and selecting by word in the edit control (Ctrl with the arrow keys, a double
// click), and Up and Down as Left and Right. Only the blank separates words.
#include "edit_fixture.h"

#include <vector>

namespace {

struct KeyStep {
    int modifiers;
    int key;
    DWORD start, end; // the selection after the key
    int caret;        // and which end the caret is at
};

struct KeyCase {
    const char* name;
    const char* text;
    int anchor, caret;
    std::vector<KeyStep> steps;
};

class EditWords : public EditFixture {
  protected:
    // Sets the case's text and selection, then presses its keys, checking the selection
    // and the caret after each.
    void PressSteps(const KeyCase& c) {
        Set(c.text, c.anchor, c.caret);
        int index = 0;
        for (const KeyStep& step : c.steps) {
            SCOPED_TRACE(index++);
            PressWith(step.modifiers, step.key);
            EXPECT_EQ(Sel(), std::make_pair(step.start, step.end));
            EXPECT_EQ(Caret(), step.caret);
        }
    }
};

TEST_F(EditWords, KeysMoveAndSelectByWord) {
    const int L = VK_LEFT, R = VK_RIGHT, U = VK_UP, D = VK_DOWN;
    const int C = kCtrl, CS = kCtrl | kShift, S = kShift;
    const KeyCase cases[] = {
        {"Ctrl+Left from the end goes to each word's start, then stops",
         "12 345 678",
         10,
         10,
         {{C, L, 7, 7, 7}, {C, L, 3, 3, 3}, {C, L, 0, 0, 0}, {C, L, 0, 0, 0}}},
        {"Ctrl+Right goes past the blanks to the next word, then to the end",
         "12 345 678",
         0,
         0,
         {{C, R, 3, 3, 3}, {C, R, 7, 7, 7}, {C, R, 10, 10, 10}, {C, R, 10, 10, 10}}},
        {"from inside a word",
         "12 345 678",
         5,
         5,
         {{C, L, 3, 3, 3}, {kPlain, R, 4, 4, 4}, {C, R, 7, 7, 7}}},
        {"Ctrl+Shift extends from the anchor and crosses it",
         "12 345 678",
         5,
         5,
         {{CS, L, 3, 5, 3},
          {CS, L, 0, 5, 0},
          {CS, R, 3, 5, 3},
          {CS, R, 5, 7, 7},
          {CS, R, 5, 10, 10},
          {CS, R, 5, 10, 10}}},
        {"Ctrl without Shift moves from the caret and drops the selection",
         "12 345 678",
         0,
         5,
         {{C, L, 3, 3, 3}, {S, R, 3, 4, 4}, {C, R, 7, 7, 7}}},
        {"a number is one word", "7.055", 5, 5, {{C, L, 0, 0, 0}, {C, R, 5, 5, 5}}},
        {"punctuation does not break a word", "a-b,c;d", 7, 7, {{C, L, 0, 0, 0}, {C, R, 7, 7, 7}}},
        {"leading and trailing blanks",
         "  12  ",
         6,
         6,
         {{C, L, 2, 2, 2}, {C, L, 0, 0, 0}, {C, R, 2, 2, 2}, {C, R, 6, 6, 6}}},
        {"inside a run of blanks", "12   345", 3, 3, {{C, R, 5, 5, 5}, {C, L, 0, 0, 0}}},
        {"only blanks", "   ", 1, 1, {{C, R, 3, 3, 3}, {C, L, 0, 0, 0}}},
        {"an empty field", "", 0, 0, {{C, L, 0, 0, 0}, {C, R, 0, 0, 0}, {CS, R, 0, 0, 0}}},
        {"Ctrl+Up and Ctrl+Down are Ctrl+Left and Ctrl+Right",
         "12 345 678",
         10,
         10,
         {{C, U, 7, 7, 7}, {C, U, 3, 3, 3}, {C, D, 7, 7, 7}, {CS, U, 3, 7, 3}, {CS, D, 7, 7, 7}}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        PressSteps(c);
        EXPECT_EQ(Text(), c.text);
        EXPECT_TRUE(EditNotes().empty());
    }
}

// Up moves as Left does and Down as Right, one character at a time.
TEST_F(EditWords, UpAndDownMoveLikeLeftAndRight) {
    const int U = VK_UP, D = VK_DOWN, S = kShift, P = kPlain;
    const KeyCase cases[] = {
        {"one character", "abcd", 2, 2, {{P, U, 1, 1, 1}, {P, D, 2, 2, 2}, {P, D, 3, 3, 3}}},
        {"stop at the ends", "abcd", 0, 0, {{P, U, 0, 0, 0}, {P, D, 1, 1, 1}}},
        {"stop at the end", "abcd", 4, 4, {{P, D, 4, 4, 4}}},
        {"Down with everything selected: the caret at the end, nothing selected",
         "7.055",
         0,
         -1,
         {{P, D, 5, 5, 5}}},
        {"Down with a backward selection: its end", "abcd", 3, 1, {{P, D, 3, 3, 3}}},
        {"Up with a selection: its start", "abcd", 1, 3, {{P, U, 1, 1, 1}}},
        {"Shift extends from the anchor",
         "abcd",
         2,
         2,
         {{S, U, 1, 2, 1}, {S, U, 0, 2, 0}, {S, D, 1, 2, 1}, {S, D, 2, 2, 2}, {S, D, 2, 3, 3}}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        PressSteps(c);
    }
}

// A double click selects the word under the pointer with the blanks after it: the blanks
// after a word belong to it, those before the first word to nobody. The character under the
// pointer decides, not the nearest boundary, so that a click on a word's first half still
// selects that word.
TEST_F(EditWords, DoubleClickSelectsTheWordUnderThePointer) {
    struct Case {
        const char* text;
        size_t over; // the character under the pointer; past the end: beyond the text
        DWORD start, end;
    };
    const Case cases[] = {
        {"12 345 678", 0, 0, 3},  {"12 345 678", 1, 0, 3},
        {"12 345 678", 2, 0, 3},  {"12 345 678", 3, 3, 7},
        {"12 345 678", 5, 3, 7},  {"12 345 678", 6, 3, 7},
        {"12 345 678", 9, 7, 10}, {"12 345 678", 20, 7, 10},
        {"7.055", 1, 0, 5},       {"  12  ", 0, 0, 2},
        {"  12  ", 1, 0, 2},      {"  12  ", 2, 2, 6},
        {"  12  ", 5, 2, 6},      {"a   b", 2, 0, 4},
        {"   ", 1, 0, 3},         {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.over));
        Set(c.text, 0, 0);
        POINT point = OverChar(c.over);
        if (c.over >= strlen(c.text)) {
            // Well past the text's end.
            point = POINT{250, 8};
            ClientToScreen(edit_, &point);
        }
        HeadlessDoubleClick(point.x, point.y);
        HeadlessPump();
        EXPECT_EQ(Sel(), std::make_pair(c.start, c.end));
        EXPECT_EQ(Caret(), (int)c.end);
        EXPECT_EQ(GetCapture(), nullptr);
    }
    // Typing replaces the selected word and its blank.
    Set("12 345 678", 0, 0);
    POINT point = OverChar(4);
    HeadlessDoubleClick(point.x, point.y);
    TypeChars("9 ");
    EXPECT_EQ(Text(), "12 9 678");
}

} // namespace
