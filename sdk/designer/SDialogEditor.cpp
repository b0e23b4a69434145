/*
 * Keeps an open dialog document in memory: one dialog record, a list of control records and a
 * selection that only points to them. Records enter through SetDialogRecord and AddControl, which
 * copy their source, so new documents and undo snapshots take the same path. AddControl settles
 * clashing names and identifiers through a DialogNameIndex, its own or the one a bulk add has put
 * in nameIndex. Properties without a field of their own live in one text of KEY=value lines.
 * NewDocument starts with ClearDocument and ends with FinishOpen, which marks the document open
 * and selects the dialog.
 */
#include "SDialogEditor.h"

#include <cmath>
#include <cstring>

#include "ControlCatalogue.h"
#include "ColorValue.h"
#include "DesignerTexts.h"
#include "DialogNameIndex.h"
#include "SFile.h"
#include "ColorConversion.h"

namespace {

// A properties line: [start, end) without its CR LF; key before the first "=".
struct PropertyLine {
    int start;
    int end;
    int equals;  // -1 without "="
};

// The next line of a properties text split at CR and at LF alike.
bool NextLooseLine(const SString& text, int& position, PropertyLine& line)
{
    const char* s = text.GetBuffer();
    int length = text.GetLength();
    // Skips what is left of the previous line end and any empty lines, so a CR LF pair does not
    // count as two breaks.
    while (position < length && (s[position] == '\r' || s[position] == '\n'))
        ++position;
    if (position >= length)
        return false;
    line.start = position;
    line.equals = -1;
    while (position < length && s[position] != '\r' && s[position] != '\n') {
        // Only the first "=" divides the line: A=b=c has the key A and the value b=c.
        if (s[position] == '=' && line.equals < 0)
            line.equals = position;
        ++position;
    }
    line.end = position;
    return true;
}

// The length is compared before the bytes, so a key that only begins like the wanted one does not
// match. Case matters, and a line without "=" has no key to match.
bool KeyIs(const SString& text, const PropertyLine& line, const char* key, size_t keyLength)
{
    return line.equals >= 0 && size_t(line.equals - line.start) == keyLength &&
           memcmp(text.GetBuffer() + line.start, key, keyLength) == 0;
}

// Deletes the old brush, so the caller must store the result over the handle it passed in.
HBRUSH RemakeBrush(HBRUSH old, uint32_t color)
{
    if (old)
        DeleteObject(old);
    return CreateSolidBrush(ResolveColorValue(color));
}

HFONT MakeRulerFont()
{
    HDC screen = GetDC(nullptr);
    // A negative height asks for character height instead of cell height: 7 points at 96 dots per
    // inch are 9.33 pixels, rounded to -9.
    int height = -MulDiv(7, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH, "arial");
}

// The default colour leaves a colour and its brush as they are.
void SetColor(uint32_t& slot, HBRUSH& brush, uint32_t color)
{
    if (color == kColorDefault)
        return;
    slot = color;
    brush = RemakeBrush(brush, color);
}

}  // namespace

// ---------------------------------------------------------------- records

SDialogEditor::_SCtrl::_SCtrl()
    : Id(0), Kind(KIND_NONE), Name(""), Caption(""), FontName(""), FontSize(0), FontStyle(0), X(10), Y(10),
      Width(150), Height(150), IsLocked(0), IsDialog(0), Style(0), ExStyle(0), BackColor(kColorDefault),
      TextColor(kColorDefault), Transparent(0), Properties(""), Window(nullptr), PreviewFont(nullptr),
      PropertyScroll(0)
{
}

SDialogEditor::_SCtrl::~_SCtrl()
{
    // The window goes first, so that it never outlives the font made for it.
    delete Window;
    if (PreviewFont)
        DeleteObject(PreviewFont);
}

// Gives the value of the first line with the key. A null or missing key gives an empty text, which
// a caller cannot tell from a key whose value is empty.
SString SDialogEditor::_SCtrl::GetProperty(const char* key) const
{
    size_t keyLength = key ? strlen(key) : 0;
    int position = 0;
    PropertyLine line;
    while (key && NextLooseLine(Properties, position, line)) {
        if (KeyIs(Properties, line, key, keyLength))
            return Properties.Mid(line.equals + 1, line.end - line.equals - 1);
    }
    return SString("");
}

