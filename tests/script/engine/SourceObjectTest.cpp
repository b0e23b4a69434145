// Objects of classes declared in the source: Constructor and Destructor
// order, automatic members bound to their owner, deferred deletion of a busy
// object, the recursion limit and calls after the program has quit.
//
// There is no compiled code yet, so the tests watch functions run through
// their automatic locals: a local of a Probe class logs "+Class" when the
// function starts and "-Class" when it ends, and some Probe factories act on
// the object whose function is running.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "EngineTestSupport.h"
#include "PLiveObjects.h"
#include "PObjBasicValues.h"
#include "PObjStruct.h"
#include "SValue.h"
#if MIVOKA_DIAGNOSTIC
#include "PBug.h"
#endif

using namespace enginetest;

namespace {

PObject* gTarget = nullptr;
int gFactoryCalls = 0;

// A local whose creation asks for the deletion of the running object.
PObject* DeleterFactory(PObjectDefinition* definition)
{
    bool ok = PObject::DeleteObject(gTarget, false);
    Log().push_back(ok ? "delete:ok" : "delete:failed");
    return Probe::NewInstance(definition);
}

// A local whose creation calls the running function again.
PObject* DiverFactory(PObjectDefinition* definition)
{
    gFactoryCalls++;
    if (!gTarget->Call(0, nullptr, nullptr, nullptr))
        return nullptr;
    return new Probe(definition);
}

class SourceObjectTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        gTarget = nullptr;
        gFactoryCalls = 0;
    }

    // A source class with a function of the given name whose only local is
    // an automatic object of a new Probe class named watcher.
    int AddWatchedFunction(PObjectDefinition* cls, const char* name, const char* watcher,
                           PObjectFactory factory = Probe::NewInstance)
    {
        int row = cls->GetFunctionCount();
        EXPECT_TRUE(AddVoidFunction(cls, name)) << name;
        AddAutoLocal(cls, row, AddProbeClass(watcher, factory), "watch");
        return row;
    }

    // Both builds' record, which the interpreter's checks read.
    bool IsHolderAlive(const PObject* object)
    {
#if MIVOKA_DIAGNOSTIC
        return app->IsObjectAlive(object);
#else
        return PLiveObjects::Contains(object);
#endif
    }

    unsigned long RemovalCount()
    {
#if MIVOKA_DIAGNOSTIC
        return app->GetRemovalCount();
#else
        return PLiveObjects::RemovalCount();
#endif
    }

    bool IsAliveSince(const PObject* object, unsigned long knownAt)
    {
#if MIVOKA_DIAGNOSTIC
        return app->IsObjectAlive(object, knownAt);
#else
        return PLiveObjects::Contains(object, knownAt);
#endif
    }

    bool IsAlive(PObject* object)
    {
#if MIVOKA_DIAGNOSTIC
        return app->IsObjectAlive(object);
#else
        return true;
#endif
    }

    // A bare class, deleted the short way, and one with an Integer member
    // in its block, deleted the general way.
    void AddBareAndCounted(PObjectDefinition** bare, PObjectDefinition** counted)
    {
        PObjectDefinition* integer = app->FindDefinitionByTypeCode(TYPE_INTEGER);
        ASSERT_NE(nullptr, integer);
        *bare = AddSourceClass("Bare");
        *counted = AddSourceClass("Counted");
        AddAutoMember(*counted, integer, "n");
    }
};

}  // namespace

TEST_F(SourceObjectTest, ConstructorsRunFromTheBaseDestructorsFromTheTop)
{
    PObjectDefinition* a = AddSourceClass("A");
    AddWatchedFunction(a, kConstructor, "CtorA");
    AddWatchedFunction(a, kDestructor, "DtorA");
    PObjectDefinition* b = AddSourceClass("B", "A");
    AddWatchedFunction(b, kConstructor, "CtorB");
    AddWatchedFunction(b, kDestructor, "DtorB");

    Log().clear();
    PObject* object = PObject::CreateObject(b);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ("+CtorA -CtorA +CtorB -CtorB", LogText());
    EXPECT_EQ(b, object->GetDefinition()) << "the top part is returned";
    EXPECT_EQ(a, object->GetBasePart()->GetDefinition());
    EXPECT_FALSE(object->IsSystemObject());
    EXPECT_TRUE(object->IsInterceptable());
    PObject* root = object->GetBasePart();

    Log().clear();
    EXPECT_TRUE(PObject::DeleteObject(object, false));
    EXPECT_EQ("+DtorB -DtorB +DtorA -DtorA", LogText());
#if MIVOKA_DIAGNOSTIC
    EXPECT_FALSE(app->IsObjectAlive(object));
    EXPECT_FALSE(app->IsObjectAlive(root));
    EXPECT_EQ(0, app->GetReportedObjectCount());
#endif
    (void)root;
}

