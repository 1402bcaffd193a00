/*
 * Tests the cable-table loader. LoadCableTable reads coaxtype.tbl from the test's temporary folder
 * into g_cableTable, adds each row's name to a list window, and selects any row whose name matches
 * g_design.coaxchoice, applying it to the design. A registered window class takes the list's place
 * and records the three combo-box messages the loader sends. The fixture clears the global design,
 * table and results before each test, and Load writes a table and runs the loader. Each case then
 * checks the rows, the recorded messages, the design and what is printed on standard error.
 * ApplyCable, TrimRight and ShowText are also called directly.
 */
#include "calc/design.h"
#include "calc/trap.h"
#include "datafiles/cabletable.h"
#include "datafiles/datafile.h"
#include "datafiles/settings.h"
#include "tests/support/tempdir.h"

#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// A stand-in for the cable list that records what the loader sends it.
struct ListRecord {
    // Each string from CB_ADDSTRING, in the order the loader added it.
    std::vector<std::string> items;
    // One entry per added item; it stays -1 until CB_SETITEMDATA sets it.
    std::vector<LPARAM> itemData;
    // Every CB_SETCURSEL index in order, so a test can see a row selected twice.
    std::vector<WPARAM> selections;
};
// Global because the window procedure has no other way to reach the test; SetUp and each case loop
// replace it with an empty record.
ListRecord g_record;

// Handles only the messages the tests check and passes everything else to DefWindowProcA, so
// creating and destroying the window still work.
LRESULT CALLBACK RecordingListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CB_ADDSTRING:
        // lParam is the loader's C string; it is copied at once, so the loader may reuse its
        // buffer afterwards.
        g_record.items.push_back((const char*)lParam);
        g_record.itemData.push_back(-1);
        // Returns the new item's index, as a combo box does, so the loader can pass it back in
        // CB_SETITEMDATA; the first add returns 0.
        return (LRESULT)g_record.items.size() - 1;
    case CB_SETITEMDATA:
        // An index beyond the added items is ignored rather than growing the vector.
        if (wParam < g_record.itemData.size())
            g_record.itemData[wParam] = lParam;
        return 0;
    case CB_SETCURSEL:
        g_record.selections.push_back(wParam);
        return (LRESULT)wParam;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class CableTableTest : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Static so the class is registered only once per process; a second registration under the
        // same name would fail and trip the assert.
        static bool registered = false;
        if (!registered) {
            WNDCLASSEXA windowClass = {};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = RecordingListProc;
            windowClass.lpszClassName = "RecordingList";
            ASSERT_NE(RegisterClassExA(&windowClass), 0);
            registered = true;
        }
        // A window with no parent, used only to receive the loader's messages.
        list_ = CreateWindowExA(0, "RecordingList", "", 0, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
        ASSERT_NE(list_, nullptr);
        g_record = ListRecord();
        // The globals are zeroed so no table, design or results from an earlier test carry over;
        // StoreDefaultDesign then restores the defaults that later checks rely on, such as
        // coaxdiam 0.195.
        memset(&g_design, 0, sizeof g_design);
        memset(&g_cableTable, 0, sizeof g_cableTable);
        memset(&g_results, 0, sizeof g_results);
        StoreDefaultDesign();
    }
    void TearDown() override {
        DestroyWindow(list_);
        TempDirTest::TearDown();
    }
    // The choice is copied with strcpy, so it must fit coaxchoice. The empty default means no
    // saved choice, and then nothing is selected.
    void Load(const std::string& table, const char* choice = "") {
        strcpy(g_design.coaxchoice, choice);
        WriteFile("coaxtype.tbl", table);
        LoadCableTable(list_);
    }
    // Reads g_cableTable rather than the recorded list, so a test can compare the table with what
    // the list was sent.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < g_cableTable.rowCount; ++i)
            names.push_back(g_cableTable.rows[i].name);
        return names;
    }
    HWND list_ = NULL;
};

