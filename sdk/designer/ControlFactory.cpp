#include "ControlFactory.h"

#include <commctrl.h>

#include <cmath>

#include "ColorValue.h"
#include "ControlCatalogue.h"
#include "SFileMem.h"
#include "SMediaCtrl.h"
#include "SResourceEntries.h"
#include "SStringParser.h"
#include "SWnd.h"

namespace {

using Record = SDialogEditor::_SCtrl;

// What a kind's own steps get to work with.
struct KindContext {
    SWnd* window;
    const Record* record;
    SResourceEntries* resources;
    bool live;
};

typedef void (*ApplyProperties)(const KindContext& c);

struct FactoryKind {
    short kind;
    const char* className;  // null: the SDK window class
    DWORD addedStyle;       // bits the Win32 class needs for this kind
    bool caption;           // created with the record's caption as text
    ApplyProperties apply;  // null: nothing beyond creation
};

// The whole entry of a file property; false without resources or entry.
bool ReadFileProperty(const KindContext& c, const char* key, SString* text)
{
    SString name = c.record->GetProperty(key);
    if (!c.resources || name.IsEmpty())
        return false;
    SFileMem memory;
    if (!c.resources->ReadEntry(name.GetBuffer(), &memory))
        return false;
    *text = memory.GetText();
    return true;
}

// The non-empty CR LF lines of a file property, then the items of a list.
void AddLinesAndItems(const KindContext& c, const char* fileKey, const char* itemsKey, UINT message)
{
    SString file;
    if (ReadFileProperty(c, fileKey, &file)) {
        SStringParser lines;
        lines.SetAndParse(file.GetBuffer(), "\n", 0, 0);
        for (int i = 0; i < lines.GetCount(); ++i) {
            SString line = lines.Get(i);
            if (line.GetLength() && line.GetAt(line.GetLength() - 1) == '\r')
                line = line.Left(line.GetLength() - 1);
            if (!line.IsEmpty())
                c.window->SendMessage(message, 0, LPARAM(line.GetBuffer()));
        }
    }
    SStringArray items;
    SplitItems(c.record->GetProperty(itemsKey), &items);
    for (int i = 0; i < items.GetCount(); ++i)
        c.window->SendMessage(message, 0, LPARAM(items.Get(i).GetBuffer()));
}

void ApplyBackColor(const KindContext& c)
{
    if (c.record->BackColor != kColorDefault)
        c.window->SetBackColor(ResolveColorValue(c.record->BackColor));
}

void ApplyText(const KindContext& c, const char* fileKey)
{
    SString text;
    if (ReadFileProperty(c, fileKey, &text))
        c.window->SetText(text.GetBuffer());
}

void ApplyButton(const KindContext& c) { ApplyBackColor(c); }

void ApplyCheck(const KindContext& c)
{
    ApplyBackColor(c);
    if (c.record->GetIntProperty("CHECK_CHECKED") != 0)
        c.window->SendMessage(BM_SETCHECK, BST_CHECKED);
}

void ApplyRadio(const KindContext& c)
{
    ApplyBackColor(c);
    if (c.record->GetIntProperty("RADIO_CHECKED") != 0)
        c.window->SendMessage(BM_SETCHECK, BST_CHECKED);
}

void ApplyCombo(const KindContext& c) { AddLinesAndItems(c, "COMBO_FILE", "COMBO_CONTENT", CB_ADDSTRING); }

void ApplyEdit(const KindContext& c)
{
    ApplyBackColor(c);
    ApplyText(c, "EDIT_TEXT");
    int limit = c.record->GetIntProperty("EDIT_MAXLENGTH");
    if (limit != 0)
        c.window->SendMessage(EM_LIMITTEXT, WPARAM(limit));
    if (c.record->GetBoolProperty("EDIT_SELECTALL"))
        c.window->SendMessage(EM_SETSEL, 0, -1);
}

void ApplyListView(const KindContext& c)
{
    DWORD bits = 0;
    if (c.record->GetBoolProperty("EXLIST_GRIDLINES"))
        bits |= LVS_EX_GRIDLINES;
    if (c.record->GetBoolProperty("EXLIST_FULLROWSELECT"))
        bits |= LVS_EX_FULLROWSELECT;
    c.window->SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(bits));
}

void ApplyLabel(const KindContext& c)
{
    if (c.record->Transparent)
        c.window->SetBackColor(kColorTransparent);
    else
        ApplyBackColor(c);
    ApplyText(c, "LABEL_TEXT");
}