TEST_F(SourceObjectTest, AutomaticMemberIsBuiltConstructedAndBound)
{
    PObjectDefinition* inner = AddSourceClass("Inner");
    AddWatchedFunction(inner, kConstructor, "CtorInner");
    SStringArray names;
    names.Add("OnPing");
    SArray<ClassTypeCode> types;
    types.Add(TYPE_VOID);
    ASSERT_TRUE(inner->AddUserFunction(ROW_EVENT, 1, names, types, nullptr, nullptr, false));

    PObjectDefinition* outer = AddSourceClass("Outer");
    AddAutoMember(outer, inner, "part");
    names.DeleteAll();
    names.Add("Inner.OnPing");
    ASSERT_TRUE(outer->AddUserFunction(ROW_MESSAGE, 0, names, types, nullptr, nullptr, false));
    AddAutoLocal(outer, 0, AddProbeClass("Handled"), "watch");

    Log().clear();
    PObject* object = PObject::CreateObject(outer);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ("+CtorInner -CtorInner", LogText());
    PObjStruct* part = static_cast<PObjStruct*>(object);
    ASSERT_EQ(1, part->GetMemberCount());
    PObject* member = part->GetMember(0)->GetHeldObject();
    ASSERT_NE(nullptr, member);
    EXPECT_TRUE(member->IsSystemObject()) << "made through a reference";
    EXPECT_FALSE(member->IsInterceptable());
    EXPECT_EQ(object, member->GetOwner());
    EXPECT_EQ(0, member->GetBinding(1)) << "Inner.OnPing is row 0 of Outer";

    Log().clear();
    EXPECT_TRUE(PObject::FireEvent(member, 1, nullptr, 0));
    EXPECT_EQ("+Handled -Handled", LogText()) << "the owner's handler ran";

    EXPECT_TRUE(PObject::DeleteObject(object, true));
#if MIVOKA_DIAGNOSTIC
    EXPECT_FALSE(app->IsObjectAlive(member)) << "the member goes with its owner";
#endif
}

// An object's Integer and Float members each get a holder of their own,
// whether the object's block keeps it (the first few) or not; every holder
// exists exactly as long as its object, and a new object in the same place
// starts with new ones.
TEST_F(SourceObjectTest, ValueMembersLiveAndDieWithTheirObject)
{
    PObjectDefinition* integer = app->FindDefinitionByTypeCode(TYPE_INTEGER);
    PObjectDefinition* real = app->FindDefinitionByTypeCode(TYPE_FLOAT);
    ASSERT_TRUE(integer && real);
    PObjectDefinition* cls = AddSourceClass("Ledger");
    const int kMembers = 12;
    for (int i = 0; i < kMembers; i++) {
        std::string name = "m" + std::to_string(i);
        AddAutoMember(cls, i % 3 == 1 ? real : integer, name.c_str());
    }
    for (int round = 0; round < 2; round++) {
        PObject* object = PObject::CreateObject(cls);
        ASSERT_NE(nullptr, object);
        PObjStruct* part = static_cast<PObjStruct*>(object);
        ASSERT_EQ(kMembers, part->GetMemberCount());
        PObject* holders[kMembers];
        for (int i = 0; i < kMembers; i++) {
            holders[i] = part->GetMember(i)->GetHeldObject();
            ASSERT_NE(nullptr, holders[i]) << i;
            EXPECT_EQ(i % 3 == 1 ? real : integer, holders[i]->GetDefinition()) << i;
            EXPECT_TRUE(IsHolderAlive(holders[i])) << "round " << round << ", member " << i;
            EXPECT_EQ(object, holders[i]->GetOwner()) << i;
            EXPECT_TRUE(holders[i]->IsSystemObject()) << i;
            if (i % 3 == 1) {
                EXPECT_EQ(0.0, static_cast<PObjFloat*>(holders[i])->GetValue()) << i;
                static_cast<PObjFloat*>(holders[i])->SetValue(i + 0.5);
            } else {
                EXPECT_EQ(0, static_cast<PObjInt*>(holders[i])->GetValue()) << i;
                static_cast<PObjInt*>(holders[i])->SetValue(i * 100);
            }
        }
        for (int i = 0; i < kMembers; i++) {
            if (i % 3 == 1)
                EXPECT_EQ(i + 0.5, static_cast<PObjFloat*>(holders[i])->GetValue()) << i;
            else
                EXPECT_EQ(i * 100, static_cast<PObjInt*>(holders[i])->GetValue()) << i;
        }
#if !MIVOKA_DIAGNOSTIC
        const unsigned long before = PLiveObjects::RemovalCount();
#endif
        EXPECT_TRUE(PObject::DeleteObject(object, false));
        for (int i = 0; i < kMembers; i++)
            EXPECT_FALSE(IsHolderAlive(holders[i])) << "round " << round << ", member " << i;
        EXPECT_FALSE(IsHolderAlive(object));
#if !MIVOKA_DIAGNOSTIC
        EXPECT_NE(before, PLiveObjects::RemovalCount());
#endif
    }
}

