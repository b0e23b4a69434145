// The program context: quitting, resource paths, the Direct3D object list
// and, in the diagnostic build, the per-thread object lists.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "EngineTestSupport.h"

using namespace enginetest;

namespace {

using ProgramContextTest = EngineTest;

// Counts by removing: each WM_QUIT found in the calling thread's queue is taken out, so a second
// call returns 0. The tests also call it before they act, to drop a message left from earlier, and
// it sees only the queue of the thread it runs on.
int TakeQuitMessages()
{
    MSG msg;
    int count = 0;
    while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        count++;
    return count;
}

}  // namespace

// Quit succeeds only while the program runs: the first call clears running and sets quitting, the
// second finds running cleared and returns false. The message depends on a loop being there to
// take it, so none is posted here.
TEST_F(ProgramContextTest, QuitWithoutALoopPostsNothing)
{
    TakeQuitMessages();
    EXPECT_TRUE(app->Quit());
    EXPECT_FALSE(app->IsRunning());
    EXPECT_TRUE(app->IsQuitting());
    EXPECT_FALSE(app->Quit()) << "running is already cleared";
    EXPECT_EQ(0, TakeQuitMessages());

    app->MarkStopped();
    EXPECT_FALSE(app->Quit()) << "not running";
    EXPECT_EQ(0, app->GetMainThreadId());
}

// RequestQuit and Quit share the quitting state. The request sets it and posts, and the Quit that
// follows still clears running but must not post again, or a second WM_QUIT would stay behind for
// a later loop.
TEST_F(ProgramContextTest, QuitInTheMainLoopPostsOnce)
{
    TakeQuitMessages();
    app->SetInMainLoop(true);
    EXPECT_TRUE(app->RequestQuit());
    EXPECT_TRUE(app->IsRunning()) << "a request leaves the program running";
    EXPECT_FALSE(app->RequestQuit()) << "already quitting";
    EXPECT_TRUE(app->Quit());
    EXPECT_FALSE(app->IsRunning());
    EXPECT_EQ(1, TakeQuitMessages()) << "the request posted, the quit after it did not";

    // Starting again makes the context running once more, so the next Quit returns true and posts
    // a fresh message instead of being taken for a repeat.
    app->MarkStarted(nullptr);
    app->EnterModalLoop();
    EXPECT_TRUE(app->Quit());
    EXPECT_EQ(1, TakeQuitMessages()) << "a modal loop also takes the quit message";
    app->LeaveModalLoop();
}

TEST_F(ProgramContextTest, QuitFromAWorkerPostsToTheMainThread)
{
    MSG msg;
    // Windows gives a thread its message queue at its first message call, and a message posted to
    // a thread without one is lost. PM_NOREMOVE leaves whatever is waiting in place.
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // this thread gets its queue
    TakeQuitMessages();
    app->SetInMainLoop(true);
    bool quit = false;
    std::thread worker([&] { quit = app->Quit(); });
    // The join comes before both checks: it makes the worker's write to quit visible here, and the
    // message has been posted by the time it is counted.
    worker.join();
    EXPECT_TRUE(quit);
    EXPECT_EQ(1, TakeQuitMessages());
}

TEST_F(ProgramContextTest, ResourcePaths)
{
    int package = 0;  // stands for the program's package; it is never opened here
    // A plain name gets its kind's folder in front. A name that already holds a folder passes
    // unchanged, even with kind 13, while a bare name with 13 or -1 gives an empty path. The
    // prefix before a colon names a package, and an unknown one also gives an empty path.
    struct { const char* name; int kind; const char* path; } cases[] = {
        {"logo.png", RESOURCE_IMAGE, "image\\logo.png"},
        {"main.dlg", RESOURCE_DIALOG, "dialog\\main.dlg"},
        {"lib.dll", RESOURCE_DLL, "dll\\lib.dll"},
        {"pack:logo.png", RESOURCE_IMAGE, ""},
        {"logo.png", 13, ""},
        {"logo.png", -1, ""},
        {"image\\logo.png", 13, "image\\logo.png"},
    };
    EXPECT_EQ("", app->GetResourcePath("logo.png", RESOURCE_IMAGE)) << "no package";
    app->MarkStarted(reinterpret_cast<SResource*>(&package));
    for (const auto& c : cases)
        EXPECT_EQ(c.path, app->GetResourcePath(c.name, c.kind)) << c.name << " kind " << c.kind;
    EXPECT_EQ(nullptr, app->FindResourcePackage("pack:logo.png"));
    app->MarkStopped();
}

TEST_F(ProgramContextTest, ResourceKindFolderWords)
{
    const struct {
        int kind;
        const char* folder;
    } cases[] = {
        {RESOURCE_ID, "id"},         {RESOURCE_SOURCE, "source"}, {RESOURCE_DIALOG, "dialog"},
        {RESOURCE_MENU, "menu"},     {RESOURCE_TOOLBAR, "toolbar"}, {RESOURCE_IMAGE, "image"},
        {RESOURCE_IMAGELIST, "imagelist"}, {RESOURCE_WAVE, "wave"}, {RESOURCE_SOUND, "sound"},
        {RESOURCE_TABLE, "table"},   {RESOURCE_TEXT, "text"},     {RESOURCE_BINARY, "binary"},
        {RESOURCE_DLL, "dll"},       {-1, ""},                    {RESOURCE_KINDS, ""},
    };
    // EXPECT_STREQ tells a null pointer from an empty string, so kinds below and above the range
    // must return "" and not null.
    for (const auto& c : cases)
        EXPECT_STREQ(c.folder, ResourceKindFolder(c.kind)) << "kind " << c.kind;
}

