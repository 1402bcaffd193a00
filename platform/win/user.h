// USER: window classes, windows, messages, focus, input, dialogs, the predefined
// controls' messages and styles, system colours, the clipboard and WinHelp.
#pragma once

#include "platform/win/types.h"

// ---- Messages --------------------------------------------------------------------------
#define WM_NULL 0x0000
// Message numbers keep their Win32 values; values below WM_USER belong to the system, and a window
// procedure passes whatever it does not handle to DefWindowProcA.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// WM_QUIT is not sent to a window procedure: PostQuitMessage queues it and GetMessageA then
// returns FALSE, which ends the usual message loop.
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
// WM_NCCREATE comes before WM_CREATE and WM_NCDESTROY after WM_DESTROY, so WM_NCDESTROY is the
// last message a window gets and the place to free per-window data.
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
#define WM_GETDLGCODE 0x0087
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
// Each WM_CTLCOLOR message goes to a control's parent with the control's device context in wParam
// and its handle in lParam; the brush the parent returns paints the control's background.
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MOUSEWHEEL 0x020A
#define WM_CAPTURECHANGED 0x0215
// Sent to an edit control or combo box to act on its selection through the clipboard, or to undo
// the last edit.
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
// Private messages of a window class start at WM_USER, those meant across a whole program at
// WM_APP; both stay clear of the system's numbers, so WM_USER + 1 is 0x0401.
#define WM_USER 0x0400
#define WM_APP 0x8000

// Activation states, in the low word of WM_ACTIVATE's wParam; WA_CLICKACTIVE means a mouse click
// activated the window.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SYSCOMMAND values in wParam; the low four bits are used by the system itself, so compare
// wParam & 0xFFF0 with these.
#define SC_MINIMIZE 0xF020
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120

// WM_NCHITTEST results: HTCLIENT lets mouse messages arrive as client messages, HTCAPTION makes a
// press drag the window, HTTRANSPARENT passes the point to the window beneath.
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTBORDER 18

// wParam of WM_SIZE; its lParam carries the new client width in the low word and the height in the
// high word.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// Key message lParam flags (in its high word).
#define KF_EXTENDED 0x0100
// These flags sit in the high word of a key message's lParam, so in lParam itself they are 16 bits
// higher: KF_REPEAT 0x4000 becomes bit 30 (0x40000000), KF_UP bit 31, KF_ALTDOWN bit 29,
// KF_EXTENDED bit 24.
#define KF_ALTDOWN 0x2000
#define KF_REPEAT 0x4000
#define KF_UP 0x8000

// Bits in a mouse message's wParam telling which buttons and modifier keys were down; several may
// be set at once.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
// One wheel notch. The high word of WM_MOUSEWHEEL's wParam is signed, hence the cast to short:
// 0xFF88 reads as -120, one notch toward the user, while 0x0078 is +120, one notch away.
#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(wParam) ((short)HIWORD(wParam))

// ---- Window styles ---------------------------------------------------------------------
#define WS_OVERLAPPED 0x00000000L
// Window style bits occupy the high word; the low word is left to each class, as the ES_, SS_,
// BS_, CBS_ and DS_ values below.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// WS_CAPTION is WS_BORDER | WS_DLGFRAME (0x00800000 | 0x00400000), so style & WS_CAPTION being
// non-zero also matches a window with only a border; compare the result with WS_CAPTION to require
// both.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
// WS_GROUP shares its bit with WS_MINIMIZEBOX and WS_TABSTOP with WS_MAXIMIZEBOX: for a control in
// a dialog they mark groups and tab stops, for a top-level window they ask for the caption
// buttons.
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// Evaluates to 0x00CF0000: caption, system menu, sizing frame and both boxes on the overlapped
// base of 0.
#define WS_OVERLAPPEDWINDOW                                                                        \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

// Extended styles, given as the first argument of CreateWindowExA and kept apart from the style
// bits.
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L

// Class styles for WNDCLASSEXA: with CS_DBLCLKS a quick second click arrives as WM_LBUTTONDBLCLK;
// CS_HREDRAW and CS_VREDRAW repaint the whole window when its width or height changes.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008