// The links between an object's parts are kept with its extras, which an
// object of one part never makes for them: a node of a list stays without
// extras (so its deletion takes the short way), while every part of a chain
// finds its root, its top and each class's part, whether its extras came
// before the links, with them, or stay after other extras are let go, and
// a deletion that waits for a hold frees every part.
TEST_F(SourceObjectTest, PartLinksLiveWithTheExtrasOfChainsOnly)
{
    PObjectDefinition* a = AddSourceClass("A");
    PObjectDefinition* b = AddSourceClass("B", "A");
    PObjectDefinition* c = AddSourceClass("C", "B");
    PObjectDefinition* integer = app->FindDefinitionByTypeCode(TYPE_INTEGER);
    ASSERT_NE(nullptr, integer);
    AddAutoMember(a, integer, "v");

    PObject* single = PObject::CreateObject(a);
    ASSERT_NE(nullptr, single);
    EXPECT_FALSE(single->HasExtras()) << "one part makes no links";
    EXPECT_EQ(nullptr, single->GetBasePart());
    EXPECT_EQ(nullptr, single->GetDerivedPart());
    EXPECT_EQ(single, single->GetRootPart());
    EXPECT_EQ(single, single->GetTopPart());
    single->SetBasePart(nullptr);
    single->SetDerivedPart(nullptr);
    EXPECT_FALSE(single->HasExtras()) << "clearing a link it lacks makes no extras";
    PObject* holder = static_cast<PObjStruct*>(single)->GetMember(0)->GetHeldObject();
    ASSERT_NE(nullptr, holder);
    EXPECT_FALSE(holder->HasExtras()) << "a member's holder makes no links";
    EXPECT_TRUE(PObject::DeleteObject(single, false));
    EXPECT_FALSE(IsHolderAlive(single));

    PObject* top = PObject::CreateObject(c);
    ASSERT_NE(nullptr, top);
    PObject* middle = top->GetBasePart();
    ASSERT_NE(nullptr, middle);
    PObject* root = middle->GetBasePart();
    ASSERT_NE(nullptr, root);
    PObject* parts[] = {root, middle, top};
    const PObjectDefinition* classes[] = {a, b, c};
    // A value text made on a part before (root) and after (top) its links
    // are read, and let go again on the middle: the links stay.
    root->SetObjectValue("root");
    middle->SetObjectValue("middle");
    middle->ClearBindings();
    for (int round = 0; round < 2; round++) {
        for (int i = 0; i < 3; i++) {
            PObject* part = parts[i];
            EXPECT_TRUE(part->HasExtras()) << i;
            EXPECT_EQ(classes[i], part->GetDefinition()) << i;
            EXPECT_EQ(i > 0 ? parts[i - 1] : nullptr, part->GetBasePart()) << i;
            EXPECT_EQ(i < 2 ? parts[i + 1] : nullptr, part->GetDerivedPart()) << i;
            EXPECT_EQ(root, part->GetRootPart()) << i;
            EXPECT_EQ(top, part->GetTopPart()) << i;
            EXPECT_EQ(i > 0 ? root : nullptr, part->GetMostBasePart()) << i;
            EXPECT_EQ(i < 2 ? top : nullptr, part->GetMostDerivedPart()) << i;
            for (int j = 0; j < 3; j++) {
                EXPECT_EQ(parts[j], part->FindPart(classes[j])) << i << " finds " << j;
                EXPECT_TRUE(part->IsKindOf(classes[j])) << i << " of " << j;
            }
        }
        top->SetObjectValue("top");
    }
    EXPECT_EQ("root", std::string(root->GetObjectValue().GetBuffer()));
    EXPECT_EQ("top", std::string(top->GetObjectValue().GetBuffer()));
    PObject* rootHolder = static_cast<PObjStruct*>(root)->GetMember(0)->GetHeldObject();
    ASSERT_NE(nullptr, rootHolder);
    EXPECT_FALSE(rootHolder->HasExtras());

    // A hold taken through the root waits on the top part for the deletion.
    PObject::Hold(root);
    EXPECT_TRUE(PObject::DeleteObject(middle, false));
    EXPECT_TRUE(PObject::IsDeletePending(root));
    for (PObject* part : parts)
        EXPECT_TRUE(IsHolderAlive(part));
    EXPECT_TRUE(PObject::Unhold(root));
    for (PObject* part : parts)
        EXPECT_FALSE(IsHolderAlive(part));
    EXPECT_FALSE(IsHolderAlive(rootHolder));
}

