/*
 * Two constant tables tie script control classes to the numbers that dialogs use for them. When a
 * dialog is built, NewControlWindow turns a designer control index into a fresh inner window, and
 * ClassOfControlType turns an SDK control type into the type code of the script class for it. The
 * two numberings are separate and must not be mixed: Binary is index 1 in the first table but type
 * 2 in the second. Both lookups are linear scans over read-only data, so they need no setup call.
 */
#include "ControlWindowTable.h"

#include "PObjBinary.h"
#include "PObjBrowser.h"
#include "PObjButton.h"
#include "PObjCheck.h"
#include "PObjCombo.h"
#include "PObjEdit.h"
#include "PObjFlash.h"
#include "PObjExList.h"
#include "PObjRichEdit.h"
#include "PObjTab.h"
#include "PObjGroup.h"
#include "PObjGui.h"
#include "PObjLabel.h"
#include "PObjLcd.h"
#include "PObjImageEditor.h"
#include "PObjLevel.h"
#include "PObjList.h"
#include "PObjMedia.h"
#include "PObjMediaPlayer.h"
#include "PObjModule.h"
#include "PObjPanel.h"
#include "PObjProgress.h"
#include "PObjProperty.h"
#include "PObjRadio.h"
#include "PObjScroll.h"
#include "PObjSlider.h"
#include "PObjSplitter.h"
#include "PObjSpread.h"
#include "PObjStatic.h"
#include "PObjTabDoc.h"
#include "PObjToolBar.h"
#include "PObjTree.h"
#include "PObjWaveEditor.h"
#include "PObjVersetta.h"
#include "PObjWindow.h"

namespace {

// The index has to be the one the class registers in its own PControlClass table; Binary has 1 and
// Browser 2 in both places.
struct WindowRow {
    int controlIndex;
    // A function rather than an object, so each lookup yields a new window. The class's makeWindow
    // is read when the row is called, not when this table is built.
    SWnd* (*make)();
};

// One row per script control class that is built; the others follow as
// their classes come.
const WindowRow kWindows[] = {
    {1, PControlClass<PObjBinary>::NewWindow},
    {2, PControlClass<PObjBrowser>::NewWindow},
    {3, PControlClass<PObjButton>::NewWindow},
    {4, PControlClass<PObjCheck>::NewWindow},
    {5, PControlClass<PObjVersetta>::NewWindow},
    {6, PControlClass<PObjCombo>::NewWindow},
    {7, PControlClass<PObjEdit>::NewWindow},
    {8, PControlClass<PObjExList>::NewWindow},
    {9, PControlClass<PObjFlash>::NewWindow},
    {10, PControlClass<PObjGroup>::NewWindow},
    {11, PControlClass<PObjGui>::NewWindow},
    {12, PControlClass<PObjImageEditor>::NewWindow},
    {13, PControlClass<PObjLabel>::NewWindow},
    {14, PControlClass<PObjLcd>::NewWindow},
    {15, PControlClass<PObjLevel>::NewWindow},
    {16, PControlClass<PObjList>::NewWindow},
    {17, PControlClass<PObjMedia>::NewWindow},
    {18, PControlClass<PObjMediaPlayer>::NewWindow},
    {19, PControlClass<PObjPanel>::NewWindow},
    {20, PControlClass<PObjProgress>::NewWindow},
    {21, PControlClass<PObjProperty>::NewWindow},
    {22, PControlClass<PObjRadio>::NewWindow},
    {23, PControlClass<PObjRichEdit>::NewWindow},
    {24, PControlClass<PObjScroll>::NewWindow},
    {25, PControlClass<PObjSlider>::NewWindow},
    {26, PControlClass<PObjSplitter>::NewWindow},
    {27, PControlClass<PObjSpread>::NewWindow},
    {28, PControlClass<PObjStatic>::NewWindow},
    {29, PControlClass<PObjTab>::NewWindow},
    {30, PControlClass<PObjTabDoc>::NewWindow},
    {31, PControlClass<PObjToolBar>::NewWindow},
    {32, PControlClass<PObjTree>::NewWindow},
    {33, PControlClass<PObjWaveEditor>::NewWindow},
    {34, PControlClass<PObjWindow>::NewWindow},
    {35, PObjModule::NewControlWindow},
};

// The code has to equal the typeCode in the class's own table, as 0x0242494E does for Binary.
struct TypeRow {
    int controlType;
    ClassTypeCode typeCode;
};

// Type 0 is a real entry here (Window), so a zero control type does not mean "none". The numbers
// have gaps: 1 and 5, for example, find no row.
const TypeRow kTypes[] = {
    {0, 0x02574E44},   // Window
    {2, 0x0242494E},   // Binary
    {3, 0x02425257},   // Browser
    {4, 0x0242544E},   // Button
    {6, 0x0243484B},   // Check
    {8, 0x02565253},   // Versetta
    {9, 0x02434258},   // Combo
    {12, 0x02454454},  // Edit
    {13, 0x02454C49},  // ExList
    {14, 0x02535746},  // Flash
    {16, 0x02475250},  // Group
    {18, 0x02475549},  // Gui
    {19, 0x02454431},  // ImageEditor
    {20, 0x024C4142},  // Label
    {21, 0x024C4344},  // Lcd
    {22, 0x024C564C},  // Level
    {23, 0x024C4953},  // List
    {26, 0x024D4544},  // Media
    {27, 0x02574D50},  // MediaPlayer
    {28, 0x02504E4C},  // Panel
    {29, 0x02505247},  // Progress
    {31, 0x02505254},  // Property
    {32, 0x02524144},  // Radio
    {33, 0x02524544},  // RichEdit
    {34, 0x02534352},  // Scroll
    {36, 0x02534C44},  // Slider
    {37, 0x02535054},  // Splitter
    {38, 0x02535052},  // Spread
    {39, 0x02535443},  // Static
    {41, 0x02544142},  // Tab
    {42, 0x02544443},  // TabDoc
    {43, 0x02544F42},  // ToolBar
    {45, 0x02545245},  // Tree
    {47, 0x02454432},  // WaveEditor
};

}  // namespace

SWnd* NewControlWindow(int controlIndex)
{
    for (const WindowRow& row : kWindows) {
        // The first match wins, so a second row with the same index would never be reached.
        if (row.controlIndex == controlIndex)
            return row.make();
    }
    // Null is an ordinary answer that callers have to test for, not an error report.
    return nullptr;
}

ClassTypeCode ClassOfControlType(int controlType)
{
    for (const TypeRow& row : kTypes) {
        if (row.controlType == controlType)
            return row.typeCode;
    }
    // With 0 as the answer for "no class", no row may use 0 as its type code.
    return 0;
}