using NameList = std::vector<std::string>;

TEST_F(CableTableTest, ReadsRowsByTheGrammar) {
    const struct {
        const char* name;
        const char* table;
        NameList rows;
    } cases[] = {
        {"comments and blank lines only", "; a comment\n\n \t \r\n;x\t1\t2\n", {}},
        {"comment only at the first character", " ;not\t1\t2\n\t;also\t1\t2\n", {" ;not", ";also"}},
        {"leading and doubled tabs", "\t\tRG-58\t\t29\t\t\t0.195\n", {"RG-58"}},
        {"blanks inside and around names", "  own  values \t0\t0\n", {"  own  values "}},
        {"two fields give no row", "own\t0\t0\nshort\t29\nRG-8X\t25\t0.242\n", {"own", "RG-8X"}},
        {"five fields", "own\t1\t2\t3\t4\n", {"own"}},
        {"CR LF line ends", "own\t0\t0\r\nRG-6\t16.2\t0.272\r\n", {"own", "RG-6"}},
        {"a name alone", "lonely\n", {}},
    };
    // A ';' counts as a comment only in the first column, and a line needs at least three
    // tab-separated fields; a name alone or two fields give no row.
    for (const auto& c : cases) {
        // Load does not clear the table or the record, and the fixture clears them only in SetUp,
        // so each case clears them itself.
        memset(&g_cableTable, 0, sizeof g_cableTable);
        g_record = ListRecord();
        Load(c.table);
        EXPECT_EQ(Names(), c.rows) << c.name;
        EXPECT_EQ(g_record.items, c.rows) << c.name;
        // Each item's data is its row index, which ties a list position back to a table row.
        for (size_t i = 0; i < g_record.itemData.size(); ++i)
            EXPECT_EQ(g_record.itemData[i], (LPARAM)i) << c.name;
        EXPECT_TRUE(g_record.selections.empty()) << c.name;
    }
}

// The metric columns are the imperial values converted and rounded through text to three decimals.
// For example, 29.667 × 3.280839895 = 97.3327… gives 97.333, and 0.19455 × 2.54 = 0.49416… gives
// 0.494. The text "abc" is read as 0.
TEST_F(CableTableTest, ReadsNumbersAndRoundsTheMetricColumnsThroughText) {
    Load("own\t0\t0\nRG-58\t29.667\t0.195\nodd\tabc\t0.19455\nhuge\t1e308\t-1e308\n");
    ASSERT_EQ(g_cableTable.rowCount, 4);
    const CableType& rg58 = g_cableTable.rows[1];
    EXPECT_EQ(rg58.capImperial, 29.667);
    EXPECT_EQ(rg58.diamImperial, 0.195);
    EXPECT_EQ(rg58.capMetric, 97.333);
    EXPECT_EQ(rg58.diamMetric, 0.495);
    const CableType& odd = g_cableTable.rows[2];
    EXPECT_EQ(odd.capImperial, 0);
    EXPECT_EQ(odd.capMetric, 0);
    EXPECT_EQ(odd.diamImperial, 0.19455);
    EXPECT_EQ(odd.diamMetric, 0.494);
    // 1e308 times the conversion factor is beyond the double range, so the test compares with
    // RoundThroughText of the same product rather than with a literal.
    EXPECT_EQ(g_cableTable.rows[3].capMetric, RoundThroughText(1e308 * FEET_PER_METRE));
}

