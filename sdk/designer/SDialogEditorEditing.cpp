// What a user change in the designer's property sheet does to the selected
// records: record fields, style bits, derived words and named values, found
// through the property catalogue by the row's key.
#include <cstdlib>
#include <cstring>

#include "ControlCatalogue.h"
#include "SDialogEditor.h"

namespace {

// The caption value contains the border bit: 0x00C00000 & 0x00800000 is not zero. A style with a
// border alone thus overlaps kWsCaption, and a test for a caption has to compare the whole mask.
const uint32_t kWsBorder = 0x00800000u;
const uint32_t kWsCaption = 0x00C00000u;

bool IsKey(const SString& key, const char* wanted) { return strcmp(key.GetBuffer(), wanted) == 0; }

// Positions are 16-bit in records: out-of-range entries stop at the ends.
short Clamp(int value, int low, int high)
{
    // The comparison is made in int before the narrowing, so 40000 with the ends -32768 and 32767
    // gives 32767 instead of wrapping to -25536.
    return short(value < low ? low : value > high ? high : value);
}

// Colours with the top bit set stay positive in text: 0xFF000000 becomes "4278190080".
SString Unsigned(uint32_t value)
{
    SString text;
    text.Format("%u", value);
    return text;
}

const PropertyRow* FindRow(PropertyRows rows, const char* key)
{
    for (int i = 0; i < rows.count; ++i) {
        // Rows may have a null key and are then passed over; the first row that matches wins.
        if (rows.rows[i].key && strcmp(rows.rows[i].key, key) == 0)
            return &rows.rows[i];
    }
    return nullptr;
}

// The catalogue row of a key for a record's kind: common, border, kind.
const PropertyRow* RowForKey(int kind, const char* key)
{
    // The first table that knows the key decides, so a common row hides a kind's row with the same
    // key. Null means that no table has it.
    CommonRows common = GetCommonRows();
    for (int i = 0; i < common.count; ++i) {
        if (strcmp(common.rows[i].row.key, key) == 0)
            return &common.rows[i].row;
    }
    if (const PropertyRow* border = FindRow(GetBorderRows(), key))
        return border;
    return FindRow(GetKindRows(kind), key);
}

// Sets or clears bits, as a switch row's new value says.
void SetBits(uint32_t* word, uint32_t bits, bool on) { *word = on ? *word | bits : *word & ~bits; }

// Makes the record wider than high (horizontal) or higher than wide.
void Orient(SDialogEditor::_SCtrl* r, bool horizontal)
{
    // The comparisons are strict, so a square stays as it is and a second call with the same
    // direction changes nothing. A 40 by 100 record made horizontal becomes 100 by 40.
    bool swap = horizontal ? r->Width < r->Height : r->Height < r->Width;
    if (!swap)
        return;
    short width = r->Width;
    r->Width = r->Height;
    r->Height = width;
}

}  // namespace

bool SDialogEditor::_SPropertyCtrl::OnEditingItem(int group, _SItem* item)
{
    return designer->ApplySheetChange(item);
}

void SDialogEditor::_SPropertyCtrl::OnScrolled()
{
    // The scroll position is kept per record, which has a meaning only while the sheet shows
    // exactly one.
    const SArray<_SCtrl*>& selected = designer->GetSelection();
    if (selected.GetCount() == 1)
        selected.Get(0)->PropertyScroll = GetVScrollPos();
}

bool SDialogEditor::ApplySheetChange(SPropertyCtrl::_SItem* item)
{
    if (!item)
        return false;
    // A rename may warn through a message box: the selection is copied so
    // that whatever runs meanwhile cannot pull it from under the loop.
    SArray<_SCtrl*> records;
    for (int i = 0; i < selection.GetCount(); ++i)
        records.Add(selection.Get(i));
    for (int i = 0; i < records.GetCount(); ++i) {
        _SCtrl* record = records.Get(i);
        // ApplyChange returns false only for a rename that was not made. With other keys the loop
        // reaches every selected record.
        if (!ApplyChange(record, item))
            return false;
        // The preview is created after the record was changed, so that it is built from the new
        // values.
        record->CreatePreviewWindow(this);
    }
    if (m_hwnd)
        Redraw();
    NotifyParent(0);
    return true;
}

bool SDialogEditor::ApplyRename(_SCtrl* record, SPropertyCtrl::_SItem* item)
{
    // An unchanged name counts as no change: the owner is not asked, no warning appears, and
    // ApplySheetChange stops before its redraw and notification.
    if (item->text == record->Name)
        return false;
    if (!CanRename(record, item))
        return false;
    if (!IsNameFree(item->text.GetBuffer())) {
        Warn("?NAMEEXIST");
        return false;
    }
    record->Name = item->text;
    return true;
}

bool SDialogEditor::ApplyChange(_SCtrl* record, SPropertyCtrl::_SItem* item)
{
    const SString& key = item->name;
    // The name is handled ahead of the catalogue because it is the one key whose change can be
    // refused.
    if (IsKey(key, "NAME"))
        return ApplyRename(record, item);
    const PropertyRow* row = RowForKey(record->Kind, key.GetBuffer());
    if (row) {
        ApplyRow(record, *row, item);
        return true;
    }
    // A key without a catalogue row can still belong to a module control. For other kinds it is
    // ignored and reported as success.
    if (record->Kind != KIND_EXTERN)
        return true;
    SString module = record->GetProperty("EXTERN_NAME");
    SStringArray fields;
    int position = 0, rank = 0;
    // NextModuleDefinition carries its place in position and rank, so both start at 0 and must not
    // be touched inside the loop. The second field of a definition is compared with the row's key.
    while (NextModuleDefinition(module, &position, &rank, &fields)) {
        if (fields.Get(1) == key)
            record->SetProperty(key.GetBuffer(), item->kind == EDITOR_BOOL ? (item->boolValue ? "1" : "0")
                                                                            : item->text.GetBuffer());
    }
    return true;
}

