// The IDE's dialog editor with in-tree plug-in modules and the recording
// fake host: which modules become controls, that each is started once per
// process, the main window following the selection, the resource choice
// lists, identifier values and the grid preference shared by every editor.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "DialogBuilder.h"
#include "FakeIdeHost.h"
#include "PDialogEditor.h"
#include "PModuleControls.h"
#include "PPreference.h"
#include "PSource.h"
#include "SDialog.h"
#include "SFileMem.h"
#include "SdkFixture.h"

namespace {

using Record = SDialogEditor::_SCtrl;

std::string Text(const SString& text)
{
    // The length is passed along with the buffer, so a text is compared whole and not cut at a
    // zero byte. A null buffer is read as an empty literal, which relies on such a string
    // reporting length 0.
    return std::string(text.GetBuffer() ? text.GetBuffer() : "", size_t(text.GetLength()));
}

// Falls back to the current directory when the variable is not set. The closing backslash is part
// of the result, so callers append the bare file name.
std::string ModuleFolder()
{
    const char* folder = getenv("MIVOKA_DIALOG_MODULES");
    return std::string(folder ? folder : ".") + "\\";
}

// How often the module file was started in this process.
int Starts(const char* file)
{
    char value[32] = "0";
    std::string key = std::string("MODULE_STARTS_") + file;
    // The counter is a variable of the process environment, which outlives a single test. An unset
    // variable makes the call return 0, which counts as no start.
    if (!GetEnvironmentVariableA(key.c_str(), value, sizeof(value)))
        return 0;
    return atoi(value);
}

Record* AddKind(SDialogEditor& designer, int kind, const char* name)
{
    Record source;
    source.Kind = short(kind);
    source.Name = name;
    // The source record ends with this function, so the tests go on with the returned pointer and
    // check it for null before they use it.
    return designer.AddControl(&source, true, true, false);
}

// One dialog editor as the document sets it up, with its two side pages.
struct EditorWindow {
    explicit EditorWindow(IdeHost* host) : editor(host) {}
    // Members would be destroyed in reverse order, tools and sheet before the editor that was
    // given their handles. Destroying the windows by hand makes the editor go first.
    ~EditorWindow()
    {
        editor.Destroy();
        sheet.Destroy();
        tools.Destroy();
    }
    // Places the editor at the top and its two pages side by side below it. One set is 300 wide,
    // so two fit into the 640 wide parent: left 0 covers 0 to 300 and left 320 covers 320 to 620.
    // Returns false at the first window that fails, leaving the document unset.
    bool Create(HWND parent, int left)
    {
        RECT box = {left, 0, left + 300, 300};
        RECT side = {left, 300, left + 150, 560};
        RECT right = {left + 150, 300, left + 300, 560};
        if (!editor.CreateChild(WS_CHILD | WS_VISIBLE, 0, &box, parent, 100) ||
            !sheet.CreateChild(WS_CHILD | WS_VISIBLE, 0, &side, parent, 101) ||
            !tools.CreateChild(WS_CHILD | WS_VISIBLE, 0, &right, parent, 102))
            return false;
        // The page handles exist only once the CreateChild calls above have succeeded, so the
        // editor cannot be told of them earlier.
        editor.SetPanels(sheet.GetHandle(), tools.GetHandle());
        editor.NewDocument();
        return true;
    }
    PDialogEditor editor;
    SWnd sheet;
    SWnd tools;
};

class DialogEditorTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        // Seven names are offered, in this order. The tests expect just Pok_Accepted and Ext_Dial
        // to come out as controls, and the index checks depend on Pok_Accepted standing before
        // Ext_Dial.
        const char* files[] = {"Pok_Short", "Pok_Accepted", "Pok_Lower", "Pok_OldVersion", "Pok_NoControl",
                               "Ext_Dial", "Missing"};
        for (const char* file : files)
            host.modules.Add((ModuleFolder() + file + ".pok").c_str());
        // A null value removes the variable, so Starts begins at 0 although earlier tests in the
        // same process may have started the same modules.
        for (const char* file : files)
            SetEnvironmentVariableA((std::string("MODULE_STARTS_") + file).c_str(), nullptr);
        // Every test reads the module files anew.
        PModuleControls::Refresh();
        // The host holds a pointer to the fixture's own object, so a change an editor makes
        // through the host can be read back from preferences.
        host.preferences = &preferences;
        preferences.grid = true;
        preferences.snap = true;
        RECT frame = {20, 20, 660, 600};
        // A failed assertion here leaves SetUp, and gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(parent.Create(WS_POPUP | WS_VISIBLE, "dialogs", 0, &frame, nullptr, nullptr, 0,
                                  GetModuleHandleA(nullptr)));
    }
    void TearDown() override
    {
        // The editor windows are locals of the test bodies and are already gone here, so the
        // parent ends after its children.
        parent.Destroy();
        SdkTest::TearDown();
    }

    idefakes::FakeIdeHost host;
    PPreference preferences;
    SWnd parent;
};

