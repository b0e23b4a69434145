// PVisualParam: the small modal window "Constant Value" in which the user
// types one literal of a code line. The same value shows at once as a
// text, a decimal number and a hexadecimal number; the field used last
// decides the form in which the value is given back.
#pragma once

#include "SButtonCtrl.h"
#include "SString.h"
#include "PVisualModal.h"
#include "SVersettaCtrl.h"

class PVisual;

class PVisualParam : public PVisualModal
{
public:
    static const int kOkId = 1000;
    static const int kCancelId = 1001;
    static const int kTextId = 1002;
    static const int kDecimalId = 1003;
    static const int kHexId = 1004;

    // One of the three fields: it makes itself the page when it gets the
    // focus.
    class _PVersettaCtrl : public SVersettaCtrl
    {
    public:
        explicit _PVersettaCtrl(PVisualParam* owner) : m_owner(owner) {}
        ~_PVersettaCtrl() override;
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    private:
        PVisualParam* m_owner;
    };

    // raw: a comment's text, taken and given back without quotes and
    // escapes; placeholder: start empty (text) or with "0" (number).
    PVisualParam(PVisual* document, const char* text, bool stringMode, bool selectOnOpen, bool raw,
                 bool placeholder);
    ~PVisualParam() override;

    // Creates the window owned by owner and runs it; true with value set
    // on OK, false (value untouched) on Cancel or the close box.
    static bool Run(PVisual* document, HWND owner, const char* text, bool stringMode,
                    bool selectOnOpen, bool raw, bool placeholder, SString* value);

    SString GetValue() const { return m_value; }
    int GetPage() const { return m_page; }
    void SetPage(int id) { m_page = id; }
    void LoadValue();
    void StoreValue();
    void SyncFields(int id);
    SString GetFieldText(int id) const;
    void SetFieldText(int id, const char* text);

    // The two other fields' texts from one field's text.
    static void FromText(const SString& text, SString* decimal, SString* hex);
    static void FromDecimal(const SString& decimal, SString* text, SString* hex);
    static void FromHex(const SString& hex, SString* text, SString* decimal);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Every form of the value is one the program can take.
    bool AcceptModal() override;

    // Where the modifier keys are read (the keyboard's state unless set);
    // tests hold Ctrl through it.
    static void SetModifierReader(int (*reader)());

private:
    void Build();
    _PVersettaCtrl* Field(int id);
    const _PVersettaCtrl* Field(int id) const;

    PVisual* m_document;
    SButtonCtrl m_ok;
    SButtonCtrl m_cancel;
    SGroupCtrl m_frames[3];
    _PVersettaCtrl m_text;
    _PVersettaCtrl m_decimal;
    _PVersettaCtrl m_hex;
    int m_page;
    bool m_selectOnOpen;
    bool m_raw;
    SString m_value;
    // Set while the fields are filled from code: no notification syncs.
    bool m_syncing;
};
