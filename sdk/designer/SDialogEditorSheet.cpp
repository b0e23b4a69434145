// The designer's property sheet: rebuilt from the property catalogue for the
// selected records, one record after the other into the same grid, so that
// rows the records disagree on show as mixed.
#include <cstring>

#include "ControlCatalogue.h"
#include "NameRules.h"
#include "SDialogEditor.h"
#include "SMessageBox.h"

namespace {

SString Decimal(long long value)
{
    SString text;
    text.Format("%lld", value);
    return text;
}

SString Unsigned(uint32_t value)
{
    // Keeps values with the top bit set positive: 0xFFFFFFFF gives 4294967295, not -1.
    SString text;
    text.Format("%u", value);
    return text;
}

const char* Bit(bool on) { return on ? "1" : "0"; }

// The word of a choice: the text before its first '|'.
SString ChoiceWord(const SString& choice)
{
    // The choice 12|Ok gives 12, and a lone bar gives the empty word. Without a bar the whole text
    // is the word.
    int bar = choice.FindChar('|');
    return bar < 0 ? choice : choice.Left(bar);
}

bool IsKey(const char* key, const char* wanted) { return key && strcmp(key, wanted) == 0; }

// The word of an anchor list whose number is stored; the first word else.
const char* AnchorWord(PropertyValues values, int stored)
{
    ValueList list = GetValueList(values);
    for (int i = 0; i < list.count; ++i) {
        if (int(list.words[i].number) == stored)
            return list.words[i].word;
    }
    return list.count ? list.words[0].word : "";
}

}  // namespace

// ---------------------------------------------------------------- record services

void SDialogEditor::_SCtrl::SetIntProperty(const char* key, int value)
{
    SetProperty(key, Decimal(value).GetBuffer());
}

uint32_t SDialogEditor::_SCtrl::GetMediaLinkColor() const
{
    // Read as 64 bits first, because a colour with its top bit set does not fit a signed 32 bit
    // number.
    return uint32_t(GetProperty("MEDIA_LINKCOLOR").ToInt64());
}

bool SDialogEditor::_SCtrl::ToggleStyle(uint32_t bits)
{
    // The bits count as set only when all of them are. With bits 6 and a style of 2, the first
    // call fills up to 6 and returns true, and the next clears both and returns false.
    Style = (Style & bits) == bits ? Style & ~bits : Style | bits;
    return (Style & bits) == bits;
}

bool SDialogEditor::_SCtrl::ToggleExStyle(uint32_t bits)
{
    ExStyle = (ExStyle & bits) == bits ? ExStyle & ~bits : ExStyle | bits;
    return (ExStyle & bits) == bits;
}

// Compares with case and returns the first match in list order, or null if there is none or name
// is null.
SDialogEditor::_SCtrl* SDialogEditor::FindControlByName(const char* name) const
{
    for (int i = 0; name && i < controls.GetCount(); ++i) {
        if (strcmp(controls.Get(i)->Name.GetBuffer(), name) == 0)
            return controls.Get(i);
    }
    return nullptr;
}

// A name must be given, be a valid identifier and not belong to a control already.
bool SDialogEditor::IsNameFree(const char* name) const
{
    return name && IsIdentifier(name) && !FindControlByName(name);
}

// Counts the controls of a kind, with -1 for all kinds. With out given it also appends a choice
// such as 12|Ok for each, where the id before the bar is the value and the name is for display.
// Entries already in out are kept, which AddCatalogueRow relies on.
int SDialogEditor::ListControls(int kind, SStringArray* out) const
{
    int count = 0;
    for (int i = 0; i < controls.GetCount(); ++i) {
        const _SCtrl* record = controls.Get(i);
        if (kind != -1 && record->Kind != kind)
            continue;
        ++count;
        if (out)
            out->Add(Decimal(record->Id) + "|" + record->Name);
    }
    return count;
}

bool SDialogEditor::IsLayerDialog() const { return dialog && dialog->GetIntProperty("DIALOG_LAYER") != 0; }

void SDialogEditor::Warn(const char* key)
{
    ShowSdkMessageBox(m_hwnd, GetText(key).GetBuffer(), GetText("?ERROR").GetBuffer(), MB_OK | MB_ICONWARNING);
}

