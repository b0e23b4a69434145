/*
 * Runs the modal window in which one instruction line is edited on m_node, a copy of the caller's
 * node. EditLine sets the builder's context and enters the modal loop, whose start message copies
 * the node in; when the loop ends with success, the copy is written back and the caller's child
 * lines are kept. Category bar, object list and member list form a chain in which a change in one
 * refills the next, and a pick inserts tokens at the builder's cursor. After each refresh the
 * builder calls back, and the callback updates the validity mark, the OK button, the info line and
 * the value list.
 */
#include "PVisualInstructionWnd.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "PApp.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "PVisual.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualCodeLine.h"
#include "PVisualParam.h"
#include "PVisualRou.h"
#include "SKeyboard.h"
#include "SStringArray.h"
#include "VisualHost.h"
#include "SdkMessages.h"

namespace {

// One pointer serves every window of the process. While it is null, the modifiers come from the
// real keyboard.
int (*g_modifierReader)() = nullptr;

int ReadModifiers()
{
    return g_modifierReader ? g_modifierReader() : SKeyboard::GetModifiers();
}

// Ties a tool-bar command to a node kind. It is read both ways: KindOfButton goes from id to kind,
// SyncKindBar from kind to id.
struct KindButton
{
    int id;
    const char* text;
    int kind;
    int image;  // in the 24 x 24 list
};

// The last number is an index into kKeywordPictures, not a picture id: the block kinds from if to
// switch share index 1, picture 255, while case has index 2, picture 258.
const KindButton kKindButtons[] = {
    {2000, "Standard", VCK_INSTRUCTION, 0}, {2001, "if", VCK_IF, 1},   {2002, "elseif", VCK_ELSEIF, 1},
    {2003, "while", VCK_WHILE, 1},          {2004, "for", VCK_FOR, 1}, {2005, "switch", VCK_SWITCH, 1},
    {2006, "case", VCK_CASE, 2},            {2007, "return", VCK_RETURN, 3}};

// The IDE's pictures of the window's image lists, in list order.
const int kKeywordPictures[] = {257, 255, 258, 256, 263, 264, 265, 261, 262};
// Members and Local show the same picture, so 259 stands twice to keep each button's image equal
// to its place in the list.
const int kCategoryPictures[] = {259, 259, 266, 267, 268};
// The member list uses these by index: 0 for a member the class declares itself, 1 for an
// inherited one, 2 for a constant, 3 for a resource file. Reordering them changes what the entries
// show.
const int kMemberPictures[] = {243, 244, 241, 247};
// Consecutive ids, 280 to 295. A class's category number is used directly as the index into the
// list made from them.
const int kClassPictureFirst = 280, kClassPictureCount = 16;

// Which kinds a line may be switched to, by its kind when the window opens.
struct KindSwitch
{
    int kind;
    // A row with fewer than five kinds is filled up with zeros by the language. SyncKindBar passes
    // over entries equal to VCK_NONE, so they enable no button.
    int enabled[5];
};

// Each row contains its own kind, so the current kind's button stays enabled. The elseif, for,
// switch and case rows hold nothing else, which means such a line cannot change its kind; an if
// may become a while, but not a switch.
const KindSwitch kKindSwitches[] = {
    {VCK_INSTRUCTION, {VCK_INSTRUCTION, VCK_IF, VCK_WHILE, VCK_SWITCH, VCK_RETURN}},
    {VCK_IF, {VCK_INSTRUCTION, VCK_IF, VCK_WHILE, VCK_RETURN}},
    {VCK_ELSEIF, {VCK_ELSEIF}},
    {VCK_WHILE, {VCK_INSTRUCTION, VCK_IF, VCK_WHILE, VCK_RETURN}},
    {VCK_FOR, {VCK_FOR}},
    {VCK_SWITCH, {VCK_SWITCH}},
    {VCK_CASE, {VCK_CASE}},
    {VCK_RETURN, {VCK_INSTRUCTION, VCK_IF, VCK_WHILE, VCK_SWITCH, VCK_RETURN}}};

// One entry of the operator, keyword or category bar. An entry that names no image shows its text
// alone, as the operators do.
struct BarButton
{
    int id;
    const char* text;
    int image = I_IMAGENONE;
};

// The operator bar; 0 stands for a separator.
const BarButton kOperatorButtons[] = {
    {3500, "="},  {3400, "("},  {3401, ")"},  {3000, "+"},  {3001, "-"},  {3002, "*"},
    {3003, "/"},  {3004, "%"},  {3600, "++"}, {3601, "--"}, {0, nullptr}, {3100, "=="},
    {3101, "!="}, {3102, "<"},  {3103, ">"},  {3104, "<="}, {3105, ">="}, {3106, "?="},
    {0, nullptr}, {3200, "&&"}, {3201, "|"},  {3202, "^"},  {3203, "<<"}, {3204, ">>"},
    {3603, "~"},  {3602, "!"}};

// The ids go to the builder's InsertById just like those of the operator bar. The images are
// indices into kKeywordPictures, so "true" with 4 shows picture 263, and "and" and "or" share the
// last one.
const BarButton kKeywordButtons[] = {{3300, "true", 4}, {3301, "false", 5}, {3302, "null", 6},
                                     {3303, "this", 7}, {3107, "and", 8},   {3108, "or", 8}};

// The three CCS_NO styles stop the common control from sizing and aligning itself along the
// parent's edge. Without them it would undo the places that BuildBars and BuildLists give the
// bars.
const DWORD kBarStyle = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TRANSPARENT |
                        CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN;
// The kind and keyword bars put each picture above its word, so that both
// bars share the first row of the 800-pixel window.
const DWORD kPictureBarStyle = kBarStyle & ~DWORD(TBSTYLE_LIST);
const DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// The SDK's anchor bits: the width grows with the parent's; the left and
// top edges move with its right and bottom edges.
const int kAnchorWidth = 0x04;
const int kAnchorCorner = 0x02 | 0x20;

// A null text, not the id, makes an entry a separator of 6 pixels.
void AddBarButtons(SToolBarCtrl* bar, const BarButton* buttons, int count, BYTE style)
{
    for (int i = 0; i < count; ++i) {
        if (!buttons[i].text)
            bar->AddSeparator(0, 6);
        else
            bar->AddButton(buttons[i].image, buttons[i].id, buttons[i].text, style, TBSTATE_ENABLED, 0);
    }
}

// A button's id is also the category value: CheckedCategory returns it, and the fill and insert
// methods compare it with kMembers and the rest.
const BarButton kCategoryButtons[] = {{PVisualInstructionWnd::kMembers, "Members", 0},
                                      {PVisualInstructionWnd::kLocal, "Local", 1},
                                      {PVisualInstructionWnd::kConstants, "Constants", 2},
                                      {PVisualInstructionWnd::kIds, "IDs", 3},
                                      {PVisualInstructionWnd::kResources, "Resources", 4}};

void LoadPictures(SImageList* list, int size, const int* ids, int count)
{
    list->Create(size, size, ILC_COLOR32);
    for (int i = 0; i < count; ++i) {
        // A picture that cannot be added leaves a blank in its place. Skipping it would shift each
        // later picture down by one index, and the buttons and list entries refer to pictures by
        // index.
        if (!list->AddResourceImage(ids[i], "BINARY", false))
            list->AddBlank();
    }
}

const ClassTypeCode kPointerType = 0x02505452;
const ClassTypeCode kVoidType = 0x02564F49;
const ClassTypeCode kDialogType = 0x02444C47;
// Three characters long. InsertSelectedObject cuts off exactly three when it turns an entry back
// into the identifier's name, so both have to change together.
const char* const kIdPrefix = "ID_";
// Loading and saving the placement must use the same name, or the window would not find its stored
// place again.
const char* const kPlacementValue = "WindowInstruction";

// Members the lists never offer: they take the program's internals.
const char* const kHiddenGlobalMembers[] = {"NewFromID", "GetObjectValue", "SetObjectValue"};
const char* const kHiddenDialogMembers[] = {"GetName", "SetName"};

// The resource kinds the lists offer, under the project tree's names; the
// identifier, source, tool-bar and table kinds are no script argument.
struct ResourceKindEntry
{
    int kind;
    const char* label;
};

// The labels are also keys: SelectedResourceKind finds the kind by comparing the selected entry's
// text with them, so no two may be equal.
const ResourceKindEntry kResourceKinds[] = {
    {RESOURCE_DIALOG, "Dialog"}, {RESOURCE_MENU, "Menu"},   {RESOURCE_IMAGE, "Image"},
    {RESOURCE_IMAGELIST, "Image List"}, {RESOURCE_WAVE, "Wave"}, {RESOURCE_SOUND, "Sound"},
    {RESOURCE_TEXT, "Text"},     {RESOURCE_BINARY, "Binary"}, {RESOURCE_DLL, "DLL"}};
// The last index of the class pictures, which run from 0 to 15.
const int kResourceKindImage = 15;
const int kResourceFileImage = 3;

// The global class is recognised by its pointer, a dialog class by its type code, so the second
// list applies to each class with that code. The cls argument must not be null; global may be, and
// then the first test simply fails. Names are compared with regard to case.
bool IsHiddenMember(const PObjectDefinition* cls, const PObjectDefinition* global,
                    const char* name)
{
    if (cls == global) {
        for (const char* hidden : kHiddenGlobalMembers) {
            if (std::strcmp(hidden, name) == 0)
                return true;
        }
    }
    if (cls->GetTypeCode() == kDialogType) {
        for (const char* hidden : kHiddenDialogMembers) {
            if (std::strcmp(hidden, name) == 0)
                return true;
        }
    }
    return false;
}

// An id outside the table gives VCK_NONE. That includes the 0 which CheckedKindButton returns when
// no button is down, and ApplyKind then leaves the node's kind alone.
int KindOfButton(int id)
{
    for (const KindButton& button : kKindButtons) {
        if (button.id == id)
            return button.kind;
    }
    return VCK_NONE;
}

}  // namespace