TEST_F(DialogEditorTest, OnlyWellFormedControlModulesBecomeControlKinds)
{
    EditorWindow window(&host);
    ASSERT_TRUE(window.Create(parent.GetHandle(), 0));
    window.editor.ApplyPreferences(&preferences);
    const SStringArray& names = window.editor.GetExternNames();
    ASSERT_EQ(names.GetCount(), 2);
    EXPECT_EQ(Text(names.Get(0)), "Pok_A");
    EXPECT_EQ(Text(names.Get(1)), "Ext_Dial");
    // Names and files are parallel lists: the same index gives a control's name and the module
    // file it came from. The two may differ, as Pok_A from Pok_Accepted.pok shows.
    EXPECT_EQ(Text(window.editor.GetExternFiles().Get(0)), "Pok_Accepted.pok");
    EXPECT_EQ(Text(window.editor.GetExternFiles().Get(1)), "Ext_Dial.pok");
    // Property names that are no constant names are skipped, the rest kept.
    const SStringArray& definitions = window.editor.GetExternDefinitions();
    ASSERT_EQ(definitions.GetCount(), 4);
    // A definition holds control name, property key, label and editor type, separated by the byte
    // 1. The literals are split after each \x01 because a hex escape takes in all hex digits that
    // follow: the E of EXTERN or the C of Colour would otherwise become part of the number.
    EXPECT_EQ(Text(definitions.Get(0)), "Pok_A\x01" "EXTERN_EXTRA_COLOR\x01" "Colour\x01" "edit_int");
    EXPECT_EQ(Text(definitions.Get(1)), "Pok_A\x01" "EXTERN_EXTRA_SHOWN\x01" "Shown\x01" "bool");
    // Both modules have a property EXTERN_EXTRA_SHOWN, so the key alone is ambiguous and the
    // control name in front tells the two apart.
    EXPECT_EQ(Text(definitions.Get(3)), "Ext_Dial\x01" "EXTERN_EXTRA_SHOWN\x01" "Shown\x01" "bool");
    // The module control's toolbox name.
    SPanelCtrl::_SButton* button = window.editor.GetToolbox()->FindButton(0, KIND_EXTERN);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Text(button->name), "Pok-Apps && Extensions");
    EXPECT_EQ(Text(window.editor.GetTypeDisplayName(KIND_EXTERN)), "Pok-Apps && Extensions");
}

TEST_F(DialogEditorTest, EachModuleStartsOnceAcrossEditorsAndPreferenceChanges)
{
    {
        // Both editors live until the end of this block, which is what holds back the refresh
        // requested inside it.
        EditorWindow first(&host);
        EditorWindow second(&host);
        ASSERT_TRUE(first.Create(parent.GetHandle(), 0));
        ASSERT_TRUE(second.Create(parent.GetHandle(), 320));
        // Three rounds over two editors make six calls, yet each module's counter must stay at 1.
        for (int i = 0; i < 3; i++) {
            first.editor.ApplyPreferences(&preferences);
            second.editor.ApplyPreferences(&preferences);
        }
        EXPECT_EQ(Starts("Pok_Accepted"), 1);
        EXPECT_EQ(Starts("Ext_Dial"), 1);
        // A refresh waits until no editor can draw with the modules.
        PModuleControls::Refresh();
        first.editor.ApplyPreferences(&preferences);
        EXPECT_EQ(Starts("Pok_Accepted"), 1);
        EXPECT_EQ(first.editor.GetExternNames().GetCount(), 2);
    }
    EditorWindow third(&host);
    ASSERT_TRUE(third.Create(parent.GetHandle(), 0));
    third.editor.ApplyPreferences(&preferences);
    // One start in the block above and one for the refresh that could take effect after both
    // editors were gone make 2. A value of 1 would mean that the waiting refresh was lost.
    EXPECT_EQ(Starts("Pok_Accepted"), 2);
    EXPECT_EQ(third.editor.GetExternNames().GetCount(), 2);
}

