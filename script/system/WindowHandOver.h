// What a picture object that windows use does before its handle goes: the
// windows of the calling thread's SDK window table that show the font,
// cursor or image list return to the default (none), so no window keeps a
// freed handle.
#pragma once

#include <windows.h>
#include <commctrl.h>

class SMenu;

void TakeBackFont(HFONT font, HFONT replacement);
void TakeBackCursor(HCURSOR cursor);
// Windows and menus both: every menu that was handed the list forgets it.
void TakeBackImageList(HIMAGELIST list);

// The menus a script gave an image list, so that the list can be taken back
// from them; a menu that goes away is forgotten.
void NoteMenuImageList(SMenu* menu, HIMAGELIST list);
void ForgetMenu(SMenu* menu);
