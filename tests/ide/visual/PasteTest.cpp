// Pasting code between routines and classes: what the copied lines name
// that the target routine does not reach gets a counterpart there (one that
// stands for it already, else a new one made like it), lines that call
// another class's functions or use its dialog controls are refused, and one
// undo step takes the pasted lines back.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CodeWindow.h"
#include "SdkStartup.h"
#include "TestPaths.h"
#include "VisualEditor.h"

using namespace visualtest;

namespace {

// Classes Main and Other; Main.Function1 has the local count, Main the
// constant MAX = 7 and the member m_total, and the lines
// count=MAX, m_total=count+1.
struct PasteModel
{
    Editor e;
    PVisualDlg* main = nullptr;
    PVisualDlg* other = nullptr;
    PVisualRou* source = nullptr;   // Main.Function1
    PVisualRou* sibling = nullptr;  // Main.Function2
    PVisualRou* target = nullptr;   // Other.Function1

    bool Build()
    {
        main = e.visual.CreateClass();
        other = e.visual.CreateClass();
        if (!main || !other || !e.visual.RenameClass(other, "Other"))
            return false;
        source = e.Function(main, "Void", {{"Integer", "a"}});
        sibling = e.Function(main, "Void", {});
        target = e.Function(other, "Void", {});
        return source && sibling && target &&
               e.visual.CreateConstant(main, "7", "MAX", false) &&
               e.visual.CreateObject(main, nullptr, false, e.Class("Integer"), "m_total", false) &&
               e.visual.CreateObject(main, source, false, e.Class("Integer"), "count", false) &&
               e.AddLines(main, nullptr, source, {"count=MAX", "m_total=count+1"});
    }

    // Copies the lines of routine (of dlg) from first to last.
    void Copy(PVisualDlg* dlg, PVisualRou* routine, int first, int last)
    {
        e.visual.Show(dlg, nullptr, routine, false);
        routine->DeselectAll();
        for (int i = first; i <= last; ++i)
            e.visual.SelectLine(routine->GetCodeAt(i), false, false);
        e.visual.OnCopy();
    }

    void Paste(PVisualDlg* dlg, PVisualRou* routine)
    {
        e.visual.Show(dlg, nullptr, routine, false);
        e.visual.OnPaste();
    }
};

}  // namespace