void PVisualInstructionWnd::_PBuilder::OnRefreshed()
{
    m_window->OnLineRefreshed();
}

// The lighter of the two callbacks: it renews the info line and the value list, but neither the
// validity nor the code line's scroll position.
void PVisualInstructionWnd::_PBuilder::OnInfoChanged()
{
    m_window->UpdateInfoLine();
}

// Passing null goes back to the keyboard's own state.
void PVisualInstructionWnd::SetModifierReader(int (*reader)())
{
    g_modifierReader = reader;
}

// Creates no window yet; that is left to CreateFor. The builder receives the address of m_node, so
// what this class adds to the node directly and what the builder inserts end up in the same line.
PVisualInstructionWnd::PVisualInstructionWnd(PVisual* document)
    : PVisualModal(kOkId, kCancelId), m_document(document), m_start(-1), m_view(document),
      m_builder(document, &m_node, this),
      m_placement(), m_valueSlot(nullptr), m_filling(false), m_codeLine(nullptr), m_owner(nullptr)
{
}

// The order matters: the placement can only be read while the window has its handle, and the code
// line's object is deleted only after Destroy has taken down the windows.
PVisualInstructionWnd::~PVisualInstructionWnd()
{
    SaveWindowPlacement();
    Destroy();
    delete m_codeLine;
}

// The window is created once and then reused, so a later call succeeds at once and keeps the first
// owner. The font has to exist before the frame does, because Build takes its row heights from the
// view's line height.
bool PVisualInstructionWnd::CreateFor(HWND owner)
{
    if (GetHandle())
        return true;
    m_owner = owner;
    if (!m_view.CreateFont())
        return false;
    return CreateFrameWindow("Instruction", nullptr, owner, 0, true);
}

