/*
 * Edits one constant in three linked fields: text, decimal and hexadecimal. LoadValue fills the
 * field of the current page and SyncFields derives the other two from it; later each change
 * notification from a field does the same. The focus decides the page, and on acceptance
 * StoreValue turns that page's field into m_value, which Run copies to its caller. Filling a field
 * from code raises m_syncing, since the notifications would otherwise start another round of
 * conversions.
 */
#include "PVisualParam.h"

#include <cstdlib>

#include "SKeyboard.h"
#include "SdkMessages.h"
#include "VisualText.h"

namespace {

SString Trimmed(const SString& text)
{
    SString copy = text;
    copy.Trim();
    return copy;
}

SString HexText(unsigned long long value)
{
    SString text;
    text.SetHexValue(2, value, "0x");
    return text;
}

// Digits are written backwards from the end of the buffer: 255 stores 5, 5, 2 and reads "255". The
// largest 64-bit value has 20 digits, so 24 characters suffice. The loop body runs once even for
// 0, which gives "0".
SString UnsignedText(unsigned long long value)
{
    char digits[24];
    int at = sizeof digits - 1;
    digits[at] = 0;
    do {
        digits[--at] = char('0' + value % 10);
        value /= 10;
    } while (value);
    return SString(digits + at);
}

bool HasPoint(const SString& text)
{
    return text.FindChar('.') >= 0;
}

// The text page shows line breaks as CR LF; a comment takes none.
SString WithoutBreaks(const SString& text)
{
    // Tabs are dropped too, and nothing takes the place of a removed character: "a", CR LF, "b"
    // becomes "ab".
    SString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char ch = text.GetAt(i);
        if (ch != '\r' && ch != '\n' && ch != '\t')
            out += ch;
    }
    return out;
}

const DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Null means that the keyboard itself is asked. The pointer is shared by all windows of this
// class.
int (*g_modifierReader)() = nullptr;

int ReadModifiers()
{
    return g_modifierReader ? g_modifierReader() : SKeyboard::GetModifiers();
}

}  // namespace

void PVisualParam::SetModifierReader(int (*reader)())
{
    g_modifierReader = reader;
}

// ---------------------------------------------------------------- the fields

PVisualParam::_PVersettaCtrl::~_PVersettaCtrl()
{
    Destroy();
}

LRESULT PVisualParam::_PVersettaCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SETFOCUS) {
        // The page changes only when a field gets the focus, so moving on to the OK button keeps
        // the field used before it.
        m_owner->SetPage(GetId());
        const int last = GetLineCount() - 1;
        SString* end = last >= 0 ? GetLine(last) : nullptr;
        const int endColumn = end ? end->GetLength() : 0;
        // In the hex field the selection runs from the end back to column 2, which leaves the "0x"
        // out: for "0xFF" it covers columns 4 to 2. Text shorter than two characters gets an empty
        // selection at its end. The other fields are selected whole, from the end to the start.
        if (GetId() == kHexId)
            SetSelection(0, endColumn, 0, endColumn >= 2 ? 2 : endColumn);
        else if (last >= 0)
            SetSelection(last, endColumn, 0, 0);
        Redraw();
    } else if (msg == WM_KILLFOCUS) {
        CancelSelection();
        Redraw();
    }
    return SVersettaCtrl::OnMessage(msg, wParam, lParam);
}

// ---------------------------------------------------------------- the window

PVisualParam::PVisualParam(PVisual* document, const char* text, bool stringMode, bool selectOnOpen,
                           bool raw, bool placeholder)
    : PVisualModal(kOkId, kCancelId), m_document(document), m_text(this), m_decimal(this), m_hex(this),
      m_page(stringMode ? kTextId : kDecimalId), m_selectOnOpen(selectOnOpen), m_raw(raw),
      m_value(text ? text : ""), m_syncing(false)
{
    // Raw text keeps its quotes, as they are part of the comment.
    if (stringMode && !raw && m_value.HasQuotes())
        m_value.RemoveQuotes();
    // A placeholder replaces whatever text was passed in.
    if (placeholder)
        m_value = stringMode ? "" : "0";
}

PVisualParam::~PVisualParam()
{
    // The window is destroyed here, while the member controls still exist; they are destructed
    // after this body.
    Destroy();
}

