// A routine's undo list: bounded snapshots of the body that keep no marks,
// emptied by every change that could leave a snapshot naming what went.
#include <gtest/gtest.h>

#include <string>

#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "VisualEditor.h"
#include "VisualTestSupport.h"
#include "VisualText.h"

using namespace visualtest;

TEST(VisualUndo, SixteenSnapshotsAtMostAndEachUndoRestoresItsBody)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PVisualRou* f = e.Function(dlg, "Void", {});
    ASSERT_NE(f, nullptr);
    ASSERT_NE(e.visual.CreateObject(dlg, f, false, e.Class("Integer"), "count", true), nullptr);
    EXPECT_FALSE(f->Undo());
    std::string afterFourth;
    for (int i = 1; i <= 20; ++i) {
        // The snapshot comes before the edit, as Undo brings back the body as it stood when
        // PushUndo ran.
        f->PushUndo();
        ASSERT_TRUE(e.AddLines(dlg, nullptr, f, {"count=" + std::to_string(i)}));
        if (i == 4)
            afterFourth = Body(f);
    }
    EXPECT_EQ(f->GetUndoCount(), 16);
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(f->Undo()) << i;
    EXPECT_FALSE(f->Undo());
    EXPECT_EQ(Body(f), afterFourth);
    EXPECT_EQ(f->GetCodeCount(), 4);
    EXPECT_EQ(Trip(e.visual, "undo-sixteen"), "");
}

// The marks are set before the snapshot is taken, so a copy that took them along would show them
// after Undo.
TEST(VisualUndo, RestoredLinesCarryNoSelectionBreakpointOrCurrentLine)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PVisualRou* f = e.Function(dlg, "Void", {});
    ASSERT_NE(e.visual.CreateObject(dlg, f, false, e.Class("Integer"), "count", true), nullptr);
    ASSERT_TRUE(e.AddLines(dlg, nullptr, f, {"count=1", "count=2"}));
    for (int i = 0; i < f->GetCodeCount(); ++i) {
        f->GetCodeAt(i)->SetSelectedFlag(true);
        f->GetCodeAt(i)->SetBreakpoint(true);
    }
    f->SetCurrentLine(f->GetCodeAt(1));
    f->PushUndo();
    ASSERT_TRUE(e.AddLines(dlg, nullptr, f, {"count=3"}));
    ASSERT_TRUE(f->Undo());
    ASSERT_EQ(f->GetCodeCount(), 2);
    EXPECT_EQ(f->GetCurrentLine(), nullptr);
    for (int i = 0; i < f->GetCodeCount(); ++i) {
        EXPECT_FALSE(f->GetCodeAt(i)->IsSelected());
        EXPECT_FALSE(f->GetCodeAt(i)->HasBreakpoint());
    }
    // The Undo above used up the only record, so this push makes the count one and dropping it
    // must bring it back to zero, with no body restored.
    f->PushUndo();
    f->DropLastUndo();
    EXPECT_EQ(f->GetUndoCount(), 0);
}

TEST(VisualUndo, DeletionsAndPurgesEmptyEveryRoutinesList)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PVisualRou* f = e.Function(dlg, "Void", {});
    PVisualRou* g = e.Function(dlg, "Void", {});
    ASSERT_TRUE(f && g);
    // No line uses this local, which is why the first purge below finds exactly one to delete.
    PVisualObj* spare = e.visual.CreateObject(dlg, f, false, e.Class("Integer"), "spare", true);
    ASSERT_NE(spare, nullptr);
    // Every routine of the class, the dialog object's handlers included.
    auto routines = [&] {
        SArray<PVisualRou*> all;
        dlg->CollectRoutines(&all);
        return all;
    };
    // Gives every routine a record, so that an empty list afterwards can only come from the
    // command under test.
    auto fill = [&] {
        SArray<PVisualRou*> all = routines();
        for (int i = 0; i < all.GetCount(); ++i)
            all.Get(i)->PushUndo();
    };
    // Collects the routines anew on each call, because a pointer kept from before DeleteFunction
    // would still name the deleted g.
    auto allEmpty = [&] {
        SArray<PVisualRou*> all = routines();
        int records = 0;
        for (int i = 0; i < all.GetCount(); ++i)
            records += all.Get(i)->GetUndoCount();
        return records == 0;
    };

    fill();
    EXPECT_EQ(e.visual.PurgeLocals(), 1);
    EXPECT_TRUE(allEmpty());

    fill();
    EXPECT_TRUE(e.visual.DeleteFunction(dlg, g));
    EXPECT_TRUE(allEmpty());

    // A purge that deletes nothing changes nothing, snapshots included.
    fill();
    // The first purge already took the spare local, so nothing is left to delete and the record
    // from the last fill stays.
    EXPECT_EQ(e.visual.PurgeLocals(), 0);
    EXPECT_EQ(f->GetUndoCount(), 1);
    EXPECT_EQ(e.visual.ClearUndo(), e.visual.GetClassCount());
    EXPECT_TRUE(allEmpty());
}

TEST(VisualUndo, ACodeClipboardCopyNamingADeletedLocalGoesWithIt)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PVisualRou* f = e.Function(dlg, "Void", {});
    ASSERT_NE(f, nullptr);
    ASSERT_NE(e.visual.CreateObject(dlg, f, false, e.Class("Integer"), "count", true), nullptr);
    ASSERT_TRUE(e.AddLines(dlg, nullptr, f, {"count=1", "return"}));
    // OnCopy and OnPaste take no routine, so f has to be the one shown before its lines are
    // selected and copied.
    e.visual.Show(dlg, nullptr, f, false);
    f->SelectAll();
    e.visual.OnCopy();
    ASSERT_EQ(e.visual.GetCodeClipboardCount(), 2);

    // The lines go, the local is unused and purged: the copy that names it
    // goes too, the other stays for a paste.
    f->ClearBody();
    EXPECT_EQ(e.visual.PurgeLocals(), 1);
    EXPECT_EQ(e.visual.GetCodeClipboardCount(), 1);
    // A new local may take the freed one's place; the paste cannot mistake it.
    ASSERT_NE(e.visual.CreateObject(dlg, f, false, e.Class("Integer"), "count", true), nullptr);
    // Of the two copied lines only the return is left, so the paste into the emptied body makes
    // one line, although a local called count exists again.
    e.visual.OnPaste();
    ASSERT_EQ(f->GetCodeCount(), 1);
    EXPECT_EQ(f->GetCodeAt(0)->GetKind(), VCK_RETURN);
    EXPECT_EQ(Trip(e.visual, "clipboard-purge"), "");
}