void PVisualInstructionWnd::LoadImages()
{
    LoadPictures(&m_keywordImages, 24, kKeywordPictures, int(sizeof kKeywordPictures / sizeof kKeywordPictures[0]));
    LoadPictures(&m_categoryImages, 48, kCategoryPictures,
                 int(sizeof kCategoryPictures / sizeof kCategoryPictures[0]));
    LoadPictures(&m_memberImages, 16, kMemberPictures, int(sizeof kMemberPictures / sizeof kMemberPictures[0]));
    // The class pictures have consecutive ids, so the id list is computed here instead of being
    // written out as a table.
    int classes[kClassPictureCount];
    for (int i = 0; i < kClassPictureCount; ++i)
        classes[i] = kClassPictureFirst + i;
    LoadPictures(&m_classImages, 16, classes, kClassPictureCount);
}

// The bars are created in a dummy rectangle, since their size is known only once they hold their
// buttons. Then they are measured and moved. With kind and keyword bars 50 and 46 high, the second
// row starts at 50; an operator bar of 24 and a value list of 21 give a bottom of 50 + 24 + 2 =
// 76.
void PVisualInstructionWnd::BuildBars(int* bottom)
{
    RECT rect = {0, 0, 10, 10};
    m_kindBar.Create(kPictureBarStyle, 0, &rect, GetHandle(), kKindBarId);
    m_kindBar.SetImageList(m_keywordImages.GetHandle());
    for (const KindButton& button : kKindButtons)
        m_kindBar.AddButton(button.image, button.id, button.text, BTNS_CHECKGROUP | BTNS_AUTOSIZE,
                            TBSTATE_ENABLED, 0);
    m_keywordBar.Create(kPictureBarStyle, 0, &rect, GetHandle(), kKeywordBarId);
    m_keywordBar.SetImageList(m_keywordImages.GetHandle());
    AddBarButtons(&m_keywordBar, kKeywordButtons, int(sizeof kKeywordButtons / sizeof kKeywordButtons[0]),
                  BTNS_AUTOSIZE);
    m_operatorBar.Create(kBarStyle, 0, &rect, GetHandle(), kOperatorBarId);
    // The operators appear in the font of the code line. It is set before the buttons are added
    // and measured, so that their widths fit it.
    m_operatorBar.SetFont(m_view.GetFont().GetHandle(), false);
    AddBarButtons(&m_operatorBar, kOperatorButtons,
                  int(sizeof kOperatorButtons / sizeof kOperatorButtons[0]), BTNS_AUTOSIZE);
    // Each bar exactly as large as its buttons: the kind and keyword bars
    // share the first row, the operator bar has the second.
    const SIZE kinds = m_kindBar.GetMaxSize();
    const SIZE keywords = m_keywordBar.GetMaxSize();
    const SIZE operators = m_operatorBar.GetMaxSize();
    const int row = kinds.cy > keywords.cy ? kinds.cy : keywords.cy;
    m_kindBar.Move(0, 0, kinds.cx, kinds.cy);
    m_keywordBar.Move(kinds.cx + 8, 0, keywords.cx, keywords.cy);
    m_operatorBar.Move(0, row, operators.cx, operators.cy);
    // For a drop-down list the 200 pixels include the opened part. The height of the closed box is
    // therefore asked from the control after its creation and used for the row.
    RECT values = {operators.cx + 8, row, operators.cx + 8 + 220, row + 200};
    m_valueList.Create("", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0, &values,
                       GetHandle(), kValueListId);
    m_valueList.Enable(false);
    int valueHeight = m_valueList.GetHeight();
    *bottom = row + (operators.cy > valueHeight ? operators.cy : valueHeight) + 2;
}

void PVisualInstructionWnd::Build()
{
    SetText("Instruction");
    SetClientSize(800, 600);
    // The size that results from an 800 by 600 client area becomes the minimum. It is taken before
    // the stored placement is loaded, so a larger stored window does not raise it.
    SetMinSize(GetWidth(), GetHeight());
    Center(true);
    int top = 0;
    LoadImages();
    BuildBars(&top);
    const int h = m_view.GetLineHeight();
    RECT client = {0, 0, 800, 600};
    GetClientRect(&client);
    // A square as high as a text line, with 4 pixels free on its left and 4 before the code line,
    // which starts at h + 8.
    RECT mark = {4, top + 4, 4 + h, top + 4 + h};
    m_mark.CreateChild(WS_CHILD | WS_VISIBLE, WS_EX_STATICEDGE, &mark, GetHandle(), kMarkId);
    m_codeLine = new PVisualCodeLine(&m_view, &m_builder);
    RECT line = {h + 8, top, client.right, top + h + 8};
    m_codeLine->CreateChild(WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_STATICEDGE, &line, GetHandle(),
                            kCodeLineId);
    RECT info = {h + 8, top + h + 8, client.right, top + 2 * (h + 8)};
    m_infoLine.Create(WS_CHILD | WS_VISIBLE, "", WS_EX_STATICEDGE, &info, GetHandle(), nullptr, 0,
                      nullptr);
    m_infoLine.EnableTags(true);
    m_infoLine.SetBackColor(GetSysColor(COLOR_INFOBK));
    m_infoLine.SetTextColor(GetSysColor(COLOR_INFOTEXT));
    m_infoLine.SetAnchor(kAnchorWidth);
    BuildLists(top + 2 * (h + 8));
    BuildHelp(top + h + 8, top + 2 * (h + 8));
    RECT cancel = {client.right - 110, client.bottom - 35, client.right - 10, client.bottom - 10};
    m_cancel.Create("Cancel", kButtonStyle, 0, &cancel, GetHandle(), kCancelId);
    // The same width as Cancel, moved left by 110: in a client area 800 wide, Cancel spans 690 to
    // 790 and OK 580 to 680, which leaves a gap of 10.
    RECT ok = {cancel.left - 110, cancel.top, cancel.right - 110, cancel.bottom};
    m_ok.Create("OK", kButtonStyle | BS_DEFPUSHBUTTON, 0, &ok, GetHandle(), kOkId);
    // On resizing the code line follows the width and the buttons keep
    // their distances to the bottom-right corner.
    m_codeLine->SetAnchor(kAnchorWidth);
    m_ok.SetAnchor(kAnchorCorner);
    m_cancel.SetAnchor(kAnchorCorner);
    SetValid(true);
    // Comes last because the children are laid out for the initial size. Their anchors must be set
    // before a stored size is applied.
    LoadWindowPlacement();
}

