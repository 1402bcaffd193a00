/*
 * Exercises the main window's procedure by sending it messages directly, then checks the globals,
 * control texts, focus and help calls that result. Each test calls Start first. Some pass a
 * tab-separated cable table, and its rows fill the cable list. The fixture's helpers type into
 * fields, press keys and empty the message queue between steps. The tests cover which controls get
 * the highlight colour, how the cable choice and the unit commands rewrite fields, and what the
 * help engine is told on help, exit and destruction.
 */
#include "tests/support/mainwindow.h"

#include "platform/user/winhelp_log.h"

namespace {

class MainWndTest : public MainWindowTest {};

TEST_F(MainWndTest, ColoursOnlyTheResultFields) {
    Start();
    HDC dc = GetDC(main_);
    // Each case names a control, the colour message it is sent with, and whether it must be
    // painted with the highlight: the three inputs keep window colours and the three results are
    // highlighted.
    const struct {
        HWND control;
        UINT message;
        bool highlighted;
    } cases[] = {
        {g_frequencyEdit, WM_CTLCOLOREDIT, false}, {g_capunitEdit, WM_CTLCOLOREDIT, false},
        {g_cableList, WM_CTLCOLOREDIT, false},     {g_turnsEdit, WM_CTLCOLOREDIT, true},
        {g_reactanceEdit, WM_CTLCOLOREDIT, true},  {g_turnInfluenceEdit, WM_CTLCOLOREDIT, true},
    };
    for (const auto& c : cases) {
        // The DC gets its own colours before every send, so a handler that left them alone fails
        // both branches instead of passing on colours an earlier case set.
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkColor(dc, RGB(4, 5, 6));
        // The brush handle comes back as the message result, and the DC's colours are read after
        // the send.
        LRESULT brush = SendMessageA(main_, c.message, (WPARAM)dc, (LPARAM)c.control);
        if (c.highlighted) {
            EXPECT_EQ(brush, (LRESULT)g_highlightBrush);
            EXPECT_EQ(GetTextColor(dc), 0u);
            EXPECT_EQ(GetBkColor(dc), HIGHLIGHT_COLOR);
        } else {
            EXPECT_EQ(brush, (LRESULT)GetSysColorBrush(COLOR_WINDOW));
            EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
            EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
        }
    }
    // Statics get the button-face value 16 and keep the DC's colours.
    SetTextColor(dc, RGB(1, 2, 3));
    EXPECT_EQ(SendMessageA(main_, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)g_titleStatic), 16);
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    ReleaseDC(main_, dc);
}

TEST_F(MainWndTest, ASelectionChangeWithoutACurrentItemChangesNothing) {
    // The table gives the list two rows, so a valid item would exist if one were selected.
    Start("(own values)\t0\t0\nRG-58\t30\t0.2\n");
    // The marker text and the cleared selection (index -1) make a change notification with no
    // current item, and the byte-for-byte comparison below catches any field the handler writes.
    strcpy(g_design.coaxchoice, "before");
    SendMessageA(g_cableList, CB_SETCURSEL, (WPARAM)-1, 0);
    TrapDesign before = g_design;
    EXPECT_EQ(SendMessageA(main_, WM_COMMAND, MAKEWPARAM(IDC_CABLECHOICE, CBN_SELCHANGE),
                           (LPARAM)g_cableList),
              0);
    EXPECT_EQ(memcmp(&before, &g_design, sizeof before), 0);
}

