#include "PVisualPropertyCtrl.h"