void ApplyList(const KindContext& c)
{
    ApplyBackColor(c);
    AddLinesAndItems(c, "LIST_FILE", "LIST_CONTENT", LB_ADDSTRING);
}

int TextAlign(const Record* record, const char* hKey, const char* vKey)
{
    return int(ValueWordNumber(VALUES_HALIGN_JUSTIFY, record->GetProperty(hKey).GetBuffer()) |
               ValueWordNumber(VALUES_VALIGN, record->GetProperty(vKey).GetBuffer()));
}

void ApplyMedia(const KindContext& c)
{
    SMediaCtrl* media = static_cast<SMediaCtrl*>(c.window);
    const Record* r = c.record;
    if (r->TextColor != kColorDefault)
        media->SetTextColor(ResolveColorValue(r->TextColor));
    if (r->Transparent)
        media->SetBackColor(kColorTransparent);
    else
        ApplyBackColor(c);
    // A plain number: an empty link colour reads 0 here, not the default.
    uint32_t link = uint32_t(r->GetProperty("MEDIA_LINKCOLOR").ToInt64());
    if (link != kColorDefault)
        media->SetLinkColor(ResolveColorValue(link));
    media->SetAlign(TextAlign(r, "MEDIA_HALIGN", "MEDIA_VALIGN"));
    media->EnableWrapping(r->GetBoolProperty("MEDIA_WRAPPING"));
    media->EnableTrimming(r->GetBoolProperty("MEDIA_TRIMMING"));
    media->EnableTags(r->GetBoolProperty("MEDIA_TAGS"));
    media->SetMargins(r->GetIntProperty("MEDIA_LEFTMARGIN"), r->GetIntProperty("MEDIA_TOPMARGIN"),
                      r->GetIntProperty("MEDIA_RIGHTMARGIN"), r->GetIntProperty("MEDIA_BOTTOMMARGIN"));
    ApplyText(c, "MEDIA_TEXT");
    if (!c.live)
        return;
    // Either sign scrolls towards the left and the top.
    double x = -std::abs(r->GetFloatProperty("MEDIA_AUTOSCROLLX"));
    double y = -std::abs(r->GetFloatProperty("MEDIA_AUTOSCROLLY"));
    if (x == 0 && y == 0)
        return;
    media->AutoScrollText(x, y, true);
    if (r->GetBoolProperty("MEDIA_AUTOSCROLLLOOP"))
        media->EnableAutoScrollLooping(true);
}

void ApplyProgress(const KindContext& c)
{
    c.window->SendMessage(PBM_SETRANGE32, WPARAM(c.record->GetIntProperty("PROGRESS_MINVALUE")),
                          LPARAM(c.record->GetIntProperty("PROGRESS_MAXVALUE")));
    c.window->SendMessage(PBM_SETPOS, WPARAM(c.record->GetIntProperty("PROGRESS_VALUE")));
}

void ApplyRichEdit(const KindContext& c)
{
    SString text;
    if (!ReadFileProperty(c, "RICHEDIT_FILE", &text))
        return;
    c.window->SetText("");
    c.window->SetText(text.GetBuffer());
}

void ApplyScroll(const KindContext& c)
{
    c.window->SendMessage(SBM_SETRANGEREDRAW, WPARAM(c.record->GetIntProperty("SCROLL_MINVALUE")),
                          LPARAM(c.record->GetIntProperty("SCROLL_MAXVALUE")));
    c.window->SendMessage(SBM_SETPOS, WPARAM(c.record->GetIntProperty("SCROLL_VALUE")), TRUE);
}

void ApplySlider(const KindContext& c)
{
    ApplyBackColor(c);
    c.window->SendMessage(TBM_SETRANGEMIN, FALSE, LPARAM(c.record->GetIntProperty("SLIDER_MINVALUE")));
    c.window->SendMessage(TBM_SETRANGEMAX, TRUE, LPARAM(c.record->GetIntProperty("SLIDER_MAXVALUE")));
    c.window->SendMessage(TBM_SETPOS, TRUE, LPARAM(c.record->GetIntProperty("SLIDER_VALUE")));
}