TEST_F(MainWndTest, ChoosingACableAppliesItAndRewritesTheCableFields) {
    Start("(own values)\t0\t0\nRG-58\t30\t0.2\n");
    // The focus moves through the form diameter to the coax diameter, making the latter the
    // current input, and its text is replaced with 5, which the cable choice must overwrite.
    SetFocus(g_formdiamEdit);
    SetFocus(g_coaxdiamEdit);
    Retype("5");
    SendMessageA(g_cableList, CB_SETCURSEL, 1, 0);
    SendMessageA(main_, WM_COMMAND, MAKEWPARAM(IDC_CABLECHOICE, CBN_SELCHANGE),
                 (LPARAM)g_cableList);
    // The queue is emptied before the checks, so anything the selection change left queued has
    // been handled too.
    HeadlessPump();
    EXPECT_STREQ(g_design.coaxchoice, "RG-58");
    EXPECT_EQ(g_design.selectedCable, 1);
    // Both values come from row 1, 0.2 and 30, written with three decimals; the typed 5 is gone.
    EXPECT_EQ(Text(g_coaxdiamEdit), "0.200");
    EXPECT_EQ(Text(g_capunitEdit), "30.000");
    EXPECT_EQ(GetFocus(), g_coaxdiamEdit) << "the current input gets the focus back";

    // Row 0 records its name and rewrites the two fields from the design, applying nothing.
    SetFocus(g_capunitEdit);
    // The typed 12 is never applied: choosing row 0 keeps selectedCable at 1 and rewrites the
    // field from the design's 30.
    Retype("12");
    SendMessageA(g_cableList, CB_SETCURSEL, 0, 0);
    SendMessageA(main_, WM_COMMAND, MAKEWPARAM(IDC_CABLECHOICE, CBN_SELCHANGE),
                 (LPARAM)g_cableList);
    EXPECT_STREQ(g_design.coaxchoice, "(own values)");
    EXPECT_EQ(g_design.selectedCable, 1);
    EXPECT_EQ(Text(g_capunitEdit), "30.000");
}

TEST_F(MainWndTest, UnitCommandsSwitchOnlyWhenNeeded) {
    Start();
    Press(VK_TAB); // the last step reached the form diameter
    Click(g_capunitEdit);
    SendMessageA(main_, WM_COMMAND, IDC_IMPERIAL, 0); // already imperial: nothing
    EXPECT_EQ(GetFocus(), g_capunitEdit);
    EXPECT_EQ(Text(GetDlgItem(main_, IDC_CAPUNIT_UNIT)), "pF/foot");

    // Only the low word carries the command, so the notification code 77 and the lParam 12345 are
    // ignored and the switch still happens.
    SendMessageA(main_, WM_COMMAND, MAKEWPARAM(IDC_METRIC, 77), 12345);
    EXPECT_TRUE(g_design.metric);
    EXPECT_EQ(Text(GetDlgItem(main_, IDC_CAPUNIT_UNIT)), "pF/m");
    EXPECT_EQ(Text(g_formdiamEdit), "4.128"); // 1.625 x 2.54 = 4.1275, shown rounded
    // 2.10 inches, as shown again after the switch back, times 2.54 is 5.334, shown with two
    // decimals.
    EXPECT_EQ(Text(g_coilLengthEdit), "5.33");
    EXPECT_EQ(GetFocus(), g_formdiamEdit) << "the focus goes to the last step's input";

    // Switching back converts the fields again, and the coil length returns to 2.10.
    SendMessageA(main_, WM_COMMAND, IDC_IMPERIAL, 0);
    EXPECT_FALSE(g_design.metric);
    EXPECT_EQ(Text(g_coaxdiamEdit), "0.195");
    EXPECT_EQ(Text(g_coilLengthEdit), "2.10");
}

TEST_F(MainWndTest, HelpExitAndDestructionTalkToTheHelpEngine) {
    Start();
    // The log is cleared so the counts below hold only this test's calls.
    ClearWinHelpCalls();
    SendMessageA(main_, WM_COMMAND, IDC_HELPCMD, 0);
    ASSERT_EQ(WinHelpCalls().size(), 1u);
    EXPECT_EQ(WinHelpCalls()[0].helpFile, "trap.hlp");
    EXPECT_EQ(WinHelpCalls()[0].command, (UINT)HELP_CONTEXT);
    // Help opens the help file at context 1.
    EXPECT_EQ(WinHelpCalls()[0].data, 1u);

    SendMessageA(main_, WM_COMMAND, IDC_EXIT, 0);
    EXPECT_TRUE(IsWindow(main_)) << "Exit posts the close request";
    int exitCode = -1;
    // Pumping handles the posted close, so the window is destroyed and the loop ends with exit
    // code 0.
    EXPECT_TRUE(HeadlessPump(&exitCode));
    EXPECT_FALSE(IsWindow(main_));
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(WinHelpCalls().size(), 2u);
    // Destroying the window adds HELP_QUIT as the second and last call.
    EXPECT_EQ(WinHelpCalls()[1].command, (UINT)HELP_QUIT);
    EXPECT_FALSE(Exists("Quorvin.ini")) << "no cable chosen, nothing saved";
}

} // namespace