// Of 600 lines only CABLE_TABLE_ROWS rows are kept, and the last one kept is "cable 499", the
// 500th line.
TEST_F(CableTableTest, KeepsWithinTheTableAndTheNames) {
    std::string table;
    for (int i = 0; i < 600; ++i)
        table += "cable " + std::to_string(i) + "\t30\t0.2\n";
    Load(table);
    EXPECT_EQ(g_cableTable.rowCount, CABLE_TABLE_ROWS);
    EXPECT_EQ(g_record.items.size(), size_t(CABLE_TABLE_ROWS));
    EXPECT_EQ(g_record.items.back(), "cable 499");

    memset(&g_cableTable, 0, sizeof g_cableTable);
    g_record = ListRecord();
    // A 150-character name is cut to 103. A line of 250 characters is read as its first
    // 199, a name alone, which gives no row; the rest of it is skipped, so that no piece of
    // a long line (a comment, say) becomes a cable of its own.
    Load("own\t0\t0\n" + std::string(150, 'N') + "\t30\t0.2\n" + std::string(250, 'L') +
         "\t31\t0.3\n; " + std::string(197, 'c') + "\tpiece\t1\t2\nnext\t32\t0.4\n");
    // "; " plus 197 'c' is exactly 199 characters, so the tab and the fields after it are the tail
    // that must be skipped rather than read as a row.
    ASSERT_EQ(g_cableTable.rowCount, 3);
    EXPECT_EQ(std::string(g_cableTable.rows[1].name), std::string(103, 'N'));
    EXPECT_EQ(std::string(g_cableTable.rows[2].name), "next");
    EXPECT_EQ(g_cableTable.rows[2].capImperial, 32);

    // A name whose first 103 characters are blanks is cut to nothing: it makes no row.
    memset(&g_cableTable, 0, sizeof g_cableTable);
    g_record = ListRecord();
    // The first 103 characters are all blanks, so the 'x' falls beyond the cut and the name trims
    // to nothing.
    Load("own\t0\t0\n" + std::string(110, ' ') + "x\t30\t0.2\nnext\t31\t0.3\n");
    ASSERT_EQ(g_cableTable.rowCount, 2);
    EXPECT_EQ(std::string(g_cableTable.rows[1].name), "next");
    EXPECT_EQ(g_record.items, (std::vector<std::string>{"own", "next"}));
}

// No table is written, so the loader adds nothing and the design keeps the defaults from SetUp.
TEST_F(CableTableTest, AMissingFileLeavesEverythingAlone) {
    LoadCableTable(list_);
    EXPECT_EQ(g_cableTable.rowCount, 0);
    EXPECT_TRUE(g_record.items.empty());
    EXPECT_EQ(g_design.coaxdiam, 0.195);
}

TEST_F(CableTableTest, SelectsAndAppliesTheSavedChoice) {
    const struct {
        const char* name;
        const char* choice;
        bool metric;
        std::vector<WPARAM> selections;
        int selectedCable;
        double coaxdiam, capunit;
    } cases[] = {
        {"a row other than the first", "rg-8x", false, {2}, 2, 0.242, 25.0},
        {"the same row in metric",
         "RG-8X",
         true,
         {2},
         2,
         0.242 * CM_PER_INCH,
         25.0 * FEET_PER_METRE},
        {"the placeholder is selected, not applied", "(own values)", false, {0}, 0, 0.195, 29.667},
        {"two rows differing in case: both, the later wins", "Twin", false, {3, 4}, 4, 0.4, 31.0},
        {"no row of that name", "RG-213", false, {}, 0, 0.195, 29.667},
        {"letters beyond A to Z keep their case", "ФИДЕР", false, {}, 0, 0.195, 29.667},
        {"trailing blanks are left out on both sides", "RG-58", false, {1}, 1, 0.193, 29.0},
        {"and in the choice", "RG-8X  ", false, {2}, 2, 0.242, 25.0},
    };
    const char* table = "(own values)\t0\t0\n"
                        "RG-58 \t29\t0.193\n"
                        "RG-8X\t25\t0.242\n"
                        "twin\t30\t0.3\n"
                        "TWIN\t31\t0.4\n"
                        "фидер\t20\t0.1\n";
    // Names match without regard to case only for A to Z, and trailing blanks are ignored on both
    // sides. When two rows match, both are selected and the later one is applied. The placeholder
    // row 0 is selected but its zeros are not applied. When nothing matches, nothing is selected
    // and selectedCable stays 0.
    for (const auto& c : cases) {
        // The defaults are restored for each case so a cable applied by the previous case does not
        // carry over.
        StoreDefaultDesign();
        g_design.metric = c.metric;
        g_record = ListRecord();
        Load(table, c.choice);
        EXPECT_EQ(g_record.selections, c.selections) << c.name;
        EXPECT_EQ(g_design.selectedCable, c.selectedCable) << c.name;
        EXPECT_EQ(g_design.coaxdiam, c.coaxdiam) << c.name;
        EXPECT_EQ(g_design.capunit, c.capunit) << c.name;
        // Loading never rewrites the saved choice, even when it matched with a different case or
        // with trailing blanks.
        EXPECT_STREQ(g_design.coaxchoice, c.choice) << c.name;
    }
}