// Dialog template styles; DS_SETFONT says the template carries a font, and DS_SHELLFONT adds
// 0x0008 to it, giving 0x48.
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_CENTER 0x0800L
#define DS_SHELLFONT (DS_SETFONT | 0x0008L)
#define DS_NOFAILCREATE 0x0010L
#define DLGWINDOWEXTRA 30

// ---- Window data, show modes -------------------------------------------------------------
#define GWL_WNDPROC (-4)
// Negative indexes select the window's built-in data; an index of zero or more is a byte offset
// into the extra bytes reserved by the class's cbWndExtra.
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
// The same indexes for SetWindowLongPtrA and GetWindowLongPtrA, which 64-bit code must use
// for pointer-sized values.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)

// Indexes for GetClassLongA, which reads the class a window was made from rather than the window
// itself.
#define GCL_HBRBACKGROUND (-10)
#define GCL_HCURSOR (-12)
#define GCL_HICON (-14)
#define GCL_HMODULE (-16)
#define GCL_CBWNDEXTRA (-18)
#define GCL_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCW_ATOM (-32)
#define GCL_HICONSM (-34)

// ShowWindow commands; several share a value, as SW_SHOWNORMAL and SW_NORMAL (1) or
// SW_SHOWMAXIMIZED and SW_MAXIMIZE (3).
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// Reads as the smallest int, -2147483648, a position no real window has; passed as x or width to
// CreateWindowExA it asks for a default.
#define CW_USEDEFAULT ((int)0x80000000)

// ---- Keyboard --------------------------------------------------------------------------
#define VK_LBUTTON 0x01
// Letters and digits have no constants here: their codes are the ASCII of 'A' to 'Z' and '0' to
// '9', so the A key is 0x41.
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
// The Alt key; a key pressed with Alt down arrives as WM_SYSKEYDOWN rather than WM_KEYDOWN.
#define VK_MENU 0x12
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_NUMPAD0 0x60
// Keypad digits run consecutively, so VK_NUMPAD0 + n is digit n: VK_NUMPAD7 is 0x60 + 7 = 0x67.
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
// Function keys run on from VK_F1 = 0x70, so Fn is 0x6F + n: F4 is 0x73 and F10 is 0x79.
#define VK_F1 0x70
#define VK_F4 0x73
#define VK_F10 0x79
// Punctuation keys; the character each gives depends on the keyboard layout, so typed text should
// come from WM_CHAR rather than from these codes.
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE

// ---- Dialog codes, command identifiers ---------------------------------------------------
#define DLGC_WANTARROWS 0x0001
// Bits a control returns for WM_GETDLGCODE to keep keys the dialog would otherwise use for
// navigation; DLGC_WANTALLKEYS and DLGC_WANTMESSAGE are the same bit.
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000
// Ids of a dialog's default and cancel buttons; Enter and Esc in a dialog produce WM_COMMAND with
// these ids even when no such control exists.
#define IDOK 1
#define IDCANCEL 2

// ---- Edit control ----------------------------------------------------------------------
#define ES_LEFT 0x0000L
// Alignment occupies the low two bits, ES_LEFT being 0, so it is tested by value after masking
// rather than as single bits.
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_AUTOHSCROLL 0x0080L
#define ES_READONLY 0x0800L
#define ES_NUMBER 0x2000L
// EM_GETSEL returns the selection start in the low word and its end in the high word of the
// result.
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_LIMITTEXT 0x00C5
// Both names are the same message.
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_REPLACESEL 0x00C2
#define EM_SETREADONLY 0x00CF
#define EM_GETLIMITTEXT 0x00D5
// Edit notifications reach the parent in WM_COMMAND: the control id in the low word of wParam, the
// code in the high word, the control in lParam; EN_CHANGE from control 101 gives wParam
// 0x03000065.
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
// Sent when typing would pass the limit set through EM_LIMITTEXT.
#define EN_MAXTEXT 0x0501

// ---- Static control --------------------------------------------------------------------
#define SS_LEFT 0x00000000L
// The kind of static is a value in the low five bits (SS_TYPEMASK), not a set of flags; SS_LEFT is
// 0.
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_TYPEMASK 0x0000001FL
#define SS_NOPREFIX 0x00000080L
// A static sends STN_CLICKED to its parent only when it has SS_NOTIFY.
#define SS_NOTIFY 0x00000100L
#define STN_CLICKED 0