void ApplyTab(const KindContext& c)
{
    SStringArray items;
    SplitItems(c.record->GetProperty("TAB_CONTENT"), &items);
    for (int i = 0; i < items.GetCount(); ++i) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = items.Get(i).GetBuffer();
        c.window->SendMessage(TCM_INSERTITEMA, WPARAM(i), LPARAM(&item));
    }
    c.window->SendMessage(TCM_SETCURSEL, WPARAM(c.record->GetIntProperty("TAB_SELECTION")));
}

void ApplyToolBar(const KindContext& c)
{
    const Record* r = c.record;
    if (r->GetBoolProperty("TOOLBAR_TRANSPARENT") && !(c.window->GetStyle() & TBSTYLE_TRANSPARENT))
        c.window->SetStyle(c.window->GetStyle() | TBSTYLE_TRANSPARENT);
    int width = r->GetIntProperty("TOOLBAR_IMAGEWIDTH"), height = r->GetIntProperty("TOOLBAR_IMAGEHEIGHT");
    c.window->SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    c.window->SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(width ? width : 16, height ? height : 16));
    SStringArray items;
    SplitItems(r->GetProperty("TOOLBAR_CONTENT"), &items);
    bool separator = false;
    int button = 0;
    for (int i = 0; i < items.GetCount(); ++i) {
        SString text = items.Get(i);
        if (text.IsEmpty()) {
            separator = true;  // added only before the next button
            continue;
        }
        if (separator) {
            TBBUTTON gap = {0, 0, 0, BTNS_SEP, {}, 0, 0};
            c.window->SendMessage(TB_ADDBUTTONSA, 1, LPARAM(&gap));
            separator = false;
        }
        TBBUTTON b = {button, button, TBSTATE_ENABLED, 0x50, {}, 0, INT_PTR(text.GetBuffer())};
        c.window->SendMessage(TB_ADDBUTTONSA, 1, LPARAM(&b));
        ++button;
    }
}

void ApplyWindow(const KindContext& c)
{
    if (c.record->Transparent)
        c.window->SetBackColor(kColorTransparent);
    else if (c.record->BackColor != kColorDefault)
        c.window->SetBackColor(ResolveColorValue(c.record->BackColor));
    else
        c.window->SetBackColor(0xFFFFFF);
}

void ApplyOwnerDrawn(const KindContext& c) { ApplyBackColor(c); }

const FactoryKind kFactoryKinds[KIND_COUNT] = {
    {KIND_DIALOG, nullptr, 0, false, nullptr},
    {KIND_BINARY, nullptr, 0, false, ApplyOwnerDrawn},
    {KIND_BROWSER, nullptr, 0, false, nullptr},
    {KIND_BUTTON, "BUTTON", BS_PUSHBUTTON, true, ApplyButton},
    {KIND_CHECK, "BUTTON", BS_AUTOCHECKBOX, true, ApplyCheck},
    {KIND_VERSETTA, nullptr, 0, true, ApplyOwnerDrawn},
    {KIND_COMBO, "COMBOBOX", 0, true, ApplyCombo},
    {KIND_EDIT, "EDIT", 0, true, ApplyEdit},
    {KIND_EXTENDEDLIST, WC_LISTVIEWA, 0, false, ApplyListView},
    {KIND_FLASH, nullptr, 0, false, nullptr},
    {KIND_GROUP, "BUTTON", BS_GROUPBOX, true, ApplyButton},
    {KIND_GUI, nullptr, 0, false, ApplyOwnerDrawn},
    {KIND_IMAGEEDITOR, nullptr, 0, false, ApplyOwnerDrawn},
    {KIND_LABEL, "STATIC", 0, true, ApplyLabel},
    {KIND_LCD, nullptr, 0, true, ApplyOwnerDrawn},
    {KIND_LEVEL, nullptr, 0, false, ApplyOwnerDrawn},
    {KIND_LIST, "LISTBOX", LBS_NOTIFY, false, ApplyList},
    {KIND_MEDIA, nullptr, 0, true, ApplyMedia},
    {KIND_MEDIAPLAYER, nullptr, 0, false, nullptr},
    {KIND_PANEL, nullptr, 0, false, ApplyOwnerDrawn},
    {KIND_PROGRESS, PROGRESS_CLASSA, 0, false, ApplyProgress},
    {KIND_PROPERTY, nullptr, 0, false, ApplyOwnerDrawn},
    {KIND_RADIO, "BUTTON", BS_AUTORADIOBUTTON, true, ApplyRadio},
    {KIND_RICHEDIT, "RichEdit20A", 0, true, ApplyRichEdit},
    {KIND_SCROLL, "SCROLLBAR", 0, false, ApplyScroll},
    {KIND_SLIDER, TRACKBAR_CLASSA, 0x400, false, ApplySlider},
    {KIND_SPLITTER, nullptr, 0, false, ApplyOwnerDrawn},
    {KIND_SPREAD, nullptr, 0, false, ApplyOwnerDrawn},
    {KIND_STATIC, nullptr, 0, false, ApplyOwnerDrawn},
    {KIND_TAB, WC_TABCONTROLA, 0, false, ApplyTab},
    {KIND_TABDOC, nullptr, 0, false, ApplyOwnerDrawn},
    {KIND_TOOLBAR, TOOLBARCLASSNAMEA, 0x80C, false, ApplyToolBar},
    {KIND_TREE, WC_TREEVIEWA, 0, false, nullptr},
    {KIND_WAVEEDITOR, nullptr, 0, false, ApplyOwnerDrawn},
    {KIND_WINDOW, nullptr, 0, true, ApplyWindow},
    {KIND_EXTERN, nullptr, 0, true, nullptr},
};