void SDialogEditor::OnSelectionChanged(_SCtrl* previous, _SCtrl* current)
{
    if (propertySheet && propertySheet->GetHandle()) {
        // An open edit has to end before FillPropertySheet resets the groups and rows it belongs
        // to.
        propertySheet->EndEdit(true);
        propertySheet->SetSel(-1, false);
        propertySheet->Redraw();
        FillPropertySheet(current);
    }
    if (toolbox && toolbox->GetHandle())
        UpdateToolbox(toolbox);
}

// ---------------------------------------------------------------- building

void SDialogEditor::AddSheetGroup(const char* key)
{
    SString text = GetText(key);
    // Without a text no group is made and sheetGroup stays, so the rows that follow join the group
    // before.
    if (text.IsEmpty() || !propertySheet)
        return;
    int index = propertySheet->AddGroup(key, text.GetBuffer(), -1, true);
    // AddGroup can give a negative index; the group is then looked up by its key. That lets the
    // second and later records put their rows into the groups the first one made.
    sheetGroup = index >= 0 ? index : propertySheet->FindGroup(key);
}

// False for an empty selection, true for a single record.
bool SDialogEditor::SameKindSelected() const
{
    if (selection.GetCount() == 0)
        return false;
    short kind = selection.Get(0)->Kind;
    for (int i = 1; i < selection.GetCount(); ++i) {
        if (selection.Get(i)->Kind != kind)
            return false;
    }
    return true;
}

// Adds one row for one record, or returns false if the selection rules it out. A group of -1 means
// the group opened last by AddSheetGroup, and without a label the caption is the text found under
// the key.
bool SDialogEditor::AddSheetItem(bool onlyOneSelected, bool sameKind, const char* key, int editor,
                                 const char* value, const SStringArray* choices, int group, const char* label)
{
    if (!propertySheet)
        return false;
    if (onlyOneSelected && selection.GetCount() != 1)
        return false;
    if (sameKind && !SameKindSelected())
        return false;
    SString text(value ? value : "");
    if (choices) {
        bool found = false;
        for (int i = 0; i < choices->GetCount() && !found; ++i)
            found = ChoiceWord(choices->Get(i)) == text;
        // A value outside the choices shows as the first one. If a row refers to control 99, which
        // is not listed, and the choices begin with a lone bar, the row shows empty.
        if (!found)
            text = choices->GetCount() ? ChoiceWord(choices->Get(0)) : SString("");
    }
    SString caption = label ? SString(label) : GetText(key);
    propertySheet->SetProperty(group == -1 ? sheetGroup : group, key, caption.GetBuffer(), editor,
                               text.GetBuffer(), choices, -1);
    return true;
}

void SDialogEditor::AddBorderRows(_SCtrl* record)
{
    PropertyRows rows = GetBorderRows();
    for (int i = 0; i < rows.count; ++i) {
        if (rows.rows[i].group)
            AddSheetGroup(rows.rows[i].group);
        // Border rows need a selection of one kind, but not a single record.
        AddCatalogueRow(record, rows.rows[i], false, true, -1);
    }
}

namespace {

// The value text of a catalogue row for a record, and its choices.
SString RowValue(const SDialogEditor* designer, const SDialogEditor::_SCtrl* r, const PropertyRow& row)
{
    const char* key = row.key;
    // The store of a row tells where its value lives: in a field of the record, in style bits, or
    // in a named property. Rows without a readable value give an empty text.
    switch (row.store) {
    case STORE_FIELD:
        if (IsKey(key, "TYPE"))
            return FindControlKind(r->Kind) ? FindControlKind(r->Kind)->caption : "";
        if (IsKey(key, "ID"))
            return Decimal(r->Id);
        if (IsKey(key, "NAME"))
            return r->Name;
        if (IsKey(key, "CAPTION"))
            return r->Caption;
        // Name, size and style are joined by commas, as in Tahoma,9,1.
        if (IsKey(key, "FONT"))
            return r->FontName + "," + Decimal(r->FontSize) + "," + Unsigned(r->FontStyle);
        if (IsKey(key, "X"))
            return Decimal(r->X);
        if (IsKey(key, "Y"))
            return Decimal(r->Y);
        if (IsKey(key, "WIDTH"))
            return Decimal(r->Width);
        if (IsKey(key, "HEIGHT"))
            return Decimal(r->Height);
        if (IsKey(key, "BACKCOLOR"))
            return Unsigned(r->BackColor);
        if (IsKey(key, "TEXTCOLOR"))
            return Unsigned(r->TextColor);
        if (IsKey(key, "TRANSPARENT"))
            return Bit(r->Transparent != 0);
        return "";
    case STORE_STYLE:
        // The next three cases differ when a row has several bits. With bits 3 and a style of 1,
        // this one gives 1, while STORE_STYLE_ALL and STORE_STYLE_INVERSE both give 0.
        return Bit((r->Style & row.bits) != 0);
    case STORE_STYLE_ALL:
        return Bit((r->Style & row.bits) == row.bits);
    case STORE_STYLE_INVERSE:
        return Bit((r->Style & row.bits) == 0);
    case STORE_EXSTYLE:
        return Bit((r->ExStyle & row.bits) != 0);
    case STORE_DERIVED:
        return ReadDerivedWord(int(row.bits), r->Style);
    case STORE_NAMED:
        // Anchors are stored as numbers but chosen by word, so the number is translated to match
        // the choices.
        if (row.values == VALUES_HANCHOR || row.values == VALUES_VANCHOR)
            return AnchorWord(row.values, r->GetIntProperty(key));
        // These go through a number, so the sheet gets plain decimal digits.
        if (IsKey(key, "RADIO_GROUP") || IsKey(key, "TABDOC_CLOSE") || IsKey(key, "TABDOC_MOVE"))
            return Decimal(r->GetIntProperty(key));
        return r->GetProperty(key);
    default:
        return "";
    }
}

}  // namespace