// ---- Button ----------------------------------------------------------------------------
#define BS_PUSHBUTTON 0x00000000L
// Button kinds are values in the low four bits and are compared after masking: BS_AUTORADIOBUTTON
// | WS_TABSTOP masked with BS_TYPEMASK gives 9, and BS_CHECKBOX (2) and BS_AUTOCHECKBOX (3) share
// a bit.
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_GROUPBOX 0x00000007L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_TYPEMASK 0x0000000FL
// BM_CLICK makes a button act as if clicked, with the usual BN_CLICKED to its parent.
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
// BM_GETCHECK gives one of the first three values; BM_GETSTATE also reports BST_PUSHED and
// BST_FOCUS, which are separate bits.
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
#define BN_CLICKED 0

// ---- Combo box -------------------------------------------------------------------------
#define CBS_SIMPLE 0x0001L
// Combo box kinds are a value in the low two bits: CBS_DROPDOWNLIST (3) contains both other bits,
// so test (style & 3) == CBS_DROPDOWNLIST, not style & CBS_DROPDOWN.
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
// The string messages take an item index and return CB_ERR for one out of range.
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
#define CB_GETTOPINDEX 0x015B
#define CB_SETTOPINDEX 0x015C
// Results of combo box messages; CB_ERRSPACE means the list could not grow.
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
// Combo notifications travel in WM_COMMAND like the EN_ codes, so CBN_ERRSPACE, -1, arrives as
// 0xFFFF in the high word of wParam.
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// ---- System colours, cursors, icons ------------------------------------------------------
#define COLOR_SCROLLBAR 0
// Indexes for GetSysColor and GetSysColorBrush; a class background given as a colour index is
// COLOR_x + 1, so that COLOR_SCROLLBAR, 0, is not a null brush.
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
// Other names for the same indexes.
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT

// Cursor and icon identifiers reuse the same numbers (IDC_ARROW and IDI_APPLICATION are both
// 32512); they stay apart because LoadCursorA and LoadIconA look among different resource types.
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)

// GetSystemMetrics indices.
#define SM_CXSCREEN 0
// GetSystemMetrics indexes: the CX ones are widths and the CY ones heights, in pixels.
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
// Other names for the same metrics.
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME

// LoadImageA types and flags; with LR_DEFAULTSIZE a width or height of 0 takes the system metric
// size.
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x0000
// An LR_SHARED image is handed to every caller that loads it and is not destroyed by them.
#define LR_SHARED 0x8000
#define LR_DEFAULTSIZE 0x0040

// ---- Clipboard, WinHelp, PeekMessage -------------------------------------------------------
#define CF_TEXT 1
// Commands for WinHelpA; HELP_INDEX and HELP_CONTENTS are the same value, and HELP_CONTEXT takes
// its context number in data.
#define HELP_CONTEXT 0x0001L
#define HELP_QUIT 0x0002L
#define HELP_INDEX 0x0003L
#define HELP_CONTENTS 0x0003L
#define HELP_HELPONHELP 0x0004L
#define HELP_FINDER 0x000BL
// PeekMessageA's last argument: PM_NOREMOVE leaves the message queued, PM_REMOVE takes it out as
// GetMessageA does.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// ---- Drawing (DrawEdge, DrawTextA, DrawFrameControl) ----------------------------------
#define BDR_RAISEDOUTER 0x0001
// The EDGE_ names pair an outer and an inner border: EDGE_SUNKEN is 0x2 | 0x8 = 0x000A,
// EDGE_RAISED 0x0005, EDGE_ETCHED 0x0006 and EDGE_BUMP 0x0009.
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
// Sides for DrawEdge; BF_RECT is all four, 0x000F.
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
// With BF_ADJUST, DrawEdge shrinks the rectangle by the edges drawn, leaving the inner area in it.
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000
// DT_TOP and DT_LEFT are 0, the default; DT_VCENTER and DT_BOTTOM act only with DT_SINGLELINE, and
// DT_CALCRECT measures the text into the rectangle without drawing.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000
// DrawFrameControl types; state bits such as DFCS_INACTIVE, DFCS_PUSHED and DFCS_FLAT are ORed
// onto a part such as DFCS_BUTTONPUSH.
#define DFC_CAPTION 1
#define DFC_MENU 2
#define DFC_SCROLL 3
#define DFC_BUTTON 4
#define DFCS_SCROLLUP 0x0000
#define DFCS_SCROLLDOWN 0x0001
#define DFCS_SCROLLCOMBOBOX 0x0005
#define DFCS_BUTTONPUSH 0x0010
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_FLAT 0x4000