TEST_F(ProgramContextTest, Direct3DObjectsAreKeptOnceAndSorted)
{
    // Three neighbouring bytes give addresses in a known order, a < b < c. The pointers serve as
    // addresses only, with no object behind them. Adding c, a, c, b must leave a, b, c.
    char blocks[3];
    PObjDx* a = reinterpret_cast<PObjDx*>(&blocks[0]);
    PObjDx* b = reinterpret_cast<PObjDx*>(&blocks[1]);
    PObjDx* c = reinterpret_cast<PObjDx*>(&blocks[2]);
    app->AddDxObject(c);
    app->AddDxObject(a);
    app->AddDxObject(c);
    app->AddDxObject(b);
    ASSERT_EQ(3, app->GetDxObjectCount());
    EXPECT_EQ(a, app->GetDxObject(0));
    EXPECT_EQ(c, app->GetDxObject(2));
    EXPECT_EQ(0, app->RemoveDxObject(b));
    EXPECT_EQ(-1, app->RemoveDxObject(b));
    app->MarkStarted(nullptr);
    EXPECT_EQ(0, app->GetDxObjectCount()) << "the start empties the list";
}

#if MIVOKA_DIAGNOSTIC
TEST_F(ProgramContextTest, ThreadTableHoldsTwoHundredFiftySixLists)
{
    // SetUp registered this thread in the first slot.
    for (int id = 1; id < PApp::THREAD_SLOTS; id++)
        app->RegisterThread(100000 + id);
    // The loop registers 100001 to 100255, which with the thread from SetUp fills all 256 slots.
    // The last one must still have been given a list.
    EXPECT_NE(nullptr, app->FindThreadList(100000 + PApp::THREAD_SLOTS - 1));
    app->RegisterThread(999999);
    EXPECT_EQ(nullptr, app->FindThreadList(999999)) << "the 257th thread gets no list";
    EXPECT_EQ(-1, app->IndexOfThreadList(0));

    app->UnregisterThread(100005);
    EXPECT_EQ(nullptr, app->FindThreadList(100005));
    // The earlier refusal left nothing behind, so 999999 has to be registered again to get the
    // slot that 100005 gave up.
    app->RegisterThread(999999);
    EXPECT_NE(nullptr, app->FindThreadList(999999)) << "a freed slot is used again";
}

TEST_F(ProgramContextTest, LiveListFollowsCreationAndDeletion)
{
    PObject* number = app->NewInteger();
    EXPECT_TRUE(app->IsObjectAlive(number));
    ThreadObjectList* list = app->FindThreadList((int32_t)GetCurrentThreadId());
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(1, list->count);
    EXPECT_TRUE(PObject::DeleteObject(number, false));
    EXPECT_FALSE(app->IsObjectAlive(number));
    EXPECT_EQ(0, list->count);
}

// Objects deleted in another order than they were made leave the others
// alive; a thread's end takes its own objects, not another thread's, and a
// later deletion of one of its objects leaves the lists as they are.
TEST_F(ProgramContextTest, LiveListsKeepApartThroughMixedDeletions)
{
    ThreadObjectList* list = app->FindThreadList((int32_t)GetCurrentThreadId());
    ASSERT_NE(nullptr, list);
    const int base = list->count;
    std::vector<PObject*> mine;
    for (int i = 0; i < 3000; i++)
        mine.push_back(app->NewInteger());
    // Deletes indexes 2999, 2996 and so on down to 2, the 1000 objects whose index leaves 2 when
    // divided by 3. Of the 3000 made, 2000 stay listed.
    for (int i = 2999; i >= 0; i -= 3)
        ASSERT_TRUE(PObject::DeleteObject(mine[i], false)) << i;
    EXPECT_EQ(base + 2000, list->count);

    std::vector<PObject*> theirs;
    bool aliveBeforeEnd = true;
    std::thread worker([&] {
        int32_t id = (int32_t)GetCurrentThreadId();
        app->RegisterThread(id);
        for (int i = 0; i < 2000; i++)
            theirs.push_back(app->NewInteger());
        for (PObject* object : theirs)
            aliveBeforeEnd = aliveBeforeEnd && app->IsObjectAlive(object);
        // The worker ends its own registration while its objects still exist: they stop counting
        // as alive, but their memory stays, which is why they are deleted by hand below.
        app->UnregisterThread(id);
    });
    worker.join();
    EXPECT_TRUE(aliveBeforeEnd);
    for (PObject* object : theirs)
        ASSERT_FALSE(app->IsObjectAlive(object)) << "its thread ended";
    for (int i = 0; i < 3000; i++)
        ASSERT_EQ(i % 3 != 2, app->IsObjectAlive(mine[i])) << i;
    for (PObject* object : theirs)
        delete object;
    EXPECT_EQ(base + 2000, list->count);
    // Takes the two survivors of each group of three, as i + 2 went in the first pass, and so
    // brings the list back to base.
    for (int i = 0; i < 3000; i += 3) {
        ASSERT_TRUE(PObject::DeleteObject(mine[i], false)) << i;
        ASSERT_TRUE(PObject::DeleteObject(mine[i + 1], false)) << i + 1;
    }
    EXPECT_EQ(base, list->count);
}
#endif