// Reads the row's value from the record and gathers its choices from one of three sources: the
// words of a derived style, the dialog's controls, or a fixed value list. AddSheetItem then
// decides whether the row is shown.
void SDialogEditor::AddCatalogueRow(_SCtrl* record, const PropertyRow& row, bool onlyOne, bool sameKind,
                                    int group)
{
    SString value = RowValue(this, record, row);
    SStringArray choices;
    bool hasChoices = false;
    if (row.store == STORE_DERIVED) {
        const DerivedValues* derived = GetDerivedValues(int(row.bits));
        for (int i = 0; derived && i < derived->words.count; ++i)
            choices.Add(MakeChoice(derived->words.words[i].word));
        // Set even when no derived words were found: the empty list makes AddSheetItem show an
        // empty value.
        hasChoices = true;
    } else if (row.values == VALUES_CONTROL_ALL || row.values == VALUES_CONTROL_LEVEL) {
        // A first choice with an empty word stands for no control. It must be added before
        // ListControls appends the others.
        choices.Add("|");
        ListControls(row.values == VALUES_CONTROL_ALL ? -1 : KIND_LEVEL, &choices);
        hasChoices = true;
    } else {
        ValueList words = GetValueList(row.values);
        for (int i = 0; i < words.count; ++i)
            choices.Add(MakeChoice(words.words[i].word));
        hasChoices = words.count > 0;
    }
    AddSheetItem(onlyOne, sameKind, row.key, row.editor, value.GetBuffer(), hasChoices ? &choices : nullptr, group,
                 nullptr);
}

// Adds the rows shared by the kinds; captionRow says whether every selected record is of a kind
// with a caption. The shown value of a row can limit it to a single selection, to controls without
// the dialog, or to caption kinds.
void SDialogEditor::AddCommonRows(_SCtrl* record, bool captionRow)
{
    bool isDialog = record->Kind == KIND_DIALOG;
    CommonRows rows = GetCommonRows();
    for (int i = 0; i < rows.count; ++i) {
        const CommonRow& common = rows.rows[i];
        if (common.row.group)
            AddSheetGroup(common.row.group);
        switch (common.shown) {
        case SHOWN_ONE_SELECTED:
            AddCatalogueRow(record, common.row, true, true, -1);
            break;
        case SHOWN_ONE_SELECTED_NO_DIALOG:
            if (!isDialog)
                AddCatalogueRow(record, common.row, true, true, -1);
            break;
        case SHOWN_CAPTION_KINDS:
            if (captionRow)
                AddCatalogueRow(record, common.row, false, false, -1);
            break;
        case SHOWN_NO_DIALOG:
            if (!isDialog)
                AddCatalogueRow(record, common.row, false, false, -1);
            break;
        default:
            AddCatalogueRow(record, common.row, false, false, -1);
            break;
        }
    }
}

