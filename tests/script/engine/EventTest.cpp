// Event binding and firing: handlers found by class and event name in the
// owner's class, typed arguments through pooled temporaries, results, nested
// events and refused bindings.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "PObjBasicValues.h"
#include "SValue.h"

using namespace enginetest;

namespace {

// The values are row positions in the Clicker class, so their order must match the events array in
// SetUp; EVENT_ROWS is the count.
enum EventRow { ON_CLICK, ON_NOTHING, ON_VALUE, ON_TEXT, ON_MANY, EVENT_ROWS };
const int kManyArgs = 12;

PMemberParam Param(ClassTypeCode type, const char* name)
{
    return PMemberParam{type, name, nullptr, false, nullptr, 0, 0.0};
}

// What the listener's handlers saw in their last call.
struct Seen {
    int64_t x = 0;
    std::string text;
    PObject* caller = nullptr;
    PObject* intHolder = nullptr;
    int64_t sum = 0;
    // Steps of the nested test: 0 fires nothing extra, 1 asks the next OnClick handler to fire
    // again, 2 says that it has done so.
    int nested = 0;
    int64_t outerAfterNested = 0;
} seen;

// ListenerCall is a plain function without access to the fixture, so SetUp leaves the clicker here
// for the nested firing.
PObject* gClicker = nullptr;

// Stands in for the listener's compiled handlers. The member index is the handler's row in the
// listener class, not the event's row: OnNothing has no handler, so OnValue is event row 2 but
// member 1.
bool ListenerCall(Probe* self, uint16_t member, ArgCell* args, void** result, PObject* caller)
{
    seen.caller = caller;
    switch (member) {
    case 0:    // Clicker.OnClick(Integer x, String s) -> Integer
    case 4: {  // Thread.OnTask, the same parameters
        // The local copy keeps the outer value for the result. In the nested test an outer 3 still
        // returns 30, although the inner call has set seen.x to 99.
        int64_t x = PObject::GetArgInt(args, 0);
        seen.x = x;
        seen.text = PObject::GetArgString(args, 1);
        seen.intHolder = PObject::GetArgObject(args, 0);
        if (seen.nested == 1) {
            // Fire the same event from inside its handler: the inner firing
            // must not overwrite the outer arguments.
            seen.nested = 2;
            SValue inner;
            PObject* outerHolder = seen.intHolder;
            PObject::FireEvent(gClicker, ON_CLICK, &inner, 2, (int64_t)99, "inner");
            // Reads the outer argument object only after the inner event has returned, so a shared
            // temporary would show 99 here instead of the outer value.
            seen.outerAfterNested = static_cast<PObjInt*>(outerHolder)->GetValue();
        }
        return PObject::ReturnInt(result, x * 10);
    }
    case 1:  // Clicker.OnValue(Float f) -> Float
        return PObject::ReturnFloat(result, PObject::GetArgFloat(args, 0) * 2);
    case 2: {  // Clicker.OnText(UniString w) -> String
        std::wstring wide = PObject::GetArgUniString(args, 0);
        // Narrows character by character, which is enough for the plain ASCII text used here.
        std::string narrow(wide.begin(), wide.end());
        return PObject::ReturnString(result, ("got " + narrow).c_str());
    }
    case 3:  // Clicker.OnMany(12 x Integer)
        seen.sum = 0;
        for (int i = 0; i < PObject::GetArgCount(args); i++)
            seen.sum += PObject::GetArgInt(args, i);
        return true;
    default:
        return false;
    }
}

class EventTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The record is a global and would otherwise carry values over from the previous test.
        seen = Seen();
        clickerClass = AddProbeClass("Clicker");
        listenerClass = AddProbeClass("Listener");
        PMemberParam click[] = {Param(TYPE_INTEGER, "x"), Param(TYPE_STRING, "s")};
        PMemberParam value[] = {Param(TYPE_FLOAT, "f")};
        PMemberParam text[] = {Param(TYPE_UNISTRING, "w")};
        PMemberParam many[kManyArgs];
        for (int i = 0; i < kManyArgs; i++)
            many[i] = Param(TYPE_INTEGER, "n");
        PMemberRow events[EVENT_ROWS] = {
            {ROW_EVENT, "OnClick", TYPE_INTEGER, nullptr, 2, click},
            {ROW_EVENT, "OnNothing", TYPE_VOID, nullptr, 0, nullptr},
            {ROW_EVENT, "OnValue", TYPE_FLOAT, nullptr, 1, value},
            {ROW_EVENT, "OnText", TYPE_STRING, nullptr, 1, text},
            {ROW_EVENT, "OnMany", TYPE_VOID, nullptr, kManyArgs, many},
        };
        ASSERT_TRUE(clickerClass->AddMembers(events, EVENT_ROWS));
        std::initializer_list<ClassTypeCode> manyTypes = {
            TYPE_INTEGER, TYPE_INTEGER, TYPE_INTEGER, TYPE_INTEGER, TYPE_INTEGER, TYPE_INTEGER,
            TYPE_INTEGER, TYPE_INTEGER, TYPE_INTEGER, TYPE_INTEGER, TYPE_INTEGER, TYPE_INTEGER};
        // The order of these four additions gives the handlers the member indices 0 to 3 that
        // ListenerCall switches on. A handler added later by a test gets 4.
        ASSERT_TRUE(AddUserRow(listenerClass, ROW_MESSAGE, Handler(ON_CLICK).c_str(), TYPE_INTEGER,
                               {TYPE_INTEGER, TYPE_STRING}));
        ASSERT_TRUE(AddUserRow(listenerClass, ROW_MESSAGE, Handler(ON_VALUE).c_str(), TYPE_FLOAT,
                               {TYPE_FLOAT}));
        ASSERT_TRUE(AddUserRow(listenerClass, ROW_MESSAGE, Handler(ON_TEXT).c_str(), TYPE_STRING,
                               {TYPE_UNISTRING}));
        ASSERT_TRUE(AddUserRow(listenerClass, ROW_MESSAGE, Handler(ON_MANY).c_str(), TYPE_VOID,
                               manyTypes));
        clicker = clickerClass->Instantiate();
        listener = static_cast<Probe*>(listenerClass->Instantiate());
        listener->onCall = ListenerCall;
        gClicker = clicker;
    }

    std::string Handler(int row) const { return HandlerName(clickerClass, row); }

    void TearDown() override
    {
        // Both objects go before the base TearDown deletes the context, since their destructors
        // still read their class names from the definitions.
        PObject::DeleteObject(clicker, true);
        PObject::DeleteObject(listener, true);
        EngineTest::TearDown();
    }

    PObjectDefinition* clickerClass = nullptr;
    PObjectDefinition* listenerClass = nullptr;
    PObject* clicker = nullptr;
    Probe* listener = nullptr;
};

}  // namespace