// Changes the value in place when the key exists, which keeps the order of the lines; otherwise a
// new line goes to the end. A null value is stored as an empty one.
void SDialogEditor::_SCtrl::SetProperty(const char* key, const char* value)
{
    if (!key)
        return;
    size_t keyLength = strlen(key);
    int length = Properties.GetLength();
    int position = 0;
    while (position < length) {
        int end = Properties.Find("\r\n", position);
        if (end < 0)
            break;  // text after the last CR LF is no line
        PropertyLine line = {position, end, Properties.FindChar('=', position, end - position)};
        if (line.equals < 0)
            return;  // an empty line or one without "=" ends the walk unchanged
        if (KeyIs(Properties, line, key, keyLength)) {
            // In a first line KEY=old the "=" is at 3 and the line ends at 7, so the 3 characters
            // from 4 on are replaced and the CR LF stays.
            Properties.ReplaceRange(line.equals + 1, end - line.equals - 1, value ? value : "");
            return;
        }
        position = end + 2;
    }
    Properties += key;
    Properties += "=";
    Properties += value ? value : "";
    Properties += "\r\n";
}

uint32_t SDialogEditor::_SCtrl::GetColorProperty(const char* key) const
{
    // A missing or empty value is returned as kColorDefault without being resolved; any other text
    // is read as a number and resolved to a colour.
    SString value = GetProperty(key);
    if (value.IsEmpty())
        return kColorDefault;
    return ResolveColorValue(uint32_t(value.ToInt64()));
}

int SDialogEditor::_SCtrl::GetDrawModeProperty(const char* key) const
{
    return DrawModeFromText(GetProperty(key).GetBuffer());
}

bool SDialogEditor::_SCtrl::GetBoolProperty(const char* key) const { return GetIntProperty(key) != 0; }

int SDialogEditor::_SCtrl::GetIntProperty(const char* key) const { return int(GetProperty(key).ToInt64()); }

double SDialogEditor::_SCtrl::GetFloatProperty(const char* key) const { return GetProperty(key).ToFloat(); }

// Copies the data but not Window and PreviewFont: each record deletes its own in the destructor,
// so sharing them would free them twice. What the target already has of these two stays with it.
void SDialogEditor::_SCtrl::CopyTo(_SCtrl* target) const
{
    if (!target || target == this)
        return;
    target->Id = Id;
    // 0x8000 is the sign bit of a 16-bit number, so a negative kind arrives in the copy as
    // KIND_NONE.
    target->Kind = (Kind & 0x8000) ? short(KIND_NONE) : Kind;
    target->Name = Name;
    target->Caption = Caption;
    target->FontName = FontName;
    target->FontSize = FontSize;
    target->FontStyle = FontStyle;
    target->X = X;
    target->Y = Y;
    target->Width = Width;
    target->Height = Height;
    target->IsLocked = IsLocked;
    target->IsDialog = IsDialog;
    target->Style = Style;
    target->ExStyle = ExStyle;
    target->BackColor = BackColor;
    target->TextColor = TextColor;
    target->Transparent = Transparent;
    target->Properties = Properties;
    target->PropertyScroll = PropertyScroll;
}

namespace {

int WriteU16(SFile* s, short v) { return s->WriteData(&v, 2); }
int WriteU32(SFile* s, uint32_t v) { return s->WriteData(&v, 4); }
int WriteU8(SFile* s, BYTE v) { return s->WriteData(&v, 1); }
int WriteText(SFile* s, const SString& t)
{
    // The NUL is written with the text because ReadText finds the end by it; an empty text is one
    // byte.
    return s->WriteData(t.GetBuffer() ? t.GetBuffer() : "", t.GetLength() + 1);
}

// Reads the raw bytes of a field, so the size of its type is its size in the file. The count in
// moved grows only when the whole value was there.
template <typename T>
bool ReadValue(SFile* s, T& v, int& moved)
{
    if (s->ReadData(&v, int(sizeof v)) != int(sizeof v))
        return false;
    moved += int(sizeof v);
    return true;
}

bool ReadText(SFile* s, SString& t, int& moved)
{
    int before = s->GetPosition();
    t = s->ReadString(true);
    // The distance moved shows whether the NUL was read: "abc" must take 4 bytes, and 3 mean that
    // the stream ended first.
    int after = s->GetPosition();
    moved += after - before;
    // The terminating NUL must be there: a record cut short is no record.
    return after > before && after - before == t.GetLength() + 1;
}

}  // namespace