// Accessibility events (NotifyWinEvent) and the objects they name.
#define EVENT_SYSTEM_FOREGROUND 0x0003
#define EVENT_OBJECT_CREATE 0x8000
#define EVENT_OBJECT_DESTROY 0x8001
#define EVENT_OBJECT_SHOW 0x8002
#define EVENT_OBJECT_HIDE 0x8003
#define EVENT_OBJECT_FOCUS 0x8005
#define EVENT_OBJECT_SELECTION 0x8006
#define EVENT_OBJECT_LOCATIONCHANGE 0x800B
#define EVENT_OBJECT_NAMECHANGE 0x800C
#define EVENT_OBJECT_VALUECHANGE 0x800E
#define EVENT_OBJECT_LIVEREGIONCHANGED 0x8019
// Object ids are negative LONGs: OBJID_CLIENT reads as -4 and OBJID_CARET as -8; with CHILDID_SELF
// an event is about the object itself, not a child of it.
#define OBJID_WINDOW 0
#define OBJID_CARET ((LONG)0xFFFFFFF8)
#define OBJID_CLIENT ((LONG)0xFFFFFFFC)
#define CHILDID_SELF 0

// ---- Functions ---------------------------------------------------------------------------
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance);
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param);
// CreateWindowA is CreateWindowExA with no extended style.
#define CreateWindowA(c, n, s, x, y, w, h, p, m, i, a)                                             \
    CreateWindowExA(0, c, n, s, x, y, w, h, p, m, i, a)
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI IsWindow(HWND window);
HWND WINAPI GetParent(HWND window);
int WINAPI GetClassNameA(HWND window, LPSTR name, int size);
HWND WINAPI GetDlgItem(HWND dialog, int id);
int WINAPI GetDlgCtrlID(HWND window);
BOOL WINAPI ShowWindow(HWND window, int command);
BOOL WINAPI IsWindowVisible(HWND window);
BOOL WINAPI IsIconic(HWND window);
BOOL WINAPI EnableWindow(HWND window, BOOL enable);
BOOL WINAPI IsWindowEnabled(HWND window);
int WINAPI GetWindowTextA(HWND window, LPSTR text, int size);
BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text);
int WINAPI GetWindowTextLengthA(HWND window);

// On 64-bit these carry pointer-sized values, as SetWindowLongPtrA and GetWindowLongPtrA
// do, so that a window procedure (GWL_WNDPROC) fits; on 32-bit they are the same thing.
LONG_PTR WINAPI GetWindowLongA(HWND window, int index);
LONG_PTR WINAPI SetWindowLongA(HWND window, int index, LONG_PTR value);
#define GetWindowLongPtrA GetWindowLongA
#define SetWindowLongPtrA SetWindowLongA
// The class of a window; pointer-sized values likewise.
LONG_PTR WINAPI GetClassLongA(HWND window, int index);
#define GetClassLongPtrA GetClassLongA
// Calls a given window procedure; when a procedure is replaced through SetWindowLongA with
// GWL_WNDPROC, the old value it returns is what unhandled messages are passed on to through this
// call.
LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                               LPARAM lParam);
// Default handling for any message a window procedure does not take itself.
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A client rectangle starts at 0,0, while GetWindowRect gives screen coordinates including the
// frame.
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
// Turns a rectangle in dialog units into pixels, using the dialog's font.
BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect);
BOOL WINAPI ClientToScreen(HWND window, LPPOINT point);
BOOL WINAPI ScreenToClient(HWND window, LPPOINT point);
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// SetWindowPos: where insertAfter puts the window among its siblings, and what to leave.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
// Each SWP_ flag tells SetWindowPos to leave something unchanged or to do one more thing; with
// SWP_NOZORDER insertAfter is ignored.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                         UINT flags);
// A null rect stands for the whole client area; the area is then repainted through WM_PAINT, not
// at once.
BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL WINAPI UpdateWindow(HWND window);
BOOL WINAPI ValidateRect(HWND window, const RECT* rect);
BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
// BeginPaint and EndPaint are paired inside WM_PAINT; BeginPaint validates the update region, and
// without it WM_PAINT keeps coming.
HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);
BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
int WINAPI GetSystemMetrics(int index);
BOOL WINAPI IsChild(HWND parent, HWND window);
BOOL WINAPI GetCursorPos(LPPOINT point);