// Row 0, -1 and an index past the last row are all ignored: selectedCable stays 0 and nothing is
// solved.
TEST_F(CableTableTest, ApplyingARowSetsTheDesignAndSolves) {
    Load("own\t0\t0\nRG-58\t29.667\t0.195\n");
    ApplyCable(0);
    ApplyCable(-1);
    ApplyCable(2); // not a row
    EXPECT_EQ(g_design.selectedCable, 0);
    EXPECT_STREQ(g_results.turns, ""); // nothing was solved

    g_design.metric = true;
    ApplyCable(1);
    EXPECT_EQ(g_design.selectedCable, 1);
    EXPECT_EQ(g_design.coaxdiam, 0.195 * 2.54); // the unrounded products
    EXPECT_EQ(g_design.capunit, 29.667 * 3.280839895);
    // In metric the design gets the exact product while the table holds it rounded; rounding the
    // design's value through text gives back the table's value.
    EXPECT_NE(g_design.capunit, g_cableTable.rows[1].capMetric);
    EXPECT_EQ(RoundThroughText(g_design.capunit), g_cableTable.rows[1].capMetric);
    EXPECT_EQ(RoundThroughText(g_design.coaxdiam), g_cableTable.rows[1].diamMetric);
    // A valid row solves the design, which fills g_results.turns; frequency and formdiam keep
    // their defaults.
    EXPECT_STRNE(g_results.turns, "");
    EXPECT_EQ(g_design.frequency, 7.055);
    EXPECT_EQ(g_design.formdiam, 1.625);
}

