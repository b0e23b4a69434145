// The designer's clipboard block and undo steps: copy and paste order,
// fresh identifiers and names, the 32-step limit, a block copied by another
// process, and damaged blocks that must leave the document as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "ByteMutation.h"
#include "ChildRun.h"
#include "DesignerFiles.h"
#include "SClipboard.h"
#include "SDialogEditor.h"
#include "SFileMem.h"

namespace {

using Record = SDialogEditor::_SCtrl;

// GetBuffer may return null, and building a std::string from a null pointer is undefined, so null
// reads as "".
std::string Str(const SString& text) { return text.GetBuffer() ? text.GetBuffer() : ""; }

// SecondProcessCopies checks only that this variable is set, whatever its value, to tell the
// helper process from an ordinary run.
const char kChildVariable[] = "MIVOKA_DESIGNER_CLIPBOARD_CHILD";

class Refusing : public SDialogEditor {
public:
    // The count goes up on refused calls too. With adds at 0 and allowed at 1, the first call
    // compares 0 < 1 and accepts, the second compares 1 < 1 and refuses.
    bool CanAddControl(_SCtrl* record) override { return adds++ < allowed; }
    int adds = 0;
    int allowed = 1000;
};

class ClipboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        designer.Reset(true);
        designer.NewDocument();
    }
    // Position is written to the returned record after the add, so it overrides whatever the
    // designer chose. Adding this way must leave no undo step, because the tests expect a count of
    // 0 afterwards.
    Record* Add(SDialogEditor& d, int kind, int x, int y)
    {
        Record source;
        source.Kind = short(kind);
        Record* r = d.AddControl(&source, true, false, false);
        r->X = short(x);
        r->Y = short(y);
        return r;
    }
    // Puts raw bytes on the clipboard as the private block.
    static bool PutBlock(const std::string& bytes)
    {
        SFileMem block;
        block.SetData(bytes.data(), int(bytes.size()));
        block.Begin();
        return SClipboard::SetData(-1, &block);
    }
    // The size is passed explicitly because the block holds NUL bytes, the first right after the
    // header text. Without data the result is an empty string.
    static std::string CopiedBlock()
    {
        SFileMem block;
        SClipboard::GetData(&block);
        return std::string(block.GetData() ? block.GetData() : "", size_t(block.GetSize()));
    }
    Refusing designer;
};

}  // namespace

TEST_F(ClipboardTest, CopyKeepsSelectionOrderAndPasteMakesFreshNames)
{
    Record* a = Add(designer, KIND_BUTTON, 10, 10);
    Record* b = Add(designer, KIND_BUTTON, 50, 60);
    // B is selected before A, the reverse of their list order, so the checks below can tell
    // selection order from list order.
    designer.Select(b, false);
    designer.Select(a, true);
    ASSERT_TRUE(designer.Copy());
    std::string block = CopiedBlock();
    ASSERT_GT(block.size(), 22u);
    // The text has 21 characters and the length of 22 takes in the closing NUL.
    EXPECT_EQ(block.substr(0, 22), std::string("MIVOKA DIALOG 1.0.0.0", 22)) << "the header with its NUL";
    EXPECT_LT(block.find("BUTTON2"), block.find("BUTTON1")) << "B's record comes first";

    ASSERT_TRUE(designer.Paste());
    ASSERT_EQ(designer.GetControlCount(), 4);
    // Pasted controls go to the end of the list in block order, so indexes 2 and 3 are the copies
    // of B and A.
    Record* copyB = designer.GetControl(2);
    Record* copyA = designer.GetControl(3);
    EXPECT_EQ(Str(copyB->Name), "BUTTON3") << "names taken in the source dialog are made fresh";
    EXPECT_EQ(Str(copyA->Name), "BUTTON4");
    EXPECT_EQ(copyB->X, 50) << "pasted controls keep their positions";
    EXPECT_EQ(copyB->Y, 60);
    EXPECT_NE(copyB->Id, b->Id);
    EXPECT_NE(copyA->Id, a->Id);
    ASSERT_EQ(designer.GetSelectedCount(), 2);
    EXPECT_EQ(designer.GetSelected(0), copyB) << "B's copy is the reference";
    EXPECT_EQ(designer.GetSelected(1), copyA);

    // Undo restores the document and the selection of before the paste.
    ASSERT_TRUE(designer.Undo());
    ASSERT_EQ(designer.GetControlCount(), 2);
    ASSERT_EQ(designer.GetSelectedCount(), 2);

    // Into an empty dialog the names stay.
    Refusing other;
    // The block from Copy is still on the clipboard. This second designer has no BUTTON1 or
    // BUTTON2 yet, so nothing forces a rename.
    other.Reset(true);
    other.NewDocument();
    ASSERT_TRUE(other.Paste());
    ASSERT_EQ(other.GetControlCount(), 2);
    EXPECT_EQ(Str(other.GetControl(0)->Name), "BUTTON2");
    EXPECT_EQ(Str(other.GetControl(1)->Name), "BUTTON1");
}

