// The built-in classes whose members have shortcuts for a call from a
// running function (PDirectMember), found by the class's type code.
#pragma once

#include "ClassTypeCode.h"
#include "PObject.h"

// The shortcut of member memberIndex of the class of code, null when the
// member has none.
PDirectMember FindDirectMember(ClassTypeCode code, int memberIndex);