int SDialogEditor::_SCtrl::WriteBinary(SFile* s) const
{
    if (!s)
        return 0;
    int n = WriteU16(s, Id) + WriteU16(s, Kind) + WriteText(s, Name) + WriteText(s, Caption) +
            WriteText(s, FontName) + WriteU16(s, FontSize) + WriteU32(s, FontStyle) + WriteU16(s, X) +
            WriteU16(s, Y) + WriteU16(s, Width) + WriteU16(s, Height) + WriteU8(s, IsLocked) +
            WriteU8(s, IsDialog) + WriteU32(s, Style) + WriteU32(s, ExStyle) + WriteU32(s, BackColor) +
            WriteU32(s, TextColor) + WriteU8(s, Transparent) + WriteText(s, Properties);
    return n;
}

int SDialogEditor::_SCtrl::ReadBinary(SFile* s)
{
    if (!s)
        return 0;
    int n = 0;
    // The && chain reads strictly from left to right and stops at the first field that fails.
    // Fields read before that keep their new values, so after a result of 0 the record is only
    // partly filled. The smallest whole record, with four empty texts, takes 41 bytes.
    bool ok = ReadValue(s, Id, n) && ReadValue(s, Kind, n) && ReadText(s, Name, n) && ReadText(s, Caption, n) &&
              ReadText(s, FontName, n) && ReadValue(s, FontSize, n) && ReadValue(s, FontStyle, n) &&
              ReadValue(s, X, n) && ReadValue(s, Y, n) && ReadValue(s, Width, n) && ReadValue(s, Height, n) &&
              ReadValue(s, IsLocked, n) && ReadValue(s, IsDialog, n) && ReadValue(s, Style, n) &&
              ReadValue(s, ExStyle, n) && ReadValue(s, BackColor, n) && ReadValue(s, TextColor, n) &&
              ReadValue(s, Transparent, n) && ReadText(s, Properties, n);
    return ok ? n : 0;
}

// Handles are squares of 6 pixels just outside the record, numbered row by row: 0 to 2 above, 3
// and 4 at the sides, 5 to 7 below. With X 10 and Width 150 the upper ones start at 4, 82 and 160.
// Any other index gives an empty rectangle.
RECT SDialogEditor::_SCtrl::GetHandleRect(int index) const
{
    short right = short(X + Width), bottom = short(Y + Height);
    int halfWidth = std::abs(int(Width)) / 2, halfHeight = std::abs(int(Height)) / 2;
    POINT corners[8] = {
        {X - 6, Y - 6},      {X + halfWidth - 3, Y - 6},     {right, Y - 6},
        {X - 6, Y + halfHeight - 3},                          {right, Y + halfHeight - 3},
        {X - 6, bottom},     {X + halfWidth - 3, bottom},    {right, bottom},
    };
    RECT r = {0, 0, 0, 0};
    if (index < 0 || index > 7)
        return r;
    r.left = corners[index].x;
    r.top = corners[index].y;
    r.right = r.left + 6;
    r.bottom = r.top + 6;
    return r;
}

SDialogEditor::_SUndo::~_SUndo() { Clear(); }

void SDialogEditor::_SUndo::Clear()
{
    delete dialog;
    dialog = nullptr;
    controls.DeleteAll();
    // These pointers belong to the records just deleted through controls, so the list only drops
    // them.
    selection.RemoveAll();
}

// ---------------------------------------------------------------- designer