TEST_F(ClipboardTest, RefusalsAndBlocksThatAreNotControls)
{
    // Only the dialog selected: nothing to copy or cut, no step.
    Record* a = Add(designer, KIND_BUTTON, 10, 10);
    designer.Select(designer.GetDialogRecord(), false);
    EXPECT_FALSE(designer.Copy());
    EXPECT_FALSE(designer.Cut());
    EXPECT_EQ(designer.GetUndoCount(), 0);

    // A block of another kind enables Paste but pastes nothing.
    ASSERT_TRUE(PutBlock("some other program's data"));
    EXPECT_TRUE(designer.CanPaste());
    EXPECT_FALSE(designer.Paste());
    EXPECT_EQ(designer.GetUndoCount(), 0);
    ASSERT_TRUE(PutBlock(std::string("MIVOKA DIALOG 1.0.0.0", 22)));
    EXPECT_FALSE(designer.Paste()) << "a header alone adds nothing";
    EXPECT_EQ(designer.GetUndoCount(), 0);

    // Cut keeps its step; the owner refusing the second pasted record undoes
    // the whole paste.
    designer.Select(a, false);
    // Two controls are needed here, so that the paste below can accept one record and then meet a
    // refusal.
    Record* b = Add(designer, KIND_EDIT, 40, 40);
    designer.Select(b, true);
    ASSERT_TRUE(designer.Copy());
    std::string before = SaveText(designer);
    // Restarting the count makes allowed apply to this paste alone, whatever earlier calls added
    // to it.
    designer.adds = 0;
    designer.allowed = 1;
    EXPECT_FALSE(designer.Paste());
    EXPECT_EQ(SaveText(designer), before);
    EXPECT_EQ(designer.GetUndoCount(), 0) << "no step is left behind";
    ASSERT_TRUE(designer.Cut());
    EXPECT_EQ(designer.GetControlCount(), 0);
    EXPECT_EQ(designer.GetSelectedCount(), 0);
    EXPECT_EQ(designer.GetUndoCount(), 1);
    // The cut controls must come back although allowed is still 1, so restoring a step must not
    // hinge on the owner accepting new controls.
    ASSERT_TRUE(designer.Undo());
    EXPECT_EQ(SaveText(designer), before);
}

TEST_F(ClipboardTest, ThirtyThreeChangesLeaveThirtyTwoUndoSteps)
{
    Record* a = Add(designer, KIND_BUTTON, 0, 0);
    for (int i = 1; i <= 33; i++) {
        designer.Select(designer.GetControl(0), false);
        // The step has to be taken before X changes, since it holds the state to return to: step i
        // stores X = i - 1. The 33 steps store 0 to 32, the limit drops the one with 0, and the
        // 32nd undo therefore ends at X = 1.
        designer.PushUndo();
        designer.GetControl(0)->X = short(i);
    }
    (void)a;
    EXPECT_EQ(designer.GetUndoCount(), 32);
    for (int i = 0; i < 32; i++)
        ASSERT_TRUE(designer.Undo()) << "undo " << i + 1;
    EXPECT_FALSE(designer.Undo()) << "the 33rd undo";
    EXPECT_EQ(designer.GetControl(0)->X, 1) << "the oldest change was dropped, so X stays at its first value";
}