TEST_F(DialogEditorTest, AModuleControlIsDrawnByItsModule)
{
    EditorWindow window(&host);
    ASSERT_TRUE(window.Create(parent.GetHandle(), 0));
    window.editor.ApplyPreferences(&preferences);
    Record* control = AddKind(window.editor, KIND_EXTERN, "Gauge");
    ASSERT_NE(control, nullptr);
    // Module controls share the one kind KIND_EXTERN, so this property has to say which of them
    // the record stands for.
    control->SetProperty("EXTERN_NAME", "Pok_A");
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen, not dc: a new memory context holds a monochrome
    // bitmap, and one made to match it could not show red.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
    HGDIOBJ old = SelectObject(dc, bitmap);
    control->Width = 40;
    control->Height = 40;
    PDialogEditor::DrawModuleControl(dc, control, &window.editor, "");
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 0, 0));
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

TEST_F(DialogEditorTest, TheMainWindowFollowsTheSelection)
{
    EditorWindow window(&host);
    ASSERT_TRUE(window.Create(parent.GetHandle(), 0));
    window.editor.ApplyPreferences(&preferences);
    Record* ok = AddKind(window.editor, KIND_BUTTON, "OK");
    ASSERT_NE(ok, nullptr);
    // Adding the control may itself report to the host. Clearing the log here makes the text found
    // below come from the selection.
    host.calls.clear();
    window.editor.SelectOnly(ok);
    EXPECT_NE(host.Calls().find("SetStatusText(OK (BUTTON))"), std::string::npos) << host.Calls();
    host.calls.clear();
    window.editor.SelectOnly(nullptr);
    // The handler is also called directly, so the empty status text is expected whichever of the
    // two calls reports it.
    window.editor.OnSelectionChanged(ok, nullptr);
    EXPECT_NE(host.Calls().find("SetStatusText()"), std::string::npos) << host.Calls();
    host.calls.clear();
    window.editor.OnControlDoubleClick(ok);
    // The whole log is compared here, not searched: a double click must make this one call and no
    // other.
    EXPECT_EQ(host.Calls(), "ShowPropertiesTab");
}