// SendMessageA runs the window's procedure before returning its result; PostMessageA queues the
// message and returns at once.
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int exitCode);
// GetMessageA waits for a message and returns FALSE on WM_QUIT; PeekMessageA returns at once,
// FALSE when nothing is queued.
BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessageA(const MSG* msg);
SHORT WINAPI GetKeyState(int virtualKey);

// Focus, activation and capture are each held by at most one window; each Set call returns the
// previous holder.
HWND WINAPI SetFocus(HWND window);
HWND WINAPI GetFocus(void);
HWND WINAPI GetActiveWindow(void);
HWND WINAPI SetActiveWindow(HWND window);
HWND WINAPI SetCapture(HWND window);
BOOL WINAPI ReleaseCapture(void);
HWND WINAPI GetCapture(void);

// initParam reaches dialogProc as lParam of WM_INITDIALOG.
HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                               DLGPROC dialogProc, LPARAM initParam);
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height,
                         UINT flags);

// Brushes from GetSysColorBrush belong to the system and are not deleted by the caller.
DWORD WINAPI GetSysColor(int index);
HBRUSH WINAPI GetSysColorBrush(int index);
int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL WINAPI DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);
BOOL WINAPI DrawFocusRect(HDC dc, const RECT* rect);
BOOL WINAPI DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);
int WINAPI DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);

// Rectangles.
BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom);
// Rectangles include left and top but not right and bottom, so one with right <= left or bottom <=
// top is empty.
BOOL WINAPI SetRectEmpty(LPRECT rect);
BOOL WINAPI CopyRect(LPRECT to, const RECT* from);
BOOL WINAPI IsRectEmpty(const RECT* rect);
BOOL WINAPI PtInRect(const RECT* rect, POINT point);
BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy);
BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy);
BOOL WINAPI IntersectRect(LPRECT result, const RECT* a, const RECT* b);
BOOL WINAPI UnionRect(LPRECT result, const RECT* a, const RECT* b);
BOOL WINAPI EqualRect(const RECT* a, const RECT* b);

// The caret: one per thread, shown in the window that created it.
BOOL WINAPI CreateCaret(HWND window, HBITMAP bitmap, int width, int height);
// DestroyCaret removes the thread's caret wherever it is; ShowCaret and HideCaret calls nest, so
// each hide needs a matching show.
BOOL WINAPI DestroyCaret(void);
BOOL WINAPI ShowCaret(HWND window);
BOOL WINAPI HideCaret(HWND window);
BOOL WINAPI SetCaretPos(int x, int y);
BOOL WINAPI GetCaretPos(LPPOINT point);

// Writing goes in order: OpenClipboard, EmptyClipboard, SetClipboardData, CloseClipboard. CF_TEXT
// data is a GlobalAlloc handle holding zero-terminated ANSI text, and once set the clipboard owns
// it.
BOOL WINAPI OpenClipboard(HWND owner);
BOOL WINAPI CloseClipboard(void);
BOOL WINAPI EmptyClipboard(void);
HANDLE WINAPI GetClipboardData(UINT format);
HANDLE WINAPI SetClipboardData(UINT format, HANDLE data);
BOOL WINAPI IsClipboardFormatAvailable(UINT format);

// Shows no help: it records the window, the file (empty text when null), command and data, hands
// the record to any hook that is set and returns TRUE.
BOOL WINAPI WinHelpA(HWND window, LPCSTR helpFile, UINT command, ULONG_PTR data);

// Tells whoever follows the windows for accessibility (a screen reader's bridge) that
// something happened to an object of a window; nothing when no one follows them.
void WINAPI NotifyWinEvent(DWORD event, HWND window, LONG idObject, LONG idChild);

// The program's entry point, which our main() calls.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showMode);