void PVisualInstructionWnd::LoadWindowPlacement()
{
    // The window stays hidden until its modal loop shows it.
    if (!m_company.IsEmpty())
        SWnd::LoadPlacement(TextOf(m_company), TextOf(m_application), kPlacementValue, true, false,
                            false);
    // Remembered even when nothing was loaded. SaveWindowPlacement compares against it to tell
    // whether the window has been moved or resized since.
    GetScreenRect(&m_placement);
}

// Writes nothing when the window was never created, when no company name is set to store under, or
// when the rectangle is still the one noted after loading.
void PVisualInstructionWnd::SaveWindowPlacement()
{
    if (!GetHandle() || m_company.IsEmpty())
        return;
    RECT now = {};
    GetScreenRect(&now);
    if (now.left == m_placement.left && now.top == m_placement.top &&
        now.right == m_placement.right && now.bottom == m_placement.bottom)
        return;
    SWnd::SavePlacement(TextOf(m_company), TextOf(m_application), kPlacementValue);
}

void PVisualInstructionWnd::BuildLists(int top)
{
    RECT client = {0, 0, 800, 600};
    GetClientRect(&client);
    // Leaves room for OK and Cancel, whose top edge is 35 above the bottom, plus a gap of 10.
    const int bottom = client.bottom - 45;
    RECT rect = {0, top, 10, bottom};
    m_categoryBar.Create(kBarStyle | CCS_VERT | TBSTYLE_WRAPABLE, 0, &rect, GetHandle(),
                         kCategoryBarId);
    m_categoryBar.SetImageList(m_categoryImages.GetHandle());
    for (const BarButton& button : kCategoryButtons)
        m_categoryBar.AddButton(button.image, button.id, button.text, BTNS_CHECKGROUP, TBSTATE_ENABLED,
                                0);
    // Some category must be down before the first fill, since FillObjectList decides by it what to
    // show.
    m_categoryBar.SendMessage(TB_CHECKBUTTON, WPARAM(kMembers), MAKELONG(TRUE, 0));
    const SIZE bar = m_categoryBar.GetMaxSize();
    m_categoryBar.Move(0, top, bar.cx, bottom - top);
    // The window keeps its image lists; the lists only show them.
    const DWORD listStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_LIST | LVS_SINGLESEL |
                            LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS;
    // Two lists of 150 pixels, one below the other. Only the object list sorts itself, so the
    // position passed when inserting there does not decide the order; the member list shows its
    // entries in the order they are added, and FillMembers sorts them beforehand.
    RECT objects = {bar.cx, top, client.right, top + 150};
    m_objectList.Create("", listStyle | LVS_SORTASCENDING, WS_EX_CLIENTEDGE, &objects, GetHandle(),
                        kObjectListId);
    RECT members = {bar.cx, top + 150, client.right, top + 300};
    m_memberList.Create("", listStyle, WS_EX_CLIENTEDGE, &members, GetHandle(), kMemberListId);
    m_objectList.SetImageList(m_classImages.GetHandle(), true);
    m_memberList.SetImageList(m_memberImages.GetHandle(), true);
    m_objectList.SetAnchor(kAnchorWidth);
    m_memberList.SetAnchor(kAnchorWidth);
}

// Falls back to Members when no button is down, so callers get a valid category in any case.
int PVisualInstructionWnd::CheckedCategory() const
{
    for (const BarButton& button : kCategoryButtons) {
        if (m_categoryBar.IsButtonChecked(button.id))
            return button.id;
    }
    return kMembers;
}

// Gives the empty text when nothing is selected. Callers rely on this: in the Members and Local
// categories it stands for the class being edited.
SString PVisualInstructionWnd::SelectedText(const SExListCtrl& list) const
{
    SArray<int> selected;
    if (list.GetSelectedItems(&selected) < 1)
        return SString("");
    return list.GetItemText(selected.Get(0), 0);
}

PVisualObj* PVisualInstructionWnd::FindVariable(const char* name) const
{
    PVisualRou* routine = m_builder.GetRoutine();
    return routine ? routine->FindVariable(name) : nullptr;
}

// What the object list's selection means depends on the category. Without a selection, Members and
// Local give the edited class, and Constants gives the global one. IDs and Resources have no
// class, so the result is null there, as it is when the edited class or the program is missing.
PObjectDefinition* PVisualInstructionWnd::GetSelectedClass() const
{
    const SString text = SelectedText(m_objectList);
    PVisualDlg* dlg = m_builder.GetClass();
    PApp* app = m_document->GetApp();
    PObjectDefinition* global = app ? app->GetGlobalDefinition() : nullptr;
    const int category = CheckedCategory();
    if (category == kMembers || category == kLocal) {
        if (text.IsEmpty())
            return dlg ? dlg->GetDefinition() : nullptr;
        if (text == "Global")
            return global;
        if (category == kMembers)
            return m_document->FindMemberClass(TextOf(text), dlg);
        return m_document->FindLocalClass(TextOf(text), m_builder.GetRoutine());
    }
    if (category == kConstants)
        return text.IsEmpty() ? global : m_document->FindClassDefinition(TextOf(text));
    return nullptr;
}

