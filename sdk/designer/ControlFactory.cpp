/*
 * Turns the stored record of a designed control into a real child window, for the running program
 * or for the designer's preview. A table with one row per kind names the SDK class, its creation
 * call and the kind's own steps. MakeControl walks such a row: it takes the dialog's object or
 * makes one, prepares it, creates the window, applies the stored properties, then sets identifier
 * and name. Plain values come from the record, file values from the resources, and an unreadable
 * file leaves the control as it stands. CreateControl and AddDialogControl wrap this and put the
 * tool tip on last.
 */
#include "ControlFactory.h"

#include <commctrl.h>

#include <cmath>

#include "ColorValue.h"
#include "ControlCatalogue.h"
#include "SBinaryCtrl.h"
#include "SBrowserCtrl.h"
#include "SButtonCtrl.h"
#include "SComboCtrl.h"
#include "SEditCtrl.h"
#include "SExListCtrl.h"
#include "SExternCtrl.h"
#include "SFileMem.h"
#include "SFlashCtrl.h"
#include "SMediaPlayerCtrl.h"
#include "SGuiCtrl.h"
#include "SImage.h"
#include "SImageEditor.h"
#include "SLabelCtrl.h"
#include "SLcdCtrl.h"
#include "SLevelCtrl.h"
#include "SListCtrl.h"
#include "SMediaCtrl.h"
#include "SPanelCtrl.h"
#include "SProgressCtrl.h"
#include "SResourceEntries.h"
#include "SRichEditCtrl.h"
#include "SScrollCtrl.h"
#include "SSliderCtrl.h"
#include "SSplitterCtrl.h"
#include "SSpreadCtrl.h"
#include "SStaticCtrl.h"
#include "SStringParser.h"
#include "STabCtrl.h"
#include "STabDocCtrl.h"
#include "SToolBarCtrl.h"
#include "STreeCtrl.h"
#include "SVersettaCtrl.h"
#include "SWaveEditor.h"
#include "SWnd.h"

