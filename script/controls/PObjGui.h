// The script class "Gui": a docking layout of bars ("items") along the
// four sides of a central view. The script inserts bars by key, docks its
// Dialogs into bars and the view, and saves and restores the layout in a
// File, at a path, in the registry or from a text resource. A bar's close
// button reaches the dialog as OnCloseItem; its own window fires no events.
#pragma once

#include "PControlClass.h"
#include "PScriptWindow.h"
#include "SGuiCtrl.h"

class PObjGui : public PControlClass<PObjGui> {
public:
    enum { ATTACH_ITEM_DIALOG, ATTACH_VIEW_DIALOG, CREATE, DESTROY, DETACH_ITEM_DIALOG, DETACH_VIEW_DIALOG,
           GET_ITEM_CLIENT_RECT, GET_ITEM_COUNT, GET_ITEM_HEIGHT, GET_ITEM_ID, GET_ITEM_INDEX, GET_ITEM_RECT,
           GET_ITEM_STYLE, GET_ITEM_WIDTH, GET_VIEW_CLIENT_RECT, GET_VIEW_RECT, INSERT_ITEM, LOAD_FILE, LOAD_PATH,
           LOAD_REGISTRY, LOAD_RESOURCE, MOVE_ITEM, RESET_ITEMS, RESET_REGISTRY, SAVE_FILE, SAVE_PATH,
           SAVE_REGISTRY, SET_ITEM_SIZE, SET_ITEM_STYLE, ON_CLOSE_ITEM, MEMBER_COUNT };

    class _PGuiCtrl : public PScriptWindow<SGuiCtrl> {};

    explicit PObjGui(PObjectDefinition* definition) : PControlClass(definition) {}

    static void DefineConstants(PObjectDefinition* definition);

    SGuiCtrl& Ctrl() const { return *static_cast<SGuiCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjGui>::Table PControlClass<PObjGui>::kTable;