// Rebuilds the object list for the checked category and then the member list that depends on it.
// The flag m_filling is up meanwhile, so selection messages sent by the changing lists do not
// refill the members or the help halfway through.
void PVisualInstructionWnd::FillObjectList()
{
    m_filling = true;
    m_memberList.DeleteAllItems();
    m_objectList.DeleteAllItems();
    PVisualDlg* dlg = m_builder.GetClass();
    PVisualRou* routine = m_builder.GetRoutine();
    PApp* app = m_document->GetApp();
    const int category = CheckedCategory();
    if (category == kMembers || category == kLocal)
        m_objectList.InsertItem(0, 0, "Global");
    if (category == kMembers && dlg) {
        for (int i = 0; i < dlg->GetObjectCount(); ++i) {
            PVisualObj* object = dlg->GetObjectAt(i);
            // An object without a class is left out: the class supplies the picture, and the
            // member list could show nothing for it.
            if (object->GetClass())
                m_objectList.InsertItem(0, object->GetClass()->GetCategory(),
                                        TextOf(object->GetName()));
        }
    }
    if (category == kLocal && routine) {
        // One index runs over the parameters first and then the locals. With 2 parameters, index 3
        // is local 1.
        for (int i = 0; i < routine->GetParamCount() + routine->GetLocalCount(); ++i) {
            PVisualObj* variable = i < routine->GetParamCount()
                                       ? routine->GetParam(i)
                                       : routine->GetLocal(i - routine->GetParamCount());
            if (variable->GetClass())
                m_objectList.InsertItem(0, variable->GetClass()->GetCategory(),
                                        TextOf(variable->GetName()));
        }
    }
    if (category == kConstants && app) {
        for (int i = 0; i < app->GetDefinitionCount(); ++i) {
            PObjectDefinition* cls = app->GetDefinition(i);
            // A null entry gets origin 0 and is dropped by the test below, along with the two
            // excluded types and any class whose origin is not 2, 3 or 4.
            const int origin = cls ? cls->GetOrigin() : 0;
            if (!cls || cls->GetTypeCode() == kPointerType || cls->GetTypeCode() == kVoidType ||
                origin < 2 || origin > 4)
                continue;
            m_objectList.InsertItem(m_objectList.GetItemCount(), cls->GetCategory(),
                                    TextOf(cls->GetName()));
        }
    }
    PApp* project = m_document->GetProjectApp();
    if (category == kIds && project) {
        const SStringArray& ids = project->GetIdentifiers();
        for (int i = 0; i < ids.GetCount(); ++i) {
            // The project's identifiers are shown with the prefix put in front: SAVE appears as
            // ID_SAVE.
            SString entry = kIdPrefix;
            entry += ids.Get(i);
            m_objectList.InsertItem(m_objectList.GetItemCount(), 14, TextOf(entry));
        }
    }
    if (category == kResources)
        FillResourceKinds();
    // Has to be lowered before the next call, because FillMemberList returns at once while the
    // flag is up.
    m_filling = false;
    FillMemberList();
}

// Lists the class's own members first and the inherited ones after them, each group sorted by
// bytes and with its own picture. The caller must pass a class; a missing program only means that
// no class counts as the global one.
void PVisualInstructionWnd::FillMembers(PObjectDefinition* cls, bool events)
{
    SStringArray names;
    cls->ListMembers(&names, true, events, false, false, true);
    PApp* app = m_document->GetApp();
    PObjectDefinition* global = app ? app->GetGlobalDefinition() : nullptr;
    std::vector<std::string> own;
    std::vector<std::string> inherited;
    for (int i = 0; i < names.GetCount(); ++i) {
        const SString* name = names.GetBuffer()[i];
        if (IsHiddenMember(cls, global, TextOf(*name)))
            continue;
        // The engine marks a member the class declares itself apart from
        // one it inherits.
        (name->GetData() == 1 ? inherited : own).push_back(TextOf(*name));
    }
    std::sort(own.begin(), own.end());
    std::sort(inherited.begin(), inherited.end());
    for (const std::string& name : own)
        m_memberList.InsertItem(m_memberList.GetItemCount(), 0, name.c_str());
    for (const std::string& name : inherited)
        m_memberList.InsertItem(m_memberList.GetItemCount(), 1, name.c_str());
}

// Does nothing while another fill is running. Otherwise it empties the list and fills it from the
// selected class or resource kind, so a selection that gives neither leaves it empty.
void PVisualInstructionWnd::FillMemberList()
{
    if (m_filling)
        return;
    m_filling = true;
    m_memberList.DeleteAllItems();
    PObjectDefinition* cls = GetSelectedClass();
    const int category = CheckedCategory();
    // Events are listed only when no object is selected, that is, for the edited class itself.
    if ((category == kMembers || category == kLocal) && cls)
        FillMembers(cls, SelectedText(m_objectList).IsEmpty());
    if (category == kConstants && cls) {
        m_memberList.InsertItem(0, 2, "ID");
        // The system constants come first in the class's numbering and are skipped: with 3 of them
        // among 8 constants, entries 3 to 7 are listed below "ID".
        for (int i = cls->GetSystemConstantCount(); i < cls->GetConstantCount(); ++i)
            m_memberList.InsertItem(m_memberList.GetItemCount(), 2, TextOf(cls->GetConstantName(i)));
        m_memberList.SetSelection(0);
    }
    if (category == kResources)
        FillResourceFiles();
    m_filling = false;
    // Called directly because the selection messages for the member list were ignored while
    // m_filling was up.
    ShowHelp();
}

void PVisualInstructionWnd::FocusCodeLine()
{
    if (m_codeLine && m_codeLine->GetHandle())
        m_codeLine->SetFocus();
}

// The new token goes behind the one under the cursor and the cursor moves onto it: from 2, the
// token lands at 3. A cursor of -1 gives place 0. As the node is changed here without the
// builder's insert methods, the refresh must follow to bring the validity and the display up to
// date.
void PVisualInstructionWnd::InsertConstantToken(PObjectDefinition* cls, const char* name)
{
    const int at = m_builder.GetCursor() + 1;
    m_node.AddConstantRef(cls, name, at);
    m_builder.SetCursor(at);
    m_builder.Refresh();
}