bool PVisualParam::Run(PVisual* document, HWND owner, const char* text, bool stringMode,
                       bool selectOnOpen, bool raw, bool placeholder, SString* value)
{
    PVisualParam window(document, text, stringMode, selectOnOpen, raw, placeholder);
    if (!window.CreateFrameWindow("Constant Value", nullptr, owner, 0, false))
        return false;
    // A result of 0 means accepted; any other leaves the caller's value alone.
    if (window.DoModal(0, 0, false, nullptr, true) != 0)
        return false;
    if (value)
        *value = window.GetValue();
    return true;
}

PVisualParam::_PVersettaCtrl* PVisualParam::Field(int id)
{
    return id == kTextId ? &m_text : id == kDecimalId ? &m_decimal : id == kHexId ? &m_hex : nullptr;
}

const PVisualParam::_PVersettaCtrl* PVisualParam::Field(int id) const
{
    return const_cast<PVisualParam*>(this)->Field(id);
}

void PVisualParam::Build()
{
    SetText("Constant Value");
    SetClientSize(400, 340);
    Center(true);
    static const char* const kCaptions[] = {"String (New line: Ctrl+Enter)", "Decimal number",
                                            "Hexa number"};
    static const int kTops[] = {10, 140, 220};
    static const int kBottoms[] = {130, 210, 290};
    _PVersettaCtrl* fields[] = {&m_text, &m_decimal, &m_hex};
    // The index ties the arrays together and also gives the field id as kTextId + i, so the three
    // ids must stay consecutive and in the order text, decimal, hex.
    for (int i = 0; i < 3; ++i) {
        RECT frame = {10, kTops[i], 390, kBottoms[i]};
        m_frames[i].Create(kCaptions[i], WS_CHILD | WS_VISIBLE, 0, &frame, GetHandle(), 2000 + i);
        RECT box = {30, kTops[i] + 30, 370, kTops[i] + 30 + 20};
        fields[i]->CreateChild(WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE, &box, GetHandle(),
                               kTextId + i);
        fields[i]->NewDocument();
        fields[i]->SetTabGroup(0);
        fields[i]->SetSingleLine(i > 0);
        const int lines = i == 0 ? 4 : 1;
        // The box height of 20 was provisional: the final one depends on the character height,
        // asked of the created field. The text field gets four lines, the others one.
        fields[i]->Move(30, kTops[i] + 30, 340, lines * fields[i]->GetCharHeight() + 1, false);
    }
    RECT cancel = {290, 300, 390, 325};
    m_cancel.Create("Cancel", kButtonStyle, 0, &cancel, GetHandle(), kCancelId);
    RECT ok = {180, 300, 280, 325};
    m_ok.Create("OK", kButtonStyle | 0x1, 0, &ok, GetHandle(), kOkId);  // default push button
    // Loading comes last because it writes to the fields and sets the focus.
    LoadValue();
}

SString PVisualParam::GetFieldText(int id) const
{
    const _PVersettaCtrl* field = Field(id);
    return field ? field->GetAllText() : SString();
}

void PVisualParam::SetFieldText(int id, const char* text)
{
    _PVersettaCtrl* field = Field(id);
    if (!field)
        return;
    // The earlier flag is restored rather than cleared, so a call made while syncing does not
    // switch notifications back on too early.
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    field->NewDocument();
    field->PutText(text ? text : "");
    field->Redraw();
    m_syncing = wasSyncing;
}

void PVisualParam::LoadValue()
{
    // A number written as "0x1F" opens on the hex page, and so is given back in hex unless the
    // user moves to another field.
    if (m_page == kDecimalId && m_value.Left(2) == "0x")
        m_page = kHexId;
    if (m_page == kTextId)
        SetFieldText(kTextId, m_raw ? TextOf(m_value) : TextOf(ReadQuotedValue(TextOf(m_value))));
    else
        SetFieldText(m_page, TextOf(m_value));
    SyncFields(m_page);
    _PVersettaCtrl* field = Field(m_page);
    // SetFocus can change m_page through the field's focus handler, so the chosen page is kept and
    // put back.
    const int page = m_page;
    if (field && field->GetHandle())
        field->SetFocus();
    m_page = page;
    // Without this step the selection made by the focus handler stays.
    if (field && !m_selectOnOpen)
        field->SetEndSel();
}

