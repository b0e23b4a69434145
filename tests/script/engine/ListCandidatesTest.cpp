// Completion candidates of an argument slot: the hint's words against a fake
// IDE (its resource files and its background program context), and the
// variables and a function's slots of the slot's class.
#include <gtest/gtest.h>

#include <string>

#include "EngineTestSupport.h"
#include "PObjectInfo.h"
#include "SStringArray.h"

#if MIVOKA_DIAGNOSTIC

using namespace enginetest;

namespace {

// The IDE as completion sees it: two image files and the test's context.
class FakeIde : public PCompletionSource {
public:
    explicit FakeIde(PApp* context) : m_context(context) {}

    // Answers for "image" alone with two names, one holding a space, and returns how many it
    // added. For another kind it returns 0 and leaves the list as it was.
    int ListResourceFiles(const char* kind, SStringArray* files) override
    {
        // Noted before the kind is checked, so a request that gets no files is recorded too.
        asked += std::string(kind) + " ";
        if (std::string(kind) != "image")
            return 0;
        files->Add("a.bmp");
        files->Add("b c.png");
        return 2;
    }
    PApp* GetProgramContext() override { return m_context; }

    std::string asked;

private:
    // Borrowed from the test; the fake never deletes it.
    PApp* m_context;
};

// Puts "|" before each entry but the first, so a and b give "a|b" and an empty list gives "".
std::string Joined(const SStringArray& list)
{
    std::string text;
    for (int i = 0; i < list.GetCount(); i++)
        text += std::string(i ? "|" : "") + list.Get(i).GetBuffer();
    return text;
}

class ListCandidatesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        app->DefineClassFunctions();
        app->GetIdentifiers().Add("OK_BUTTON");
        app->GetIdentifiers().Add("TITLE");
        animal = AddSourceClass("Animal");
        // Dog derives from Animal, so a Dog variable fits an Animal slot but not the other way
        // round. Stone is unrelated to both.
        dog = AddSourceClass("Dog", "Animal");
        AddSourceClass("Stone");
    }

    // The fixture owns the slot through the owned list; the arrays the tests fill with these
    // pointers only borrow them.
    PObjectInfo* Slot(PObjectDefinition* type, const char* name)
    {
        PObjectInfo* slot = new PObjectInfo;
        slot->SetDefinition(type);
        slot->SetName(name);
        owned.Add(slot);
        return slot;
    }

    void TearDown() override
    {
        // The slots refer to definitions taken from app, so they go before the base class's own
        // teardown.
        owned.DeleteAll();
        EngineTest::TearDown();
    }

    PObjectDefinition* animal = nullptr;
    PObjectDefinition* dog = nullptr;
    SArray<PObjectInfo*> owned;
};

TEST_F(ListCandidatesTest, HintWordsGiveResourcesValuesAndConstants)
{
    // resources and values are the two switches passed to ListCandidates, and count is its
    // expected return value. "Dll.INT*" yields both INT and INT64 where "Dll.INT" yields itself
    // alone, and a word that names nothing adds no entry.
    struct Case {
        const char* hint;
        bool resources;
        bool values;
        const char* want;
        int count;
    } cases[] = {
        {"@ID", true, false, "\"OK_BUTTON\"|\"TITLE\"", 2},
        {"@ID", false, true, "", 0},
        {"@image", true, true, "\"image\\a.bmp\"|\"image\\b c.png\"", 2},
        {"\"two words\" MB_OK", true, true, "\"two words\"|MB_OK", 2},
        {"\"two words\"", true, false, "", 0},
        {"_USERID", true, true, "Animal.ID|Dog.ID|Stone.ID", 3},
        {"Dll.INT*", true, true, "Dll.INT|Dll.INT64", 2},
        {"Dll.INT", true, true, "Dll.INT", 1},
        {"MB_OK", true, true, "MB_OK", 1},
        {"NO_SUCH_CONSTANT Nowhere.X*", true, true, "", 0},
        {"", true, true, "", 0},
        {"bool", true, true, "", 0},
    };
    FakeIde ide(app);
    for (const Case& c : cases) {
        PObjectInfo slot;
        slot.SetDefinition(app->GetIntegerDefinition());
        slot.SetHint(nullptr, c.hint);
        SStringArray out;
        // An entry already in the list must survive and stay out of the count: candidates are
        // appended after it, and it is taken off again before the comparison.
        out.Add("before");
        int count = slot.ListCandidates(&ide, &out, c.resources, c.values, nullptr, nullptr);
        EXPECT_EQ(c.count, count) << "hint: " << c.hint;
        out.DeleteAt(0);
        EXPECT_EQ(c.want, Joined(out)) << "hint: " << c.hint;
    }
    // One fake serves all the cases, so this is the whole log: the single @image case asked once,
    // and neither @ID case asked at all.
    EXPECT_EQ("image ", ide.asked) << "only the @kind words ask the IDE";
}

TEST_F(ListCandidatesTest, VariablesAndFunctionSlotsOfTheSlotsClass)
{
    SArray<PObjectInfo*> variables;
    variables.Add(Slot(animal, "pet"));
    variables.Add(Slot(dog, "rex"));
    variables.Add(Slot(app->FindDefinitionByName("Stone"), "rock"));
    SArray<PObjectInfo*> locals;
    locals.Add(Slot(dog, "param"));
    locals.Add(Slot(app->GetIntegerDefinition(), "n"));

    // The slots get no hint, so all entries come from the two arrays, variables first and then
    // locals. Animal takes pet, rex and param; Dog drops pet; the pointer definition takes
    // everything, even the integer n.
    struct Case {
        PObjectDefinition* type;
        const char* want;
    } cases[] = {
        {animal, "pet|rex|param"},
        {dog, "rex|param"},
        {app->GetPointerDefinition(), "pet|rex|rock|param|n"},
    };
    FakeIde ide(app);
    for (const Case& c : cases) {
        PObjectInfo slot;
        slot.SetDefinition(c.type);
        SStringArray out;
        slot.ListCandidates(&ide, &out, true, true, &variables, &locals);
        EXPECT_EQ(c.want, Joined(out)) << c.type->GetName().GetBuffer();
    }
    // A bool hint still lists the variables of the slot's class.
    PObjectInfo flag;
    // The bool hint adds no candidate of its own, and of the five slots only n is an integer,
    // hence a count of 1.
    flag.SetDefinition(app->GetIntegerDefinition());
    flag.SetHint(nullptr, "bool");
    SStringArray out;
    EXPECT_EQ(1, flag.ListCandidates(&ide, &out, true, true, &variables, &locals));
    EXPECT_EQ("n", Joined(out));
}

}  // namespace

#endif