SDialogEditor::SDialogEditor()
    : workspaceColor(kColorDefault), faceColor(kColorDefault), textColor(kColorDefault),
      selectionColor(kColorDefault), unfocusedColor(kColorDefault), workspaceBrush(nullptr), faceBrush(nullptr),
      textBrush(nullptr), selectionBrush(nullptr), unfocusedBrush(nullptr), gridWidth(5), gridHeight(5),
      snapToGrid(1), rulersShown(1), gridShown(1), externDraw(nullptr), externContext(nullptr), documentOpen(0),
      noPreview(0), dialog(nullptr), undoEnabled(1), currentTool(-1), resources(nullptr),
      nameIndex(nullptr), propertySheet(nullptr), sheetGroup(-1), toolbox(nullptr), sheetParent(nullptr),
      toolboxParent(nullptr), hatchBrush(CreateHatchBrush(HS_DIAGCROSS, RGB(0x80, 0x80, 0x80))),
      rulerFont(MakeRulerFont()), clientRect(), designArea(), hRuler(), vRuler(), rulerMarkX(-1), rulerMarkY(-1),
      externMenuPoint(), cursorSet(0)
{
    m_controlType = 11;
}

SDialogEditor::~SDialogEditor()
{
    // The sheet and the toolbox go first, and toolbox must be null afterwards: ClearDocument below
    // still tests it and would otherwise call a deleted object.
    delete propertySheet;
    propertySheet = nullptr;
    delete toolbox;
    toolbox = nullptr;
    ClearDocument();
    undoSteps.DeleteAll();
    tabMenus.DeleteAll();
    for (HBRUSH brush : {workspaceBrush, faceBrush, textBrush, selectionBrush, unfocusedBrush, hatchBrush}) {
        if (brush)
            DeleteObject(brush);
    }
    if (rulerFont)
        DeleteObject(rulerFont);
}

bool SDialogEditor::Reset(bool noPreviewWindows)
{
    noPreview = noPreviewWindows;
    ClearDocument();
    ResetTexts();
    LoadSystemColors();
    gridWidth = gridHeight = 5;
    // Snap and grid go through their setters, which also bring the toolbox buttons into line.
    SetSnap(true);
    rulersShown = 1;
    SetShowGrid(true);
    return true;
}

void SDialogEditor::ClearDocument()
{
    currentTool = -1;
    if (toolbox)
        toolbox->SelectButton(0, 0);
    ClearCursor();
    rulerMarkX = rulerMarkY = -1;
    backgroundCache.Free();
    backgroundCache.SetName("");
    backgroundCache.SetBackColor(kColorDefault);
    undoSteps.DeleteAll();
    // The selection points to records owned by controls and dialog, so it is emptied before they
    // are deleted.
    selection.RemoveAll();
    controls.DeleteAll();
    delete dialog;
    dialog = nullptr;
    documentOpen = 0;
    if (m_hwnd) {
        SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), false);
        UpdateScrollRanges();
    }
    if (toolbox && toolbox->GetHandle())
        UpdateToolbox(toolbox);
}

void SDialogEditor::CloseDocument()
{
    if (documentOpen) {
        // The change is announced while the previous record still exists; ClearDocument deletes
        // the records only afterwards and announces nothing itself.
        _SCtrl* previous = FirstSelected();
        selection.RemoveAll();
        OnSelectionChanged(previous, nullptr);
    }
    ClearDocument();
}

void SDialogEditor::NewDocument()
{
    ClearDocument();
    // Only a template on the stack: SetDialogRecord copies it, so it may go when this method
    // returns.
    _SCtrl record;
    record.Name = kControlKindTable[KIND_DIALOG].key;
    record.Caption = kControlKindTable[KIND_DIALOG].caption;
    record.X = record.Y = 0;
    record.Width = 520;
    record.Height = 340;
    record.Style = 0x10CF0000;
    SetDialogRecord(&record);
    // FinishOpen sets this too, but the toolbox update comes before that call and has to find it
    // set.
    documentOpen = 1;
    if (toolbox && toolbox->GetHandle())
        UpdateToolbox(toolbox);
    FinishOpen();
}

void SDialogEditor::FinishOpen()
{
    documentOpen = 1;
    // After a ClearDocument the selection is empty, so previous is null here and no deleted record
    // is passed on.
    _SCtrl* previous = selection.GetCount() ? selection.Get(0) : nullptr;
    selection.RemoveAll();
    if (dialog)
        selection.Add(dialog);
    OnSelectionChanged(previous, dialog);
}

void SDialogEditor::SetDialogRecord(const _SCtrl* source)
{
    // An existing dialog object is filled again and not replaced, so pointers to it stay valid,
    // for example through an undo step.
    if (!dialog)
        dialog = new _SCtrl;
    source->CopyTo(dialog);
    // Forced after the copy, because CopyTo takes both fields from the source, whatever that was.
    dialog->Kind = KIND_DIALOG;
    dialog->IsDialog = 1;
}