namespace {

using Record = SDialogEditor::_SCtrl;

// What a kind's own steps get to work with.
struct KindContext {
    // In a prepare step this object has no window yet, so messages can be sent to it only from an
    // apply step.
    SWnd* window;
    const Record* record;
    // May be null; every file property then counts as unreadable.
    SResourceEntries* resources;
    // True for a control of the running program, false for the designer's preview, which is made
    // hidden and gets no scrolling or tab tips.
    bool live;
};

// Hands over a heap object that has no window yet; MakeControl deletes it when creation fails.
typedef SWnd* (*NewWindow)();
// Creates the window of an existing object. On false the caller deletes the object, so an
// implementation must not delete it itself.
typedef bool (*CreateWindowOf)(SWnd* window, const char* text, DWORD style, DWORD exStyle, const RECT& rect,
                               HWND parent, int id);
// A step of one kind. It returns nothing, so a property that can't be applied never makes the
// whole control fail.
typedef void (*ApplyProperties)(const KindContext& c);

// What MakeControl needs to know about one kind. The function pointers cast the window to the
// row's class, so make, create, prepare, apply and controlType of a row must all speak of the same
// class.
struct FactoryKind {
    short kind;
    // Compared with GetControlType of an object supplied by the dialog, before any step casts it.
    int controlType;        // of the SDK class; SCT_PLAIN accepts any window object
    // Called only when the dialog returns no object of its own, or when there is no dialog.
    NewWindow make;         // the object when the dialog supplies none
    CreateWindowOf create;  // the SDK class's own creation
    // ORed in, so the record can't switch these bits off.
    DWORD addedStyle;       // bits the kind adds to the record's style
    // When false the window is created with an empty text, even if the record holds a caption.
    bool caption;           // created with the record's caption as text
    // For values the class must already hold while its window is being created.
    ApplyProperties prepare;  // before creation; null: nothing
    // Runs once the window exists, so it may send messages and load files.
    ApplyProperties apply;    // after creation; null: nothing
};

// Gives the table a plain function pointer for each class, as a constructor has no address that
// could be stored there.
template <class T>
SWnd* Make()
{
    return new T;
}

// The SDK control classes share one creation signature.
template <class T>
bool CreateAs(SWnd* window, const char* text, DWORD style, DWORD exStyle, const RECT& rect, HWND parent, int id)
{
    // The cast is unchecked. It holds because MakeControl has compared the control type, or has
    // made the object from the same table row.
    return static_cast<T*>(window)->Create(text, style, exStyle, &rect, parent, id);
}

// The tool bar's Create takes no text, so this adapter drops it to fit the table's signature.
bool CreateToolBar(SWnd* window, const char*, DWORD style, DWORD exStyle, const RECT& rect, HWND parent, int id)
{
    return static_cast<SToolBarCtrl*>(window)->Create(style, exStyle, &rect, parent, id);
}

// Kinds drawn by the SDK itself: its own window class.
bool CreatePlain(SWnd* window, const char* text, DWORD style, DWORD exStyle, const RECT& rect, HWND parent, int id)
{
    // Works through SWnd alone, without a cast, so it also serves the rows that accept any window
    // object.
    return window->CreateChildWithText(text, style, exStyle, &rect, parent, id);
}

// The whole entry of a file property; false without resources or entry.
bool ReadFileEntry(const KindContext& c, const char* key, SFileMem* memory)
{
    // An empty name means that no file was chosen. It is tested before the resources are searched,
    // and the null test before that keeps the call off a missing resource object.
    SString name = c.record->GetProperty(key);
    if (!c.resources || name.IsEmpty() || !c.resources->ReadEntry(name.GetBuffer(), memory))
        return false;
    // Reached only after a successful read; callers hand the memory straight to a loader or take
    // its text.
    memory->Begin();
    return true;
}

// The file entry as text. On failure the caller's string is left untouched, so the return value
// must be tested before the string is used.
bool ReadFileProperty(const KindContext& c, const char* key, SString* text)
{
    // The memory ends with this call, which is why the text goes into the caller's own string
    // first.
    SFileMem memory;
    if (!ReadFileEntry(c, key, &memory))
        return false;
    *text = memory.GetText();
    return true;
}

// Lets one routine fill controls whose items are added in different ways, such as a combo box by
// message and a list by its class method.
typedef void (*AddItem)(SWnd* window, const char* text);

// The non-empty CR LF lines of a file property, then the items of a list.
void AddLinesAndItems(const KindContext& c, const char* fileKey, const char* itemsKey, AddItem add)
{
    // File lines go in before the items typed in the designer. With a file of "a", "b" and an item
    // "c", the calls come in the order a, b, c.
    SString file;
    if (ReadFileProperty(c, fileKey, &file)) {
        SStringParser lines;
        // Splitting at LF alone accepts files with either line ending; the CR that a CR LF file
        // leaves behind is cut off below.
        lines.SetAndParse(file.GetBuffer(), "\n", 0, 0);
        for (int i = 0; i < lines.GetCount(); ++i) {
            SString line = lines.Get(i);
            // The length test comes first, as an empty line has no last character to look at.
            // "a\r" becomes "a", and a lone "\r" becomes empty and is then skipped.
            if (line.GetLength() && line.GetAt(line.GetLength() - 1) == '\r')
                line = line.Left(line.GetLength() - 1);
            if (!line.IsEmpty())
                add(c.window, line.GetBuffer());
        }
    }
    // Unlike the file lines, these items are added without a test for empty ones.
    SStringArray items;
    SplitItems(c.record->GetProperty(itemsKey), &items);
    for (int i = 0; i < items.GetCount(); ++i)
        add(c.window, items.Get(i).GetBuffer());
}

// Tells a chosen colour from the stored default. Any other value counts as chosen, including 0, so
// a missing value read as 0 would pass for a colour.
bool IsSet(uint32_t color)
{
    return color != kColorDefault;
}

// With no colour chosen the setter isn't called at all, and the control keeps the background it
// was created with.
void ApplyBackColor(const KindContext& c)
{
    if (IsSet(c.record->BackColor))
        c.window->SetBackColor(ResolveColorValue(c.record->BackColor));
}

// A transparent control shows its parent through its background.
void ApplyBackColorOrTransparent(const KindContext& c)
{
    // Transparency wins: a background colour stored beside it is ignored.
    if (c.record->Transparent)
        c.window->SetBackColor(kColorTransparent);
    else
        ApplyBackColor(c);
}

// Replaces the window text by the content of a file property. If the file can't be read, the text
// given at creation stays, which for the kinds created with a caption is that caption.
void ApplyText(const KindContext& c, const char* fileKey)
{
    SString text;
    if (ReadFileProperty(c, fileKey, &text))
        c.window->SetText(text.GetBuffer());
}

// Joins the two alignment words into one flag number. A word that is in neither list counts as 0,
// so an empty property adds no bits and the other direction still applies.
int TextAlign(const Record* record, const char* hKey, const char* vKey)
{
    return int(ValueWordNumber(VALUES_HALIGN_JUSTIFY, record->GetProperty(hKey).GetBuffer()) |
               ValueWordNumber(VALUES_VALIGN, record->GetProperty(vKey).GetBuffer()));
}

// Any stored number but 0 checks the box with state 1, so a stored 2 gives a plain check and not a
// third state.
void ApplyCheck(const KindContext& c)
{
    ApplyBackColor(c);
    if (c.record->GetIntProperty("CHECK_CHECKED") != 0)
        static_cast<SCheckCtrl*>(c.window)->SetCheck(1);
}

void ApplyRadio(const KindContext& c)
{
    ApplyBackColor(c);
    SRadioCtrl* radio = static_cast<SRadioCtrl*>(c.window);
    // The group number goes in before Select, so that the button is already in its group when it
    // becomes the chosen one.
    radio->SetGroup(c.record->GetIntProperty("RADIO_GROUP"));
    if (c.record->GetIntProperty("RADIO_CHECKED") != 0)
        radio->Select();
}

// Sent as a message, so a combo box with the sorting style places the text by its order and not at
// the end.
void AddComboItem(SWnd* window, const char* text)
{
    window->SendMessage(CB_ADDSTRING, 0, LPARAM(text));
}

// The edit part keeps the record's caption from creation; only the drop-down list is filled here.
void ApplyCombo(const KindContext& c) { AddLinesAndItems(c, "COMBO_FILE", "COMBO_CONTENT", AddComboItem); }

void ApplyEdit(const KindContext& c)
{
    SEditCtrl* edit = static_cast<SEditCtrl*>(c.window);
    const Record* r = c.record;
    if (r->GetBoolProperty("EDIT_NOPOPUPMENU"))
        edit->SetRightClickMenu(false);
    if (IsSet(r->TextColor))
        edit->SetTextColor(ResolveColorValue(r->TextColor));
    ApplyBackColor(c);
    ApplyText(c, "EDIT_TEXT");
    // The limit comes after the text: the message restricts later typing and doesn't cut what is
    // already there. 0 sends nothing and keeps the control's own limit.
    int limit = r->GetIntProperty("EDIT_MAXLENGTH");
    if (limit != 0)
        edit->SendMessage(EM_LIMITTEXT, WPARAM(limit));
    // Comes last because setting the text would drop the selection. The range 0 to -1 covers the
    // whole text.
    if (r->GetBoolProperty("EDIT_SELECTALL"))
        edit->SetSel(0, -1);
}

// An unset colour keeps the editor's own.
COLORREF EditorColor(const Record* record, const char* key)
{
    uint32_t color = record->GetColorProperty(key);
    return IsSet(color) ? ResolveColorValue(color) : SDK_COLOR_NONE;
}

// Sets switches, colours and sizes first, then the content, then the selection. The three content
// steps depend on their order: the file is tried, the caption fills in when no document came of
// it, and selecting needs the final text.
void ApplyVersetta(const KindContext& c)
{
    SVersettaCtrl* editor = static_cast<SVersettaCtrl*>(c.window);
    const Record* r = c.record;
    editor->EnableBrTag(r->GetBoolProperty("VERSETTA_BR"));
    editor->EnableComment(r->GetBoolProperty("VERSETTA_COMMENT"));
    editor->EnableFindReplaceLocal(r->GetBoolProperty("VERSETTA_FINDREPLACELOCAL"));
    editor->EnableIndent(r->GetBoolProperty("VERSETTA_INDENT"));
    editor->SetSingleLine(r->GetBoolProperty("VERSETTA_SINGLELINE"));
    editor->EnableStrings(r->GetBoolProperty("VERSETTA_STRINGS"));
    editor->EnableUpperWords(r->GetBoolProperty("VERSETTA_UPPERWORDS"));
    editor->ShowNumbers(r->GetBoolProperty("VERSETTA_SHOWNUMBER"));
    editor->SetReadOnly(r->GetBoolProperty("VERSETTA_READONLY"));
    // Each colour goes through EditorColor, so one unset colour keeps the editor's own without
    // disturbing the others in the same call.
    editor->SetBackColors(EditorColor(r, "VERSETTA_BACKCOLOR"), EditorColor(r, "VERSETTA_BACKFOCUSCOLOR"),
                          EditorColor(r, "VERSETTA_HIGHLIGHTCOLOR"));
    editor->SetBarColors(EditorColor(r, "VERSETTA_BARCOLOR"), EditorColor(r, "VERSETTA_BARGRAYCOLOR"),
                         EditorColor(r, "VERSETTA_BARCHECKCOLOR"), EditorColor(r, "VERSETTA_BARMARKCOLOR"));
    editor->SetTextColors(EditorColor(r, "VERSETTA_TEXTCOLOR"), EditorColor(r, "VERSETTA_TEXTKEYCOLOR"),
                          EditorColor(r, "VERSETTA_TEXTSTRCOLOR"), EditorColor(r, "VERSETTA_TEXTUPCOLOR"),
                          EditorColor(r, "VERSETTA_TEXTCOMMENTCOLOR"));
    // 0 or a negative width leaves the editor's own bar width in place.
    int barWidth = r->GetIntProperty("VERSETTA_BARWIDTH");
    if (barWidth > 0)
        editor->SetBarWidth(barWidth);
    editor->SetTabSize(r->GetIntProperty("VERSETTA_TABSIZE"));
    SFileMem memory;
    if (ReadFileEntry(c, "VERSETTA_FILE", &memory))
        editor->LoadFile(&memory);
    // Covers a missing file as well as one that the editor couldn't load. Asking the editor, and
    // not the read result, is what catches the second case.
    if (!editor->IsLoaded()) {
        editor->NewDocument();
        editor->SetText(r->Caption.GetBuffer());
    }
    // Must follow both ways of filling the editor, or it would select the text that they replace.
    if (r->GetBoolProperty("VERSETTA_SELECTALL"))
        editor->SelectAll();
}

// Builds the whole extended style from two properties: grid lines (1) and full row selection
// (0x20) together give 0x21. With neither set the style is written as 0.
void ApplyListView(const KindContext& c)
{
    DWORD bits = 0;
    if (c.record->GetBoolProperty("EXLIST_GRIDLINES"))
        bits |= LVS_EX_GRIDLINES;
    if (c.record->GetBoolProperty("EXLIST_FULLROWSELECT"))
        bits |= LVS_EX_FULLROWSELECT;
    static_cast<SExListCtrl*>(c.window)->SetExtendedStyle(bits);
}

// The caption is already the text when this runs; a readable LABEL_TEXT file replaces it. The
// image is applied unshaped, so no colour of it is treated as see-through.
void ApplyLabel(const KindContext& c)
{
    SLabelCtrl* label = static_cast<SLabelCtrl*>(c.window);
    if (IsSet(c.record->TextColor))
        label->SetTextColor(ResolveColorValue(c.record->TextColor));
    ApplyBackColorOrTransparent(c);
    label->SetAlign(TextAlign(c.record, "LABEL_HALIGN", "LABEL_VALIGN"));
    ApplyText(c, "LABEL_TEXT");
    ApplyBackgroundImage(label, c.resources, c.record, "LABEL_IMAGEDRAWMODE", "LABEL_IMAGE", false);
}

// The position -1 appends, which keeps the items in the order of the file and the property.
void AddListItem(SWnd* window, const char* text)
{
    static_cast<SListCtrl*>(window)->InsertItem(-1, text);
}

void ApplyList(const KindContext& c)
{
    SListCtrl* list = static_cast<SListCtrl*>(c.window);
    if (IsSet(c.record->TextColor))
        list->SetTextColor(ResolveColorValue(c.record->TextColor));
    ApplyBackColor(c);
    // Both colours are passed on as stored, without the test for the default, so the list's setter
    // receives the default value too.
    list->SetSelectionColors(c.record->GetColorProperty("LIST_SELBACKCOLOR"),
                             c.record->GetColorProperty("LIST_SELTEXTCOLOR"));
    AddLinesAndItems(c, "LIST_FILE", "LIST_CONTENT", AddListItem);
}

void ApplyBinary(const KindContext& c)
{
    SFileMem file;
    if (ReadFileEntry(c, "BINARY_FILE", &file))
        static_cast<SBinaryCtrl*>(c.window)->LoadFile(&file);
}

// Images named in the text are read while the window is created.
void PrepareMedia(const KindContext& c) { static_cast<SMediaCtrl*>(c.window)->SetResource(c.resources); }

// Applies look, text and images for both uses, then scrolling for a live control only. It relies
// on PrepareMedia having handed over the resources before the window was created.
void ApplyMedia(const KindContext& c)
{
    SMediaCtrl* media = static_cast<SMediaCtrl*>(c.window);
    const Record* r = c.record;
    if (IsSet(r->TextColor))
        media->SetTextColor(ResolveColorValue(r->TextColor));
    ApplyBackColorOrTransparent(c);
    // A plain number: an empty link colour reads 0 here, not the default.
    uint32_t link = uint32_t(r->GetProperty("MEDIA_LINKCOLOR").ToInt64());
    if (IsSet(link))
        media->SetLinkColor(ResolveColorValue(link));
    // Both directions travel in one number, joined by TextAlign.
    media->SetAlign(TextAlign(r, "MEDIA_HALIGN", "MEDIA_VALIGN"));
    media->EnableWrapping(r->GetBoolProperty("MEDIA_WRAPPING"));
    media->EnableTrimming(r->GetBoolProperty("MEDIA_TRIMMING"));
    media->EnableTags(r->GetBoolProperty("MEDIA_TAGS"));
    media->SetHoverTracking(r->GetBoolProperty("MEDIA_BUTTON"));
    media->SetSkinSelected(r->GetBoolProperty("MEDIA_CHECKED"));
    media->SetMargins(r->GetIntProperty("MEDIA_LEFTMARGIN"), r->GetIntProperty("MEDIA_TOPMARGIN"),
                      r->GetIntProperty("MEDIA_RIGHTMARGIN"), r->GetIntProperty("MEDIA_BOTTOMMARGIN"));
    ApplyText(c, "MEDIA_TEXT");
    // Shape is decided by the record here, while labels and static frames pass a fixed false.
    ApplyBackgroundImage(media, c.resources, r, "MEDIA_IMAGEDRAWMODE", "MEDIA_IMAGE", r->GetBoolProperty("MEDIA_SHAPE"));
    media->LoadSkinImages(c.resources, r->GetProperty("MEDIA_BUTTONOVER").GetBuffer(),
                          r->GetProperty("MEDIA_BUTTONPUSH").GetBuffer(), r->GetProperty("MEDIA_BUTTONCHECK").GetBuffer(),
                          r->GetProperty("MEDIA_BUTTONDISABLED").GetBuffer());
    // The preview ends here, so text in the designer stands still.
    if (!c.live)
        return;
    // Either sign scrolls towards the left and the top.
    double x = -std::abs(r->GetFloatProperty("MEDIA_AUTOSCROLLX"));
    // Speeds of 2 and -2 both become -2. A stored 0 becomes minus zero, which still compares equal
    // to 0 below, so the control isn't set scrolling.
    double y = -std::abs(r->GetFloatProperty("MEDIA_AUTOSCROLLY"));
    if (x == 0 && y == 0)
        return;
    media->AutoScrollText(x, y, true);
    // Looping is reached only when at least one direction has a speed.
    if (r->GetBoolProperty("MEDIA_AUTOSCROLLLOOP"))
        media->EnableAutoScrollLooping(true);
}

void ApplyProgress(const KindContext& c)
{
    SProgressCtrl* progress = static_cast<SProgressCtrl*>(c.window);
    // The range goes in before the position, because a progress bar pulls a position outside its
    // current range to the nearest end. With a range of 0 to 200, a value of 150 would stop at the
    // old upper end if it were sent first.
    progress->SetRange(c.record->GetIntProperty("PROGRESS_MINVALUE"), c.record->GetIntProperty("PROGRESS_MAXVALUE"));
    progress->SendMessage(PBM_SETPOS, WPARAM(c.record->GetIntProperty("PROGRESS_VALUE")));
}

// The window is created with the caption as its text; that text stays when no file can be read.
void ApplyRichEdit(const KindContext& c)
{
    SFileMem memory;
    if (ReadFileEntry(c, "RICHEDIT_FILE", &memory))
        static_cast<SRichEditCtrl*>(c.window)->Load(&memory, false);
}

// Range first, then position: a scroll bar limits the position to the range it has at that moment.
void ApplyScroll(const KindContext& c)
{
    c.window->SendMessage(SBM_SETRANGEREDRAW, WPARAM(c.record->GetIntProperty("SCROLL_MINVALUE")),
                          LPARAM(c.record->GetIntProperty("SCROLL_MAXVALUE")));
    static_cast<SScrollCtrl*>(c.window)->SetPos(c.record->GetIntProperty("SCROLL_VALUE"), true);
}

void ApplySlider(const KindContext& c)
{
    ApplyBackColor(c);
    // As with the other ranged controls, the range must be in place before the position is sent,
    // or the slider would limit the value to its former range.
    static_cast<SSliderCtrl*>(c.window)->SetRange(c.record->GetIntProperty("SLIDER_MINVALUE"),
                                                  c.record->GetIntProperty("SLIDER_MAXVALUE"), true);
    c.window->SendMessage(TBM_SETPOS, TRUE, LPARAM(c.record->GetIntProperty("SLIDER_VALUE")));
}

void ApplyStatic(const KindContext& c)
{
    SStaticCtrl* frame = static_cast<SStaticCtrl*>(c.window);
    const Record* r = c.record;
    // An unknown or empty edge word gives 0, so SetEdge is called in every case.
    frame->SetEdge(int(ValueWordNumber(VALUES_EDGE, r->GetProperty("STATIC_EDGE").GetBuffer())));
    // Collects the four switches into the Windows border flags. Left (1) and top (2) alone give 3,
    // all four give 15, and none gives 0.
    int sides = (r->GetBoolProperty("STATIC_LEFTBORDER") ? BF_LEFT : 0) |
                (r->GetBoolProperty("STATIC_TOPBORDER") ? BF_TOP : 0) |
                (r->GetBoolProperty("STATIC_RIGHTBORDER") ? BF_RIGHT : 0) |
                (r->GetBoolProperty("STATIC_BOTTOMBORDER") ? BF_BOTTOM : 0);
    frame->SetEdgeFlags(sides);
    ApplyBackColor(c);
    ApplyBackgroundImage(frame, c.resources, r, "STATIC_IMAGEDRAWMODE", "STATIC_IMAGE", false);
}

// Tabs must exist before one can be selected, and tips are tied to tabs by index, so the items
// come first.
void ApplyTab(const KindContext& c)
{
    STabCtrl* tab = static_cast<STabCtrl*>(c.window);
    SStringArray items;
    SplitItems(c.record->GetProperty("TAB_CONTENT"), &items);
    for (int i = 0; i < items.GetCount(); ++i)
        tab->InsertItem(-1, items.Get(i).GetBuffer(), -1);
    tab->SetCurSel(c.record->GetIntProperty("TAB_SELECTION"));
    if (!c.live)
        return;
    SStringArray tips;
    SplitItems(c.record->GetProperty("TAB_TIPCONTENT"), &tips);
    // The nth tip belongs to the nth tab. The second test drops surplus tips: with three tips and
    // two tabs, only tips 0 and 1 are set.
    for (int i = 0; i < tips.GetCount() && i < tab->GetItemCount(); ++i)
        tab->SetItemTip(i, tips.Get(i).GetBuffer());
}

// The designer's preview shows a sample layout: a tool bar row over a left,
// a right and a bottom bar.
void ApplyGui(const KindContext& c)
{
    // A live control gets no bars from this step.
    if (c.live)
        return;
    SGuiCtrl* gui = static_cast<SGuiCtrl*>(c.window);
    gui->AddBar(0, 100, 25, 0x160);
    gui->AddBar(1, 100, 100, SGuiCtrl::LEFT);
    gui->AddBar(2, 100, 100, SGuiCtrl::RIGHT);
    gui->AddBar(3, 100, 100, SGuiCtrl::BOTTOM);
}

// Colours, cell size and counts are set for both uses; the scrolling steps at the end are for a
// live control.
void ApplyLcd(const KindContext& c)
{
    SLcdCtrl* lcd = static_cast<SLcdCtrl*>(c.window);
    const Record* r = c.record;
    if (IsSet(r->TextColor))
        lcd->SetTextColor(ResolveColorValue(r->TextColor));
    ApplyBackColor(c);
    lcd->SetCellColor(r->GetColorProperty("LCD_CELLCOLOR"));
    lcd->SetAlign(int(ValueWordNumber(VALUES_HALIGN_JUSTIFY, r->GetProperty("LCD_HALIGN").GetBuffer())));
    lcd->SetPixelSize(r->GetIntProperty("LCD_PIXELWIDTH"), r->GetIntProperty("LCD_PIXELHEIGHT"));
    lcd->SetCharCount(r->GetIntProperty("LCD_CHARCOUNT"));
    lcd->SetLineCount(r->GetIntProperty("LCD_LINECOUNT"));
    ApplyText(c, "LCD_TEXT");
    if (!c.live)
        return;
    // A stored speed of 0 leaves the control's own speed. Speed and scrolling are separate
    // switches, so a speed alone doesn't start the text moving.
    double speed = r->GetFloatProperty("LCD_SCROLLSPEED");
    if (speed != 0)
        lcd->SetScrollSpeed(-1, speed);
    if (r->GetIntProperty("LCD_SCROLL") != 0)
        lcd->Scroll(true);
}

void ApplyLevel(const KindContext& c)
{
    SLevelCtrl* level = static_cast<SLevelCtrl*>(c.window);
    const Record* r = c.record;
    level->SetColors(r->GetColorProperty("LEVEL_BACKCOLOR"), r->GetColorProperty("LEVEL_LOWCOLOR"),
                     r->GetColorProperty("LEVEL_HIGHCOLOR"));
    // The property says horizontal and the setter asks for vertical, hence the negation: a stored
    // 1 turns vertical off.
    level->EnableVertical(!r->GetBoolProperty("LEVEL_HORIZONTAL"));
    level->EnableTick(r->GetBoolProperty("LEVEL_TICK"));
    level->SetChannelCount(r->GetIntProperty("LEVEL_CHANNELCOUNT"));
    // The range precedes the level values, which are measured against it. The level is first put
    // to 0 and drawn, then the stored value is set.
    level->SetRange(r->GetIntProperty("LEVEL_MINVALUE"), r->GetIntProperty("LEVEL_MAXVALUE"), false);
    level->SetLevel(-1, 0, false);
    level->Redraw();
    level->SetLevel(-1, r->GetIntProperty("LEVEL_VALUE"), true);
}

void ApplySplitter(const KindContext& c)
{
    SSplitterCtrl* splitter = static_cast<SSplitterCtrl*>(c.window);
    const Record* r = c.record;
    // The default value is held back, so the splitter keeps its own pane colour when none was
    // chosen. The colour is in place before the grid is made.
    uint32_t panes = r->GetColorProperty("SPLITTER_WINDOWBACKCOLOR");
    if (IsSet(panes))
        splitter->SetPaneColor(panes);
    splitter->CreateGrid(r->GetIntProperty("SPLITTER_COLCOUNT"), r->GetIntProperty("SPLITTER_ROWCOUNT"));
}

void ApplyTabDoc(const KindContext& c)
{
    STabDocCtrl* strip = static_cast<STabDocCtrl*>(c.window);
    const Record* r = c.record;
    ApplyBackColor(c);
    strip->SetColors(r->GetColorProperty("TABDOC_BACKCOLOR"), r->GetColorProperty("TABDOC_BACKSELCOLOR"),
                     r->GetColorProperty("TABDOC_WINDOWBACKCOLOR"));
    strip->SetTextColors(r->GetColorProperty("TABDOC_TEXTCOLOR"), r->GetColorProperty("TABDOC_TEXTSELCOLOR"));
    // Stored as numbers here: anything but 0 turns the feature on.
    strip->EnableCloseButton(r->GetIntProperty("TABDOC_CLOSE") != 0);
    strip->EnableMovingItems(r->GetIntProperty("TABDOC_MOVE") != 0);
    SStringArray items;
    SplitItems(r->GetProperty("TABDOC_CONTENT"), &items);
    // The second argument numbers the tabs from 0 in the order of the items.
    for (int i = 0; i < items.GetCount(); ++i)
        strip->AddTab(items.Get(i).GetBuffer(), i);
    // Needs the tabs added above, since the stored selection refers to one of them.
    strip->SetCurrent(r->GetIntProperty("TABDOC_SELECTION"));
}

void ApplyToolBar(const KindContext& c)
{
    SToolBarCtrl* bar = static_cast<SToolBarCtrl*>(c.window);
    const Record* r = c.record;
    if (r->GetBoolProperty("TOOLBAR_TRANSPARENT"))
        bar->SetTransparent(true);
    int width = r->GetIntProperty("TOOLBAR_IMAGEWIDTH"), height = r->GetIntProperty("TOOLBAR_IMAGEHEIGHT");
    // The size must be known before images are added to a tool bar. A side stored as 0 becomes 16:
    // width 24 with height 0 gives 24 by 16.
    bar->SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(width ? width : 16, height ? height : 16));
    SStringArray items;
    SplitItems(r->GetProperty("TOOLBAR_CONTENT"), &items);
    // An empty item asks for a gap. The request is held until a button follows, so neighbouring
    // empty items make one separator and empty items at the end make none.
    bool separator = false;
    int button = 0;
    for (int i = 0; i < items.GetCount(); ++i) {
        SString text = items.Get(i);
        if (text.IsEmpty()) {
            separator = true;  // added only before the next button
            continue;
        }
        if (separator) {
            bar->AddSeparator(0, 0);
            separator = false;
        }
        // The counter skips separators. Items "New", empty, "Open" give button 0, a separator and
        // button 1, so numbers stay dense however many gaps there are.
        bar->AddButton(button, button, text.GetBuffer(), BTNS_AUTOSIZE | BTNS_SHOWTEXT, TBSTATE_ENABLED, 0);
        ++button;
    }
}

