// Which script class a dialog's control belongs to: the inner window the
// dialog window makes for a designer control index, and the class whose
// object the loader makes for a window's SDK control type.
#pragma once

#include "ClassTypeCode.h"

class SWnd;

// The inner window of the script class of a designer control index, null
// for an index without a built script class (the builder then makes the
// SDK's own control).
SWnd* NewControlWindow(int controlIndex);

// The type code of the script class for an SDK control type, 0 for a type
// that has none.
ClassTypeCode ClassOfControlType(int controlType);
