// Script objects: the value holders, argument getters and result setters of
// a call, and in the diagnostic build the record of the creating thread.
#include <gtest/gtest.h>

#include <thread>

#include "EngineTestSupport.h"
#include "PObjBasicValues.h"
#include "SValue.h"

using namespace enginetest;

namespace {

using ObjectTest = EngineTest;

// The part of a "Thread" object that knows its worker.
class WorkerProbe : public PObject {
public:
    // Passes the definition straight to PObject, so only the worker id differs from a plain object
    // built on the same thread.
    explicit WorkerProbe(PObjectDefinition* definition) : PObject(definition) {}
    uint32_t GetWorkerThreadId() const override { return worker; }
    // Zero stands for "no worker yet": Windows gives no running thread the id 0, so the probe
    // matches no caller until a test stores a real id here.
    uint32_t worker = 0;
};

}  // namespace

// One integer is written into five kinds of holder through SetArgFromInt, then read back with the
// getter that suits each kind, so each write has to convert to the type of its target.
TEST_F(ObjectTest, TemporariesHoldTheirValues)
{
    PObjInt* integer = static_cast<PObjInt*>(app->NewInteger());
    PObjFloat* number = static_cast<PObjFloat*>(app->NewFloat());
    PObjString* text = static_cast<PObjString*>(app->NewString());
    PObjUniString* wide = static_cast<PObjUniString*>(app->NewUniString());
    PObjValue* value = static_cast<PObjValue*>(app->NewValue());
    // The casts above are unchecked, and a null stays null through them; stopping here keeps the
    // lines below from dereferencing it.
    ASSERT_TRUE(integer && number && text && wide && value);
    EXPECT_EQ(0, integer->GetValue());
    EXPECT_EQ(0.0, number->GetValue());
    EXPECT_EQ("", text->GetValue());
    EXPECT_EQ(TYPE_VALUE, value->GetTypeCode());

    // Cell 0 carries the argument count and argument i sits in cell i + 1, so index 4 reaches
    // args[5], the Value object.
    ArgCell args[6] = {5, PointerToCell(integer), PointerToCell(number), PointerToCell(text),
                       PointerToCell(wide), PointerToCell(value)};
    for (int i = 0; i < 5; i++)
        PObject::SetArgFromInt(args, i, -42);
    EXPECT_EQ(-42, PObject::GetArgInt(args, 0));
    EXPECT_EQ(-42.0, PObject::GetArgFloat(args, 1));
    EXPECT_STREQ("-42", PObject::GetArgString(args, 2));
    EXPECT_STREQ(L"-42", PObject::GetArgUniString(args, 3));
    EXPECT_EQ(-42, value->GetValue()->GetInteger());
    // The character getters take the first character of the text: "-42" gives '-'.
    EXPECT_EQ('-', PObject::GetArgChar(args, 2));
    EXPECT_EQ(L'-', PObject::GetArgWideChar(args, 3));
    EXPECT_TRUE(PObject::GetArgBool(args, 0));
    EXPECT_EQ(value, PObject::GetArgObject(args, 4));

    // The casts give the braced list a single element type, which the range loop needs to deduce
    // it.
    for (PObject* object : {(PObject*)integer, (PObject*)number, (PObject*)text, (PObject*)wide,
                            (PObject*)value})
        EXPECT_TRUE(PObject::DeleteObject(object, true));
}

// A getter that can't reach a value must still answer zero or a valid empty text; a null text
// pointer would fail the comparisons with "".
TEST_F(ObjectTest, ArgumentsOutOfReachReadAsEmpty)
{
    PObjInt* integer = static_cast<PObjInt*>(app->NewInteger());
    integer->SetValue(9);
    // The count is 2: index 0 is the Integer, index 1 a null pointer, and index 2 already lies
    // outside the block.
    ArgCell args[3] = {2, PointerToCell(integer), 0};
    struct { const char* what; const ArgCell* block; int index; } cases[] = {
        {"null block", nullptr, 0}, {"negative index", args, -1}, {"past the count", args, 2},
        {"null argument", args, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, PObject::GetArgInt(c.block, c.index)) << c.what;
        EXPECT_STREQ("", PObject::GetArgString(c.block, c.index)) << c.what;
        EXPECT_STREQ(L"", PObject::GetArgUniString(c.block, c.index)) << c.what;
        EXPECT_EQ(0.0, PObject::GetArgFloat(c.block, c.index)) << c.what;
    }
    // The Integer holds 9, yet the String getter does not turn it into "9"; a holder of another
    // type reads as empty.
    EXPECT_STREQ("", PObject::GetArgString(args, 0)) << "an Integer read as a String";
    EXPECT_EQ(0, PObject::GetArgCount(nullptr));
    PObject::DeleteObject(integer, true);
}