TEST_F(SourceObjectTest, DeletingABusyObjectIsDeferred)
{
    PObjectDefinition* busy = AddSourceClass("Busy");
    int work = AddWatchedFunction(busy, "Work", "Deleter", DeleterFactory);
    AddWatchedFunction(busy, kDestructor, "DtorBusy");

    PObject* object = PObject::CreateObject(busy);
    ASSERT_NE(nullptr, object);
    gTarget = object;
    Log().clear();
    EXPECT_TRUE(object->Call((uint16_t)work, nullptr, nullptr, nullptr));
    EXPECT_EQ("delete:ok +Deleter -Deleter", LogText()) << "only marked: Work was running";
    PObjStruct* part = static_cast<PObjStruct*>(object);
    EXPECT_TRUE(part->IsDeletionPending());
    EXPECT_EQ(0, part->GetActiveCalls());
    EXPECT_TRUE(IsAlive(object));

    Log().clear();
    EXPECT_TRUE(object->Call((uint16_t)work, nullptr, nullptr, nullptr));
    EXPECT_EQ("", LogText()) << "functions other than the Destructor are ignored meanwhile";

    EXPECT_TRUE(PObject::AfterCall(object));
    EXPECT_EQ("+DtorBusy -DtorBusy", LogText()) << "deleted once its last call returned";
#if MIVOKA_DIAGNOSTIC
    EXPECT_FALSE(app->IsObjectAlive(object));
#endif
}

TEST_F(SourceObjectTest, HandlerDeletingItsOwnObjectStopsTheProgram)
{
    PObjectDefinition* clicker = AddProbeClass("Clicker");
    ASSERT_TRUE(clicker->AddFunction(ROW_EVENT, 0, "OnClick", TYPE_VOID, nullptr, 0, nullptr));
    PObjectDefinition* form = AddSourceClass("Form");
    SStringArray names;
    names.Add(HandlerName(clicker, 0).c_str());
    SArray<ClassTypeCode> types;
    types.Add(TYPE_VOID);
    ASSERT_TRUE(form->AddUserFunction(ROW_MESSAGE, 0, names, types, nullptr, nullptr, false));
    AddAutoLocal(form, 0, AddProbeClass("Deleter", DeleterFactory), "watch");

    PObject* owner = PObject::CreateObject(form);
    PObject* button = clicker->Instantiate();
    ASSERT_TRUE(BindEvents(owner, button));
    gTarget = owner;

    bool fired = PObject::FireEvent(button, 0, nullptr, 0);
    EXPECT_FALSE(app->IsRunning());
#if MIVOKA_DIAGNOSTIC
    EXPECT_FALSE(fired);
    ASSERT_EQ(1, app->GetBugList().GetCount());
    EXPECT_EQ(3018, app->GetBugList().Get(0)->Code);
    EXPECT_EQ("Form", app->GetBugList().Get(0)->Name);
#else
    EXPECT_TRUE(fired) << "the release build answers the handler's success";
#endif
    EXPECT_TRUE(PObject::AfterCall(owner));
    EXPECT_TRUE(PObject::DeleteObject(button, true));
}