// Without a decimal point the leading digits count: "12 apples" gives 12 and "apples" gives 0.
// Text that is no hex number yields "0x00".
void PVisualParam::FromText(const SString& text, SString* decimal, SString* hex)
{
    if (text.IsNumber() && HasPoint(text))
        *decimal = FloatToString(atof(TextOf(text)));
    else
        *decimal = Int64ToString(strtoll(TextOf(text), nullptr, 10));
    *hex = text.IsHexNumber() ? HexText(text.GetHexValue()) : SString("0x00");
}

// Text that is no number empties the text field, and a fraction has no hex form, so both leave hex
// at "0x00". A negative value is converted to unsigned 64 bits first: -1 becomes 2^64 - 1.
void PVisualParam::FromDecimal(const SString& decimal, SString* text, SString* hex)
{
    *hex = "0x00";
    if (!decimal.IsNumber()) {
        *text = "";
        return;
    }
    if (HasPoint(decimal)) {
        *text = FloatToString(atof(TextOf(decimal)));
        return;
    }
    const long long value = strtoll(TextOf(decimal), nullptr, 10);
    *text = Int64ToString(value);
    *hex = HexText((unsigned long long)value);
}

// The text field receives the hex form, not the decimal one, and the decimal is written unsigned.
// Invalid input gives an empty text and "0".
void PVisualParam::FromHex(const SString& hex, SString* text, SString* decimal)
{
    if (!hex.IsHexNumber()) {
        *text = "";
        *decimal = "0";
        return;
    }
    *text = HexText(hex.GetHexValue());
    *decimal = UnsignedText(hex.GetHexValue());
}

// The source field is never rewritten, so typing in it is not disturbed; an unknown id changes
// nothing.
void PVisualParam::SyncFields(int id)
{
    const SString source = Trimmed(GetFieldText(id));
    SString text, decimal, hex;
    if (id == kTextId) {
        FromText(source, &decimal, &hex);
        SetFieldText(kDecimalId, TextOf(decimal));
        SetFieldText(kHexId, TextOf(hex));
    } else if (id == kDecimalId) {
        FromDecimal(source, &text, &hex);
        SetFieldText(kTextId, TextOf(text));
        SetFieldText(kHexId, TextOf(hex));
    } else if (id == kHexId) {
        FromHex(source, &text, &decimal);
        SetFieldText(kTextId, TextOf(text));
        SetFieldText(kDecimalId, TextOf(decimal));
    }
}

void PVisualParam::StoreValue()
{
    if (m_page == kTextId) {
        const SString text = GetFieldText(kTextId);
        // The escapes are those of every typed value, so that the program
        // gets exactly the text: a percent sign or a dollar typed here
        // stays what it is.
        m_value = m_raw ? WithoutBreaks(text) : QuotePlainText(TextOf(text));
        return;
    }
    if (m_page == kDecimalId) {
        const SString decimal = Trimmed(GetFieldText(kDecimalId));
        // Anything that is no number, an empty field included, is stored as "0".
        m_value = decimal.IsNumber() ? decimal : SString("0");
        return;
    }
    m_value = HexText(Trimmed(GetFieldText(kHexId)).GetHexValue());
}

LRESULT PVisualParam::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        // The controls need this window's handle as their parent, so they are built once it
        // exists.
        Build();
        break;
    case SWM_MODAL_ENTER:
        // The comparison is exact: Ctrl with another modifier does not count. Returning 0 keeps
        // the key from the base class, so the line break goes into the text instead.
        if (lParam && ReadModifiers() == SKeyboard::SC_CTRL &&
            GetFocus() == m_text.GetHandle()) {
            m_text.InsertText("\r\n");
            return 0;
        }
        break;
    case SWM_NOTIFY_PARENT: {
        const SWnd* field = reinterpret_cast<SWnd*>(wParam);
        const int id = field ? field->GetId() : 0;
        // Changes made by SetFieldText arrive here as well and are skipped by the flag.
        if (!m_syncing && (id == kTextId || id == kDecimalId || id == kHexId))
            SyncFields(id);
        break;
    }
    default:
        break;
    }
    return PVisualModal::OnMessage(msg, wParam, lParam);
}

bool PVisualParam::AcceptModal()
{
    // The fields must be read now, as Run takes m_value after the modal loop ends. Cancel does not
    // come through here.
    StoreValue();
    return true;
}
