// What the control classes' sources share beyond their tables: making and
// creating their inner window, text arguments and results, and the colour
// members that several classes have alike. Each template reads the class's
// SDK control through its Ctrl().
#pragma once

#include <windows.h>

#include "ArrayArguments.h"
#include "ControlColors.h"
#include "ObjectArguments.h"
#include "PControlFrame.h"
#include "SString.h"
#include "WindowMembers.h"

template <class Window>
SWnd* MakeControlWindow()
{
    return new Window();
}

// The SDK control's Create with the caption, or (NoCaption) with none for
// the controls that show no caption.
template <class Sdk>
bool CreateSdkControl(SWnd* window, const PCreateRequest& request)
{
    return static_cast<Sdk*>(window)->Create(request.caption, request.style, request.exStyle, request.rect,
                                             request.parent, 0);
}

template <class Sdk>
bool CreateSdkControlNoCaption(SWnd* window, const PCreateRequest& request)
{
    return static_cast<Sdk*>(window)->Create("", request.style, request.exStyle, request.rect, request.parent, 0);
}

inline const char* TextArg(const ArgCell* args, int i)
{
    const char* text = PObject::GetArgString(args, i);
    return text ? text : "";
}

inline bool ReturnText(void** result, const SString& text)
{
    return PObject::ReturnString(result, text.GetBuffer() ? text.GetBuffer() : "");
}

template <class P>
bool GetBackColorMember(P& self, ArgCell* args, void** result)
{
    return windowmembers::GetBackColor(self, self.Ctrl(), args, result);
}

template <class P>
bool SetBackColorMember(P& self, ArgCell* args, void** result)
{
    return windowmembers::SetBackColor(self, self.Ctrl(), args, result);
}

// The classes whose new background shows at once.
template <class P>
bool SetBackColorAndRedraw(P& self, ArgCell* args, void** result)
{
    windowmembers::SetBackColor(self, self.Ctrl(), args, result);
    self.Ctrl().Redraw();
    return true;
}

template <class P>
bool SetBackImageMember(P& self, ArgCell* args, void** result)
{
    return windowmembers::SetBackImage(self, self.Ctrl(), args, result);
}

template <class P>
bool GetBackImageDrawMember(P& self, ArgCell* args, void** result)
{
    return windowmembers::GetBackImageDraw(self, self.Ctrl(), args, result);
}

template <class P>
bool SetBackImageDrawMember(P& self, ArgCell* args, void** result)
{
    return windowmembers::SetBackImageDraw(self, self.Ctrl(), args, result);
}

template <class P>
bool GetTextColorMember(P& self, ArgCell* args, void** result)
{
    return ColorRefToArg(self, args, 0, self.Ctrl().GetTextColor(), result);
}

// A text colour that needs its Color; it shows at the next repaint.
template <class P>
bool SetRequiredTextColor(P& self, ArgCell* args, void** result)
{
    COLORREF color;
    bool ok = true;
    if (RequiredColorRef(self, args, 0, &color, &ok))
        self.Ctrl().SetTextColor(color);
    return ok;
}

// The indexes of the selected items appended to an Integer array (its
// elements stay); answers their count.
template <class P>
bool GetAllSelMember(P& self, ArgCell* args, void** result)
{
    SArray<int64_t>* list = IntegerArrayArg(args, 0);
    if (!list)
        return MissingObject(&self, 0);
    SArray<int> selected;
    int count = self.Ctrl().GetSelectedItems(&selected);
    for (int i = 0; i < selected.GetCount(); i++)
        list->Add(selected.Get(i));
    return PObject::ReturnInt(result, count);
}