TEST_F(SourceObjectTest, RecursionStopsAtTheLimit)
{
    PObjectDefinition* deep = AddSourceClass("Deep");
    AddWatchedFunction(deep, "Dive", "Diver", DiverFactory);
    PObject* object = PObject::CreateObject(deep);
    ASSERT_NE(nullptr, object);
    gTarget = object;

    EXPECT_FALSE(object->Call(0, nullptr, nullptr, nullptr));
    EXPECT_EQ(PApp::RECURSION_LIMIT, gFactoryCalls)
        << "each nested call ran in a frame of its own until the limit";
    EXPECT_EQ(0, static_cast<PObjStruct*>(object)->GetActiveCalls());
#if MIVOKA_DIAGNOSTIC
    ASSERT_EQ(1, app->GetBugList().GetCount());
    EXPECT_EQ(3023, app->GetBugList().Get(0)->Code);
#endif
    EXPECT_TRUE(PObject::DeleteObject(object, false));
}

TEST_F(SourceObjectTest, NothingRunsAfterTheProgramQuit)
{
    PObjectDefinition* box = AddSourceClass("Box");
    int open = AddWatchedFunction(box, "Open", "Opened");
    AddWatchedFunction(box, kDestructor, "DtorBox");
    PObject* object = PObject::CreateObject(box);
    ASSERT_NE(nullptr, object);

    ASSERT_TRUE(app->Quit());
    Log().clear();
    EXPECT_TRUE(object->Call((uint16_t)open, nullptr, nullptr, nullptr));
    EXPECT_TRUE(PObject::DeleteObject(object, false));
    EXPECT_EQ("", LogText()) << "neither Open nor the Destructor ran";
}

TEST_F(SourceObjectTest, FailedConstructionDeletesTheObject)
{
    PObjectDefinition* fragile = AddSourceClass("Fragile");
    AddWatchedFunction(fragile, kConstructor, "Broken", FailingFactory);
    Log().clear();
    EXPECT_EQ(nullptr, PObject::CreateObject(fragile));
    EXPECT_EQ("fail:Broken", LogText());
#if MIVOKA_DIAGNOSTIC
    EXPECT_EQ(0, app->GetReportedObjectCount());
#endif
}

namespace {

bool NoHostEvent(void*, int, void**, SArray<SValue*>*, bool*)
{
    return true;
}

}  // namespace

// The host's link and a part's frames live in one block of the part, made
// by whichever comes first: a part without functions (the base here) gets
// it from the link alone, and the link given after the frames keeps them.
TEST_F(SourceObjectTest, HostLinkKeepsThePartsFrames)
{
    PObjectDefinition* a = AddSourceClass("A");
    PObjectDefinition* b = AddSourceClass("B", "A");
    const int row = AddWatchedFunction(b, "Work", "Worker");
    PObject* object = PObject::CreateObject(b);
    ASSERT_NE(nullptr, object);
    PObjStruct* top = static_cast<PObjStruct*>(object);
    PObjStruct* base = static_cast<PObjStruct*>(object->GetBasePart());
    ASSERT_EQ(a, base->GetDefinition());
    EXPECT_EQ(0, base->GetFrameCount());
    EXPECT_EQ(b->GetFunctionCount(), top->GetFrameCount());
    EXPECT_EQ(nullptr, top->GetHostObject());

    int host = 0;
    for (PObject* part = object; part; part = part->GetBasePart())
        static_cast<PObjStruct*>(part)->SetHostLink(&host, NoHostEvent);
    for (PObjStruct* part : {top, base}) {
        EXPECT_EQ(&host, part->GetHostObject());
        EXPECT_EQ(&NoHostEvent, part->GetHostCallback());
    }
    EXPECT_EQ(0, base->GetFrameCount());
    ASSERT_EQ(b->GetFunctionCount(), top->GetFrameCount());
    EXPECT_NE(nullptr, top->FindFrame(b->GetMemberIndex(row)));

    Log().clear();
    EXPECT_TRUE(object->Call((uint16_t)b->GetMemberIndex(row), nullptr, nullptr, nullptr));
    EXPECT_EQ("+Worker -Worker", LogText());
    EXPECT_TRUE(PObject::DeleteObject(object, false));
}

