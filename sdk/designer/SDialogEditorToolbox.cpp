// The designer's panels (property sheet and toolbox), the toolbox's groups
// and the commands behind them, the context menu with its tab-page
// submenus, and the test of the dialog being designed.
#include <cstdio>
#include <cstdlib>

#include "ControlFactory.h"
#include "DialogBuilder.h"
#include "SDialogEditor.h"
#include "SFileMem.h"

namespace {

const int kAnchorFollowParent = 0x44;
// Lowest id handed to the tab-page items. MenuCommand sends every id from here up to
// TabPageCommand, so the fixed items (10 to 15) and the external controls (1000 to 1999) must stay
// below it.
const int kFirstTabCommand = 3000;
// Menu ids travel in 16 bits.
const int kLastMenuId = 0xFFFF;

// One fixed button of a toolbox group: id is its number inside the group, and key is the text key
// that FillToolbox resolves through GetText.
struct ToolButton {
    int id;
    const char* key;
    bool separatorAfter;
};

// The ids carry meaning elsewhere: OnButtonClick hands them straight to Align, and UpdateToolbox
// enables them by range (0 to 5 for a single control, 13 at all times). Renumbering a button means
// changing both.
const ToolButton kAlignmentButtons[] = {
    {0, "#LEFT", false},     {1, "#RIGHT", false},     {2, "#TOP", false},      {3, "#BOTTOM", false},
    {4, "#HCENTER", false},  {5, "#VCENTER", true},    {6, "#HSPACE", false},   {7, "#VSPACE", false},
    {8, "#NOHSPACE", false}, {9, "#NOVSPACE", true},   {10, "#WIDTH", false},   {11, "#HEIGHT", false},
    {12, "#SIZE", false},    {13, "#CROP", false},
};
// These ids are matched one by one in OnButtonClick, and UpdateToolbox relies on 0 and 1 being the
// two that also work on several controls.
const ToolButton kOrderButtons[] = {
    {0, "#FRONT", false}, {1, "#BACK", true}, {2, "#FORWARD", false}, {3, "#BACKWARD", false}};
// Buttons 0 and 1 are toggles whose check marks follow gridShown and snapToGrid; button 2 is a
// plain action.
const ToolButton kMiscButtons[] = {{0, "#GRID", false}, {1, "#SNAP", false}, {2, "#TEST", false}};

// The "page id " pairs of a tab's private children text.
void ReadPairs(const SString& text, SArray<POINT>* pairs)
{
    // The text "0 12 1 15 " yields (0, 12) and (1, 15), where x is the page index and y the
    // control's Id. A last number without a partner is dropped by the i + 1 test, and a null
    // buffer is read as an empty text.
    SStringArray numbers;
    numbers.Split(text.GetBuffer() ? text.GetBuffer() : "", " ");
    for (int i = 0; i + 1 < numbers.GetCount(); i += 2) {
        POINT pair = {atoi(numbers.Get(i).GetBuffer()), atoi(numbers.Get(i + 1).GetBuffer())};
        pairs->Add(pair);
    }
}

}  // namespace

// ---------------------------------------------------------------- panels

void SDialogEditor::SetPanels(HWND sheetWindow, HWND toolboxWindow)
{
    // The old panel is deleted and its pointer cleared first, so a null window simply removes the
    // panel.
    delete propertySheet;
    propertySheet = nullptr;
    if (sheetWindow) {
        propertySheet = new _SPropertyCtrl(this);
        RECT box;
        ::GetClientRect(sheetWindow, &box);
        propertySheet->Create("", WS_CHILD, 0, &box, sheetWindow, 0);
        propertySheet->SetAnchor(kAnchorFollowParent);
        propertySheet->SetCellWidth(100);
        propertySheet->ShowWindow(SW_SHOWNA);
    }
    ResetTexts();
    delete toolbox;
    toolbox = nullptr;
    if (toolboxWindow) {
        toolbox = new _SPanelCtrl(this);
        RECT box;
        ::GetClientRect(toolboxWindow, &box);
        toolbox->Create("", WS_CHILD, 0, &box, toolboxWindow, 0);
        toolbox->SetAnchor(kAnchorFollowParent);
        // The buttons must exist before UpdateToolbox can set their states. Both steps run while
        // the panel is still hidden, and ShowWindow comes last.
        FillToolbox(toolbox);
        UpdateToolbox(toolbox);
        toolbox->ShowWindow(SW_SHOWNA);
    }
    sheetParent = sheetWindow;
    toolboxParent = toolboxWindow;
}