TEST_F(EventTest, UnboundEventsFireNothing)
{
    // The 5 is a marker: a firing that reaches no handler must return false and leave the result
    // as it was.
    SValue result;
    result.SetInt(5);
    EXPECT_FALSE(PObject::FireEvent(clicker, ON_CLICK, &result, 2, (int64_t)1, "a")) << "no owner";
    EXPECT_EQ(5, result.GetInteger());

    ASSERT_TRUE(BindEvents(listener, clicker));
    EXPECT_EQ(listener, clicker->GetOwner());
    // A binding holds the handler's row in the owner's class, or -1 without a handler. OnMany is
    // event row 4 and is bound to listener row 3.
    EXPECT_EQ(0, clicker->GetBinding(ON_CLICK));
    EXPECT_EQ(-1, clicker->GetBinding(ON_NOTHING));
    EXPECT_EQ(3, clicker->GetBinding(ON_MANY));
    EXPECT_FALSE(PObject::FireEvent(clicker, ON_NOTHING, nullptr, 0)) << "no handler";
    EXPECT_FALSE(PObject::FireEvent(clicker, 40, &result, 0)) << "no such row";
    EXPECT_EQ(5, result.GetInteger());
}

TEST_F(EventTest, ArgumentsAndResultsByType)
{
    ASSERT_TRUE(BindEvents(listener, clicker));
    SValue result;
    ASSERT_TRUE(PObject::FireEvent(clicker, ON_CLICK, &result, 2, (int64_t)7, "seven"));
    EXPECT_EQ(7, seen.x);
    EXPECT_EQ("seven", seen.text);
    EXPECT_EQ(clicker, seen.caller);
    // The kind follows the event's return type: 0 for Integer, 1 for Float and 2 for String in the
    // checks below.
    EXPECT_EQ(0, result.GetKind());
    EXPECT_EQ(70, result.GetInteger());

    ASSERT_TRUE(PObject::FireEvent(clicker, ON_VALUE, &result, 1, 1.25));
    EXPECT_EQ(1, result.GetKind());
    EXPECT_EQ(2.5, result.GetFloat());

    ASSERT_TRUE(PObject::FireEvent(clicker, ON_TEXT, &result, 1, L"wide"));
    EXPECT_EQ(2, result.GetKind());
    EXPECT_EQ("got wide", result.GetString());
}