// A part's frames and host link share the word of its extras while it has
// none, and move into the extras when something makes them: whatever makes
// them, and whenever, the part keeps its frames, its link and what the
// extras hold, and goes without a trace when deleted.
TEST_F(SourceObjectTest, FramesAndLinkOutliveTheMakingOfTheExtras)
{
    PObjectDefinition* cls = AddSourceClass("A");
    const int row = AddWatchedFunction(cls, "Work", "Worker");
    const uint16_t member = (uint16_t)cls->GetMemberIndex(row);
    int host = 0;
    struct Maker {
        const char* name;
        void (*make)(PObject* object);
        // What the extras hold afterwards, checked after the calls.
        bool (*kept)(PObject* object);
    };
    const Maker makers[] = {
        {"value text", [](PObject* o) { o->SetObjectValue("kept"); },
         [](PObject* o) { return std::string(o->GetObjectValue().GetBuffer()) == "kept"; }},
        {"binding", [](PObject* o) { o->AddBinding(7); },
         [](PObject* o) { return o->GetBinding(0) == 7; }},
        {"hold", [](PObject* o) { PObject::Hold(o); },
         [](PObject* o) { return PObject::Unhold(o) && !PObject::IsDeletePending(o); }},
    };
    for (const Maker& maker : makers) {
        for (int linkFirst = 0; linkFirst < 2; linkFirst++) {
            SCOPED_TRACE(std::string(maker.name) + (linkFirst ? ", link first" : ", extras first"));
            PObject* object = PObject::CreateObject(cls);
            ASSERT_NE(nullptr, object);
            PObjStruct* part = static_cast<PObjStruct*>(object);
            EXPECT_FALSE(object->HasExtras()) << "the frames alone make no extras";
            ASSERT_EQ(cls->GetFunctionCount(), part->GetFrameCount());
            PObjStruct::_PFunction* frame = part->FindFrame(member);
            ASSERT_NE(nullptr, frame);
            if (linkFirst) {
                part->SetHostLink(&host, NoHostEvent);
                EXPECT_FALSE(object->HasExtras()) << "nor does the link";
            }
            maker.make(object);
            EXPECT_TRUE(object->HasExtras());
            if (!linkFirst)
                part->SetHostLink(&host, NoHostEvent);
            EXPECT_EQ(&host, part->GetHostObject());
            EXPECT_EQ(&NoHostEvent, part->GetHostCallback());
            EXPECT_EQ(cls->GetFunctionCount(), part->GetFrameCount());
            EXPECT_EQ(frame, part->FindFrame(member));
            EXPECT_EQ(frame, part->GetFrame(0));
            Log().clear();
            EXPECT_TRUE(object->Call(member, nullptr, nullptr, nullptr));
            EXPECT_EQ("+Worker -Worker", LogText());
            EXPECT_TRUE(maker.kept(object));
            EXPECT_TRUE(PObject::DeleteObject(object, false));
            EXPECT_FALSE(IsHolderAlive(object));
        }
    }
}