// A name longer than 103 characters is cut where a blank follows: the saved choice must
// still name its cable at the next start, though the settings file keeps no trailing blank.
TEST_F(CableTableTest, ACableWithANameCutBeforeABlankIsChosenAgainAfterASave) {
    // The blank is character 103, so cutting to 103 characters and trimming leaves 102 'n's.
    const std::string longName = std::string(102, 'n') + " and more than fits";
    const std::string table = "(own values)\t0\t0\nshort\t20\t0.2\n" + longName + "\t31\t0.31\n";
    const struct {
        const char* name;
        std::string settings;
    } cases[] = {
        {"the whole name", "coaxchoice\t" + longName + "\r\n"},
        {"a file saved with the blank", "coaxchoice\t" + std::string(102, 'n') + " \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Run 0 reads the settings text of the case; run 1 reads only what SaveSettings wrote at
        // the end of run 0, so the choice must survive a save and a load.
        for (int run = 0; run < 2; ++run) {
            StoreDefaultDesign();
            // The choice and selection are cleared so that only LoadSettings can supply them.
            g_design.coaxchoice[0] = '\0';
            g_design.selectedCable = 0;
            if (run == 0)
                WriteFile(SETTINGS_FILE, c.settings);
            LoadSettings();
            g_record = ListRecord();
            WriteFile("coaxtype.tbl", table);
            LoadCableTable(list_);
            EXPECT_EQ(g_record.selections, std::vector<WPARAM>{2}) << "run " << run;
            EXPECT_EQ(g_design.selectedCable, 2);
            EXPECT_EQ(g_design.coaxdiam, 0.31);
            EXPECT_EQ(std::string(g_cableTable.rows[2].name), std::string(102, 'n'));
            SaveSettings();
        }
    }
}

// With only case variants present, the test expects COAXTYPE.TBL to be read rather than
// coaxtype.TBL; once the exact name exists, it is read instead.
TEST_F(CableTableTest, ReadsTheTableWhateverTheCaseOfItsName) {
    WriteFile("COAXTYPE.TBL", "own\t0\t0\nupper\t1\t1\n");
    WriteFile("coaxtype.TBL", "own\t0\t0\nmixed\t1\t1\n");
    LoadCableTable(list_);
    EXPECT_EQ(Names(), (NameList{"own", "upper"}));
    memset(&g_cableTable, 0, sizeof g_cableTable);
    WriteFile("coaxtype.tbl", "own\t0\t0\nexact\t1\t1\n");
    LoadCableTable(list_);
    EXPECT_EQ(Names(), (NameList{"own", "exact"}));
}

// TrimRight returns the index of the last character kept, or -1 when none is. Bytes up to the
// blank are removed, while 0x7F, 0xA0 and 0xFF are kept; for example, "a\x01\x1f " trims to "a"
// and returns 0.
TEST(TrimRight, RemovesControlCharactersAndBlanksOnly) {
    const struct {
        const char* in;
        const char* out;
        int last;
    } cases[] = {{"abc \t\r\n", "abc", 2}, {" \t\r\n", "", -1},   {"", "", -1},
                 {"a\x01\x1f ", "a", 0},   {"x\xa0", "x\xa0", 1}, {"\xff\x7f", "\xff\x7f", 1}};
    for (const auto& c : cases) {
        char text[32];
        strcpy(text, c.in);
        EXPECT_EQ(TrimRight(text), c.last) << c.in;
        EXPECT_STREQ(text, c.out);
    }
}

} // namespace