TEST_F(EventTest, PooledTemporariesAreReusedAndNestedEventsGetFreshOnes)
{
    ASSERT_TRUE(BindEvents(listener, clicker));
    SValue result;
    ASSERT_TRUE(PObject::FireEvent(clicker, ON_CLICK, &result, 2, (int64_t)1, "a"));
    // Only the address is kept, to compare which object carried the Integer argument in the later
    // firings.
    PObject* pooled = seen.intHolder;
    ASSERT_TRUE(PObject::FireEvent(clicker, ON_CLICK, &result, 2, (int64_t)2, "b"));
    EXPECT_EQ(pooled, seen.intHolder) << "the pool's slot is used again";

    seen.nested = 1;
    ASSERT_TRUE(PObject::FireEvent(clicker, ON_CLICK, &result, 2, (int64_t)3, "outer"));
    EXPECT_EQ(2, seen.nested);
    EXPECT_EQ(99, seen.x) << "the inner handler ran last";
    // The inner handler ran last, so seen.intHolder is its argument object; the outer firing had
    // taken the pooled one.
    EXPECT_NE(pooled, seen.intHolder) << "the inner event used a fresh temporary";
    EXPECT_EQ(3, seen.outerAfterNested) << "the pooled temporary kept the outer value";
    EXPECT_EQ(30, result.GetInteger()) << "the outer result";
    // The depth must return to 0 after nested firings.
    EXPECT_EQ(0, clicker->GetEventDepth());
}

TEST_F(EventTest, MoreThanEightArgumentsOfOneType)
{
    ASSERT_TRUE(BindEvents(listener, clicker));
    ASSERT_TRUE(PObject::FireEvent(clicker, ON_MANY, nullptr, kManyArgs, (int64_t)1, (int64_t)2,
                                   (int64_t)3, (int64_t)4, (int64_t)5, (int64_t)6, (int64_t)7,
                                   (int64_t)8, (int64_t)9, (int64_t)10, (int64_t)11, (int64_t)12));
    // 1 + 2 + ... + 12 = 78, so a lost, repeated or overwritten argument would normally show in
    // the sum.
    EXPECT_EQ(78, seen.sum);
}

