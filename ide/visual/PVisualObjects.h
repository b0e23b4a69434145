// PVisualObjects: the modal "Object List" window in which the user picks
// the class of a new member or local object or connection: the registered
// classes by category, and a field for the new object's name.
#pragma once

#include "PVisualModal.h"
#include "SButtonCtrl.h"
#include "SEditCtrl.h"
#include "SExListCtrl.h"
#include "SLabelCtrl.h"
#include "SString.h"
#include "SToolBarCtrl.h"

class PObjectDefinition;
class PVisual;

class PVisualObjects : public PVisualModal
{
public:
    static const int kBarId = 1000;
    static const int kListId = 1001;
    static const int kNameId = 1002;
    static const int kOkId = 2000;
    static const int kCancelId = 2001;
    static const int kCategoryCount = 13;

    // referenceMode: the class of a connection is chosen; excluded (or
    // null) is never offered for an object; images (or null) holds the
    // category pictures by category number.
    PVisualObjects(PVisual* document, bool referenceMode, PObjectDefinition* excluded,
                   int startCategory, HIMAGELIST images);
    ~PVisualObjects() override;

    // Creates the window owned by owner and runs it modally; true when a
    // class was accepted. category receives the category shown at the end
    // either way.
    static bool Run(PVisual* document, bool referenceMode, PObjectDefinition* excluded,
                    HIMAGELIST images, HWND owner, int* category, PObjectDefinition** cls,
                    SString* name);

    // The category of the checked button, 1 when none is checked.
    int GetCategory() const;
    PObjectDefinition* GetClass() const { return m_chosen; }
    const SString& GetName() const { return m_chosenName; }
    // Whether the browser offers cls in its mode.
    bool Offers(const PObjectDefinition* cls) const;
    void Fill();
    bool Accept();
    bool AcceptModal() override { return Accept(); }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Build();

    PVisual* m_document;
    HIMAGELIST m_images;
    SToolBarCtrl m_bar;
    SExListCtrl m_list;
    SLabelCtrl m_nameLabel;
    SEditCtrl m_name;
    SButtonCtrl m_ok;
    SButtonCtrl m_cancel;
    bool m_referenceMode;
    PObjectDefinition* m_excluded;
    int m_startCategory;
    PObjectDefinition* m_chosen;
    SString m_chosenName;
};
