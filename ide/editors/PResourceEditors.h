// PResourceEditors: makes the IDE's resource editors for the documents of
// the shell: identifier tables, dialogs, menus, tool bars, image lists,
// pictures and waves. The program
// installs one at start; kinds it does not make stay in the hex viewer.
#pragma once

#include "PDoc.h"

class PResourceEditors : public PResourceEditorMaker {
public:
    PResourceEditor* Make(int kind, IdeHost* host) override;
};