// The object a kind is made of when the dialog supplies none.
SWnd* NewWindowObject(int kind, SResourceEntries* resources)
{
    if (kind != KIND_MEDIA)
        return new SWnd;
    SMediaCtrl* media = new SMediaCtrl;
    // Images named in the text are read while the window is created.
    media->SetResource(resources);
    return media;
}

bool CreateWindowOf(const FactoryKind& k, SWnd* window, const Record* record, HWND parent, DWORD style,
                    const RECT& rect)
{
    const char* text = k.caption ? record->Caption.GetBuffer() : "";
    if (k.className)
        return window->CreateNative(k.className, text, style | WS_CHILD | k.addedStyle, record->ExStyle, &rect,
                                    parent, record->Id, 0, GetModuleHandleA(nullptr));
    // A plug-in control may ask for a pop-up window of its own.
    if (k.kind == KIND_EXTERN && (style & WS_POPUP))
        return window->Create(style, text, record->ExStyle, &rect, parent, nullptr, 0, GetModuleHandleA(nullptr));
    return window->CreateChildWithText(text, style | WS_CHILD, record->ExStyle, &rect, parent, record->Id);
}

}  // namespace

bool IsActiveXKind(int kind)
{
    return kind == KIND_BROWSER || kind == KIND_FLASH || kind == KIND_MEDIAPLAYER;
}

const char* GetControlClassName(int kind)
{
    if (kind < 1 || kind >= KIND_COUNT)
        return nullptr;
    return kFactoryKinds[kind].className;
}

void SplitItems(const SString& text, SStringArray* items)
{
    SStringParser parser;
    parser.SetAndParse(text.GetBuffer() ? text.GetBuffer() : "", "|", SPL_NOSPACE, 0, items);
}

SWnd* CreateControl(SResourceEntries* resources, ControlWindowSource* dialog, HWND parent, const Record* record,
                    bool live)
{
    if (!parent || !record)
        return nullptr;
    int kind = record->Kind;
    RECT rect = {record->X, record->Y, short(record->X + record->Width), short(record->Y + record->Height)};
    DWORD style = record->Style;
    if (!live)
        style &= ~WS_VISIBLE;
    SWnd* window = dialog ? dialog->CreateControlWindow(kind, record) : nullptr;
    if (kind < 1 || kind >= KIND_COUNT) {
        delete window;
        return nullptr;
    }
    const FactoryKind& k = kFactoryKinds[kind];
    // No ActiveX host here: these kinds fail on their own.
    if (IsActiveXKind(kind)) {
        delete window;
        return nullptr;
    }
    if (!window)
        window = NewWindowObject(kind, resources);
    if (kind == KIND_EDIT && !live)
        style |= ES_MULTILINE;
    if (!CreateWindowOf(k, window, record, parent, style, rect)) {
        delete window;
        return nullptr;
    }
    if (k.apply)
        k.apply({window, record, resources, live});
    SString tip = record->GetProperty("TOOLTIP");
    if (!tip.IsEmpty()) {
        window->SetTooltipText(tip.GetBuffer());
        window->EnableTooltip(true);
    }
    window->SetIdentifier(record->Id);
    window->SetName(record->Name.GetBuffer());
    return window;
}