void SDialogEditor::SetSheetBool(const char* group, const char* key, bool value)
{
    if (!propertySheet)
        return;
    // This only brings the row's shown value into line with the record. It does not go through
    // ApplySheetChange, so one switch can correct another without a second round of changes.
    if (SPropertyCtrl::_SItem* item = propertySheet->FindItem(propertySheet->FindGroup(group), key)) {
        item->boolValue = value;
        item->mixed = false;
    }
}

void SDialogEditor::ApplyRow(_SCtrl* r, const PropertyRow& row, SPropertyCtrl::_SItem* item)
{
    const SString& key = item->name;
    bool on = item->boolValue;
    // The row's store says where the value lives. STORE_NAMED alone leaves the switch by break and
    // goes on to the named values below; the other cases return.
    switch (row.store) {
    case STORE_FIELD:
        // Positions may be negative but sizes may not: "-5" gives an X of -5 and a Width of 0.
        // Text without a leading number is read by atoi as 0.
        if (IsKey(key, "CAPTION"))
            r->Caption = item->text;
        else if (IsKey(key, "FONT")) {
            r->FontName = item->fontFace;
            r->FontSize = short(item->fontSize);
            r->FontStyle = uint32_t(item->fontStyle);
        } else if (IsKey(key, "X"))
            r->X = Clamp(atoi(item->text.GetBuffer()), -32768, 32767);
        else if (IsKey(key, "Y"))
            r->Y = Clamp(atoi(item->text.GetBuffer()), -32768, 32767);
        else if (IsKey(key, "WIDTH"))
            r->Width = Clamp(atoi(item->text.GetBuffer()), 0, 32767);
        else if (IsKey(key, "HEIGHT"))
            r->Height = Clamp(atoi(item->text.GetBuffer()), 0, 32767);
        else if (IsKey(key, "BACKCOLOR"))
            r->BackColor = item->color;
        else if (IsKey(key, "TEXTCOLOR"))
            r->TextColor = item->color;
        else if (IsKey(key, "TRANSPARENT"))
            r->Transparent = on ? 1 : 0;
        return;
    case STORE_STYLE:
        SetBits(&r->Style, row.bits, on);
        // A dialog's caption cannot stay without its border, since the caption mask includes the
        // border bit. Both bits go, and the sheet's caption row is switched off to match.
        if (IsKey(key, "BORDER") && !on && r->Kind == KIND_DIALOG) {
            r->Style &= ~kWsCaption;
            SetSheetBool("$STYLE", "DIALOG_CAPTION", false);
        } else if (IsKey(key, "PROGRESS_VERTICAL") || IsKey(key, "SCROLL_VERTICAL") ||
                   IsKey(key, "SLIDER_VERTICAL")) {
            // Switching vertical on asks for the higher shape, hence the negation.
            Orient(r, !on);
        }
        return;
    case STORE_STYLE_ALL: {
        // The dialog's caption: its two bits hold the border bit too, which
        // stays when it was set before.
        bool borderBefore = (r->Style & kWsBorder) != 0;
        SetBits(&r->Style, row.bits, on);
        if (IsKey(key, "DIALOG_CAPTION") && ((r->Style & kWsCaption) == kWsCaption || borderBefore)) {
            r->Style |= kWsBorder;
            SetSheetBool("$BORDER", "BORDER", true);
        }
        return;
    }
    case STORE_STYLE_INVERSE:
        // These bits turn a feature off, so a ticked row clears them.
        SetBits(&r->Style, row.bits, !on);
        return;
    case STORE_EXSTYLE:
        SetBits(&r->ExStyle, row.bits, on);
        return;
    case STORE_DERIVED:
        // Here bits is not used as a mask: it is passed on as a number, and the result replaces
        // the whole Style.
        r->Style = WriteDerivedWord(int(row.bits), r->Style, item->text.GetBuffer());
        return;
    case STORE_NAMED:
        break;
    default:
        return;
    }
    // Anchors are shown as words but stored as numbers. A text that matches no word leaves the
    // stored number unchanged.
    if (row.values == VALUES_HANCHOR || row.values == VALUES_VANCHOR) {
        ValueList words = GetValueList(row.values);
        for (int i = 0; i < words.count; ++i) {
            if (item->text == words.words[i].word)
                r->SetIntProperty(key.GetBuffer(), int(words.words[i].number));
        }
        return;
    }
    // Named values are all text, so switches become "1" or "0" and colours become unsigned
    // decimals.
    if (item->kind == EDITOR_BOOL)
        r->SetProperty(key.GetBuffer(), on ? "1" : "0");
    else if (item->kind == EDITOR_COLOR)
        r->SetProperty(key.GetBuffer(), Unsigned(item->color).GetBuffer());
    else
        r->SetProperty(key.GetBuffer(), item->text.GetBuffer());
    // This key names the horizontal state, so on is passed straight through, unlike the vertical
    // style keys above.
    if (IsKey(key, "LEVEL_HORIZONTAL"))
        Orient(r, on);
}
