// The number reader and formatter. A text is read as atof reads it in the C locale, with
// "d" for an exponent too, and compared with the C library reading the same number; a
// double is formatted into buffers of every size up to the full one, which must never be
// written past and must always be terminated, and the text must read back as the value to
// its decimals.
#include "calc/numtext.h"
#include "fuzz/fuzz_support.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale.h>
#include <memory>
#include <string>

namespace {

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The C grammar of a decimal number at text: where it ends, and the same number with "e"
// for its exponent letter. end is text when there is none.
const char* ReferenceScan(const char* text, std::string& normal) {
    const char* p = text;
    while (IsCSpace(*p))
        ++p;
    normal.clear();
    if (*p == '+' || *p == '-')
        normal += *p++;
    bool digit = false;
    for (; IsDigit(*p); ++p, digit = true)
        normal += *p;
    if (*p == '.') {
        const char* q = p + 1;
        std::string fraction = ".";
        bool fractionDigit = false;
        for (; IsDigit(*q); ++q, fractionDigit = true)
            fraction += *q;
        if (digit || fractionDigit) {
            normal += fraction;
            p = q;
            digit = true;
        }
    }
    if (!digit)
        return text;
    if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
        const char* q = p + 1;
        std::string exponent = "e";
        if (*q == '+' || *q == '-')
            exponent += *q++;
        if (IsDigit(*q)) {
            for (; IsDigit(*q); ++q)
                exponent += *q;
            normal += exponent;
            p = q;
        }
    }
    return p;
}

locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

bool SameDouble(double a, double b) {
    return memcmp(&a, &b, sizeof a) == 0;
}

// Formats value with decimals into every buffer size from 0 to the full one.
void CheckFormat(double value, int decimals, size_t smallSize) {
    char full[NUMBER_TEXT_SIZE];
    memset(full, 'x', sizeof full);
    size_t length = FormatNumber(full, sizeof full, value, decimals);
    FUZZ_CHECK(memchr(full, '\0', sizeof full) != nullptr, "%a: not terminated", value);
    FUZZ_CHECK(length == strlen(full), "%a: length %zu, text '%s'", value, length, full);

    // A buffer of exactly smallSize bytes on the heap, so that a write past it is caught.
    std::unique_ptr<char[]> small(new char[smallSize ? smallSize : 1]);
    memset(small.get(), 'x', smallSize ? smallSize : 1);
    size_t cut = FormatNumber(small.get(), smallSize, value, decimals);
    if (smallSize > 0) {
        FUZZ_CHECK(memchr(small.get(), '\0', smallSize) != nullptr, "%a in %zu: not terminated",
                   value, smallSize);
        FUZZ_CHECK(cut == strlen(small.get()) && strncmp(small.get(), full, cut) == 0 &&
                       cut == std::min(length, smallSize - 1),
                   "%a in %zu bytes: '%s', full '%s'", value, smallSize, small.get(), full);
    }

    if (!std::isfinite(value))
        return;
    // The text reads back as the value to its decimals, and shows the same text again.
    const char* end = nullptr;
    double back = ScanNumber(full, &end);
    FUZZ_CHECK(end == full + length, "'%s' is not read whole", full);
    static const double kHalfUnit[] = {0.5, 0.05, 0.005, 0.0005};
    double slack = std::fabs(value) * 0x1p-51;
    FUZZ_CHECK(std::fabs(back - value) <= kHalfUnit[decimals] + slack, "%a (%.17g) shown as '%s'",
               value, value, full);
    char again[NUMBER_TEXT_SIZE];
    FormatNumber(again, sizeof again, back, decimals);
    FUZZ_CHECK(strcmp(again, full) == 0, "'%s' read back shows as '%s'", full, again);
}

void CheckRead(const char* text) {
    const char* end = nullptr;
    double value = ScanNumber(text, &end);
    std::string normal;
    const char* expectedEnd = ReferenceScan(text, normal);
    FUZZ_CHECK(end == expectedEnd, "'%s': stopped at %td, the C grammar at %td", text, end - text,
               expectedEnd - text);
    FUZZ_CHECK(SameDouble(ReadNumber(text), value), "'%s': ReadNumber and ScanNumber differ", text);
    double expected = 0.0;
    if (expectedEnd != text)
        expected = strtod_l(normal.c_str(), nullptr, CLocale());
    FUZZ_CHECK(SameDouble(value, expected), "'%s': read %a, the C library reads %a", text, value,
               expected);
    if (std::isfinite(value))
        CheckFormat(value, 3, 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        // A double, the decimals and the size of the small buffer.
        if (size < 12)
            return 0;
        double value;
        memcpy(&value, data + 1, sizeof value);
        int decimals = data[9] % 4;
        size_t smallSize = (data[10] | data[11] << 8) % (NUMBER_TEXT_SIZE + 1);
        CheckFormat(value, decimals, smallSize);
        return 0;
    }
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    CheckRead(text.c_str());
    return 0;
}