TEST_F(EventTest, MismatchedHandlerStopsTheBinding)
{
    // A two-part object: a Gadget part under the Clicker-like top part.
    PObjectDefinition* gadget = AddProbeClass("Gadget");
    PObjectDefinition* button = AddProbeClass("Button2");
    // With this link an instance of Button2 has a Gadget part, which GetBasePart returns below.
    button->SetBaseDefinition(gadget);
    PMemberParam intParam[] = {Param(TYPE_INTEGER, "n")};
    ASSERT_TRUE(gadget->AddFunction(ROW_EVENT, 0, "OnPoke", TYPE_VOID, nullptr, 1, intParam));
    ASSERT_TRUE(button->AddFunction(ROW_EVENT, 0, "OnPress", TYPE_VOID, nullptr, 1, intParam));
    // The two handlers become listener rows 4 and 5. The first fits its event; the second takes a
    // Float where OnPress passes an Integer.
    ASSERT_TRUE(AddUserRow(listenerClass, ROW_MESSAGE, HandlerName(gadget, 0).c_str(), TYPE_VOID,
                           {TYPE_INTEGER}));
    ASSERT_TRUE(AddUserRow(listenerClass, ROW_MESSAGE, HandlerName(button, 0).c_str(), TYPE_VOID,
                           {TYPE_FLOAT}));
    PObject* top = button->Instantiate();
    ASSERT_NE(nullptr, top);
    PObject* root = top->GetBasePart();

    // Binding starts at the part it is given. Here that is the top part, whose mismatch ends the
    // walk before the Gadget part is bound, although that part already has its owner.
    EXPECT_FALSE(BindEvents(listener, top)) << "Float handler for an Integer event";
    EXPECT_EQ(listener, root->GetOwner()) << "the owner is set on every part first";
    EXPECT_EQ(-1, root->GetBinding(0)) << "the base part after the failure is not bound";

    // Started from the Gadget part, the walk binds it to row 4 first, then meets the mismatch in
    // the top part and still returns false. A false result therefore does not mean that nothing
    // was bound.
    EXPECT_TRUE(BindEvents(listener, root) == false) << "the walk reaches the bad part again";
    EXPECT_EQ(4, root->GetBinding(0)) << "the part before it was bound";
    PObject::DeleteObject(top, true);
}

TEST_F(EventTest, ThreadObjectsFireWithFreshTemporaries)
{
    // A Thread object fires from its worker while its owner's thread may
    // fire others: its arguments never come from the shared pool.
    PObjectDefinition* threadClass = app->FindDefinitionByName("Thread");
    PMemberParam task[] = {Param(TYPE_INTEGER, "x"), Param(TYPE_STRING, "s")};
    ASSERT_TRUE(threadClass->AddFunction(ROW_EVENT, 0, "OnTask", TYPE_INTEGER, nullptr, 2, task));
    // This handler is listener row 4, which ListenerCall treats like OnClick.
    ASSERT_TRUE(AddUserRow(listenerClass, ROW_MESSAGE, HandlerName(threadClass, 0).c_str(),
                           TYPE_INTEGER, {TYPE_INTEGER, TYPE_STRING}));
    // Lives on the stack, so it is destroyed when the test body ends, before TearDown deletes the
    // context that holds its class.
    Probe thread(threadClass);
    ASSERT_TRUE(BindEvents(listener, &thread));
    ASSERT_TRUE(BindEvents(listener, clicker));

    SValue result;
    ASSERT_TRUE(PObject::FireEvent(&thread, 0, &result, 2, (int64_t)4, "task"));
    EXPECT_EQ(4, seen.x);
    EXPECT_EQ(40, result.GetInteger());
#if MIVOKA_DIAGNOSTIC
    // The same check gives opposite answers for the two sources: the thread's argument object is
    // gone after the firing, while the clicker's stays alive for its next event.
    EXPECT_FALSE(app->IsObjectAlive(seen.intHolder)) << "deleted after the handler returned";
    ASSERT_TRUE(PObject::FireEvent(clicker, ON_CLICK, &result, 2, (int64_t)5, "click"));
    EXPECT_TRUE(app->IsObjectAlive(seen.intHolder)) << "a pooled one stays with its object";
#endif
}
