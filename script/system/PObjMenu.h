// The script class "Menu": a pop-up menu or a window menu bar that the
// script fills with items it identifies by integer ids, over the SDK's
// SMenu. A chosen item fires OnSelectItem, unless a Dialog loaded the menu
// and receives its items itself.
#pragma once

#include "PValueClass.h"
#include "SMenu.h"

class PObjMenu : public PValueClass<PObjMenu> {
public:
    // Event row.
    enum { ON_SELECT_ITEM = 24 };

    class _PMenu : public SMenu {
    public:
        explicit _PMenu(PObjMenu* owner) : m_owner(owner), m_dialogBound(false) {}
        void OnCommand(int position, int id) override;
        void SetOwner(PObjMenu* owner) { m_owner = owner; }
        // A menu a Dialog loaded reports its items to the Dialog.
        void SetDialogBound(bool on) { m_dialogBound = on; }

    private:
        PObjMenu* m_owner;
        bool m_dialogBound;
    };

    explicit PObjMenu(PObjectDefinition* definition) : PValueClass(definition), m_menu(nullptr) {}
    ~PObjMenu() override { Close(); }

    // Null until New succeeds.
    _PMenu* Menu() const { return m_menu; }
    bool New(bool bar);
    void Close();
    // Takes a menu a loader made (the object owns it from now on).
    void Adopt(_PMenu* menu);
    HMENU GetMenuHandle() const { return m_menu ? m_menu->GetHandle() : nullptr; }

private:
    _PMenu* m_menu;
};

template <>
const PValueClass<PObjMenu>::Table PValueClass<PObjMenu>::kTable;