TEST_F(DialogEditorTest, ResourcePropertiesOfferAnEmptyChoiceWithoutFiles)
{
    EditorWindow window(&host);
    ASSERT_TRUE(window.Create(parent.GetHandle(), 0));
    window.editor.ApplyPreferences(&preferences);
    struct Case {
        int kind;
        const char* name;
        std::vector<const char*> keys;
    } cases[] = {
        {KIND_LABEL, "Caption", {"LABEL_TEXT", "LABEL_IMAGE"}},
        // The designer's media control keeps its normal skin in MEDIA_IMAGE.
        {KIND_MEDIA, "Player",
         {"MEDIA_TEXT", "MEDIA_IMAGE", "MEDIA_BUTTONOVER", "MEDIA_BUTTONPUSH", "MEDIA_BUTTONCHECK",
          "MEDIA_BUTTONDISABLED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record* record = AddKind(window.editor, c.kind, c.name);
        ASSERT_NE(record, nullptr);
        window.editor.SelectOnly(record);
        SPropertyCtrl* sheet = window.editor.GetPropertySheet();
        // The group is looked up anew for each record, after it was selected, because the sheet
        // shows the properties of the current selection.
        int group = sheet->FindGroup("$RESOURCE");
        ASSERT_GE(group, 0);
        for (const char* key : c.keys) {
            SCOPED_TRACE(key);
            SPropertyCtrl::_SItem* item = sheet->FindItem(group, key);
            ASSERT_NE(item, nullptr);
            ASSERT_EQ(item->choices.GetCount(), 1);
            EXPECT_EQ(Text(item->choices.Get(0)), "|\x97\x97");
        }
    }
}

TEST_F(DialogEditorTest, IdentifierValuesComeFromTheProjectsTables)
{
    PSource source;
    source.AddIdentifier("ID_HEX", "0x1F");
    source.AddIdentifier("ID_DEC", "31");
    source.AddIdentifier("ID_HUGE", "0xFFFFFFFFFF");
    source.AddIdentifier("ID_LOW", "-99999999999");
    source.AddIdentifier("ID_WORD", "abc");
    host.source = &source;
    // The editor never gets a window here: the lookup needs just the host and its source.
    PDialogEditor editor(&host);
    // 0x1F is 16 + 15 = 31, the same as the decimal entry. Numbers beyond the int range stop at
    // its ends instead of wrapping. An unknown name, a name in the wrong case and a text that is
    // no number all give 0, so a caller cannot tell these from a real 0.
    struct Case {
        const char* name;
        int value;
    } cases[] = {{"ID_HEX", 31},         {"ID_DEC", 31},          {"ID_NONE", 0}, {"id_hex", 0},
                 {"ID_HUGE", INT_MAX},   {"ID_LOW", INT_MIN},     {"ID_WORD", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor.GetIdValue(c.name), c.value);
    }
}

TEST_F(DialogEditorTest, TheGridSwitchReachesEveryOtherDialogEditor)
{
    EditorWindow first(&host);
    EditorWindow second(&host);
    ASSERT_TRUE(first.Create(parent.GetHandle(), 0));
    ASSERT_TRUE(second.Create(parent.GetHandle(), 320));
    first.editor.ApplyPreferences(&preferences);
    second.editor.ApplyPreferences(&preferences);
    // Shows that the switch is on in the second editor beforehand, so that finding it off at the
    // end is a real change.
    ASSERT_TRUE(second.editor.GetToolbox()->IsButtonChecked(3, 0));
    host.calls.clear();
    SPanelCtrl* toolbox = first.editor.GetToolbox();
    SPanelCtrl::_SButton* grid = toolbox->FindButton(3, 0);
    ASSERT_NE(grid, nullptr);
    // Calls the handler directly instead of clicking with the mouse. Group 3 holds the grid switch
    // as button 0 and the snap switch as button 1.
    static_cast<SDialogEditor::_SPanelCtrl*>(toolbox)->OnButtonClick(3, 0, grid);
    EXPECT_FALSE(preferences.grid);
    EXPECT_TRUE(preferences.snap);
    EXPECT_NE(host.Calls().find("ApplyPreferencesToDocs(kind)"), std::string::npos) << host.Calls();
    // What the main window does on that call: the other dialog editors take
    // the preferences again.
    second.editor.ApplyPreferences(&preferences);
    EXPECT_FALSE(second.editor.GetToolbox()->IsButtonChecked(3, 0));
    EXPECT_TRUE(second.editor.GetToolbox()->IsButtonChecked(3, 1));
}

TEST_F(DialogEditorTest, WhatItSavesBuildsIntoALiveDialog)
{
    EditorWindow window(&host);
    ASSERT_TRUE(window.Create(parent.GetHandle(), 0));
    window.editor.ApplyPreferences(&preferences);
    ASSERT_NE(AddKind(window.editor, KIND_BUTTON, "OK"), nullptr);
    ASSERT_NE(AddKind(window.editor, KIND_LABEL, "Caption"), nullptr);
    SFileMem saved;
    ASSERT_TRUE(window.editor.Save(&saved));
    // Writing leaves the position at the end of the stream, so it is set back to the start before
    // the dialog is read from it.
    saved.Begin();
    SDialog dialog;
    ASSERT_TRUE(BuildDialog(nullptr, 0, &saved, &dialog, nullptr, true, nullptr, nullptr, nullptr, nullptr, false));
    EXPECT_NE(dialog.GetControlByName("OK"), nullptr);
    EXPECT_NE(dialog.GetControlByName("Caption"), nullptr);
    dialog.Destroy();
}

}  // namespace
