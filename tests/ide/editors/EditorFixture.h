// The source editor under test: a compiled fixture program, the recording
// fake host, and an editor window on the test display.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "FakeIdeHost.h"
#include "PApp.h"
#include "PBug.h"
#include "PObjectDefinition.h"
#include "PPreference.h"
#include "PSource.h"
#include "PVersettaCtrl.h"
#include "SFileMem.h"
#include "SWnd.h"
#include "SdkInstance.h"
#include "SdkFixture.h"

namespace editortest {

typedef std::vector<std::string> Lines;

// A program with a declared class, events, a constant and a member variable,
// and a class derived from it whose function has defaults holding markup.
const char kProgram[] =
    "object Application\r\n"
    "{\r\n"
    "Ticker t new\r\n"
    "}\r\n"
    "object Ticker\r\n"
    "{\r\n"
    "Integer count\r\n"
    "constant LIMIT 10\r\n"
    "constant SECRET 1 hidden\r\n"
    "}\r\n"
    "event Ticker.OnTick(Integer n, String s)\r\n"
    "{\r\n"
    "}\r\n"
    "event Integer Ticker.OnCount()\r\n"
    "{\r\n"
    "return 0\r\n"
    "}\r\n"
    "event String Ticker.OnName()\r\n"
    "{\r\n"
    "return \"\"\r\n"
    "}\r\n"
    "event Ticker Ticker.OnSelf()\r\n"
    "{\r\n"
    "return null\r\n"
    "}\r\n"
    "function Integer Ticker.Add(Integer a, Integer b)\r\n"
    "{\r\n"
    "return a + b\r\n"
    "}\r\n"
    "object Counter from Ticker\r\n"
    "{\r\n"
    "Integer step\r\n"
    "constant MARK \"<b>x</b>\"\r\n"
    "}\r\n"
    "function String Counter.Greet(String s = \"<b>\", Integer n = 1)\r\n"
    "{\r\n"
    "Counter inner\r\n"
    "return s\r\n"
    "}\r\n";

inline Lines LinesOf(const SVersettaCtrl& editor)
{
    Lines lines;
    for (int i = 0; i < editor.GetLineCount(); i++) {
        const SString* line = editor.GetLine(i);
        // An empty line may have a null buffer, which std::string must not be given, so the empty
        // literal takes its place.
        lines.emplace_back(line->GetBuffer() ? line->GetBuffer() : "", size_t(line->GetLength()));
    }
    return lines;
}

// Puts a bar between lines, so a whole text can be compared in one check: "a", "" and "b" give
// "a||b", where the double bar shows the empty line.
inline std::string Joined(const Lines& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); i++)
        text += (i ? "|" : "") + lines[i];
    return text;
}

inline void Load(SVersettaCtrl& editor, const Lines& lines)
{
    SStringArray strings;
    for (const std::string& line : lines) {
        SString text;
        text.Set(line.data(), int(line.size()));
        strings.Add(text);
    }
    editor.LoadArray(&strings);
}

class Parent : public SWnd {};

class EditorTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        // The fixture program must compile without errors before the host gets app, since the
        // editor takes its classes and members from there.
        ASSERT_TRUE(Compile(kProgram));
        host.app = &app;
        host.preferences = &preferences;
        RECT frame = {40, 40, 660, 460};
        ASSERT_TRUE(parent.Create(WS_POPUP | WS_VISIBLE, "test", 0, &frame, nullptr, nullptr, 0,
                                  GetModuleHandleA(nullptr)));
        ASSERT_TRUE(MakeEditor());
    }
    void TearDown() override
    {
        // The editor is a child window of parent and goes first. Deleting is harmless when SetUp
        // stopped before it was made, as the pointer is then null.
        delete editor;
        parent.Destroy();
        // The array holds bare pointers, so the fixture has to delete the errors that the compile
        // step put there.
        for (int i = 0; i < errors.GetCount(); i++)
            delete errors.Get(i);
        SdkTest::TearDown();
    }

    // A new editor in the parent, set up as the IDE's document sets it up;
    // its pictures from the given module (null: the test program's own).
    bool MakeEditor(HINSTANCE pictures = nullptr)
    {
        // A test may call this again for a fresh editor. The host's lists are emptied with it
        // because they hold the handle and address of the deleted one.
        delete editor;
        host.documentWindows.RemoveAll();
        host.documents.RemoveAll();
        host.documentFiles.clear();
        HINSTANCE previous = GetInstanceHandle();
        if (pictures)
            SetInstanceHandle(pictures);
        editor = new PVersettaCtrl(&host);
        // The other module counts just while the constructor runs. It is put back at once, so the
        // window below is created with the test program's own instance.
        SetInstanceHandle(previous);
        RECT box = {0, 0, 600, 400};
        if (!editor->CreateChild(WS_VISIBLE, 0, &box, parent.GetHandle(), 100))
            return false;
        // As the IDE's document sets the editor up.
        editor->EnableFindReplaceLocal(false);
        editor->EnableComment(true);
        editor->EnableIndent(true);
        editor->ShowNumbers(true);
        host.documentWindows.Add(editor->GetHandle());
        // The editor's address merely serves as a distinct non-null mark and must not be used as a
        // PDoc. Window, document and file name are parallel lists, with this editor at index 0 of
        // each.
        host.documents.Add(reinterpret_cast<PDoc*>(editor));
        host.documentFiles.push_back("C:\\project\\main.src");
        SetForegroundWindow(parent.GetHandle());
        editor->SetFocus();
        // Messages left from creating and focusing the window are handled first, so that the calls
        // they cause are cleared below and a test begins with an empty log.
        Pump();
        host.calls.clear();
        return true;
    }

    bool Compile(const char* text)
    {
        SFileMem stream;
        stream.WriteBytes(text, int(strlen(text)));
        stream.Begin();
        source.LoadSourceStream(&stream, "", &errors, "main.src", false);
        // The identifier is added before LoadProgram, so it belongs to the compiled program, where
        // the tests look for it among the global names.
        source.AddIdentifier("ID_BUTTON", "100");
        // Errors from both steps gather in one array, so a program counts as compiled only when
        // loading succeeded and neither step left an entry. The array is not emptied here: after a
        // failed call a later one fails too.
        return app.LoadProgram("", &source, nullptr, false, false, false, &errors) && errors.GetCount() == 0;
    }

    PApp app;
    PSource source;
    SArray<PBug*> errors;
    PPreference preferences;
    idefakes::FakeIdeHost host;
    Parent parent;
    PVersettaCtrl* editor = nullptr;
};

}  // namespace editortest
