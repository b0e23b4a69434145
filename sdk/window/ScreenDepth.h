// The display's bits per pixel, which decides how pictures go into image
// lists. Read from the screen the first time it is asked; SDK start-up (and a
// test that plays a 16-bit screen) may set it.
#pragma once

int GetScreenColorDepth();
void SetScreenColorDepth(int bits);
