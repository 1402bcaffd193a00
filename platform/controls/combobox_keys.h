// Inside the layer: what a key does to a drop-down list combo box, decided from the key
// and the state of its list alone. The combo box carries the decision out.
#pragma once

enum class ComboKeyAction {
    None,   // not the combo's key (Alt+F4, say, goes on to the default handling)
    Open,   // drop the list
    Accept, // close the dropped list, keeping the selection
    Cancel, // close the dropped list without a choice
    Select, // make item the selection
};

struct ComboKey {
    ComboKeyAction action = ComboKeyAction::None;
    int item = -1;
};

// A key pressed on a combo box of count items: alt when Alt is held (WM_SYSKEYDOWN),
// dropped when its list is open, from the item the keyboard moves from (-1 for none), page
// the items that fit in the open list. F4, Alt+Up and Alt+Down open and close the list,
// Enter and Escape close an open list, and the navigation keys select: Up, Down, Home,
// End, PageUp and PageDown (a page is one item less than fits), stopping at either end.
ComboKey ComboKeyFor(int key, bool alt, bool dropped, int count, int from, int page);