bool SDialogEditor::SetToolboxImages(SFile* controlsStrip, SFile* alignment, SFile* order, SFile* misc)
{
    // The images go to an existing toolbox, so SetPanels has to be called with a toolbox window
    // first.
    if (!toolbox)
        return false;
    SFile* strips[4] = {controlsStrip, alignment, order, misc};
    for (int i = 0; i < 4; ++i) {
        SImageList list;
        // The new strip replaces the stored one only after it has loaded. A null or unreadable
        // strip keeps the images of an earlier call, and the group is given the stored handle
        // either way.
        if (strips[i] && list.LoadStrip(strips[i], 16, 16))
            toolboxImages[i].Swap(list);
        toolbox->SetGroupImageList(i, toolboxImages[i].GetHandle());
    }
    return true;
}

bool SDialogEditor::RefreshToolbox()
{
    if (!toolbox || !toolbox->GetHandle())
        return false;
    UpdateToolbox(toolbox);
    return true;
}

void SDialogEditor::FillToolbox(SPanelCtrl* panel)
{
    if (!panel)
        return;
    panel->AddGroup(0, GetText("#CONTROLS").GetBuffer(), toolboxImages[0].GetHandle());
    // Button 0 stands for no tool. Control kinds start at 1, so a button's id is also its index in
    // kControlKindTable and the value OnButtonClick passes to SetTool.
    panel->AddButton(0, 0, "Selection");
    for (int kind = 1; kind < KIND_COUNT; ++kind)
        panel->AddButton(0, kind, kControlKindTable[kind].caption);
    // The id of each group is also its index in toolboxImages, the same order in which
    // SetToolboxImages takes its strips.
    struct GroupOfButtons {
        int id;
        const char* title;
        const ToolButton* buttons;
        int count;
    } groups[] = {
        {1, "#ALIGNMENT", kAlignmentButtons, int(sizeof kAlignmentButtons / sizeof *kAlignmentButtons)},
        {2, "#ORDER", kOrderButtons, int(sizeof kOrderButtons / sizeof *kOrderButtons)},
        {3, "#MISC", kMiscButtons, int(sizeof kMiscButtons / sizeof *kMiscButtons)},
    };
    for (const GroupOfButtons& group : groups) {
        panel->AddGroup(group.id, GetText(group.title).GetBuffer(), toolboxImages[group.id].GetHandle());
        for (int i = 0; i < group.count; ++i) {
            panel->AddButton(group.id, group.buttons[i].id, GetText(group.buttons[i].key).GetBuffer());
            if (group.buttons[i].separatorAfter)
                panel->AddSeparator(group.id);
        }
    }
    // A negative currentTool means plain selection, shown as button 0, so a rebuilt toolbox still
    // shows the tool in use.
    panel->SelectButton(0, currentTool < 0 ? 0 : currentTool);
}

void SDialogEditor::UpdateToolbox(SPanelCtrl* panel)
{
    if (!panel)
        return;
    _SCtrl* first = FirstSelected();
    // When the dialog itself is the first selected record, no control counts as selected.
    int n = first == dialog ? 0 : selection.GetCount();
    for (int b = 0; b <= 13; ++b) {
        // With no control only button 13 is enabled, with one control 0 to 5 and 13, and with two
        // or more all fourteen.
        bool on = n >= 2 || (n == 1 && b <= 5) || b == 13;
        panel->EnableButton(1, b, on, false, false);
    }
    for (int b = 0; b <= 3; ++b) {
        // A single control can use all four order buttons; several at once can only go to the
        // front or the back.
        bool on = n == 1 || (n >= 2 && b <= 1);
        panel->EnableButton(2, b, on, false, false);
    }
    panel->SetButtonChecked(3, 0, gridShown != 0);
    panel->SetButtonChecked(3, 1, snapToGrid != 0);
    if (panel->GetHandle())
        panel->Redraw();
}

