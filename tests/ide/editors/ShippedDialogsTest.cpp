// The dialog files that ship with the IDE, the sample and the Visual
// template: each is in the form the dialog writer itself gives (so that a
// file opened and saved in the designer does not change), and the controls
// a user reaches with Tab carry the tab stop the dialog builder reads.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ControlKinds.h"
#include "DialogBuilder.h"
#include "SDialog.h"
#include "SDialogEditor.h"
#include "SFileMem.h"
#include "ScreenCopy.h"
#include "SdkFixture.h"
#include "TestPaths.h"

namespace {

std::string TreePath(const std::string& relative)
{
    return testpaths::DataDir() + "..\\..\\..\\" + relative;
}

bool ReadBytes(const std::string& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    *bytes = all.str();
    return true;
}

// The designer's own form of a dialog file's text; empty when it cannot be
// read.
std::string WrittenForm(const std::string& text, SDialogEditor* designer)
{
    SFileMem in;
    in.SetData(text.data(), int(text.size()));
    in.Begin();
    if (!designer->Load(&in))
        return std::string();
    SFileMem out;
    if (!designer->Save(&out))
        return std::string();
    return std::string(static_cast<const char*>(out.GetData()), size_t(out.GetSize()));
}

struct ShippedDialog {
    std::string name;
    std::string text;
};

// vcg\dialog.dat: a name line, the dialog's lines, a line ".".
std::vector<ShippedDialog> SplitDialogStore(const std::string& bytes, const std::string& file)
{
    std::vector<ShippedDialog> dialogs;
    std::istringstream lines(bytes);
    std::string line;
    ShippedDialog* open = nullptr;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!open) {
            dialogs.push_back({file + ":" + line, ""});
            open = &dialogs.back();
            continue;
        }
        if (line == ".") {
            open = nullptr;
            continue;
        }
        open->text += line + "\r\n";
    }
    return dialogs;
}

std::vector<ShippedDialog> AllShippedDialogs()
{
    static const char* const kFiles[] = {
        "ide\\shell\\resources\\140.dlg",   "ide\\editors\\resources\\141.dlg", "ide\\editors\\resources\\142.dlg",
        "ide\\editors\\resources\\146.dlg", "ide\\editors\\resources\\147.dlg", "ide\\editors\\resources\\148.dlg",
        "samples\\sample\\res\\dialog\\main.dlg"};
    std::vector<ShippedDialog> dialogs;
    for (const char* file : kFiles) {
        std::string bytes;
        EXPECT_TRUE(ReadBytes(TreePath(file), &bytes)) << file;
        dialogs.push_back({file, bytes});
    }
    const char kStore[] = "ide\\visual\\Templates\\Visual\\Default\\res\\vcg\\dialog.dat";
    std::string store;
    EXPECT_TRUE(ReadBytes(TreePath(kStore), &store)) << kStore;
    for (const ShippedDialog& dialog : SplitDialogStore(store, kStore))
        dialogs.push_back(dialog);
    return dialogs;
}

// The property text of the control of that name, empty when there is none.
std::string PropertiesOf(SDialogEditor* designer, const char* name)
{
    for (int i = 0; i < designer->GetControlCount(); i++) {
        const SDialogEditor::_SCtrl* record = designer->GetControl(i);
        if (record->Name == name)
            return record->Properties.GetBuffer() ? record->Properties.GetBuffer() : "";
    }
    return std::string();
}

}  // namespace

TEST(ShippedDialogs, EachIsInTheWritersOwnForm)
{
    std::vector<ShippedDialog> dialogs = AllShippedDialogs();
    ASSERT_GE(dialogs.size(), 8u);
    for (const ShippedDialog& dialog : dialogs) {
        SDialogEditor designer;
        std::string written = WrittenForm(dialog.text, &designer);
        ASSERT_FALSE(written.empty()) << dialog.name << " does not load";
        EXPECT_EQ(written, dialog.text) << dialog.name << " changes when saved";
        // No window style that the kinds do not know: the writer drops them.
        EXPECT_EQ(dialog.text.find("WS_CHILD"), std::string::npos) << dialog.name;
        EXPECT_EQ(dialog.text.find("WS_TABSTOP"), std::string::npos) << dialog.name;
        designer.ClearDocument();
    }
}

TEST(ShippedDialogs, TabStopsWhereTheUserTabs)
{
    struct Case {
        const char* dialog;  // a name of AllShippedDialogs
        const char* control;
    };
    const Case cases[] = {
        {"samples\\sample\\res\\dialog\\main.dlg", "CLOSE"},
        {"ide\\visual\\Templates\\Visual\\Default\\res\\vcg\\dialog.dat:Main", "CLOSE"},
    };
    std::vector<ShippedDialog> dialogs = AllShippedDialogs();
    for (const Case& c : cases) {
        bool found = false;
        for (const ShippedDialog& dialog : dialogs) {
            if (dialog.name != c.dialog)
                continue;
            found = true;
            SDialogEditor designer;
            ASSERT_FALSE(WrittenForm(dialog.text, &designer).empty()) << c.dialog;
            EXPECT_NE(PropertiesOf(&designer, c.control).find("TABENABLED=1\r\n"), std::string::npos)
                << c.dialog << " " << c.control;
            designer.ClearDocument();
        }
        EXPECT_TRUE(found) << c.dialog;
    }
}

namespace {

class ShippedDialogWindows : public SdkTest {};

}  // namespace

// Built as the IDE builds them, every label, radio button and check box of
// the IDE's dialogs is wide enough for its text in its own font (and, for
// the boxes and the buttons, for the box and its gap beside the text).
TEST_F(ShippedDialogWindows, LabelsRadiosAndChecksHoldTheirTexts)
{
    std::vector<ShippedDialog> dialogs = AllShippedDialogs();
    for (const ShippedDialog& shipped : dialogs) {
        if (shipped.name.rfind("ide\\", 0) != 0 || shipped.name.find("dialog.dat") != std::string::npos)
            continue;
        SCOPED_TRACE(shipped.name);
        SFileMem memory;
        memory.SetData(shipped.text.data(), int(shipped.text.size()));
        memory.Begin();
        SDialog dialog;
        ASSERT_TRUE(BuildDialog(nullptr, 0, &memory, &dialog, nullptr, true, nullptr, nullptr, nullptr, nullptr,
                                true));
        SDialogEditor designer;
        ASSERT_FALSE(WrittenForm(shipped.text, &designer).empty());
        for (int i = 0; i < designer.GetControlCount(); i++) {
            const SDialogEditor::_SCtrl* record = designer.GetControl(i);
            const ControlKindEntry* kind = FindControlKind(record->Kind);
            std::string key = kind ? kind->key : "";
            bool boxed = key == "RADIO" || key == "CHECK";
            if (!boxed && key != "LABEL")
                continue;
            SWnd* window = dialog.GetControlById(record->Id);
            ASSERT_NE(window, nullptr) << record->Name.GetBuffer();
            RECT client;
            GetClientRect(window->GetHandle(), &client);
            int needed = screencopy::TextWidth(window->GetHandle(), window->GetFont(),
                                                 record->Caption.GetBuffer() ? record->Caption.GetBuffer() : "") +
                         (boxed ? GetSystemMetrics(SM_CXMENUCHECK) + 6 : 0);
            EXPECT_GE(client.right, needed) << record->Name.GetBuffer() << " \"" << record->Caption.GetBuffer() << "\"";
        }
        designer.ClearDocument();
        dialog.Destroy();
    }
}