// The record's style decides the drag: the control itself always runs
// without the native drag notifications.
void ApplyTree(const KindContext& c)
{
    STreeCtrl* tree = static_cast<STreeCtrl*>(c.window);
    tree->EnableDrag(!(c.record->Style & TVS_DISABLEDRAGDROP));
    SFileMem file;
    if (ReadFileEntry(c, "TREE_FILE", &file))
        tree->LoadFile(&file, true);
}

// Marks the named values that belong to the module and not to the control.
const char kExternExtraPrefix[] = "EXTERN_EXTRA_";

// The factory only names the module and keeps the values the designer
// stored for the module's own properties, which the module receives when
// its window is made; the running program or the designer reaches the
// module through the control's window object.
void PrepareExtern(const KindContext& c)
{
    SExternCtrl* control = static_cast<SExternCtrl*>(c.window);
    control->SetModuleClass(c.record->GetProperty("EXTERN_NAME").GetBuffer());
    control->SetModuleFile(c.record->GetProperty("EXTERN_FILENAME").GetBuffer());
    const SString& lines = c.record->Properties;
    // The array size counts the closing zero, so one is taken off.
    const int prefixLength = int(sizeof(kExternExtraPrefix) - 1);
    // Walks the property lines in place. The last line may lack its CR LF: its end is then the end
    // of the text, and adding 2 moves past it and ends the loop.
    for (int position = 0; position < lines.GetLength();) {
        int end = lines.Find("\r\n", position);
        if (end < 0)
            end = lines.GetLength();
        SString line = lines.Mid(position, end - position);
        position = end + 2;
        int equals = line.FindChar('=');
        // The prefix is 13 characters long. "EXTERN_EXTRA_Zoom=5" has its equals sign at 17 and
        // passes; "EXTERN_EXTRA_=5" has it at 13 and is skipped, as no name follows the prefix.
        // The module gets the full key with the prefix still on it.
        if (equals > prefixLength && line.Left(prefixLength) == kExternExtraPrefix)
            control->SetProperty(line.Left(equals).GetBuffer(), line.Mid(equals + 1).GetBuffer());
    }
}