void PVisualInstructionWnd::InsertSelectedObject()
{
    const SString text = SelectedText(m_objectList);
    if (text.IsEmpty())
        return;
    PObjectDefinition* cls = GetSelectedClass();
    PApp* app = m_document->GetApp();
    const int category = CheckedCategory();
    // IDs and Resources have no class and end up here together with the Global entry. Of these
    // only an identifier inserts something; picking Global serves just to show its members.
    if (!cls || (app && cls == app->GetGlobalDefinition())) {
        if (category == kIds && text.GetLength() > 3) {
            SString quoted = "\"";
            // Skips the prefix: ID_SAVE becomes the quoted text "SAVE", the argument of a GetID
            // call on the root object.
            quoted += TextOf(text) + 3;
            quoted += "\"";
            if (m_builder.InsertCall(m_document->GetRootObject(), "GetID", TextOf(quoted)))
                m_builder.MoveRight();
        }
    } else if (category == kConstants) {
        // Picking the class itself, rather than one of its constants, inserts its "ID".
        InsertConstantToken(cls, "ID");
    } else if (category == kMembers) {
        PVisualDlg* dlg = m_builder.GetClass();
        PVisualObj* object = dlg ? dlg->FindObject(TextOf(text), true) : nullptr;
        if (object)
            m_builder.InsertCall(object, nullptr, nullptr);
    } else if (category == kLocal) {
        PVisualObj* variable = FindVariable(TextOf(text));
        if (variable)
            m_builder.InsertCall(variable, nullptr, nullptr);
    }
    FocusCodeLine();
}

// Picks by category what the member belongs to. With no object selected, the call is inserted
// without one and refers to the edited class. The selection is held only as text, so objects and
// variables are looked up again by name.
void PVisualInstructionWnd::InsertSelectedMember()
{
    const SString member = SelectedText(m_memberList);
    if (member.IsEmpty())
        return;
    const SString text = SelectedText(m_objectList);
    PObjectDefinition* cls = GetSelectedClass();
    PVisualDlg* dlg = m_builder.GetClass();
    const int category = CheckedCategory();
    if (category == kMembers || category == kLocal) {
        PVisualObj* object = nullptr;
        if (text == "Global")
            object = m_document->GetRootObject();
        else if (!text.IsEmpty())
            object = category == kMembers ? (dlg ? dlg->FindObject(TextOf(text), true) : nullptr)
                                          : FindVariable(TextOf(text));
        // A name that no longer resolves inserts nothing.
        if (text.IsEmpty() || object)
            m_builder.InsertCall(object, TextOf(member), nullptr);
    } else if (category == kConstants && cls) {
        // A constant of the edited class is inserted as a call on its own object, if it has one.
        // "ID", constants of other classes and names not found there become a plain constant
        // reference.
        PVisualObj* constant = nullptr;
        if (dlg && cls == dlg->GetDefinition() && member != "ID")
            constant = dlg->FindConstant(TextOf(member), true);
        if (constant) {
            const int at = m_builder.GetCursor() + 1;
            m_node.AddCall(constant, "", nullptr, -1, at);
            m_builder.SetCursor(at);
            m_builder.Refresh();
        } else {
            InsertConstantToken(cls, TextOf(member));
        }
    } else if (category == kResources) {
        InsertSelectedResource(member);
    }
    FocusCodeLine();
}

// Returns -1 when nothing is selected or the text is no known label; both callers then do nothing.
int PVisualInstructionWnd::SelectedResourceKind() const
{
    const SString label = SelectedText(m_objectList);
    for (const ResourceKindEntry& entry : kResourceKinds) {
        if (label == entry.label)
            return entry.kind;
    }
    return -1;
}

void PVisualInstructionWnd::FillResourceKinds()
{
    for (const ResourceKindEntry& entry : kResourceKinds)
        m_objectList.InsertItem(m_objectList.GetItemCount(), kResourceKindImage, entry.label);
}

void PVisualInstructionWnd::FillResourceFiles()
{
    const int kind = SelectedResourceKind();
    VisualHost* host = m_document->GetHost();
    if (kind < 0 || !host)
        return;
    SStringArray files;
    host->ListResourceFiles(kind, &files);
    for (int i = 0; i < files.GetCount(); ++i)
        m_memberList.InsertItem(m_memberList.GetItemCount(), kResourceFileImage,
                                TextOf(files.Get(i)));
    // The first file is selected, so that a pick works without selecting one first.
    if (files.GetCount() > 0)
        m_memberList.SetSelection(0);
}

// A script names a resource file by its kind's folder and its name.
void PVisualInstructionWnd::InsertSelectedResource(const SString& file)
{
    const int kind = SelectedResourceKind();
    if (kind < 0)
        return;
    // The token is a quoted text with a single backslash between folder and file: folder Pics and
    // file a.bmp give "Pics\a.bmp".
    SString text = "\"";
    text += ResourceKindFolder(kind);
    text += "\\";
    text += file;
    text += "\"";
    m_builder.InsertToken(TextOf(text));
}

namespace {

// Decides two things in FillValueList: whether "null" is offered, and whether objects and
// variables are offered by name. A missing class counts as unable to hold null.
bool CanHoldNull(const PObjectDefinition* cls)
{
    return cls && !cls->IsBasicValue() && cls->GetOrigin() != 1 && !cls->IsVoid();
}

// Any object fits a slot of the class Pointer.
bool Fits(const PObjectDefinition* cls, const PObjectDefinition* slotClass)
{
    // A missing class on either side fits nothing, so callers need not test for it.
    return cls && slotClass && (slotClass->IsPointer() || cls->IsSameOrBase(slotClass));
}

// Byte order: upper case before lower case, quoted texts first.
void SortBytewise(SStringArray* texts)
{
    std::vector<std::string> sorted;
    for (int i = 0; i < texts->GetCount(); ++i)
        sorted.push_back(TextOf(texts->Get(i)));
    std::sort(sorted.begin(), sorted.end());
    // The texts were copied into the vector first, so emptying the array does not lose them.
    texts->DeleteAll();
    for (const std::string& text : sorted)
        texts->Add(text.c_str());
}

}  // namespace

