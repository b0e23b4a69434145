// PVisualRouProperty: the modal window in which the user sets a function's
// or event's signature: the return class and up to eight parameters, each
// a class and a name. Parameters already in use cannot be changed.
#pragma once

#include "PVisualModal.h"
#include "SButtonCtrl.h"
#include "SComboCtrl.h"
#include "SEditCtrl.h"
#include "SLabelCtrl.h"
#include "SStringArray.h"

class PVisual;
class PVisualDlg;
class PVisualRou;
struct VisualSignature;

class PVisualRouProperty : public PVisualModal
{
public:
    static const int kRows = 8;
    static const int kOkId = 1000;
    static const int kCancelId = 1001;
    static const int kFirstMoveId = 2000;

    PVisualRouProperty(PVisual* document, PVisualDlg* dlg, PVisualRou* routine, bool isEvent);
    ~PVisualRouProperty() override;

    // Creates the window owned by owner, fills it from signature when a
    // routine is edited, runs it modally; true (signature filled) on OK.
    static bool Run(PVisual* document, PVisualDlg* dlg, PVisualRou* routine, bool isEvent,
                    VisualSignature* signature, HWND owner);

    void Fill(const char* returnClassName, const SStringArray& typeNames, const SStringArray& names);
    bool Apply();
    bool AcceptModal() override { return Apply(); }
    bool IsRowEditable(int row);
    void SwapRows(int row, bool up);

    const SString& GetReturnClassName() const { return m_returnClass; }
    int GetParameterCount() const { return m_types.GetCount(); }
    SString GetParameterType(int index) const { return m_types.Get(index); }
    SString GetParameterName(int index) const { return m_names.Get(index); }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Build();
    void CollectClasses(SStringArray* list) const;

    PVisual* m_document;
    PVisualDlg* m_dlg;
    PVisualRou* m_routine;
    bool m_isEvent;
    SButtonCtrl m_ok;
    SButtonCtrl m_cancel;
    SLabelCtrl m_returnLabel;
    SEditCtrl m_nameFields[kRows];
    SComboCtrl m_returnCombo;
    SComboCtrl m_typeCombos[kRows];
    SButtonCtrl m_moveButtons[kRows * 2];
    SString m_returnClass;
    SStringArray m_types;
    SStringArray m_names;
};