// A page held in the resources wins over the URL.
void ApplyBrowser(const KindContext& c)
{
    SBrowserCtrl* browser = static_cast<SBrowserCtrl*>(c.window);
    browser->SetSilent(c.record->GetBoolProperty("BROWSER_DIALOGS"));
    SFileMem file;
    // Both parts must succeed. A file that was read but couldn't be shown also falls through to
    // the URL.
    if (ReadFileEntry(c, "BROWSER_FILE", &file) && browser->ShowFile(&file, "", nullptr))
        return;
    SString url = c.record->GetProperty("BROWSER_URL");
    if (!url.IsEmpty())
        browser->Navigate(url.GetBuffer(), "");
}

// Drops the text, which the grid's Create doesn't take.
bool CreateSpread(SWnd* window, const char*, DWORD style, DWORD exStyle, const RECT& rect, HWND parent, int id)
{
    return static_cast<SSpreadCtrl*>(window)->Create(style, exStyle, &rect, parent, id);
}

// A grid in the designer shows a few empty cells so that it reads as one.
void ApplySpread(const KindContext& c)
{
    SSpreadCtrl* grid = static_cast<SSpreadCtrl*>(c.window);
    if (!c.live) {
        for (int i = 0; i < 3; i++)
            grid->InsertColumn(-1, "", 0);
        for (int i = 0; i < 3; i++)
            grid->InsertRow(-1);
    }
    // Runs for the preview too, after the sample cells have been put in.
    SFileMem memory;
    if (ReadFileEntry(c, "SPREAD_FILE", &memory))
        grid->LoadFile(&memory, true, true, 0);
}

