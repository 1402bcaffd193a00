// Inside the layer: the predefined control classes "Edit", "Static", "Button" and
// "ComboBox", which every program can use without registering them.
#pragma once

#include "platform/winapi.h"

LRESULT CALLBACK EditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ButtonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the four classes as system classes (RegisterSystemClass in
// platform/user/window_internal.h). A display gives it to the window manager
// (SetSystemClassRegistrar), which calls it once, before it first looks a class up.
void RegisterControlClasses();

// Where an edit control's caret is (the end of the selection that moves), in characters;
// -1 when the window is no edit control made by EditWndProc.
int EditCaretOffset(HWND window);
