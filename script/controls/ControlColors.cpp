/*
 * Converts between a script's Color objects and COLORREF values, with two ways to treat an absent
 * Color: RequiredArg decides the call's outcome, or a fallback value is used quietly.
 */
#include "ControlColors.h"

#include "ControlClassSupport.h"
#include "PObjColor.h"

bool ColorRefToArg(PObject& self, ArgCell* args, int i, COLORREF value, void** result)
{
    bool failed = false;
    PObjColor* color = static_cast<PObjColor*>(RequiredArg(&self, args, i, TYPE_COLOR, &failed));
    // Nothing is put into result here; the call still succeeds unless RequiredArg reported a
    // failure.
    if (!color)
        return !failed;
    color->SetColorRef(value);
    return PObject::ReturnBool(result, true);
}

COLORREF ColorRefArg(const ArgCell* args, int i, COLORREF fallback)
{
    PObjColor* color = ArgAs<PObjColor>(args, i, TYPE_COLOR);
    return color ? color->ToColorRef() : fallback;
}

bool RequiredColorRef(PObject& self, ArgCell* args, int i, COLORREF* value, bool* ok)
{
    bool failed = false;
    PObjColor* color = static_cast<PObjColor*>(RequiredArg(&self, args, i, TYPE_COLOR, &failed));
    if (!color) {
        *ok = !failed;
        return false;
    }
    *value = color->ToColorRef();
    // *ok is left alone on success, so callers start it as true.
    return true;
}