bool CreateImageEditor(SWnd* window, const char*, DWORD style, DWORD exStyle, const RECT& rect, HWND parent,
                       int id)
{
    return static_cast<SImageEditor*>(window)->Create(style, exStyle, &rect, parent, id);
}

// An image that can't be read leaves the editor without one; the background colour is applied
// either way.
void ApplyImageEditor(const KindContext& c)
{
    ApplyBackColor(c);
    SFileMem memory;
    if (ReadFileEntry(c, "IMAGEEDITOR_FILE", &memory))
        static_cast<SImageEditor*>(c.window)->LoadImage(&memory);
}

bool CreateWaveEditor(SWnd* window, const char*, DWORD style, DWORD exStyle, const RECT& rect, HWND parent,
                      int id)
{
    return static_cast<SWaveEditor*>(window)->Create(style, exStyle, &rect, parent, id);
}

// Passes the colours on as stored, default values included, and loads the wave last so that the
// editor has its look before it has content.
void ApplyWaveEditor(const KindContext& c)
{
    SWaveEditor* editor = static_cast<SWaveEditor*>(c.window);
    const Record* r = c.record;
    editor->SetBackColors(r->GetColorProperty("WAVEEDITOR_COLORBACKENABLED"),
                          r->GetColorProperty("WAVEEDITOR_COLORBACKDISABLED"));
    editor->SetLineColors(r->GetColorProperty("WAVEEDITOR_COLORLINE"), r->GetColorProperty("WAVEEDITOR_COLORCARET"),
                          r->GetColorProperty("WAVEEDITOR_COLORCARETPLAY"));
    editor->SetProgressColors(r->GetColorProperty("WAVEEDITOR_COLORPROGRESSBACK"),
                              r->GetColorProperty("WAVEEDITOR_COLORPROGRESSEND"),
                              r->GetColorProperty("WAVEEDITOR_COLORPROGRESSSTART"));
    editor->SetWaveColors(r->GetColorProperty("WAVEEDITOR_COLORWAVEENABLED"),
                          r->GetColorProperty("WAVEEDITOR_COLORWAVEDISABLED"));
    editor->EnableMenu(r->GetBoolProperty("WAVEEDITOR_POPUPMENU"));
    SFileMem memory;
    if (ReadFileEntry(c, "WAVEEDITOR_FILE", &memory))
        editor->LoadFile(&memory);
}