// Each row starts from the fixture, prepares the target, copies Main's two
// lines (or the line a row adds) and pastes them into the target twice.
TEST(VisualPaste, CounterpartsStandInForWhatTheTargetDoesNotReach)
{
    struct Case
    {
        const char* what;
        bool intoOther;                          // else Main.Function2
        std::vector<std::string> sourceLines;    // replace the fixture's lines
        void (*prepare)(PasteModel&);
        const char* members;                     // of the target class afterwards
        const char* locals;                      // of the target routine afterwards
        const char* body;
        // Renamed counterparts have another name than what they stand for:
        // the second paste makes new ones.
        const char* secondMembers = nullptr;
        const char* secondLocals = nullptr;
        const char* secondBody = nullptr;
    };
    const Case cases[] = {
        {"same class: only the local is new", false, {}, nullptr,
         "m_dlg:Dialog MAX=7 m_total:Integer ", "count ",
         "count = MAX\r\nm_total = count+1"},
        {"free names in another class", true, {}, nullptr,
         "m_dlg:Dialog MAX=7 m_total:Integer ", "count ",
         "count = MAX\r\nm_total = count+1"},
        {"same name and class already there", true, {},
         [](PasteModel& m) {
             m.e.visual.CreateObject(m.other, nullptr, false, m.e.Class("Integer"), "m_total", false);
             m.e.visual.CreateObject(m.other, m.target, false, m.e.Class("Integer"), "count", false);
         },
         "m_dlg:Dialog m_total:Integer MAX=7 ", "count ", "count = MAX\r\nm_total = count+1"},
        {"same names of other classes", true, {},
         [](PasteModel& m) {
             m.e.visual.CreateObject(m.other, nullptr, false, m.e.Class("String"), "m_total", false);
             m.e.visual.CreateObject(m.other, m.target, false, m.e.Class("String"), "count", false);
         },
         "m_dlg:Dialog m_total:String MAX=7 m_total1:Integer ", "count count1 ",
         "count1 = MAX\r\nm_total1 = count1+1",
         "m_dlg:Dialog m_total:String MAX=7 m_total1:Integer m_total2:Integer ",
         "count count1 count2 ", "count2 = MAX\r\nm_total2 = count2+1"},
        {"a constant of equal value", true, {},
         [](PasteModel& m) { m.e.visual.CreateConstant(m.other, "7", "MAX", false); },
         "m_dlg:Dialog MAX=7 m_total:Integer ", "count ", "count = MAX\r\nm_total = count+1"},
        {"a constant of other value", true, {},
         [](PasteModel& m) { m.e.visual.CreateConstant(m.other, "8", "MAX", false); },
         "m_dlg:Dialog MAX=8 MAX1=7 m_total:Integer ", "count ",
         "count = MAX1\r\nm_total = count+1", "m_dlg:Dialog MAX=8 MAX1=7 m_total:Integer MAX2=7 ",
         "count ", "count = MAX2\r\nm_total = count+1"},
        {"a parameter becomes a local", true, {"count=pA"}, nullptr, "m_dlg:Dialog ", "count a ",
         "count = a"},
        {"m_dlg is the class's own", true, {"m_dlg.Center(true)"}, nullptr, "m_dlg:Dialog ", "",
         "m_dlg.Center(true)"},
    };
    std::vector<std::string> runs;
    for (int run = 0; run < 3; ++run) {
        std::string all;
        for (const Case& c : cases) {
            PasteModel m;
            ASSERT_TRUE(m.Build()) << c.what;
            if (!c.sourceLines.empty()) {
                m.source->ClearBody();
                ASSERT_TRUE(m.e.AddLines(m.main, nullptr, m.source, c.sourceLines)) << c.what;
            }
            if (c.prepare)
                c.prepare(m);
            PVisualDlg* dlg = c.intoOther ? m.other : m.main;
            PVisualRou* routine = c.intoOther ? m.target : m.sibling;
            m.Copy(m.main, m.source, 0, m.source->GetCodeCount() - 1);
            m.Paste(dlg, routine);
            EXPECT_EQ(Members(dlg), c.members) << c.what;
            EXPECT_EQ(Locals(routine), c.locals) << c.what;
            EXPECT_EQ(Body(routine), c.body) << c.what;
            m.e.visual.OnEscape();
            m.e.visual.SetCurrentLine(routine->GetCodeAt(routine->GetCodeCount() - 1));
            m.Paste(dlg, routine);
            EXPECT_EQ(Members(dlg), c.secondMembers ? c.secondMembers : c.members) << c.what;
            EXPECT_EQ(Locals(routine), c.secondLocals ? c.secondLocals : c.locals) << c.what;
            EXPECT_EQ(Body(routine),
                      std::string(c.body) + "\r\n" + (c.secondBody ? c.secondBody : c.body))
                << c.what;
            EXPECT_EQ(m.e.LastMessage(), "") << c.what;
            EXPECT_EQ(Trip(m.e.visual, "paste"), "") << c.what;
            all += Generate(m.e.visual);
        }
        runs.push_back(all);
    }
    EXPECT_EQ(runs[1], runs[0]);
    EXPECT_EQ(runs[2], runs[0]);
}

// What the target cannot have: a call of another class's function without
// an object, a dialog control of another class. The lines that named a
// deleted local went with it.
TEST(VisualPaste, RefusedPastesLeaveTheTargetAsItWas)
{
    PasteModel m;
    ASSERT_TRUE(m.Build());
    ASSERT_TRUE(m.e.AddLines(m.main, nullptr, m.sibling, {"Function1(1)"}));
    const std::string before = Snapshot(m.e.visual);
    m.Copy(m.main, m.sibling, 0, 0);
    m.Paste(m.other, m.target);
    EXPECT_EQ(m.e.LastMessage(), "Error: You cannot paste the code here.");
    EXPECT_EQ(Snapshot(m.e.visual), before);
    EXPECT_EQ(m.target->GetUndoCount(), 0);

    // Into its own class the call is fine.
    m.Paste(m.main, m.source);
    EXPECT_EQ(Body(m.source), "count = MAX\r\nm_total = count+1\r\nFunction1(1)");

    // A copy naming a local that went since is dropped, the rest pastes.
    m.Copy(m.main, m.source, 0, 2);
    m.source->ClearBody();
    ASSERT_TRUE(m.e.visual.DeleteLocal(m.source, m.source->GetLocal(0)));
    m.Paste(m.other, m.target);
    EXPECT_EQ(m.e.LastMessage(), "Error: You cannot paste the code here.");
    m.Paste(m.main, m.sibling);
    EXPECT_EQ(Body(m.sibling), "Function1(1)\r\nFunction1(1)");
    EXPECT_EQ(Trip(m.e.visual, "paste-refused"), "");
}

