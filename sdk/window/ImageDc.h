// Drawing with GDI into a picture: callers that paint through a device
// context (a control's own painter) get one over the picture's pixels.
#pragma once

#include <windows.h>

class SImage;

// Calls draw with a device context over the image's pixels; false when the
// image has none or no context could be made.
bool DrawOnImage(SImage* image, void (*draw)(HDC dc, void* context), void* context);