void ApplyMediaPlayer(const KindContext& c)
{
    static_cast<SMediaPlayerCtrl*>(c.window)->SetLoop(c.record->GetBoolProperty("MEDIAPLAYER_LOOP"));
}

// Like the shared background step, except that a window with no colour chosen is painted white
// instead of keeping its own background.
void ApplyWindow(const KindContext& c)
{
    if (c.record->Transparent)
        c.window->SetBackColor(kColorTransparent);
    else if (IsSet(c.record->BackColor))
        c.window->SetBackColor(ResolveColorValue(c.record->BackColor));
    else
        c.window->SetBackColor(0xFFFFFF);
}

// Indexed directly by kind number, so the rows must stay in the order of the kind constants; a new
// kind needs its row at its own number. Row 0, the dialog, has no functions, and MakeControl turns
// that kind away before it reads the table.
const FactoryKind kFactoryKinds[KIND_COUNT] = {
    {KIND_DIALOG, SCT_PLAIN, nullptr, nullptr, 0, false, nullptr, nullptr},
    {KIND_BINARY, SCT_BINARY, Make<SBinaryCtrl>, CreatePlain, 0, false, nullptr, ApplyBinary},
    {KIND_BROWSER, SCT_BROWSER, Make<SBrowserCtrl>, CreateAs<SBrowserCtrl>, 0, false, nullptr, ApplyBrowser},
    {KIND_BUTTON, SCT_BUTTON, Make<SButtonCtrl>, CreateAs<SButtonCtrl>, 0, true, nullptr, ApplyBackColor},
    {KIND_CHECK, SCT_CHECK, Make<SCheckCtrl>, CreateAs<SCheckCtrl>, 0, true, nullptr, ApplyCheck},
    {KIND_VERSETTA, SCT_VERSETTA, Make<SVersettaCtrl>, CreatePlain, 0, false, nullptr, ApplyVersetta},
    {KIND_COMBO, SCT_COMBO, Make<SComboCtrl>, CreateAs<SComboCtrl>, 0, true, nullptr, ApplyCombo},
    {KIND_EDIT, SCT_EDIT, Make<SEditCtrl>, CreateAs<SEditCtrl>, 0, true, nullptr, ApplyEdit},
    {KIND_EXTENDEDLIST, SCT_EXLIST, Make<SExListCtrl>, CreateAs<SExListCtrl>, 0, false, nullptr, ApplyListView},
    {KIND_FLASH, SCT_FLASH, Make<SFlashCtrl>, CreateAs<SFlashCtrl>, 0, false, nullptr, nullptr},
    {KIND_GROUP, SCT_GROUP, Make<SGroupCtrl>, CreateAs<SGroupCtrl>, 0, true, nullptr, ApplyBackColor},
    {KIND_GUI, SCT_GUI, Make<SGuiCtrl>, CreateAs<SGuiCtrl>, 0, false, nullptr, ApplyGui},
    {KIND_IMAGEEDITOR, SCT_IMAGEEDITOR, Make<SImageEditor>, CreateImageEditor, 0, false, nullptr, ApplyImageEditor},
    {KIND_LABEL, SCT_LABEL, Make<SLabelCtrl>, CreateAs<SLabelCtrl>, 0, true, nullptr, ApplyLabel},
    {KIND_LCD, SCT_LCD, Make<SLcdCtrl>, CreateAs<SLcdCtrl>, 0, true, nullptr, ApplyLcd},
    {KIND_LEVEL, SCT_LEVEL, Make<SLevelCtrl>, CreateAs<SLevelCtrl>, 0, false, nullptr, ApplyLevel},
    {KIND_LIST, SCT_LIST, Make<SListCtrl>, CreateAs<SListCtrl>, 0, false, nullptr, ApplyList},
    {KIND_MEDIA, SCT_MEDIA, Make<SMediaCtrl>, CreatePlain, 0, true, PrepareMedia, ApplyMedia},
    {KIND_MEDIAPLAYER, SCT_MEDIAPLAYER, Make<SMediaPlayerCtrl>, CreateAs<SMediaPlayerCtrl>, 0, false, nullptr,
     ApplyMediaPlayer},
    {KIND_PANEL, SCT_PANEL, Make<SPanelCtrl>, CreateAs<SPanelCtrl>, 0, false, nullptr, nullptr},
    {KIND_PROGRESS, SCT_PROGRESS, Make<SProgressCtrl>, CreateAs<SProgressCtrl>, 0, false, nullptr, ApplyProgress},
    {KIND_PROPERTY, SCT_PROPERTY, Make<SPropertyCtrl>, CreateAs<SPropertyCtrl>, 0, false, nullptr, nullptr},
    {KIND_RADIO, SCT_RADIO, Make<SRadioCtrl>, CreateAs<SRadioCtrl>, 0, true, nullptr, ApplyRadio},
    {KIND_RICHEDIT, SCT_RICHEDIT, Make<SRichEditCtrl>, CreateAs<SRichEditCtrl>, 0, true, nullptr, ApplyRichEdit},
    {KIND_SCROLL, SCT_SCROLL, Make<SScrollCtrl>, CreateAs<SScrollCtrl>, 0, false, nullptr, ApplyScroll},
    {KIND_SLIDER, SCT_SLIDER, Make<SSliderCtrl>, CreateAs<SSliderCtrl>, 0x400, false, nullptr, ApplySlider},
    {KIND_SPLITTER, SCT_SPLITTER, Make<SSplitterCtrl>, CreateAs<SSplitterCtrl>, 0, false, nullptr, ApplySplitter},
    {KIND_SPREAD, SCT_SPREAD, Make<SSpreadCtrl>, CreateSpread, 0, false, nullptr, ApplySpread},
    {KIND_STATIC, SCT_STATIC, Make<SStaticCtrl>, CreateAs<SStaticCtrl>, 0, false, nullptr, ApplyStatic},
    {KIND_TAB, SCT_TAB, Make<STabCtrl>, CreateAs<STabCtrl>, 0, false, nullptr, ApplyTab},
    {KIND_TABDOC, SCT_TABDOC, Make<STabDocCtrl>, CreateAs<STabDocCtrl>, 0, false, nullptr, ApplyTabDoc},
    {KIND_TOOLBAR, SCT_TOOLBAR, Make<SToolBarCtrl>, CreateToolBar, 0x80C, false, nullptr, ApplyToolBar},
    {KIND_TREE, SCT_TREE, Make<STreeCtrl>, CreateAs<STreeCtrl>, 0, false, nullptr, ApplyTree},
    {KIND_WAVEEDITOR, SCT_WAVEEDITOR, Make<SWaveEditor>, CreateWaveEditor, 0, false, nullptr, ApplyWaveEditor},
    {KIND_WINDOW, SCT_PLAIN, Make<SDialogEditor::_SWnd>, CreatePlain, 0, true, nullptr, ApplyWindow},
    {KIND_EXTERN, SCT_EXTERN, Make<SExternCtrl>, CreateAs<SExternCtrl>, 0, true, PrepareExtern, nullptr},
};