void SDialogEditor::_SPanelCtrl::OnButtonClick(int groupId, int buttonId, _SButton* button)
{
    SDialogEditor* d = designer;
    switch (groupId) {
    case 0:
        // The tool changes only if the panel accepts the selection, and button 0 is turned back
        // into -1, the value for no tool.
        if (SelectButton(0, buttonId))
            d->SetTool(buttonId == 0 ? -1 : buttonId);
        break;
    case 1:
        d->Align(buttonId);
        if (d->GetHandle())
            d->Redraw();
        break;
    case 2:
        if (buttonId == 0)
            d->BringToFront();
        else if (buttonId == 1)
            d->SendToBack();
        else if (buttonId == 2)
            d->MoveForward();
        else if (buttonId == 3)
            d->MoveBackward();
        if (d->GetHandle())
            d->Redraw();
        break;
    case 3:
        if (buttonId == 0) {
            // The new state is the opposite of the button's check mark. The designer's setting
            // follows only when the button took the change, which keeps the two in step.
            bool now = !IsButtonChecked(3, 0);
            if (SetButtonChecked(3, 0, now))
                d->SetShowGrid(now);
        } else if (buttonId == 1) {
            bool now = !IsButtonChecked(3, 1);
            if (SetButtonChecked(3, 1, now))
                d->SetSnap(now);
        } else if (buttonId == 2) {
            d->TestDialog();
        }
        break;
    default:
        break;
    }
    // Called for every group, unknown ones included, after the built-in action has been carried
    // out.
    d->OnToolboxClick(this, groupId, buttonId, button);
}

// ---------------------------------------------------------------- context menu

bool SDialogEditor::HasTabPages(const _SCtrl* record) const
{
    return record && record->Kind == KIND_TAB && !record->GetProperty("TAB_CONTENT").IsEmpty();
}

void SDialogEditor::ShowContextMenu(POINT point)
{
    if (!contextMenu.GetHandle())
        return;
    // The menu is rebuilt on each call, so its captions, grey states and tab pages match the
    // present selection.
    contextMenu.RemoveAllItems();
    _SCtrl* first = FirstSelected();
    // The dialog being designed can be selected but not cut or copied.
    bool canCut = first && first != dialog;
    contextMenu.InsertItem(10, GetText("@CUT").GetBuffer(), -1, -1, 0, false, !canCut);
    contextMenu.InsertItem(11, GetText("@COPY").GetBuffer(), -1, -1, 0, false, !canCut);
    contextMenu.InsertItem(12, GetText("@PASTE").GetBuffer(), -1, -1, 0, false, !CanPaste());
    contextMenu.InsertSeparator(0, -1);
    contextMenu.InsertItem(13, GetText("@SELECTALL").GetBuffer(), -1, -1, 0, false, false);
    // The submenus of the previous call are dropped only now that the menu holding them has been
    // emptied. The command list goes with them, because its ids are about to be handed out again.
    tabMenus.DeleteAll();
    tabCommands.RemoveAll();
    if (HasTabPages(first)) {
        SStringArray pages;
        SplitItems(first->GetProperty("TAB_CONTENT"), &pages);
        SArray<POINT> pairs;
        ReadPairs(first->GetProperty("TAB_CHILDREN_PRIVATE"), &pairs);
        if (pages.GetCount() > 0)
            contextMenu.InsertSeparator(0, -1);
        // Ids run on across the pages. With two pages and three controls, one of them the tab,
        // page 0 gets 3000 for selecting it and 3001 and 3002 for the other two controls, and page
        // 1 gets 3003 to 3005. Both loops stop once the 16-bit range is used up.
        int nextId = kFirstTabCommand;
        for (int k = 0; k < pages.GetCount() && nextId <= kLastMenuId; ++k) {
            SMenu* page = new SMenu;
            page->CreatePopup(m_hwnd);
            // A control index of -1 marks the command that selects the page itself.
            TabCommand select = {nextId, k, -1, false};
            page->InsertItem(nextId++, GetText("@SELECTTAB").GetBuffer(), -1, -1, 0, false, false);
            tabCommands.Add(select);
            page->InsertSeparator(0, -1);
            for (int i = 0; i < controls.GetCount() && nextId <= kLastMenuId; ++i) {
                _SCtrl* record = controls.Get(i);
                if (record == first)
                    continue;
                bool checked = false;
                for (int p = 0; p < pairs.GetCount(); ++p)
                    checked = checked || (pairs.Get(p).x == k && pairs.Get(p).y == record->Id);
                // The command stores the control's index in controls, not its Id, together with
                // the check state shown, so that TabPageCommand can reverse that state.
                TabCommand item = {nextId, k, i, checked};
                page->InsertItem(nextId++, record->Name.GetBuffer(), -1, -1, 0, checked, false);
                tabCommands.Add(item);
            }
            contextMenu.InsertPopupItem(0, page, pages.Get(k).GetBuffer(), -1, -1, 0, false, false);
            tabMenus.Add(page);
        }
    }
    contextMenu.InsertSeparator(0, -1);
    contextMenu.InsertItem(15, GetText("@TEST").GetBuffer(), -1, -1, 0, false, false);
    // Runs once the standard items are in place and before the menu is shown.
    OnContextMenu(&contextMenu, first);
    POINT screen = point;
    ::ClientToScreen(m_hwnd, &screen);
    contextMenu.TrackPopup(screen.x, screen.y, 0, m_hwnd);
}