TEST_F(ObjectTest, ResultSetters)
{
    // The setters take the address of the result pointer. For numbers and objects they write
    // through that pointer into the cell and leave the pointer itself alone.
    ResultCell cell;
    void* result = &cell;
    // 1LL << 40 is 1099511627776; a setter that kept only 32 bits would leave 0 in the cell.
    EXPECT_TRUE(PObject::ReturnInt(&result, 1LL << 40));
    EXPECT_EQ(1LL << 40, cell.asInt);
    EXPECT_TRUE(PObject::ReturnBool(&result, true));
    EXPECT_EQ(1, cell.asInt);
    EXPECT_TRUE(PObject::ReturnFloat(&result, 0.5));
    EXPECT_EQ(0.5, cell.asFloat);
    PObject* object = app->NewInteger();
    EXPECT_TRUE(PObject::ReturnObject(&result, object));
    EXPECT_EQ(object, CellToPointer(cell.asInt)) << "the whole pointer travels in the cell";

    // Text results work the other way round: the setter replaces the pointer with a newly
    // allocated array, which the receiver must free with delete[] as the same character type.
    void* text = nullptr;
    EXPECT_TRUE(PObject::ReturnString(&text, "abc"));
    EXPECT_STREQ("abc", (const char*)text);
    delete[] (char*)text;
    void* wide = nullptr;
    EXPECT_TRUE(PObject::ReturnWideChar(&wide, L'x'));
    EXPECT_STREQ(L"x", (const wchar_t*)wide);
    delete[] (wchar_t*)wide;

    // Both forms of "nowhere to write", a null result and a null address, still count as success.
    void* none = nullptr;
    EXPECT_TRUE(PObject::ReturnInt(&none, 3)) << "a Void call's null result is left alone";
    EXPECT_TRUE(PObject::ReturnInt(nullptr, 3));
    PObject::DeleteObject(object, true);
}

#if MIVOKA_DIAGNOSTIC
TEST_F(ObjectTest, ObjectsBelongToTheirThread)
{
    PObjectDefinition* gadget = AddProbeClass("Gadget");
    PObject* mine = gadget->Instantiate();
    PObject* number = app->NewInteger();
    EXPECT_EQ(GetCurrentThreadId(), mine->GetThreadId());
    EXPECT_TRUE(mine->CheckThread());

    // Each flag starts as the opposite of what is expected, so a check that never ran would fail
    // the test.
    bool mineThere = true, numberThere = false;
    PObject* foreign = nullptr;
    bool foreignAlive = true;
    // The lambda only records answers by reference; they are read after join, when the worker's
    // writes are sure to be visible.
    std::thread worker([&] {
        mineThere = mine->CheckThread();
        numberThere = number->CheckThread();
        // An object made on a thread that registered no list is not alive.
        foreign = gadget->Instantiate();
        foreignAlive = app->IsObjectAlive(foreign);
    });
    worker.join();
    EXPECT_FALSE(mineThere) << "a Gadget from another thread";
    EXPECT_TRUE(numberThere) << "Integer objects may be used from any thread";
    EXPECT_FALSE(foreignAlive);
    EXPECT_TRUE(app->IsObjectAlive(mine));
    // Null counts as alive, so a caller can't use this answer as a null check.
    EXPECT_TRUE(app->IsObjectAlive(nullptr));

    delete foreign;
    PObject::DeleteObject(mine, true);
    PObject::DeleteObject(number, true);
}

// The probe is built on the test's thread, so the worker is a stranger to it until its own id is
// stored; the same call then gives the other answer.
TEST_F(ObjectTest, ThreadObjectsMayBeUsedFromTheirWorker)
{
    WorkerProbe thread(app->FindDefinitionByName("Thread"));
    bool beforeStart = true, whileRunning = false;
    std::thread worker([&] {
        beforeStart = thread.CheckThread();
        thread.worker = GetCurrentThreadId();
        whileRunning = thread.CheckThread();
    });
    worker.join();
    EXPECT_FALSE(beforeStart) << "no worker runs yet";
    EXPECT_TRUE(whileRunning) << "the worker's own thread";
}
#endif