// The dialog's own object for the control, when it has one.
SWnd* DialogWindowFor(SDialog* dialog, const Record* record)
{
    // Null from here isn't an error: MakeControl then makes the SDK's own class for the kind.
    if (!dialog)
        return nullptr;
    SDialogControlRecord r = MakeDialogControlRecord(record);
    return dialog->CreateControlWindow(record->Kind, &r);
}

}  // namespace

// The three kinds whose control is hosted rather than drawn or provided by the SDK class itself.
bool IsActiveXKind(int kind)
{
    return kind == KIND_BROWSER || kind == KIND_FLASH || kind == KIND_MEDIAPLAYER;
}

// Returns -1 for a kind outside the table and for 0, the dialog, which is no control. With 36
// kinds, both 0 and 36 give -1, while 1 and 35 are looked up.
int GetKindControlType(int kind)
{
    if (kind < 1 || kind >= KIND_COUNT)
        return -1;
    return kFactoryKinds[kind].controlType;
}

void ApplyBackgroundImage(SWnd* window, SResourceEntries* resources, const Record* record, const char* drawKey,
                          const char* imageKey, bool shaped)
{
    // Set even when no image follows, so the draw mode is right if an image is given later.
    window->SetBackImageDraw(record->GetDrawModeProperty(drawKey));
    SFileMem file;
    // The context is built just for this read. ReadFileEntry looks at the record and the resources
    // only, so the value passed for live has no effect.
    if (!ReadFileEntry({window, record, resources, true}, imageKey, &file))
        return;
    SImage image;
    // A shaped image names magenta (0x00FF00FF) as its key colour, others pass no colour. An image
    // that fails to load leaves the background as it was.
    if (image.Load(&file))
        window->SetBackgroundImage(&image, -1, nullptr, shaped ? 0x00FF00FF : SDK_COLOR_NONE, true);
}

