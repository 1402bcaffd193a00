/*
 * Makes a text printable for a message. Valid UTF-8 sequences of two or more bytes are copied as
 * they are, a tab becomes "\t", and any other byte below 32 or from 127 up becomes "\xNN".
 * ShowText works through the input one piece at a time, and Utf8SequenceLength decides whether a
 * high byte starts a valid sequence.
 */
#include "calc/showtext.h"

#include <string.h>

// The length of the well-formed UTF-8 sequence of two or more bytes at text, or 0.
static size_t Utf8SequenceLength(const unsigned char* text) {
    unsigned char first = text[0];
    size_t length;
    unsigned long codePoint;
    // The lead-byte ranges leave out C0 and C1, which could only start overlong two-byte forms,
    // and F5 and above, which would go past U+10FFFF.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        codePoint = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        codePoint = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        codePoint = first & 0x07;
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        // A terminating zero fails this test, so reading never goes past the end of the string.
        if ((text[i] & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (text[i] & 0x3F);
    }
    // Overlong forms are rejected; for example, E0 80 80 decodes to 0, which is below 0x800.
    bool shortest =
        (length == 3 && codePoint >= 0x800) || (length == 4 && codePoint >= 0x10000) || length == 2;
    bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (!shortest || surrogate || codePoint > 0x10FFFF)
        return 0;
    return length;
}

const char* ShowText(const char* text, char* shown, size_t size) {
    static const char digits[] = "0123456789ABCDEF";
    const unsigned char* from = (const unsigned char*)text;
    size_t used = 0;
    while (*from != '\0') {
        char piece[5];
        size_t length = 0;
        // ASCII bytes never reach the decoder.
        size_t sequence = *from >= 0x80 ? Utf8SequenceLength(from) : 0;
        // A byte-order mark prints as nothing: its bytes are shown.
        if (sequence == 3 && from[0] == 0xEF && from[1] == 0xBB && from[2] == 0xBF)
            sequence = 0;
        if (sequence > 0) {
            memcpy(piece, from, sequence);
            length = sequence;
        } else if (*from == '\t') {
            memcpy(piece, "\\t", 2);
            length = 2;
            sequence = 1;
        } else if (*from < 32 || *from >= 127) {
            piece[0] = '\\';
            piece[1] = 'x';
            // For example, byte 0x1B becomes "\x1B".
            piece[2] = digits[*from >> 4];
            piece[3] = digits[*from & 15];
            length = 4;
            sequence = 1;
        } else {
            piece[0] = (char)*from;
            length = 1;
            sequence = 1;
        }
        // Using >= keeps one byte for the terminator. A piece that does not fit stops the copy
        // whole, so with size 5, used 2 and a 4-byte piece the loop ends.
        if (used + length >= size)
            break;
        memcpy(shown + used, piece, length);
        used += length;
        from += sequence;
    }
    // With size 0 nothing at all is written.
    if (size > 0)
        shown[used] = '\0';
    return shown;
}
