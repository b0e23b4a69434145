#include "PVisualPanelCtrl.h"