// What the loader says on standard error about the lines that gave no row or not the row
// they seem to: one line each, with the file's line number. The rows stay as they were.
TEST_F(CableTableTest, ReportsTheLinesItCouldNotReadWhole) {
    // At 110 characters the name exceeds the 103-character limit, so it is reported as cut.
    const std::string longName(110, 'N');
    // 12 characters of fields plus 200 'x's make 212 characters. The first 199 still hold all
    // three fields, so the row is made and only the skip is reported.
    const std::string longLine = "Long\t30\t0.2\t" + std::string(200, 'x');
    const struct {
        std::string table;
        std::string report;
        int rows;
    } cases[] = {
        // Nothing to say about a good table, comments, blank lines, extra fields, blanks
        // after a number, a CR LF line end or a line of exactly 199 characters.
        {"(own)\t29.667\t0.195\r\n; comment\n\n   \nA\t30\t0.2\tnote\nB\t30 \t0.2  \n"
         "C\t30\t0.2\t" +
             std::string(190, 'x') + "\n",
         "", 4},
        {"(own)\t29.667\t0.195\nRG-58 30 0.2\n",
         "coaxtype.tbl: line 2: no cable: a name, "
         "the capacitance (pF/ft) and the diameter (inch) separated by tabs are needed; the "
         "line has 1 field: 'RG-58 30 0.2'\n",
         1},
        {"(own)\t29.667\t0.195\n;\n\nRG-58\t30\n",
         "coaxtype.tbl: line 4: no cable: a name, "
         "the capacitance (pF/ft) and the diameter (inch) separated by tabs are needed; the "
         "line has 2 fields: 'RG-58\\t30'\n",
         1},
        // Blanks are a name, unless cutting it to 103 characters leaves nothing.
        {"(own)\t29.667\t0.195\n   \t30\t0.2\n" + std::string(110, ' ') + "\t30\t0.2\n",
         "coaxtype.tbl: line 3: no cable: the name is blank\n", 2},
        {"(own)\t29.667\t0.195\nRG-6\t82,5\t0,2\n",
         "coaxtype.tbl: line 2: the capacitance '82,5' is read as 82\n"
         "coaxtype.tbl: line 2: the diameter '0,2' is read as 0\n",
         2},
        {"(own)\t29.667\t0.195\nRG-6\tabc\t 0.2in\n",
         "coaxtype.tbl: line 2: the capacitance 'abc' is not a number and is read as 0\n"
         "coaxtype.tbl: line 2: the diameter ' 0.2in' is read as 0.2\n",
         2},
        {longName + "\t30\t0.2\n",
         "coaxtype.tbl: line 1: the name is cut to its first 103 "
         "characters: '" +
             longName.substr(0, 103) + "'\n",
         1},
        // What follows the first 199 characters of a long line is skipped.
        {"(own)\t29.667\t0.195\n" + longLine + "\nB\t30\t0.2\n",
         "coaxtype.tbl: line 2: the line is longer than 199 characters; the rest of it is "
         "skipped\n",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // The table is cleared for each case, and standard error is captured around the load
        // alone.
        memset(&g_cableTable, 0, sizeof g_cableTable);
        testing::internal::CaptureStderr();
        // In the first case, "C\t30\t0.2\t" plus 190 'x's is exactly 199 characters, so no report
        // is printed and it is the fourth row.
        Load(c.table);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
        EXPECT_EQ(g_cableTable.rowCount, c.rows);
    }
}

// Exactly CABLE_TABLE_ROWS rows fill the table without a report.
TEST_F(CableTableTest, ReportsTheLinesBeyondAFullTable) {
    std::string table;
    for (int i = 0; i < CABLE_TABLE_ROWS; ++i)
        table += "Cable " + std::to_string(i) + "\t30\t0.2\n";
    // Comments and blank lines after the last row that fits are nothing lost.
    testing::internal::CaptureStderr();
    Load(table + "; the end\n\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    memset(&g_cableTable, 0, sizeof g_cableTable);
    testing::internal::CaptureStderr();
    Load(table + "; more\nCable 500\t30\t0.2\nCable 501\t30\t0.2\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "coaxtype.tbl: line 502: the table is full at 500 cables; this line and those "
              "after it are not read\n");
    EXPECT_EQ(g_cableTable.rowCount, CABLE_TABLE_ROWS);
}

// A table as Linux editors write it, in UTF-8, reads as the window's code page holds its
// names (Windows-1251); a table in Windows-1251 is taken as it is. The saved choice
// matches in either form, and a byte-order mark hides nothing.
TEST_F(CableTableTest, ReadsUtf8TablesIntoTheWindowsCodePage) {
    const std::string kabelUtf8 = "\xD0\x9A\xD0\xB0\xD0\xB1\xD0\xB5\xD0\xBB\xD1\x8C"; // Кабель
    const std::string kabelAnsi = "\xCA\xE0\xE1\xE5\xEB\xFC";
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* what;
        std::string table;
        std::string choice;
        NameList names;
        int selectedCable;
    } cases[] = {
        {"UTF-8, chosen in the window's code page",
         "(own)\t0\t0\n" + kabelUtf8 + " 75\t20\t0.3\n",
         kabelAnsi + " 75",
         {"(own)", kabelAnsi + " 75"},
         1},
        {"UTF-8, a choice saved as UTF-8",
         "(own)\t0\t0\n" + kabelUtf8 + "\t20\t0.3\n",
         kabelUtf8,
         {"(own)", kabelAnsi},
         1},
        {"Windows-1251 as it is",
         "(own)\t0\t0\n" + kabelAnsi + "\t20\t0.3\n",
         kabelAnsi,
         {"(own)", kabelAnsi},
         1},
        {"Windows-1251, a choice saved as UTF-8",
         "(own)\t0\t0\n" + kabelAnsi + "\t20\t0.3\n",
         kabelUtf8,
         {"(own)", kabelAnsi},
         1},
        {"one line not UTF-8 makes the table Windows-1251",
         "(own)\t0\t0\n" + kabelUtf8 + "\t20\t0.3\n" + kabelAnsi + "\t21\t0.4\n",
         "",
         {"(own)", kabelUtf8, kabelAnsi},
         0},
        {"a character the code page lacks",
         "(own)\t0\t0\nRG \xE2\x84\xA6\t20\t0.3\n",
         "",
         {"(own)", "RG ?"},
         0},
        {"a byte-order mark before a comment",
         bom + "; cables\n(own)\t0\t0\nRG-6\t20\t0.3\n",
         "RG-6",
         {"(own)", "RG-6"},
         1},
        {"a byte-order mark before the first row",
         bom + "(own)\t0\t0\nRG-6\t20\t0.3\n",
         "(own)",
         {"(own)", "RG-6"},
         0},
    };
    // When one line is not valid UTF-8, the whole table is taken as it is. A character the code
    // page lacks becomes '?', and a byte-order mark is dropped before the first line is parsed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        memset(&g_cableTable, 0, sizeof g_cableTable);
        StoreDefaultDesign();
        g_record = ListRecord();
        testing::internal::CaptureStderr();
        Load(c.table, c.choice.c_str());
        // Neither a conversion nor a byte-order mark is reported.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(g_design.selectedCable, c.selectedCable);
    }
}

