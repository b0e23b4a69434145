// The Color and Rectangle arguments as the picture classes take them.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "ObjectArguments.h"
#include "PObjColor.h"
#include "PObjRectangle.h"
#include "SystemClassSupport.h"

inline PObjColor* ColorArg(const ArgCell* args, int i)
{
    return ArgAs<PObjColor>(args, i, TYPE_COLOR);
}

inline PObjRectangle* RectangleArg(const ArgCell* args, int i)
{
    return ArgAs<PObjRectangle>(args, i, TYPE_RECTANGLE);
}

// The Rectangle argument i as x, y, width, height in area; null (area
// untouched) without one.
inline const Gdiplus::Rect* GdipRectArg(const ArgCell* args, int i, Gdiplus::Rect* area)
{
    PObjRectangle* rect = RectangleArg(args, i);
    if (!rect)
        return nullptr;
    const RectEdges& r = rect->Rect();
    *area = Gdiplus::Rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    return area;
}

// The Rectangle argument i as a Win32 rectangle; null without one.
inline const RECT* WinRectArg(const ArgCell* args, int i, RECT* area)
{
    PObjRectangle* rect = RectangleArg(args, i);
    if (!rect)
        return nullptr;
    const RectEdges& r = rect->Rect();
    *area = RECT{r.left, r.top, r.right, r.bottom};
    return area;
}
