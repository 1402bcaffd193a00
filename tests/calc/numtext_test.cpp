/*
 * Tests the numeral reading and writing of calc/numtext. ReadNumber and ScanNumber are held to
 * atof's grammar, with d or D also taken as the exponent letter. They must reject hexadecimal, inf
 * and nan, round correctly for numerals of any length and ignore LC_NUMERIC, and ScanNumber must
 * also report where the numeral ends. FormatNumber is held to a fixed count of decimals, halves
 * rounded away from zero on the stored binary value, and must never write past the given size.
 */
#include "calc/numtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

struct ReadCase {
    const char* text;
    double value;
};

// Trailing text is ignored and an incomplete tail is dropped, so "7,1" gives 7 and "1e+" gives 1.
// Texts that start no numeral give 0, and values out of range saturate, as "1e999" giving HUGE_VAL
// and "1e-999" giving 0 show.
TEST(ReadNumber, FollowsTheGrammarOfAtof) {
    const ReadCase cases[] = {
        {"7.055", 7.055},
        {"  \t\n\v\f\r42", 42},
        {"+3", 3},
        {"-2.5", -2.5},
        {"1d2", 100},
        {"1D-2", 0.01},
        {"1E+2", 100},
        {"7,1", 7},
        {"1e", 1},
        {"1e+", 1},
        {"1ex", 1},
        {".5", 0.5},
        {"5.", 5},
        {".", 0},
        {"-", 0},
        {"+.e5", 0},
        {"", 0},
        {"abc", 0},
        {"0x10", 0},
        {"inf", 0},
        {"nan", 0},
        {"infinity", 0},
        {"-inf", 0},
        {"12abc", 12},
        {"1e999", HUGE_VAL},
        {"-1e999", -HUGE_VAL},
        {"1e-999", 0},
        {"000123.4500", 123.45},
        {"0.000001e6", 1},
        {"1 2", 1},
        {"4.9e-324", 4.9e-324},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"1.7976931348623159e308", HUGE_VAL},
        {"1e99999999999999999999", HUGE_VAL},
        {"0e99999999999999999999", 0},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

// EXPECT_EQ cannot see the sign of a zero, since -0.0 == 0.0 is true, so signbit is checked
// directly.
TEST(ReadNumber, KeepsTheSignOfZero) {
    EXPECT_TRUE(std::signbit(ReadNumber("-0")));
    EXPECT_TRUE(std::signbit(ReadNumber("-0.000")));
    EXPECT_FALSE(std::signbit(ReadNumber("0")));
}

// consumed counts skipped whitespace and the sign: "  -7,1" stops at the comma after 4 characters,
// and "0x10" stops after the 0 alone.
TEST(ScanNumber, StopsWhereTheNumberEnds) {
    const struct {
        const char* text;
        size_t consumed;
    } cases[] = {{"1.5e3x", 5}, {"1e", 1}, {"1e-", 1}, {"  -7,1", 4},
                 {"abc", 0},    {".", 0},  {"-", 0},   {"0x10", 1}};
    for (const auto& c : cases) {
        const char* end = nullptr;
        ScanNumber(c.text, &end);
        EXPECT_EQ(size_t(end - c.text), c.consumed) << '"' << c.text << '"';
    }
}

TEST(ReadNumber, IsCorrectlyRoundedForLongMantissas) {
    // Exactly half-way between 1 and the next double, then a hair above it.
    EXPECT_EQ(ReadNumber("1.00000000000000011102230246251565404236316680908203125"), 1.0);
    // Nine hundred zeros and then a 1 lift the text just above the half way, so it must round up;
    // a reader that looked at only a prefix of the digits would see a tie and give 1.0.
    std::string above = "1.00000000000000011102230246251565404236316680908203125";
    above += std::string(900, '0') + "1";
    EXPECT_EQ(ReadNumber(above.c_str()), std::nextafter(1.0, 2.0));
    std::string manyDigits = "0." + std::string(2000, '3');
    EXPECT_EQ(ReadNumber(manyDigits.c_str()), 1.0 / 3.0);
}

// Numerals of millions of digits, and exponents of dozens: the place of the first digit
// and the written exponent must both count right whatever their length. The values are
// Python's float() of the same texts; strtod in the C locale is asked too.
TEST(ReadNumber, ReadsNumeralsOfAnyLengthRight) {
    // A worked case: 0. followed by two million zeros and then 7055 is 7055 × 10^-2000004, so the
    // exponent 2000004 brings it back to exactly 7055.
    const std::string zeros(2000000, '0');
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"0." + zeros + "7055", 0},
        {"0." + zeros + "7055e2000004", 7055},
        {"0." + zeros + "7055d2000001", 7.055},
        {"7055" + zeros + "e-2000000", 7055},
        {"7055" + zeros, HUGE_VAL},
        {"1" + zeros + "." + zeros + "e-2000000", 1},
        {"1e" + zeros + "5", 1e5},
        {"0." + zeros + "1e" + std::string(1000, '0') + "2000001", 1},
        {"1" + zeros + "e-2000308", 1e-308},
        {"0." + zeros + "5e1999677", 5e-324},
        {"-0." + zeros + "17976931348623157e2000309", -1.7976931348623157e308},
        {"0." + zeros + "17976931348623159e2000309", HUGE_VAL},
        {"1e-" + std::string(40, '9'), 0},
        {"1e" + std::string(40, '9'), HUGE_VAL},
        {"0." + zeros + "1e" + std::string(40, '9'), HUGE_VAL},
        {std::string(30, '9') + "e-" + std::string(40, '9'), 0},
        {"-" + std::string(30, '9') + "e" + std::string(40, '9'), -HUGE_VAL},
    };
    for (const auto& c : cases) {
        std::string shown = c.text.size() > 60
                                ? c.text.substr(0, 20) + "..." + c.text.substr(c.text.size() - 30)
                                : c.text;
        const char* end = nullptr;
        EXPECT_EQ(ScanNumber(c.text.c_str(), &end), c.value) << shown;
        // The whole text must be consumed, an exponent written with a thousand zeros included.
        EXPECT_EQ(size_t(end - c.text.c_str()), c.text.size()) << shown;
        std::string spelled = c.text;
        std::replace(spelled.begin(), spelled.end(), 'd', 'e');
        EXPECT_EQ(strtod(spelled.c_str(), nullptr), c.value) << "strtod disagrees: " << shown;
    }
}