// Run alone in a second process by the test below: copies two controls.
TEST_F(ClipboardTest, SecondProcessCopies)
{
    // In an ordinary run this test would only replace the clipboard contents, so it skips itself
    // there.
    if (!getenv(kChildVariable))
        GTEST_SKIP() << "runs only as the helper process of PasteOfABlockCopiedByAnotherProcess";
    Record* label = Add(designer, KIND_LABEL, 7, 8);
    label->Caption = "from afar";
    designer.Select(label, false);
    ASSERT_TRUE(designer.Copy());
}

TEST_F(ClipboardTest, PasteOfABlockCopiedByAnotherProcess)
{
    // Text replaces any block left by an earlier test, so the paste below can succeed only with
    // what the child process copied.
    ASSERT_TRUE(SClipboard::SetText("empty"));
    // Starting at 1 makes the check fail if no exit code is stored. A skipped test also counts as
    // success in GoogleTest, so the code alone does not show that the child copied; the paste
    // does.
    DWORD code = 1;
    ASSERT_TRUE(childrun::RunSelf("ClipboardTest.SecondProcessCopies", kChildVariable, 30000, &code));
    ASSERT_EQ(code, 0u);
    ASSERT_TRUE(designer.Paste());
    ASSERT_EQ(designer.GetControlCount(), 1);
    Record* pasted = designer.GetControl(0);
    EXPECT_EQ(pasted->Kind, KIND_LABEL);
    EXPECT_EQ(Str(pasted->Caption), "from afar");
    EXPECT_EQ(pasted->X, 7);
    EXPECT_EQ(pasted->Y, 8);
}

TEST_F(ClipboardTest, DamagedBlocksNeverChangeTheDocument)
{
    Record* a = Add(designer, KIND_BUTTON, 10, 10);
    Record* b = Add(designer, KIND_TAB, 40, 40);
    // The property puts free text into the block, which gives the mutations more than plain
    // numbers to damage.
    b->SetProperty("TAB_CONTENT", "one|two");
    designer.Select(a, false);
    designer.Select(b, true);
    ASSERT_TRUE(designer.Copy());
    std::string good = CopiedBlock();
    std::string before = SaveText(designer);
    MutationRandom random(4242);
    int pasted = 0;
    for (int round = 0; round < 10000; round++) {
        // Each round damages the good block afresh, not the result of the round before.
        std::string bytes = MutateBytes(good, random);
        if (bytes.empty())
            continue;  // the clipboard takes no empty block
        ASSERT_TRUE(PutBlock(bytes)) << "round " << round;
        bool ok = designer.Paste();
        // Both outcomes must meet in the same state: a refused paste changes nothing, and an
        // accepted one is taken back by a single Undo. The two checks after this branch thus hold
        // for either, and the next round starts from the same document.
        if (ok) {
            // A block that still reads as controls adds them with fresh
            // identifiers and kinds of the table only.
            for (int i = 2; i < designer.GetControlCount(); i++) {
                Record* r = designer.GetControl(i);
                ASSERT_TRUE(r->Kind >= 1 && r->Kind <= 35) << "round " << round;
                ASSERT_EQ(r->IsDialog, 0) << "round " << round;
            }
            pasted++;
            ASSERT_TRUE(designer.Undo()) << "round " << round;
        }
        ASSERT_EQ(SaveText(designer), before) << "round " << round;
        ASSERT_EQ(designer.GetUndoCount(), 0) << "round " << round;
    }
    // Without this the test would also pass if Paste refused every block and the checks on pasted
    // records never ran.
    EXPECT_GT(pasted, 0) << "some damaged blocks still paste";
}
