// The value holders the engine passes arguments and results through: the
// script classes Integer, Float, String, UniString and Value, which live with
// the other value classes (script/values).
#pragma once

#include "PObjFloat.h"
#include "PObjInt.h"
#include "PObjString.h"
#include "PObjUniString.h"
#include "PObjValue.h"
