// Whether the dialog's text can be drawn at all.
#pragma once

// True when a font for the dialog's face can be realised on the screen: fontconfig finds
// a font file and it loads. Without any, the window would show no text.
bool DialogFontUsable();

// The one line to print when it cannot, naming the packages that bring the fonts.
const char* NoFontMessage();
