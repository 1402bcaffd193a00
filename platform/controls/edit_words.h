// Inside the layer: the edit control's word rule, the one its default word-break procedure
// follows. Only the blank separates words: "7.055" and "a-b,c" are one word each. The
// positions are character boundaries, 0 to the text's length.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

// WB_ISDELIMITER: whether the character at i separates words (false past the end).
bool IsWordDelimiter(const std::string& text, size_t i);

// WB_LEFT: the start of the nearest word that begins before position; 0 when none does.
// Ctrl+Left moves the caret there.
size_t WordStartLeft(const std::string& text, size_t position);

// WB_RIGHT: the start of the nearest word that begins after position, past the blanks; the
// text's end when none does. Ctrl+Right moves the caret there.
size_t WordStartRight(const std::string& text, size_t position);

// What a double click on the character at i selects, as [first, second): the word with
// the blanks after it, up to the next word's start; on the blanks after a word, that same
// word and its blanks; on blanks before the first word, those blanks. i past the last
// character counts as the last character; an empty text gives (0, 0).
std::pair<size_t, size_t> WordAround(const std::string& text, size_t i);
