// The member rows of the events that many control classes declare alike:
// the mouse-button record, the focus and the three mouse-move events. Each
// class's table lists them where its own numbering puts them.
#pragma once

#include "ControlClassSupport.h"
#include "ValueClassSupport.h"

inline constexpr PMemberParam kButtonRecordParams[] = {
    Param(TYPE_INTEGER, "btn", "BTN_*"), Param(TYPE_INTEGER, "x"),       Param(TYPE_INTEGER, "y"),
    Param(TYPE_INTEGER, "xscreen"),      Param(TYPE_INTEGER, "yscreen"),
};
inline constexpr PMemberParam kLostParams[] = {Param(TYPE_INTEGER, "lost", "bool")};
inline constexpr PMemberParam kPointParams[] = {Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y")};

inline constexpr PMemberRow kOnButtonRow = Event("OnButton", TYPE_VOID, nullptr, kButtonRecordParams);
inline constexpr PMemberRow kOnFocusRow = Event("OnFocus", TYPE_VOID, nullptr, kLostParams);
inline constexpr PMemberRow kOnMouseEnterRow = Event("OnMouseEnter", TYPE_VOID, nullptr, kPointParams);
inline constexpr PMemberRow kOnMouseExitRow = Event("OnMouseExit", TYPE_VOID);
inline constexpr PMemberRow kOnMouseMoveRow = Event("OnMouseMove", TYPE_VOID, nullptr, kPointParams);

// The window events of a class whose OnButton comes from the dialog (or
// that has none): the rows of its focus and mouse-move events.
constexpr PWindowEvents MoveEvents(int onFocus, int onMouseEnter, int onMouseExit, int onMouseMove)
{
    return PWindowEvents{onFocus, onMouseEnter, onMouseExit, onMouseMove, -1, -1};
}