// An empty return line offers what the routine returns; any other line
// what the argument under the cursor takes.
PObjectInfo* PVisualInstructionWnd::FindValueSlot()
{
    // If the routine has no return information, the search goes on with the call around the cursor
    // instead of giving up.
    if (m_node.GetKind() == VCK_RETURN && m_node.GetTokenCount() == 0) {
        PObjectInfo* returned = m_builder.GetRoutineReturn();
        if (returned)
            return returned;
    }
    int argument = 0;
    int count = 0;
    const int cursor = m_builder.GetCursor();
    // Fills in which argument of the call the cursor is in. There is no enclosing call to look for
    // when the cursor stands before the first token.
    PVisualCode::_PData* call =
        cursor >= 0 ? m_node.GetEnclosingCall(cursor, &argument, &count) : nullptr;
    return call && call->cls ? call->cls->GetParam(call->memberIndex, argument) : nullptr;
}

// Adds the names of the edited class's objects, then the routine's parameters and locals, as far
// as their class fits the slot. The result is how many were added, which FillValueList uses to
// decide about sorting.
int PVisualInstructionWnd::ListFittingObjects(const PObjectDefinition* slotClass,
                                              SStringArray* texts) const
{
    int added = 0;
    PVisualDlg* dlg = m_builder.GetClass();
    for (int i = 0; dlg && i < dlg->GetObjectCount(); ++i) {
        if (Fits(dlg->GetObjectAt(i)->GetClass(), slotClass)) {
            texts->Add(dlg->GetObjectAt(i)->GetName());
            ++added;
        }
    }
    PVisualRou* routine = m_builder.GetRoutine();
    const int variables = routine ? routine->GetParamCount() + routine->GetLocalCount() : 0;
    for (int i = 0; i < variables; ++i) {
        PVisualObj* variable = i < routine->GetParamCount()
                                   ? routine->GetParam(i)
                                   : routine->GetLocal(i - routine->GetParamCount());
        if (Fits(variable->GetClass(), slotClass)) {
            texts->Add(variable->GetName());
            ++added;
        }
    }
    return added;
}

void PVisualInstructionWnd::FillValueList()
{
    PObjectInfo* slot = FindValueSlot();
    // Runs on every info update, so the list is left as it is while the cursor stays in the same
    // argument. The slot's pointer is the only thing compared.
    if (slot == m_valueSlot && m_valueList.GetHandle())
        return;
    m_valueSlot = slot;
    m_valueList.ResetContent();
    m_valueList.Enable(false);
    if (!slot)
        return;
    PObjectDefinition* slotClass = slot->GetDefinition();
    const bool nullable = CanHoldNull(slotClass);
    SStringArray texts;
    // Put in before the engine's values, which are appended to the same array.
    if (nullable)
        texts.Add("null");
    if (slot->IsBoolHint()) {
        texts.Add("true");
        texts.Add("false");
    }
    int allowed = m_builder.ListSlotValues(slot, true, &texts);
    if (nullable)
        allowed += ListFittingObjects(slotClass, &texts);
    if (texts.GetCount() == 0)
        return;
    // Counts only the engine's values and the fitting names. When there are none, the fixed order
    // null, true, false stays; otherwise everything is sorted together.
    if (allowed > 0)
        SortBytewise(&texts);
    // This heading takes index 0, which OnValueChosen treats as no choice. It is added after
    // sorting so that it stays on top.
    m_valueList.InsertItem(-1, " >> Select a value");
    for (int i = 0; i < texts.GetCount(); ++i)
        m_valueList.InsertItem(-1, TextOf(texts.Get(i)));
    m_valueList.SetCurSel(0);
    m_valueList.Enable(true);
}

// Text for what the mouse hovers over takes precedence over the call tip. The text is kept in
// m_infoText even while the info line has no window yet.
void PVisualInstructionWnd::UpdateInfoLine()
{
    FillValueList();
    SString text = HoverInfoText();
    if (text.IsEmpty())
        text = CallTipText();
    m_infoText = text;
    if (m_infoLine.GetHandle())
        m_infoLine.SetText(TextOf(text));
}

void PVisualInstructionWnd::OnValueChosen()
{
    const int index = m_valueList.GetCurSel();
    // Index 0 is the heading, and a negative index means no selection.
    if (index <= 0)
        return;
    // Read before the list goes back to its heading and before the insertion, whose refresh can
    // refill the list for another slot. Going back to the heading also lets the same value be
    // chosen twice in a row.
    const SString text = m_valueList.GetItemText(index);
    m_valueList.SetCurSel(0);
    if (m_builder.InsertValue(TextOf(text)))
        FocusCodeLine();
}

// Sets each button explicitly, down or up, because a check made by message instead of a click has
// to release the previous button as well.
void PVisualInstructionWnd::CheckKindButton(int id)
{
    for (const KindButton& button : kKindButtons)
        m_kindBar.SendMessage(TB_CHECKBUTTON, WPARAM(button.id), MAKELONG(button.id == id, 0));
}

int PVisualInstructionWnd::CheckedKindButton() const
{
    for (const KindButton& button : kKindButtons) {
        if (m_kindBar.IsButtonChecked(button.id))
            return button.id;
    }
    return 0;
}

// Enables the buttons that the line's kind may be switched to and presses the one it has now. For
// an if line these are Standard, if, while and return. It is called only when a line is opened, so
// switching to while in between does not narrow the choice.
void PVisualInstructionWnd::SyncKindBar()
{
    const KindSwitch* found = nullptr;
    for (const KindSwitch& row : kKindSwitches) {
        if (row.kind == m_node.GetKind())
            found = &row;
    }
    if (found) {
        for (const KindButton& button : kKindButtons) {
            bool enabled = false;
            for (int kind : found->enabled)
                enabled = enabled || (kind != VCK_NONE && kind == button.kind);
            m_kindBar.EnableButton(button.id, enabled);
            if (button.kind == m_node.GetKind())
                CheckKindButton(button.id);
        }
    }
    ApplyKind();
}

// The pressed button is the source of the kind: it is copied into the node, and the refresh then
// checks the line again under that kind.
void PVisualInstructionWnd::ApplyKind()
{
    const int kind = KindOfButton(CheckedKindButton());
    if (kind != VCK_NONE)
        m_node.SetKind(kind);
    m_builder.Refresh();
}