TEST(ReadNumber, AgreesWithStrtodOnRandomTexts) {
    std::mt19937_64 random(12345);
    for (int i = 0; i < 20000; ++i) {
        double x;
        // Random bit patterns reach every exponent and the subnormals. Infinities and NaNs are
        // drawn again, because this reader reads their spellings as 0.
        do {
            uint64_t bits = random();
            memcpy(&x, &bits, sizeof x);
        } while (!std::isfinite(x));
        char text[64];
        // Between 1 and 18 significant digits, in plain or exponent form as %g chooses, so the run
        // meets short texts as well as texts that need exact rounding.
        snprintf(text, sizeof text, "%.*g", int(random() % 18) + 1, x);
        EXPECT_EQ(ReadNumber(text), strtod(text, nullptr)) << text;
    }
}

TEST(ReadNumber, IgnoresTheLocale) {
    // The next call to setlocale may overwrite the string it returns, so that string is copied
    // before the locale changes.
    const char* old = setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    if (setlocale(LC_NUMERIC, "ru_RU.UTF-8") == nullptr &&
        setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    char printed[16];
    snprintf(printed, sizeof printed, "%.1f", 1.5);
    // Without this check, a setlocale that had no effect would let the test pass without testing
    // anything.
    ASSERT_STREQ(printed, "1,5") << "the locale's decimal comma is in force";
    EXPECT_EQ(ReadNumber("7.055"), 7.055);
    EXPECT_EQ(ReadNumber("7,055"), 7);
    char text[NUMBER_TEXT_SIZE];
    FormatNumber(text, sizeof text, 7.055, 3);
    EXPECT_STREQ(text, "7.055");
    setlocale(LC_NUMERIC, saved.c_str());
}

struct FormatCase {
    double value;
    int decimals;
    const char* text;
};

// Rounding is decided on the stored binary value: 0.125 is exact, a true half, and gives 0.13,
// while 2.675 is stored slightly below its decimal and gives 2.67.
TEST(FormatNumber, RoundsHalvesAwayFromZero) {
    const FormatCase cases[] = {
        {0.0625, 3, "0.063"},
        {-0.0625, 3, "-0.063"},
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {0.625, 2, "0.63"},
        {0.375, 2, "0.38"},
        {2.675, 2, "2.67"},
        {1.0005, 3, "1.000"},
        {0.9995, 3, "1.000"},
        {9.995, 2, "9.99"},
        {99.9375, 3, "99.938"},
        {9.9995, 3, "9.999"},
        {0.5, 0, "1"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {9.5, 0, "10"},
        {-99.5, 0, "-100"},
        {999.875, 2, "999.88"},
        {4503599627370495.5, 0, "4503599627370496"},
        {1125899906842623.875, 2, "1125899906842623.88"},
        {7.055, 3, "7.055"},
        {29.667, 3, "29.667"},
        {1.625, 3, "1.625"},
        {0.195, 3, "0.195"},
        {10.7749, 2, "10.77"},
        {123456789.0, 2, "123456789.00"},
    };
    for (const FormatCase& c : cases) {
        char text[NUMBER_TEXT_SIZE];
        FormatNumber(text, sizeof text, c.value, c.decimals);
        EXPECT_STREQ(text, c.text) << c.value << " with " << c.decimals;
    }
}

// A value that rounds to zero still keeps its minus, -0.0 and the smallest subnormal included.
TEST(FormatNumber, CarriesTheSignOfValuesThatRoundToZero) {
    const FormatCase cases[] = {{-0.0, 3, "-0.000"},    {-0.0004, 3, "-0.000"},
                                {-0.0005, 3, "-0.001"}, {-0.004, 2, "-0.00"},
                                {0.0, 2, "0.00"},       {-4.9e-324, 3, "-0.000"}};
    for (const FormatCase& c : cases) {
        char text[NUMBER_TEXT_SIZE];
        FormatNumber(text, sizeof text, c.value, c.decimals);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

TEST(FormatNumber, SpellsNonFiniteValues) {
    const FormatCase cases[] = {{HUGE_VAL, 2, "inf"},
                                {-HUGE_VAL, 3, "-inf"},
                                {std::nan(""), 2, "nan"},
                                {-std::nan(""), 3, "-nan"}};
    for (const FormatCase& c : cases) {
        char text[NUMBER_TEXT_SIZE];
        FormatNumber(text, sizeof text, c.value, c.decimals);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(FormatNumber, WritesTheLargestDoublesWhole) {
    // The eight spare bytes, filled with x, show any write past the NUMBER_TEXT_SIZE that is
    // passed.
    char text[NUMBER_TEXT_SIZE + 8];
    memset(text, 'x', sizeof text);
    size_t length = FormatNumber(text, NUMBER_TEXT_SIZE, -1.7976931348623157e308, 3);
    // The largest double has 309 integer digits, and with the sign, the point and 3 decimals that
    // makes 314 characters; the storage must hold these and the terminator.
    EXPECT_EQ(length, 314u);
    EXPECT_EQ(strlen(text), 314u);
    EXPECT_EQ(std::string(text, 5), "-1797");
    EXPECT_EQ(std::string(text + 310), ".000");
    EXPECT_EQ(text[NUMBER_TEXT_SIZE], 'x'); // nothing written past the storage

    length = FormatNumber(text, NUMBER_TEXT_SIZE, 1e308, 3);
    EXPECT_EQ(length, 313u);
    // Reading the 313 characters back gives the same double, so the integer digits written
    // round-trip.
    EXPECT_EQ(ReadNumber(text), 1e308);
}

TEST(FormatNumber, CutsShortOnlyIntoATooSmallBufferAndNeverOverruns) {
    char text[8];
    memset(text, 'x', sizeof text);
    // With size 5, only 4 characters and the terminator fit, and the byte at index 5 must stay x.
    FormatNumber(text, 5, 123456.789, 3);
    EXPECT_STREQ(text, "1234");
    EXPECT_EQ(text[5], 'x');
    EXPECT_EQ(FormatNumber(text, 0, 1.0, 2), 0u);
}

// The exact decimal expansion of a double, rounded by hand with halves away from zero.
std::string ReferenceFormat(double value, int decimals) {
    // 1100 decimals reach past 1074, the longest fractional expansion a double can have. The sign
    // is taken off here and put back at the end from signbit, so -0.0 gets its minus too.
    static char exact[1200];
    snprintf(exact, sizeof exact, "%.1100f", std::fabs(value));
    std::string digits(exact);
    size_t point = digits.find('.');
    std::string kept = digits.substr(0, point + 1 + decimals);
    // Only the digit after the last kept one decides, and since the magnitude is what gets
    // rounded, 5 or more rounds away from zero: 0.0625 with 3 decimals keeps 0.062, sees a 5 and
    // becomes 0.063.
    bool up = digits[point + 1 + decimals] >= '5';
    // The carry turns each 9 into 0 and skips the point; when every digit was 9, a 1 goes in
    // front, so 9.996 with 2 decimals becomes 10.00.
    if (up) {
        int i = int(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[i] == '.')
                continue;
            if (kept[i] == '9') {
                kept[i] = '0';
                continue;
            }
            ++kept[i];
            break;
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
    }
    if (decimals == 0)
        kept.pop_back();
    return (std::signbit(value) ? "-" : "") + kept;
}

TEST(FormatNumber, AgreesWithTheExactExpansionOnRandomValues) {
    std::mt19937_64 random(777);
    std::uniform_real_distribution<double> magnitude(-12, 12);
    for (int i = 0; i < 20000; ++i) {
        double x = std::pow(10.0, magnitude(random));
        if (random() & 1)
            x = -x;
        // Every fourth value is a tie or next to one.
        if (i % 4 == 0)
            x = std::ldexp(std::round(std::ldexp(x, 4)) + 0.5, -4);
        // An odd multiple of 1/16 is a tie at three decimals, as 0.0625 is; moved one step toward
        // zero, it must round down in magnitude.
        if (i % 8 == 1)
            x = std::nextafter(std::ldexp(std::round(std::ldexp(x, 3)) + 0.5, -3), 0.0);
        int decimals = 2 + int(random() % 2);
        char text[NUMBER_TEXT_SIZE];
        FormatNumber(text, sizeof text, x, decimals);
        // ASSERT stops at the first mismatch, so a single fault does not fill the output with
        // thousands of messages.
        ASSERT_EQ(text, ReferenceFormat(x, decimals)) << x;
    }
}

} // namespace