// The short form of a record that dialogs work with: identity and font, without position, style or
// properties.
SDialogControlRecord MakeDialogControlRecord(const Record* record)
{
    SDialogControlRecord r;
    r.type = record->Kind;
    r.id = record->Id;
    r.name = record->Name;
    r.fontName = record->FontName;
    r.fontSize = record->FontSize;
    r.fontStyle = int(record->FontStyle);
    return r;
}

// Splits the text at '|' straight into the caller's array. An unset text may have a null buffer,
// so an empty text is parsed in its place.
void SplitItems(const SString& text, SStringArray* items)
{
    SStringParser parser;
    parser.SetAndParse(text.GetBuffer() ? text.GetBuffer() : "", "|", SPL_NOSPACE, 0, items);
}

namespace {

// The native kinds whose font change costs most. Only they take the record's
// font when made: the SDK-drawn kinds may build their look from the font
// they are made with (a document tab strip keeps it).
bool TakesFontWhenMade(int kind)
{
    return kind == KIND_COMBO || kind == KIND_EDIT || kind == KIND_LIST;
}

// The window with the kind's steps applied, without its tool tip; font, when
// set, is the record's, made beforehand.
SWnd* MakeControl(SResourceEntries* resources, SDialog* dialog, HWND parent, const Record* record, bool live,
                  HFONT font)
{
    // Without a parent there is nothing to create a child window in. This also catches a dialog
    // that has no window yet when it comes in through AddDialogControl.
    if (!parent || !record)
        return nullptr;
    int kind = record->Kind;
    if (kind < 1 || kind >= KIND_COUNT)
        return nullptr;
    const FactoryKind& k = kFactoryKinds[kind];
    // Only the hosted controls whose host is built; a host whose control is
    // missing fails alone.
    if (IsActiveXKind(kind) && !k.make)
        return nullptr;
    SWnd* window = DialogWindowFor(dialog, record);
    // The kind's steps treat the object as of the kind's class.
    if (window && k.controlType != SCT_PLAIN && window->GetControlType() != k.controlType) {
        delete window;
        return nullptr;
    }
    if (!window)
        window = k.make();
    // The record stores a size, the rectangle needs edges: X 10 with width 90 gives a right edge
    // of 100.
    RECT rect = {record->X, record->Y, short(record->X + record->Width), short(record->Y + record->Height)};
    DWORD style = record->Style | k.addedStyle;
    // A visible child style of 0x50000000 becomes 0x40000000, so whoever asks for a preview
    // control has to show it.
    if (!live)
        style &= ~WS_VISIBLE;
    // Set before creation because an edit control takes this bit only then; it can't be added to a
    // finished window.
    if (kind == KIND_EDIT && !live)
        style |= ES_MULTILINE;
    KindContext context = {window, record, resources, live};
    // Last chance to give the object values that its creation reads.
    if (k.prepare)
        k.prepare(context);
    // Must come before creation, which is when the font is taken up. The font still belongs to the
    // caller.
    if (font && TakesFontWhenMade(kind))
        window->SetCreationFont(font);
    const char* text = k.caption ? record->Caption.GetBuffer() : "";
    // On failure the object is deleted whichever way it came, so callers see either a complete
    // control or null.
    if (!k.create(window, text, style, record->ExStyle, rect, parent, record->Id)) {
        delete window;
        return nullptr;
    }
    if (k.apply)
        k.apply(context);
    // Set after the apply step, so the kinds' steps can't rely on the object's identifier or name.
    window->SetIdentifier(record->Id);
    window->SetName(record->Name.GetBuffer());
    return window;
}

// The tip hooks the window's messages: every message sent after this step
// passes through it.
void ApplyTooltip(SWnd* window, const Record* record)
{
    SString tip = record->GetProperty("TOOLTIP");
    if (tip.IsEmpty())
        return;
    window->SetTooltipText(tip.GetBuffer());
    window->EnableTooltip(true);
}

}  // namespace

// Makes a control without entering it in a dialog's list and without a font from the record. The
// dialog may be null. The returned window belongs to the caller; null means that nothing was left
// behind.
SWnd* CreateControl(SResourceEntries* resources, SDialog* dialog, HWND parent, const Record* record, bool live)
{
    SWnd* window = MakeControl(resources, dialog, parent, record, live, nullptr);
    if (window)
        ApplyTooltip(window, record);
    return window;
}

// Makes a live control and enters it in the dialog together with its font. Returns null when
// either argument is missing or the control can't be made, and the dialog's list is then
// unchanged.
SWnd* AddDialogControl(SResourceEntries* resources, SDialog* dialog, const Record* record)
{
    if (!dialog || !record)
        return nullptr;
    SDialogControlRecord entry = MakeDialogControlRecord(record);
    // Made before the control so that kinds which take their font at creation can have it. May be
    // null, which the steps below allow for.
    HFONT font = CreateControlFont(&entry);
    SWnd* window = MakeControl(resources, dialog, dialog->GetHandle(), record, true, font);
    if (!window) {
        // No dialog entry took the font over, so it has to be released here.
        if (font)
            DeleteObject(font);
        return nullptr;
    }
    // From here on the font is in the dialog's hands and isn't deleted here. The tip follows this
    // call, so messages sent while the control is being entered don't pass through its hook.
    dialog->AddControl(&entry, window, font);
    ApplyTooltip(window, record);
    return window;
}