#if !MIVOKA_DIAGNOSTIC
// (The diagnostic build gives each object to the script thread that made
// it, and these threads are none.)
// Threads of one program make and delete objects at once, in two sizes: a
// bare class, whose blocks its deletions keep for the next objects, and one
// with an Integer member in its block, deleted the general way. No object
// is handed out twice, none is lost from the new-object list, and every
// thread finds its own objects alive until it deletes them and gone after.
TEST_F(SourceObjectTest, ThreadsMakeAndDeleteObjectsAtOnce)
{
    PObjectDefinition* bare = nullptr;
    PObjectDefinition* counted = nullptr;
    AddBareAndCounted(&bare, &counted);
    ASSERT_NE(nullptr, counted);
    const int before = app->GetNewObjectCount();
    const int kThreads = 4;
    const int kRounds = 20000;
    std::atomic<int> wrong{0};
    std::vector<PObject*> kept(kThreads, nullptr);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; t++) {
        workers.emplace_back([&, t] {
            kept[t] = PObject::CreateObject(bare);
            for (int round = 0; round < kRounds; round++) {
                PObject* made[3] = {PObject::CreateObject(bare), PObject::CreateObject(counted),
                                    PObject::CreateObject(bare)};
                for (PObject* object : made) {
                    if (!object || !IsHolderAlive(object))
                        wrong++;
                }
                if (made[0] == made[2] || !IsHolderAlive(kept[t]))
                    wrong++;
                // Deleted out of the order of making. Another thread may
                // make its object in the freed block at once: the count the
                // object was known at tells the two apart.
                for (int i : {2, 0, 1}) {
                    const unsigned long knownAt = RemovalCount();
                    if (!PObject::DeleteObject(made[i], false) || IsAliveSince(made[i], knownAt))
                        wrong++;
                }
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(0, wrong.load());
    EXPECT_EQ(before + kThreads, app->GetNewObjectCount());
    for (PObject* object : kept) {
        EXPECT_TRUE(IsHolderAlive(object));
        EXPECT_TRUE(PObject::DeleteObject(object, true));
        EXPECT_FALSE(IsHolderAlive(object));
    }
    EXPECT_EQ(before, app->GetNewObjectCount());
}
#endif

#if MIVOKA_DIAGNOSTIC
// The diagnostic build gives a plain object only to a thread with a list
// of its own, whatever was deleted on the thread just before (the making's
// check of existence reads the removal count then): a thread that never
// registered or whose list has ended gets none.
TEST_F(SourceObjectTest, PlainObjectsAreMadeOnlyOnThreadsWithAList)
{
    PObjectDefinition* bare = AddSourceClass("Bare");
    struct Case {
        const char* name;
        bool registers;
        bool unregisters;
        int deletionsBefore;
        bool made;
    };
    const Case cases[] = {
        {"a thread that never registered", false, false, 0, false},
        {"a registered thread", true, false, 0, true},
        {"a registered thread, after deletions of its own", true, false, 3, true},
        {"a registered thread, after more deletions than the ring keeps", true, false, 20, true},
        {"a thread whose list has ended", true, true, 0, false},
        {"a thread whose list has ended, after deletions", true, true, 3, false},
    };
    for (const Case& c : cases) {
        PObject* made = nullptr;
        bool alive = false;
        bool deleted = true;
        std::thread worker([&] {
            const int32_t id = (int32_t)GetCurrentThreadId();
            if (c.registers)
                app->RegisterThread(id);
            for (int i = 0; i < c.deletionsBefore; i++)
                deleted = PObject::DeleteObject(PObject::CreateObject(bare), true) && deleted;
            if (c.unregisters)
                app->UnregisterThread(id);
            made = PObject::CreateObject(bare);
            alive = made && IsHolderAlive(made);
            if (made)
                deleted = PObject::DeleteObject(made, true) && deleted;
            if (c.registers && !c.unregisters)
                app->UnregisterThread(id);
        });
        worker.join();
        EXPECT_EQ(c.made, made != nullptr) << c.name;
        EXPECT_EQ(c.made, alive) << c.name;
        EXPECT_TRUE(deleted) << c.name;
    }
}
#endif

#if MIVOKA_DIAGNOSTIC
// Every object made is counted among those the debugger has been told of
// and leaves the count at its deletion, whichever way it is deleted: a bare
// class's the short way (its removal and its report under one hold of the
// lock), one with an Integer member the general way.
TEST_F(SourceObjectTest, DeletionsLeaveTheDebuggersCountOfObjects)
{
    PObjectDefinition* bare = nullptr;
    PObjectDefinition* counted = nullptr;
    AddBareAndCounted(&bare, &counted);
    ASSERT_NE(nullptr, counted);
    const int before = app->GetReportedObjectCount();
    for (PObjectDefinition* cls : {bare, counted, bare}) {
        const char* name = TextOf(cls->GetName());
        PObject* made = PObject::CreateObject(cls);
        ASSERT_NE(nullptr, made) << name;
        EXPECT_TRUE(made->IsReported()) << name;
        EXPECT_LT(before, app->GetReportedObjectCount()) << name;
        EXPECT_TRUE(PObject::DeleteObject(made, true)) << name;
        EXPECT_FALSE(IsHolderAlive(made)) << name;
        EXPECT_EQ(before, app->GetReportedObjectCount()) << name;
    }
}
#endif