SDialogEditor::_SCtrl* SDialogEditor::FindControlById(int id) const
{
    for (int i = 0; i < controls.GetCount(); ++i) {
        if (controls.Get(i)->Id == id)
            return controls.Get(i);
    }
    return nullptr;
}

// Without add the record becomes the whole selection, and a null record then just clears it. A
// record that is already selected is not entered twice.
void SDialogEditor::Select(_SCtrl* record, bool add)
{
    if (!add)
        selection.RemoveAll();
    if (record && selection.Find(record) < 0)
        selection.Add(record);
}

int SDialogEditor::GetFreeId() const
{
    // One pass over the controls instead of one per candidate.
    SArray<BYTE> used;
    // One slot more than the largest identifier, so that an identifier is its own index and slot 0
    // stays unused.
    used.Resize(kMaxControlId + 1, false);
    memset(used.GetBuffer(), 0, size_t(kMaxControlId + 1));
    for (int i = 0; i < controls.GetCount(); ++i) {
        int id = controls.Get(i)->Id;
        // The range test keeps identifiers outside 1 to kMaxControlId from indexing past the
        // array. With 1, 2 and 4 in use the search below gives 3.
        if (id >= 1 && id <= kMaxControlId)
            used.Get(id) = 1;
    }
    for (int id = 1; id <= kMaxControlId; ++id) {
        if (!used.Get(id))
            return id;
    }
    return -1;
}

SString SDialogEditor::MakeUniqueName(int kind) const
{
    const ControlKindEntry* entry = FindControlKind(kind);
    if (!entry)
        return SString("");
    // The index lives only for this call and reserves nothing: until a control with the name is
    // added, the next call gives the same name.
    DialogNameIndex index;
    IndexControls(&index);
    return index.FreeName(entry->key);
}

// The dialog record is not entered, so a control may have the same name or identifier as the
// dialog.
void SDialogEditor::IndexControls(DialogNameIndex* index) const
{
    for (int i = 0; i < controls.GetCount(); ++i)
        index->Add(controls.Get(i)->Name.GetBuffer(), controls.Get(i)->Id);
}

void SDialogEditor::ApplyDefaults(_SCtrl* record) const
{
    const ControlKindEntry* entry = FindControlKind(record->Kind);
    const NewControlDefaults* defaults = GetNewControlDefaults(record->Kind);
    if (!entry || !defaults)
        return;
    // The general caption of the kind comes first; a caption made for new controls replaces it
    // further down.
    record->Caption = entry->caption;
    record->Style |= 0x10000000;
    record->SetProperty("TABINDEX", "-1");
    // A width or height of 0 in the defaults leaves the record's own value; a negative height
    // stands for the system height of a horizontal scroll bar.
    if (defaults->width > 0)
        record->Width = defaults->width;
    if (defaults->height > 0)
        record->Height = defaults->height;
    else if (defaults->height < 0)
        record->Height = short(GetSystemMetrics(SM_CYHSCROLL));
    record->Style |= defaults->style;
    record->ExStyle |= defaults->exStyle;
    if (defaults->caption)
        record->Caption = defaults->caption;
    for (const char* const* named = defaults->named; *named; ++named) {
        // This compares pointers and not text: the list must hold kAllNamedColors itself. That
        // entry gives the default colour to each named colour property of the kind, while other
        // entries are single KEY=value lines.
        if (*named != kAllNamedColors) {
            SString line(*named);
            int equals = line.FindChar('=');
            record->SetProperty(line.Left(equals).GetBuffer(), line.Mid(equals + 1).GetBuffer());
            continue;
        }
        PropertyRows rows = GetKindRows(record->Kind);
        for (int i = 0; i < rows.count; ++i) {
            if (rows.rows[i].store == STORE_NAMED && rows.rows[i].editor == EDITOR_COLOR)
                record->SetProperty(rows.rows[i].key, kDefaultColorText);
        }
    }
}

