// The edit control's word rule: words are runs of anything but the blank.
#include "platform/controls/edit_words.h"

#include <algorithm>

namespace {

// A word starts at i when the character there is no blank and the one before it is.
bool StartsWord(const std::string& text, size_t i) {
    return i < text.size() && !IsWordDelimiter(text, i) && (i == 0 || IsWordDelimiter(text, i - 1));
}

} // namespace

bool IsWordDelimiter(const std::string& text, size_t i) {
    return i < text.size() && text[i] == ' ';
}

size_t WordStartLeft(const std::string& text, size_t position) {
    size_t i = std::min(position, text.size());
    while (i > 0) {
        --i;
        if (StartsWord(text, i))
            return i;
    }
    return 0;
}

size_t WordStartRight(const std::string& text, size_t position) {
    size_t i = position;
    while (i < text.size()) {
        ++i;
        if (StartsWord(text, i))
            return i;
    }
    return text.size();
}

std::pair<size_t, size_t> WordAround(const std::string& text, size_t i) {
    if (text.empty())
        return {0, 0};
    i = std::min(i, text.size() - 1);
    // The word this character belongs to starts at it or before it; blanks belong to the
    // word before them.
    size_t first = StartsWord(text, i) ? i : WordStartLeft(text, i);
    return {first, WordStartRight(text, i)};
}
