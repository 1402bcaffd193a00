// Names that scripts use for controls and keys.
#include "script.h"

#include "res/resource.h"

#include <cstdlib>
#include <cstring>

namespace {

// A name paired with a value, used by both tables below.
struct Named {
    const char* name;
    int value;
};

// ControlName returns the first name in this table whose value matches the identifier.
const Named kControls[] = {
    {"IDC_FREQUENCY", IDC_FREQUENCY},
    {"IDC_CAPUNIT", IDC_CAPUNIT},
    {"IDC_COAXDIAM", IDC_COAXDIAM},
    {"IDC_FORMDIAM", IDC_FORMDIAM},
    {"IDC_FORMDIAM_UNIT", IDC_FORMDIAM_UNIT},
    {"IDC_COAXDIAM_UNIT", IDC_COAXDIAM_UNIT},
    {"IDC_CAPUNIT_UNIT", IDC_CAPUNIT_UNIT},
    {"IDC_COILLENGTH_UNIT", IDC_COILLENGTH_UNIT},
    {"IDC_TURNS", IDC_TURNS},
    {"IDC_LENGTHINFLUENCE", IDC_LENGTHINFLUENCE},
    {"IDC_CABLELENGTH", IDC_CABLELENGTH},
    {"IDC_COILLENGTH", IDC_COILLENGTH},
    {"IDC_LENGTHTODIAMETER", IDC_LENGTHTODIAMETER},
    {"IDC_CABLELENGTH_UNIT", IDC_CABLELENGTH_UNIT},
    {"IDC_LENGTHINFLUENCE_UNIT", IDC_LENGTHINFLUENCE_UNIT},
    {"IDC_REACTANCE", IDC_REACTANCE},
    {"IDC_CAPACITANCE", IDC_CAPACITANCE},
    {"IDC_INDUCTANCE", IDC_INDUCTANCE},
    {"IDC_INDUCTANCE_UNIT", IDC_INDUCTANCE_UNIT},
    {"IDC_CAPACITANCE_UNIT", IDC_CAPACITANCE_UNIT},
    {"IDC_REACTANCE_UNIT", IDC_REACTANCE_UNIT},
    {"IDC_TURNINFLUENCE_UNIT", IDC_TURNINFLUENCE_UNIT},
    {"IDC_METRIC", IDC_METRIC},
    {"IDC_IMPERIAL", IDC_IMPERIAL},
    {"IDC_TITLE", IDC_TITLE},
    {"IDC_HELPCMD", IDC_HELPCMD},
    {"IDC_EXIT", IDC_EXIT},
    {"IDC_TURNINFLUENCE", IDC_TURNINFLUENCE},
    {"IDC_CABLECHOICE", IDC_CABLECHOICE},
};

const Named kKeys[] = {
    {"Tab", VK_TAB},       {"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Backspace", VK_BACK},
    {"Delete", VK_DELETE}, {"Left", VK_LEFT},    {"Right", VK_RIGHT},   {"Up", VK_UP},
    {"Down", VK_DOWN},     {"Home", VK_HOME},    {"End", VK_END},       {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT}, {"F4", VK_F4},        {"Space", VK_SPACE},   {"Insert", VK_INSERT},
};

} // namespace

// IDC_ names are tried first. Otherwise up to nine decimal digits are accepted, so atoi stays
// below 1,000,000,000 and cannot overflow. A sign, a blank or an empty name is refused.
bool ControlIdFromName(const std::string& name, int* id) {
    for (const Named& control : kControls) {
        if (name == control.name) {
            *id = control.value;
            return true;
        }
    }
    if (name.empty() || name.size() > 9)
        return false;
    for (char c : name) {
        if (c < '0' || c > '9')
            return false;
    }
    *id = atoi(name.c_str());
    return true;
}

// The reverse of the table lookup: an identifier with no name is printed as its number, for
// example "1234".
std::string ControlName(int id) {
    for (const Named& control : kControls) {
        if (control.value == id)
            return control.name;
    }
    return std::to_string(id);
}

// Prefixes may come in any order and may repeat, so "Ctrl+Shift+Tab" and "Shift+Ctrl+Tab" give the
// same combo. Each erase removes exactly its prefix's length of 6, 5 or 4 characters. The result
// starts from a fresh KeyCombo, so no modifier carries over from an earlier call.
bool ParseKeyCombo(const std::string& text, KeyCombo* combo) {
    std::string rest = text;
    *combo = KeyCombo();
    for (;;) {
        if (rest.rfind("Shift+", 0) == 0) {
            combo->shift = true;
            rest.erase(0, 6);
        } else if (rest.rfind("Ctrl+", 0) == 0) {
            combo->control = true;
            rest.erase(0, 5);
        } else if (rest.rfind("Alt+", 0) == 0) {
            combo->alt = true;
            rest.erase(0, 4);
        } else {
            break;
        }
    }
    // Key names match exactly, with case.
    for (const Named& key : kKeys) {
        if (rest == key.name) {
            combo->key = key.value;
            return true;
        }
    }
    // A single letter is made upper case, since its key code is the upper-case character: "a"
    // gives 'A', 65. Digits are their own characters.
    if (rest.size() == 1) {
        char c = rest[0];
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            combo->key = c;
            return true;
        }
    }
    // Anything else fails, including an empty key after a prefix such as "Shift+".
    return false;
}