// Adds a copy of the source and returns it; controls owns the copy, and the source stays with the
// caller. Null means that nothing was added: the source is null, of an unknown kind or already a
// record of this document, or CanAddControl refused the copy.
SDialogEditor::_SCtrl* SDialogEditor::AddControl(const _SCtrl* source, bool applyDefaults, bool keepName,
                                                 bool keepId)
{
    if (!source || !FindControlKind(source->Kind))
        return nullptr;
    for (int i = 0; i < controls.GetCount(); ++i) {
        if (controls.Get(i) == source)
            return nullptr;
    }
    // A single add indexes the document once; a load or an undo step keeps
    // one index over all of its adds.
    DialogNameIndex single;
    // A shared index must match the controls at every add, so a bulk add starts with an empty
    // index and an empty control list.
    DialogNameIndex* index = nameIndex;
    if (!index) {
        IndexControls(&single);
        index = &single;
    }
    _SCtrl* record = new _SCtrl;
    source->CopyTo(record);
    record->IsDialog = 0;
    // A wanted identifier gives way when another control holds it: with 1, 2 and 3 taken, a source
    // with 2 gets 4. Names follow the same rule below.
    if (!keepId || index->HasId(source->Id))
        record->Id = short(index->FreeId());
    if (!keepName || index->HasName(source->Name.GetBuffer()))
        record->Name = index->FreeName(FindControlKind(record->Kind)->key);
    if (applyDefaults)
        ApplyDefaults(record);
    // The preview window comes after the identifier, name and defaults are settled, so it is made
    // from the final values.
    record->CreatePreviewWindow(this);
    controls.Add(record);
    index->Add(record->Name.GetBuffer(), record->Id);
    // A load or an undo step keeps both name and identifier and skips the question. Otherwise
    // CanAddControl is asked with the record already in the list and the index, so a refusal has
    // to take it out of both before it is deleted.
    if ((keepName && keepId) || CanAddControl(record))
        return record;
    index->Remove(record->Name.GetBuffer(), record->Id);
    controls.RemoveLast();
    delete record;
    return nullptr;
}

void SDialogEditor::ResetTexts()
{
    FillDefaultTexts(&texts);
    if (propertySheet)
        propertySheet->ResetLanguage();
}

SString SDialogEditor::GetText(const char* key) const { return LookupText(texts, key); }

// Joins the fixed word and its text from the current table with a bar, as in word|text.
SString SDialogEditor::MakeChoice(const char* word) const
{
    SString choice(word ? word : "");
    choice += "|";
    choice += GetText(word);
    return choice;
}

void SDialogEditor::SetExternControls(const SStringArray* entries, const SStringArray* definitions,
                                      ExternDrawCallback draw, void* context)
{
    externNames.Free();
    externFiles.Free();
    for (int i = 0; entries && i < entries->GetCount(); ++i) {
        SString entry = entries->Get(i);
        int bar = entry.FindChar('|');
        // Each entry adds one item to both lists, so one index serves name and file:
        // Gauge|gauge.txt is split at the bar, and an entry without a bar gets an empty file.
        externNames.Add(bar < 0 ? entry : entry.Left(bar));
        externFiles.Add(bar < 0 ? SString("") : entry.Mid(bar + 1));
    }
    externDefinitions.Free();
    if (definitions)
        externDefinitions = *definitions;
    externDraw = draw;
    externContext = context;
    RebuildExternMenu();
}

void SDialogEditor::RebuildExternMenu()
{
    if (!externMenu.GetHandle())
        return;
    externMenu.RemoveAllItems();
    for (int i = 0; i < externNames.GetCount(); ++i) {
        // The number 1000 + i ties the item to its place in the lists; the file text is stored as
        // the item's name under the same number.
        externMenu.InsertItem(1000 + i, externNames.Get(i).GetBuffer(), -1, -1, 0, false, false);
        externMenu.SetItemName(1000 + i, externFiles.Get(i).GetBuffer());
    }
}