// Besides the coloured mark this sets the OK button, whose enabled state is where AcceptModal
// later reads the validity.
void PVisualInstructionWnd::SetValid(bool valid)
{
    m_mark.SetBackColor(valid ? kValidColour : kInvalidColour);
    m_mark.Redraw();
    m_ok.Enable(valid);
}

// The builder may refresh before the window exists, and the code line is created only in Build,
// hence the two tests.
void PVisualInstructionWnd::OnLineRefreshed()
{
    if (!GetHandle())
        return;
    SetValid(m_builder.IsValid());
    UpdateInfoLine();
    if (m_codeLine) {
        m_codeLine->ScrollToCursor();
        m_codeLine->Redraw();
    }
}

// Loads a line into the window, which is reused from one line to the next. The node must be copied
// before the builder is reset, and the lists need the context that EditLine has set. SyncKindBar
// comes last, as it ends in the refresh that shows the line.
void PVisualInstructionWnd::Open(PVisualCode* node)
{
    m_node.CopyFrom(node, true);
    m_builder.Reset(m_start);
    if (m_codeLine) {
        m_codeLine->SetHover(-1);
        m_codeLine->SetFocus();
    }
    FillObjectList();
    SyncKindBar();
}

bool PVisualInstructionWnd::EditLine(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine,
                                     PVisualCode* node, int startToken)
{
    if (!node || !CreateFor(m_owner))
        return false;
    // Must come before DoModal: the loop's start message runs Open, which fills the lists from
    // this class and routine.
    m_builder.SetContext(dlg, object, routine);
    SetStartItem(startToken);
    // The window stays visible while its loop runs; it hides once ended.
    if (DoModal(0, reinterpret_cast<LPARAM>(node), false, nullptr, true) != 0)
        return false;
    // Only the line itself was edited, so the caller's own child nodes are set aside, taken out of
    // the node without being deleted, and put back in their order after the copy. The edited
    // copy's children are deleted first, so an if with 3 lines inside ends up with the same 3
    // nodes and no duplicates.
    SArray<PVisualCode*> children;
    for (int i = 0; i < node->GetChildCount(); ++i)
        children.Add(node->GetChild(i));
    node->GetChildren().RemoveAll();
    m_node.GetChildren().DeleteAll();
    node->CopyFrom(&m_node, true);
    for (int i = 0; i < children.GetCount(); ++i)
        node->GetChildren().Add(children.Get(i));
    return true;
}

// The text is both input and output. Null is refused, and a text without a buffer is passed on as
// an empty one.
bool PVisualInstructionWnd::EditComment(SString* text)
{
    if (!text)
        return false;
    return PVisualParam::Run(m_document, m_owner, text->GetBuffer() ? text->GetBuffer() : "", true,
                             true, true, false, text);
}

// Relies on SetValid having enabled or disabled OK after the last refresh, and does not check the
// line again.
bool PVisualInstructionWnd::AcceptModal()
{
    if (m_ok.IsEnabled())
        return true;
    MessageBox("The instruction is not valid.", "Error", MB_OK | MB_ICONWARNING);
    return false;
}

// Cases that end in break go on to the base class after the work here; only the modal start and a
// plain Ctrl+Enter return early.
LRESULT PVisualInstructionWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        Build();
        break;
    // The frame passes the focus on to the code line, so typing goes there when the window is
    // activated.
    case WM_SETFOCUS:
        if (m_codeLine && m_codeLine->GetHandle())
            m_codeLine->SetFocus();
        break;
    case SWM_MODAL_START:
        // The pointer is the node that EditLine handed to DoModal.
        Open(reinterpret_cast<PVisualCode*>(lParam));
        return 0;
    case SWM_MODAL_ENTER: {
        const int modifiers = ReadModifiers();
        // Ctrl+Enter belongs to the code line, whose key-down follows.
        if ((modifiers & SKeyboard::SC_CTRL) && !(modifiers & SKeyboard::SC_SHIFT))
            return 0;
        break;
    }
    case WM_KEYDOWN:
    case SWM_KEY_DOWN:
        if (wParam == VK_F1 && m_document->GetHost())
            m_document->GetHost()->RunHelpKey([this] { ShowTokenHelp(); });
        break;
    case SCM_MEDIA:
        if (reinterpret_cast<SWnd*>(wParam) == &m_helpButton)
            OnHelpButton(reinterpret_cast<const MouseEventRecord*>(lParam));
        break;
    case SCM_EXLIST:
    case SCM_EXLIST + 3: {
        // Space or a double click on an entry picks it.
        const SWnd* list = reinterpret_cast<SWnd*>(wParam);
        // The key message reports any key, and only Space picks; the other message is the double
        // click and carries no such condition.
        if (msg == SCM_EXLIST && lParam != VK_SPACE)
            break;
        if (list == &m_objectList)
            InsertSelectedObject();
        else if (list == &m_memberList)
            InsertSelectedMember();
        break;
    }
    case SCM_COMBO + 1:
        if (reinterpret_cast<SWnd*>(wParam) == &m_valueList)
            OnValueChosen();
        break;
    // Selection changes. The object list needs no flag test here, because FillMemberList makes it
    // itself.
    case SCM_EXLIST + 2:
        if (reinterpret_cast<SWnd*>(wParam) == &m_objectList)
            FillMemberList();
        else if (reinterpret_cast<SWnd*>(wParam) == &m_memberList && !m_filling)
            ShowHelp();
        break;
    // A category refills the lists, a kind changes the node, and an operator or keyword is
    // inserted by its id. After an insertion the focus returns to the code line so that typing can
    // go on.
    case SCM_TOOLBAR: {
        const SWnd* bar = reinterpret_cast<SWnd*>(wParam);
        if (bar == &m_categoryBar) {
            FillObjectList();
        } else if (bar == &m_kindBar) {
            ApplyKind();
        } else if (bar == &m_operatorBar || bar == &m_keywordBar) {
            m_builder.InsertById(int(lParam));
            if (m_codeLine)
                m_codeLine->SetFocus();
        }
        break;
    }
    default:
        break;
    }
    return PVisualModal::OnMessage(msg, wParam, lParam);
}