// Names the saved choice cannot tell apart, and bytes that would not print in a message.
TEST_F(CableTableTest, ReportsDuplicateNamesAndShowsBytesThatDoNotPrint) {
    testing::internal::CaptureStderr();
    Load("(own)\t0\t0\nRG-58\t29\t0.19\n; more\nrg-58 \t30\t0.2\nA\x01\xFF\tx\x7F\t1\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "coaxtype.tbl: line 4: the name 'rg-58 ' is already the name of line 2: a saved "
              "choice of it selects this one\n"
              "coaxtype.tbl: line 5: the capacitance 'x\\x7F' is not a number and is read as 0\n");
    EXPECT_EQ(g_cableTable.rowCount, 4);
    char shown[64];
    // A tab becomes \t and control bytes and 0xFF become \xNN escapes. A complete two-byte UTF-8
    // sequence is kept as it is, while a lead byte with nothing after it is escaped.
    EXPECT_STREQ(ShowText("a\tb\x01\xFF\xD0\x9A\xD0", shown, sizeof shown),
                 "a\\tb\\x01\\xFF\xD0\x9A\\xD0");
    // Two escapes take 8 characters plus the terminator, which is 9; the third escape does not fit
    // and is left out whole rather than cut.
    EXPECT_STREQ(ShowText("\x01\x02\x03", shown, 9), "\\x01\\x02"); // never past its room
}

// Only a file is read: a pipe under the table's name would keep the start waiting for a
// writer, a device such as /dev/zero would never end. Each is skipped and said.
TEST_F(CableTableTest, SkipsWhatIsNoFileAndSaysSo) {
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a pipe", [] { ASSERT_EQ(mkfifo("coaxtype.tbl", 0644), 0); }},
        {"a link to a device",
         [] { std::filesystem::create_symlink("/dev/zero", "coaxtype.tbl"); }},
        {"a folder", [] { std::filesystem::create_directory("coaxtype.tbl"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's pipe, link or folder still holds the name, so it is removed before
        // the next one is made.
        std::filesystem::remove_all("coaxtype.tbl");
        c.make();
        testing::internal::CaptureStderr();
        alarm(10); // a start that waits for a writer ends the test instead
        LoadCableTable(list_);
        // The alarm is cancelled as soon as the loader returns, so it cannot fire in a later case.
        alarm(0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "coaxtype.tbl: is not a file (a pipe, a device or a folder); it is skipped\n");
        // Nothing is read from what is not a file, so the table stays empty.
        EXPECT_EQ(g_cableTable.rowCount, 0);
    }
    std::filesystem::remove_all("coaxtype.tbl");
}