void SDialogEditor::LoadSystemColors()
{
    workspaceColor = GetSysColor(COLOR_APPWORKSPACE);
    faceColor = GetSysColor(COLOR_BTNFACE);
    textColor = GetSysColor(COLOR_BTNTEXT);
    selectionColor = GetSysColor(COLOR_HIGHLIGHT);
    // Derived from the highlight colour, so it must follow the line that reads that colour.
    unfocusedColor = ColorToGrey(selectionColor);
    // Each call deletes the brush it replaces, so the colours can be loaded again without leaving
    // brushes behind.
    workspaceBrush = RemakeBrush(workspaceBrush, workspaceColor);
    faceBrush = RemakeBrush(faceBrush, faceColor);
    textBrush = RemakeBrush(textBrush, textColor);
    selectionBrush = RemakeBrush(selectionBrush, selectionColor);
    unfocusedBrush = RemakeBrush(unfocusedBrush, unfocusedColor);
}

void SDialogEditor::SetWorkspaceColors(uint32_t workspace, uint32_t face)
{
    SetColor(workspaceColor, workspaceBrush, workspace);
    SetColor(faceColor, faceBrush, face);
}

void SDialogEditor::SetSelectionColors(uint32_t focused, uint32_t unfocused)
{
    SetColor(selectionColor, selectionBrush, focused);
    SetColor(unfocusedColor, unfocusedBrush, unfocused);
}

// The grid step holds when exactly one of snapping and invert is set. With snapping on and a width
// of 5 the step is 5, and invert makes it 1; with snapping off it is the other way round.
int SDialogEditor::GetStepX(bool invert) const { return (snapToGrid != 0) != invert ? gridWidth : 1; }

int SDialogEditor::GetStepY(bool invert) const { return (snapToGrid != 0) != invert ? gridHeight : 1; }

void SDialogEditor::SetSnap(bool on)
{
    snapToGrid = on;
    if (toolbox)
        toolbox->SetButtonChecked(3, 1, on);
}

void SDialogEditor::SetShowGrid(bool on)
{
    gridShown = on;
    if (toolbox)
        toolbox->SetButtonChecked(3, 0, on);
    // The setting is kept without a window too; only the redraw needs one.
    if (m_hwnd)
        Redraw();
}

void SDialogEditor::SetGrid(int width, int height)
{
    gridWidth = width;
    gridHeight = height;
}

// The snapshot owns copies without preview windows, so later changes to the document do not reach
// it. Without a dialog or a snapshot it returns false and leaves the old contents alone.
bool SDialogEditor::TakeSnapshot(_SUndo* snapshot) const
{
    if (!dialog || !snapshot)
        return false;
    snapshot->Clear();
    snapshot->dialog = new _SCtrl;
    dialog->CopyTo(snapshot->dialog);
    for (int i = 0; i < controls.GetCount(); ++i) {
        _SCtrl* copy = new _SCtrl;
        controls.Get(i)->CopyTo(copy);
        snapshot->controls.Add(copy);
        for (int j = 0; j < selection.GetCount(); ++j) {
            // The copy is a new object, so the selected record is recognised by its identifier and
            // the copy is entered in its place.
            if (selection.Get(j)->Id == copy->Id) {
                snapshot->selection.Add(copy);
                break;
            }
        }
    }
    return true;
}

bool SDialogEditor::RestoreSnapshot(const _SUndo* snapshot, SDialogEditor* designer)
{
    if (!designer || !snapshot || !snapshot->dialog)
        return false;
    designer->SetDialogRecord(snapshot->dialog);
    // Emptied before DeleteAll, which would leave it pointing to deleted records.
    designer->selection.RemoveAll();
    designer->controls.DeleteAll();
    DialogNameIndex index;
    designer->nameIndex = &index;
    // AddControl copies each record, so the snapshot stays whole and can be restored again.
    for (int i = 0; i < snapshot->controls.GetCount(); ++i)
        designer->AddControl(snapshot->controls.Get(i), false, true, true);
    // The index is a local of this method, so the pointer must be cleared before it goes.
    designer->nameIndex = nullptr;
    for (int i = 0; i < snapshot->selection.GetCount(); ++i) {
        // The snapshot's selection points to its own copies; the identifier leads to the matching
        // new record, and one that is not found is left out.
        _SCtrl* match = designer->FindControlById(snapshot->selection.Get(i)->Id);
        if (match)
            designer->Select(match, true);
    }
    return true;
}

int DrawModeFromText(const char* text)
{
    // Top left, the only mode that no word names, is 0 like any unknown text.
    unsigned int mode = ValueWordNumber(VALUES_DRAWMODE, text, 0);
    return int(mode);
}
