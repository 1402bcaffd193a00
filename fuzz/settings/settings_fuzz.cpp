// The settings file: load, save and load again gives the design the first load gave, as
// the window shows it (every number to three decimals), whatever the file held.
#include "calc/design.h"
#include "calc/numtext.h"
#include "datafiles/settings.h"
#include "fuzz/fuzz_support.h"

#include <cmath>
#include <cstring>

namespace {

void Reset() {
    memset(&g_design, 0, sizeof g_design);
    StoreDefaultDesign();
}

// A number as the settings file keeps it: three decimals for a finite value.
double AsSaved(double value) {
    if (!std::isfinite(value))
        return value;
    char text[NUMBER_TEXT_SIZE];
    FormatNumber(text, sizeof text, value, 3);
    return ReadNumber(text);
}

void CheckNumber(const char* key, double loaded, double reloaded) {
    double expected = AsSaved(loaded);
    FUZZ_CHECK(reloaded == expected || (std::isnan(reloaded) && std::isnan(expected)),
               "%s: loaded %.17g, saved and loaded again as %.17g", key, loaded, reloaded);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchDirectory("settings");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteScratchFile(SETTINGS_FILE, data, size);
    Reset();
    LoadSettings();
    const TrapDesign first = g_design;
    FUZZ_CHECK(memchr(first.coaxchoice, '\0', COAXCHOICE_SIZE) != nullptr,
               "the choice is not terminated");
    if (first.coaxchoice[0] == '\0')
        return 0; // nothing is saved without a chosen cable
    remove(SETTINGS_FILE);
    SaveSettings();
    Reset();
    LoadSettings();
    const TrapDesign& second = g_design;
    FUZZ_CHECK(strcmp(first.coaxchoice, second.coaxchoice) == 0, "choice '%s' came back as '%s'",
               first.coaxchoice, second.coaxchoice);
    FUZZ_CHECK(first.metric == second.metric, "metric %d came back as %d", first.metric,
               second.metric);
    CheckNumber("frequency", first.frequency, second.frequency);
    CheckNumber("formdiam", first.formdiam, second.formdiam);
    CheckNumber("coaxdiam", first.coaxdiam, second.coaxdiam);
    CheckNumber("capunit", first.capunit, second.capunit);
    return 0;
}
