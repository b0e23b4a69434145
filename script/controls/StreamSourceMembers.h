// The loading members that Binary, Label and Media share: a File argument from its
// position, a disk path, or a text resource of the program, each handed to
// the class's use of a stream. A source that cannot be read writes no
// result; a missing File or resource is reported when the program asks.
#pragma once

#include "PObject.h"

class SFile;
class SWnd;

// What the class does with the stream: the member's result.
typedef bool (*PStreamUse)(SWnd& window, SFile* stream);

// The whole rest of the stream becomes the window's text.
bool ShowStreamText(SWnd& window, SFile* stream);

bool LoadFileMember(PObject& self, SWnd& window, ArgCell* args, void** result, PStreamUse use);
bool LoadPathMember(PObject& self, SWnd& window, ArgCell* args, void** result, PStreamUse use);
bool LoadResourceMember(PObject& self, SWnd& window, ArgCell* args, void** result, PStreamUse use);
// The same for a resource of another kind (PApp's RESOURCE_*).
bool LoadResourceOfKind(PObject& self, SWnd& window, ArgCell* args, void** result, PStreamUse use, int kind);
