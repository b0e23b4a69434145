// The pictures the icon set has nothing for, drawn in its palette and
// shading: the dialog designer's control kinds and layout commands, the
// member kinds, the keywords of the instruction editor, the IDE's own
// program pictures and a few marks laid over pictures of the set.
#pragma once

#include "PictureCanvas.h"

namespace drawings {

// Marks laid over a picture of the set (size is the mark's square).
PictureCanvas PlusBadge(int size);
PictureCanvas PlayBadge(int size);
PictureCanvas ArrowBadge(int size, bool down);

PictureCanvas Pointer(int size);
PictureCanvas Separator();
PictureCanvas Step(int which);  // 0 over, 1 into, 2 out
PictureCanvas DebugWatch();

// The dialog designer's toolbox: a control kind (1 to 35), the alignment,
// order and miscellaneous buttons by their position in their group.
PictureCanvas ControlKind(int kind);
PictureCanvas Alignment(int button);
PictureCanvas Order(int button);
PictureCanvas Misc(int button);
// The source editor's Code group (0 to 6) and the image editor's tools.
PictureCanvas CodeButton(int button);
PictureCanvas ImageTool(int button);

// Member kinds 241-247 at any size.
PictureCanvas Member(int id, int size);
// Visual code elements: a class, an object, a connection, a dialog object.
PictureCanvas ClassCube(int size, const uint32_t shades[3]);
PictureCanvas Connection(int size);
PictureCanvas DialogWindow(int size);
PictureCanvas IdTag(int size);
PictureCanvas Puzzle(int size);
PictureCanvas MenuFile(int size);
PictureCanvas ToolBarFile(int size);
PictureCanvas BinaryFile(int size);
// The instruction editor's keyword pictures (24 x 24) by resource number.
PictureCanvas Keyword(int id);
// Its category buttons (48 x 48) for constants, identifiers, resources.
PictureCanvas Category(int id);

// Program pictures at any size: the IDE, Versetta, Update, the setup stub
// and a program window (the default program icon).
PictureCanvas IdeIcon(int size);
PictureCanvas EditorIcon(int size);
PictureCanvas UpdateIcon(int size);
PictureCanvas SetupIcon(int size);
PictureCanvas ProgramIcon(int size);

PictureCanvas Logo();
PictureCanvas Splash();
PictureCanvas Balloon();
PictureCanvas Skin();

}  // namespace drawings
