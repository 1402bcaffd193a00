// Inside the accessibility layer: what the windows are for a screen reader, and the ATK
// objects that say it.
#pragma once

#include "platform/winapi.h"

#include <atk/atk.h>

#include <functional>
#include <string>
#include <vector>

// ---- What a window is (access_windows.cpp): plain window calls, no ATK ------------------

enum class AccessKind {
    Window, // a top-level window: a dialog or a frame
    Label,  // static text
    Text,   // an edit control
    Button, // a push button
    Check,  // a check box
    Radio,  // a radio button
    Group,  // a group box: a panel named by its caption
    Combo,  // a combo box: its list and the list's items are objects of their own
    List,   // the combo box's list
    Item,   // an item of that list
    Other,  // any other child window: a panel
    Hidden, // not published (the dropped list of a combo box, shown through the combo)
};

AccessKind KindOfWindow(HWND window);
// The top-level window a window belongs to (itself when it is one).
HWND TopWindowOf(HWND window);
// The language of window's texts: its top-level window's ("ru" where its title or a label
// holds a Cyrillic letter, else "en"), which every object of it speaks in.
const char* LanguageOf(HWND window);
// The window's text in the code page ("" for none), and in UTF-8 without the '&' that
// marks a mnemonic.
std::string WindowText(HWND window);
std::string CaptionUtf8(HWND window);
// A field's name: the static text nearest to its left on its row; nullptr when none.
HWND NamingLabel(HWND field);
// The static text right of a field on its row with no other field between: its unit.
HWND UnitLabel(HWND field);
// The fields (edits and combo boxes) a static text names.
std::vector<HWND> FieldsNamedBy(HWND label);
// The published children of a window, in the order of the window's child list.
std::vector<HWND> PublishedChildren(HWND window);
// The published top-level windows.
std::vector<HWND> PublishedTopLevels();
// The text of a combo box's item in the code page.
std::string ComboItemText(HWND combo, int item);

// ---- The objects (access_objects.cpp) ----------------------------------------------------

// The object of a window, made on first use (nullptr for a window that is not published),
// and the ones of a combo box's list and items. Objects live until their window is
// destroyed or the layer stops.
AtkObject* ObjectOfWindow(HWND window);
AtkObject* ExistingObject(HWND window); // nullptr when none was made
AtkObject* ListObject(HWND combo);
AtkObject* ItemObject(HWND combo, int item);
AtkObject* ExistingListObject(HWND combo);
AtkObject* ExistingItemObject(HWND combo, int item);
// The application's root object.
AtkObject* RootObject(const char* name = nullptr);
// Lets go of a window's objects (its list and items with a combo box's).
void ForgetWindow(HWND window);
void ForgetAllObjects();
// The window an object stands for; nullptr for the root.
HWND WindowOfObject(AtkObject* object);
AccessKind KindOfObject(AtkObject* object);

// What an edit's object last told of its text, caret and selection, for the events.
struct TextMemory {
    std::string text;
    int caret = 0;
    int selectionStart = 0;
    int selectionEnd = 0;
    bool wholeSelected = false; // the whole (non-empty) text was last told selected
};
TextMemory* TextMemoryOf(AtkObject* object);
// The edit's current text, caret and selection.
TextMemory ReadTextState(HWND edit);

// Runs work once the program next waits, after the request being answered has gone out.
void Later(std::function<void()> work);

// ---- Events (access_events.cpp) ----------------------------------------------------------

void InstallAccessEvents(bool announce);
void RemoveAccessEvents();
// Tells, once the bridge is up and knows its readers, the active window and the focus as
// they are (a window shown before the bridge came up was never told).
void TellStateFound();

// ---- The readers (access_listeners.cpp) and the notice (access_notice.cpp) ----------------

// The events the screen readers on the accessibility bus listen for, as its registry
// lists them; none when it cannot be asked. AnnouncementsHeard: whether one of them hears
// object:announcement. CloseListenedEvents ends the connection to the registry.
std::vector<std::string> ListenedEvents();
bool AnnouncementsHeard();
void CloseListenedEvents();

// Shows the application's notice with text, for the readers that speak a notification as
// it shows; ForgetNotice lets go of it.
void ShowNotice(const std::string& text);
void ForgetNotice();

// ---- Keys (access_keys.cpp) ---------------------------------------------------------------

struct DesktopKey; // platform/user/display.h
// ATK's key listeners served, and every desktop key offered to them before the window has
// it (the window manager's key hook); RemoveKeyListeners ends both.
void InstallKeyListeners();
void RemoveKeyListeners();
// Calls every key listener with the key; true when one of them took it.
bool OfferKeyToListeners(const DesktopKey& key);