void SDialogEditor::MenuCommand(int id)
{
    switch (id) {
    case 10:
        OnCut();
        return;
    case 11:
        OnCopy();
        return;
    case 12:
        OnPaste();
        return;
    case 13:
        OnSelectAll();
        return;
    case 14:
        OnDelete();
        return;
    case 15:
        TestDialog();
        return;
    default:
        break;
    }
    // The offset is removed here, so id 1005 places external control 5. Ids from 2000 to 2999 do
    // nothing.
    if (id >= 1000 && id <= 1999)
        PlaceExternControl(id - 1000);
    else if (id >= kFirstTabCommand)
        TabPageCommand(id);
}

void SDialogEditor::TabPageCommand(int id)
{
    // The commands belong to the tab that was selected when the menu was built, so they are
    // ignored if the first selected record is no longer a tab.
    _SCtrl* tab = FirstSelected();
    if (!tab || tab->Kind != KIND_TAB)
        return;
    int found = -1;
    for (int i = 0; i < tabCommands.GetCount() && found < 0; ++i) {
        if (tabCommands.Get(i).id == id)
            found = i;
    }
    if (found < 0)
        return;
    TabCommand command = tabCommands.Get(found);
    if (command.control < 0) {
        tab->SetIntProperty("TAB_SELECTION", command.page);
        FillPropertySheet(tab);
    } else if (_SCtrl* record = GetControl(command.control)) {
        // The item works as a toggle: a control checked in the menu leaves the page, an unchecked
        // one joins it.
        SetTabChild(command.page, record, !command.checked);
    }
    // Both branches change what the tab shows, so its preview window is built anew.
    tab->CreatePreviewWindow(this);
    Changed(false);
}

void SDialogEditor::SetTabChild(int page, _SCtrl* record, bool add)
{
    _SCtrl* tab = FirstSelected();
    if (!tab || tab->Kind != KIND_TAB || !record)
        return;
    SStringArray pages;
    SplitItems(tab->GetProperty("TAB_CONTENT"), &pages);
    SArray<POINT> pairs;
    ReadPairs(tab->GetProperty("TAB_CHILDREN_PRIVATE"), &pairs);
    int found = -1;
    for (int i = 0; i < pairs.GetCount() && found < 0; ++i) {
        if (pairs.Get(i).x == page && pairs.Get(i).y == record->Id)
            found = i;
    }
    SString text("");
    char pair[32];
    for (int i = 0; i < pairs.GetCount(); ++i) {
        POINT p = pairs.Get(i);
        // The whole text is rewritten, and pairs naming a page or control that no longer exists
        // are dropped on the way. Removing control 15 from page 1 turns "0 12 1 15 " into "0 12 ".
        bool keep = (add || i != found) && p.x >= 0 && p.x < pages.GetCount() && FindControlById(p.y);
        if (!keep)
            continue;
        snprintf(pair, sizeof pair, "%ld %ld ", long(p.x), long(p.y));
        text += pair;
    }
    // A pair already present was kept by the loop above, so adding it again makes no duplicate.
    if (add && found < 0) {
        snprintf(pair, sizeof pair, "%d %d ", page, int(record->Id));
        text += pair;
    }
    tab->SetProperty("TAB_CHILDREN_PRIVATE", text.GetBuffer());
    NotifyParent(0);
}

// ---------------------------------------------------------------- test

int SDialogEditor::LookupIdValue(void* designer, const char* name)
{
    // A plain function pointer cannot carry an object, so the designer arrives as an untyped
    // pointer; a null one gives 0.
    return designer ? static_cast<SDialogEditor*>(designer)->GetIdValue(name) : 0;
}

bool SDialogEditor::TestDialog()
{
    // The test runs on a saved copy of the design, so using the dialog does not touch the records
    // being edited.
    SFileMem stream;
    if (!Save(&stream))
        return false;
    // Saving leaves the position at the end of the stream; building has to read from its start.
    stream.Begin();
    SDialog test;
    bool built = BuildDialog(resources, 0, &stream, &test, m_hwnd, true, this, nullptr, nullptr, LookupIdValue,
                             false);
    // DoModal returns when the test dialog is closed. Its result is not used: the return value
    // only tells whether the dialog could be built.
    if (built)
        test.DoModal(0, 0, false, nullptr, true);
    test.Destroy();
    return built;
}