// Adds the rows of the record's own kind, opening a group wherever a row names one.
void SDialogEditor::AddKindRows(_SCtrl* record)
{
    PropertyRows rows = GetKindRows(record->Kind);
    for (int i = 0; i < rows.count; ++i) {
        const PropertyRow& row = rows.rows[i];
        if (row.group)
            AddSheetGroup(row.group);
        // This entry is not a row itself; it marks the place where the shared border rows go.
        if (row.store == STORE_BORDER_SET) {
            AddBorderRows(record);
            continue;
        }
        // Colours and transparency can be set for a mixed selection. Other rows of a kind appear
        // only when all selected records are of the same kind.
        bool anyKind = IsKey(row.key, "BACKCOLOR") || IsKey(row.key, "TEXTCOLOR") || IsKey(row.key, "TRANSPARENT");
        // The font row belongs to the first group of the sheet.
        AddCatalogueRow(record, row, false, !anyKind, IsKey(row.key, "FONT") ? 0 : -1);
    }
    if (record->Kind == KIND_EXTERN)
        AddModuleRows(record);
}

// Steps through the definitions of one module. The caller starts position and rank at 0 and passes
// them back unchanged; position also moves past skipped entries, while rank counts the accepted
// ones and ends the search at 256. After false, fields may hold a rejected entry and must not be
// used.
bool SDialogEditor::NextModuleDefinition(const SString& module, int* position, int* rank,
                                         SStringArray* fields) const
{
    const int kMaxDefinitions = 256, kMaxField = 256;
    while (*position < externDefinitions.GetCount() && *rank < kMaxDefinitions) {
        fields->Free();
        fields->Split(externDefinitions.Get((*position)++).GetBuffer(), "\x01");
        // An entry has exactly four fields, split at the character 1: module, property key, label
        // and type.
        if (fields->GetCount() != 4 || fields->Get(0) != module)
            continue;
        bool fits = true;
        for (int i = 0; i < 4; ++i)
            fits = fits && fields->Get(i).GetLength() <= kMaxField;
        if (!fits)
            continue;
        ++*rank;
        return true;
    }
    return false;
}

// Adds a row for each property the record's module defines, with the label from the definition and
// the value from the record's property of that key.
void SDialogEditor::AddModuleRows(_SCtrl* record)
{
    AddSheetGroup("$EXTRA");
    SString module = record->GetProperty("EXTERN_NAME");
    SStringArray fields;
    int position = 0, rank = 0;
    while (NextModuleDefinition(module, &position, &rank, &fields)) {
        SString type = fields.Get(3);
        // An unknown type still gets its row, but with EDITOR_NONE.
        int editor = type == "bool"         ? EDITOR_BOOL
                     : type == "edit_float" ? EDITOR_EDIT_FLOAT
                     : type == "edit_int"   ? EDITOR_EDIT_INT
                     : type == "edit"       ? EDITOR_EDIT
                                            : EDITOR_NONE;
        SString key = fields.Get(1);
        AddSheetItem(false, true, key.GetBuffer(), editor, record->GetProperty(key.GetBuffer()).GetBuffer(), nullptr,
                     -1, fields.Get(2).GetBuffer());
    }
}

// Rebuilds the whole sheet from the current selection. Without a first record it is only emptied,
// and without a window nothing happens.
void SDialogEditor::FillPropertySheet(_SCtrl* first)
{
    _SPropertyCtrl* sheet = propertySheet;
    if (!sheet || !sheet->GetHandle())
        return;
    if (!first) {
        sheet->ResetGroups();
        sheet->UpdateScrollBar();
        return;
    }
    // Remembered, so that redrawing is switched on at the end only if it was switched off here.
    bool redrawOff = sheet->IsVisible();
    if (redrawOff)
        sheet->SetRedraw(false, false);
    sheet->ResetGroups();
    sheet->UpdateScrollBar();
    // A single selected record of a kind without a caption is enough to drop the caption row for
    // all.
    bool captionRow = selection.GetCount() > 0;
    for (int i = 0; i < selection.GetCount(); ++i)
        captionRow = captionRow && IsCaptionKind(selection.Get(i)->Kind);
    for (int i = 0; i < selection.GetCount(); ++i) {
        _SCtrl* record = selection.Get(i);
        // Each record starts without a current group, so its first rows cannot land in the last
        // group of the record before.
        sheetGroup = -1;
        AddCommonRows(record, captionRow);
        AddKindRows(record);
    }
    // The scroll position is kept per record, so it has a meaning only for a single selection. It
    // is set after the rows are in, when the sheet has its full length.
    if (selection.GetCount() == 1)
        sheet->SetVScrollPos(first->PropertyScroll, true);
    OnFillProperties(sheet, first);
    // Comes after OnFillProperties, which gets the sheet with all its groups still in place.
    sheet->RemoveUnusedGroups();
    if (redrawOff)
        sheet->SetRedraw(true, true);
}