// The counterparts are made before the undo snapshot: Ctrl+Z takes the
// lines back and leaves them for a purge.
TEST(VisualPaste, UndoTakesTheLinesBackAndPurgeTheUnusedCounterparts)
{
    PasteModel m;
    ASSERT_TRUE(m.Build());
    m.Copy(m.main, m.source, 0, 1);
    const std::string empty = Body(m.target);
    m.Paste(m.other, m.target);
    ASSERT_EQ(m.target->GetUndoCount(), 1);
    EXPECT_EQ(m.e.visual.GetCurrentLine(), m.target->GetCodeAt(0));
    EXPECT_TRUE(m.target->GetCodeAt(0)->IsSelected());
    EXPECT_TRUE(m.target->GetCodeAt(1)->IsSelected());
    m.e.visual.OnUndo();
    EXPECT_EQ(Body(m.target), empty);
    EXPECT_EQ(Locals(m.target), "count ");
    EXPECT_EQ(m.e.visual.PurgeLocals(), 1);
    EXPECT_EQ(Locals(m.target), "");
    EXPECT_EQ(Trip(m.e.visual, "paste-undo"), "");
}

// The same paste as a user makes it: a click on the first line and
// Shift+Down to the second, Ctrl+C, the other class's routine shown,
// Ctrl+V twice. The pasted lines are selected on the screen.
TEST(VisualPaste, ByRealInputIntoAnotherClass)
{
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    {
        PasteModel m;
        ASSERT_TRUE(m.Build());
        CodeWindow window(m.e.visual);
        m.e.visual.Show(m.main, nullptr, m.source, false);
        ASSERT_TRUE(window.Open());
        auto lineAt = [&](PVisualRou* routine, int n) { return window.LineAt(routine, n); };
        // A plain press starts a drag of the line; let go on the same line it
        // is a click.
        ASSERT_TRUE(realinput::RealDrag(lineAt(m.source, 0), lineAt(m.source, 0)));
        EXPECT_TRUE(m.source->GetCodeAt(0)->IsSelected()) << "the click";
        // Wine's mouse input takes the modifier keys from the X server's
        // state, which a sent Shift never reaches: Shift+Down adds the second
        // line instead of a Shift+click.
        realinput::TypeKeys({{VK_DOWN, false, true}});
        EXPECT_TRUE(m.source->GetCodeAt(0)->IsSelected());
        EXPECT_TRUE(m.source->GetCodeAt(1)->IsSelected());
        realinput::TypeKeys({{'C', true, false}});
        EXPECT_EQ(m.e.visual.GetCodeClipboardCount(), 2);

        m.e.visual.Show(m.other, nullptr, m.target, false);
        window.Front();
        realinput::TypeKeys({{'V', true, false}});
        EXPECT_EQ(Members(m.other), "m_dlg:Dialog MAX=7 m_total:Integer ");
        EXPECT_EQ(Locals(m.target), "count ");
        EXPECT_EQ(Body(m.target), "count = MAX\r\nm_total = count+1");
        realinput::TypeKeys({{'V', true, false}});
        EXPECT_EQ(Members(m.other), "m_dlg:Dialog MAX=7 m_total:Integer ");
        EXPECT_EQ(Locals(m.target), "count ");
        EXPECT_EQ(Body(m.target), "count = MAX\r\ncount = MAX\r\nm_total = count+1\r\nm_total = count+1");
        EXPECT_EQ(m.e.LastMessage(), "");

        // The second paste's lines (after the first line) are the selection.
        m.e.visual.Redraw();
        realinput::Pump(100);
        SCanvasBitmap picture;
        ASSERT_TRUE(picture.CaptureWindow(window.hwnd));
        EXPECT_TRUE(picture.SavePng((testpaths::TempDir() + "visual-paste.png").c_str()));
        const COLORREF selection = m.e.visual.GetView()->GetColour(VC_SELECTION);
        auto count = [&](int n) { return window.CountOnLine(picture, m.target, n, selection); };
        EXPECT_EQ(count(0), 0) << "the first pasted line is not selected any more";
        EXPECT_GT(count(1), 0) << "the second paste's first line";
        EXPECT_GT(count(2), 0) << "the second paste's second line";
        EXPECT_EQ(Trip(m.e.visual, "paste-real"), "");
    }
    UninitSdk();
}
