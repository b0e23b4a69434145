// PApp::LoadProgram on programs made in memory: main-class checks, base
// classes, duplicate classes, identifiers, and the start and stop of the
// loaded program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PApp.h"
#include "PBug.h"
#include "PObject.h"
#include "PObjectDefinition.h"
#include "PSource.h"
#include "EngineTestSupport.h"

namespace {

// One class for Load to put in the source; an empty base means that the class names none.
struct Declared {
    const char* name;
    const char* base;
};

// Each test gets its own app, source and error list, so a load in one test cannot affect another.
class LoadProgramTest : public ::testing::Test {
protected:
    void TearDown() override
    {
#if MIVOKA_DIAGNOSTIC
        // The list holds plain pointers, so the recorded errors have to be deleted one by one.
        for (int i = 0; i < errors.GetCount(); i++)
            delete errors.Get(i);
#endif
    }

    // Adds the classes in the order given, which the type codes depend on, then loads. Identifiers
    // have to be in source before this call.
    bool Load(std::initializer_list<Declared> classes, bool build, bool module)
    {
        for (const Declared& c : classes)
            source.AddObject(new PSource::_PObject(c.name, c.base));
        return app.LoadProgram("C:\\program\\", &source, nullptr, build, module, false, &errors);
    }

    // Gives each recorded code followed by a space, in list order, such as "2044 2041 ". In a
    // release build the result is always empty, so a test expecting codes must compare them in
    // diagnostic builds only.
    std::string Codes() const
    {
        std::string codes;
#if MIVOKA_DIAGNOSTIC
        for (int i = 0; i < errors.GetCount(); i++)
            codes += std::to_string(errors.Get(i)->Code) + " ";
#endif
        return codes;
    }

    PApp app;
    PSource source;
    SArray<PBug*> errors;
};

TEST_F(LoadProgramTest, WithoutClassesAndBuildFlagTheRegistryHoldsTheBuiltInsOnly)
{
    // With the build flag off, the absence of a main class is no error.
    ASSERT_TRUE(Load({}, false, false));
    EXPECT_EQ(0, app.GetSourceClassCount());
    EXPECT_NE(nullptr, app.GetGlobalDefinition());
    EXPECT_EQ("", Codes());
}

TEST_F(LoadProgramTest, TheBuildNeedsTheMainClassOfItsKind)
{
    // The two names swap roles with the module flag: Application is accepted only when it is
    // false, PokApplication only when it is true. The codes column is compared in diagnostic
    // builds only, the loads column in both.
    struct Case {
        const char* name;
        bool module;
        bool loads;
        const char* codes;
    } cases[] = {
        {"PokApplication", false, false, "2003 "},
        {"Application", true, false, "2004 "},
        {"Application", false, true, ""},
        {"PokApplication", true, true, ""},
    };
    for (const Case& c : cases) {
        // A fresh context and program for each case keep an earlier class from satisfying a later
        // check.
        PApp context;
        PSource program;
        program.AddObject(new PSource::_PObject(c.name, ""));
        SArray<PBug*> list;
        EXPECT_EQ(c.loads, context.LoadProgram("C:\\p\\", &program, nullptr, true, c.module, false,
                                               &list))
            << c.name << " module " << c.module;
#if MIVOKA_DIAGNOSTIC
        std::string codes;
        for (int i = 0; i < list.GetCount(); i++) {
            codes += std::to_string(list.Get(i)->Code) + " ";
            // This list is local to the case, so TearDown does not reach it and its errors are
            // deleted here.
            delete list.Get(i);
        }
        EXPECT_EQ(c.codes, codes) << c.name << " module " << c.module;
#endif
    }
}

TEST_F(LoadProgramTest, SourceClassesGetTheirCodesInSourceOrder)
{
    ASSERT_TRUE(Load({{"First", ""}, {"Application", ""}, {"Third", "First"}}, true, false));
    // The code is 0x03000000 plus the class's position in the source. Application has a fixed code
    // of its own but still uses up position 1, so Third, at position 2, gets 0x03000002 and not
    // 0x03000001.
    EXPECT_EQ(0x03000000u, app.FindDefinitionByName("First")->GetTypeCode());
    EXPECT_EQ((ClassTypeCode)TYPE_APPLICATION, app.FindDefinitionByName("Application")->GetTypeCode());
    EXPECT_EQ(0x03000002u, app.FindDefinitionByName("Third")->GetTypeCode());
    // The base is compared by pointer: Third must refer to the registered definition of First
    // itself.
    EXPECT_EQ(app.FindDefinitionByName("First"),
              app.FindDefinitionByName("Third")->GetBaseDefinition());
    EXPECT_EQ(app.FindDefinitionByName("Application"), app.GetMainDefinition());
}

TEST_F(LoadProgramTest, BadBaseClassesAreRecordedAndLoadingGoesOn)
{
    bool loaded = Load({{"Application", ""}, {"Text", "String"}, {"Lost", "Nowhere"}}, true, false);
#if MIVOKA_DIAGNOSTIC
    // A true result does not mean an error-free load here: the diagnostic build returns true with
    // two errors in the list, so a caller has to look at the list as well.
    EXPECT_TRUE(loaded);
    EXPECT_EQ("2044 2041 ", Codes());
#else
    EXPECT_FALSE(loaded) << "the release build stops at the first failure";
#endif
}

TEST_F(LoadProgramTest, ASecondClassOfTheSameNameFails)
{
    // Unlike a bad base class, a repeated name makes the load return false in the diagnostic build
    // too, with one code for the pair.
    EXPECT_FALSE(Load({{"Application", ""}, {"Twin", ""}, {"Twin", ""}}, true, false));
#if MIVOKA_DIAGNOSTIC
    EXPECT_EQ("2040 ", Codes());
#endif
}

#if MIVOKA_DIAGNOSTIC
// Identifiers become constants of the main class; the list holds their
// names without "ID_", sorted, each with its constant's index.
TEST_F(LoadProgramTest, IdentifiersBecomeConstantsOfTheMainClass)
{
    // The value loses its quotes and %20 becomes a space, giving Big Game.
    source.AddIdentifier("ID_TITLE", "\"Big%20Game\"");
    // Neither quoted nor a number, so it becomes no constant and its name stays out of the list;
    // that is why five identifiers leave four names.
    source.AddIdentifier("ID_WORD", "bare");
    source.AddIdentifier("ID_COUNT", "12");
    source.AddIdentifier("ID_RATE", "1.5");
    source.AddIdentifier("ID_MASK", "0x10");
    ASSERT_TRUE(Load({{"Application", ""}}, true, false)) << Codes();
    PObjectDefinition* main = app.GetMainDefinition();
    EXPECT_EQ("Big Game", main->FindConstant("ID_TITLE")->GetString());
    EXPECT_EQ(nullptr, main->FindConstant("ID_WORD"));
    EXPECT_EQ(12, main->FindConstant("ID_COUNT")->GetInteger());
    EXPECT_DOUBLE_EQ(1.5, main->FindConstant("ID_RATE")->GetFloat());
    EXPECT_EQ(16, main->FindConstant("ID_MASK")->GetInteger());
    SStringArray& names = app.GetIdentifiers();
    ASSERT_EQ(4, names.GetCount());
    // Sorted, the names are COUNT, MASK, RATE, TITLE, so TITLE is at index 3 although it was added
    // first.
    EXPECT_EQ("COUNT", names.Get(0));
    EXPECT_EQ("TITLE", names.Get(3));
    // The entry's data is the constant's index in the main class, which leads from a listed name
    // back to its value.
    EXPECT_EQ(main->FindConstantIndex("ID_TITLE"), names.GetBuffer()[3]->GetData());
}
#endif

TEST_F(LoadProgramTest, StartMakesTheGlobalAndApplicationObjectsAndStopDeletesThem)
{
    // A start before any load is refused, and the same app can still be loaded and started
    // afterwards.
    EXPECT_FALSE(app.StartApplication(nullptr)) << "nothing loaded";
    ASSERT_TRUE(Load({{"Application", ""}}, true, false)) << Codes();
    ASSERT_TRUE(app.StartApplication(nullptr));
    EXPECT_TRUE(app.IsRunning());
    ASSERT_NE(nullptr, app.GetGlobalObject());
    EXPECT_EQ((ClassTypeCode)TYPE_GLOBAL, app.GetGlobalObject()->GetTypeCode());
    ASSERT_NE(nullptr, app.GetApplicationObject());
    EXPECT_TRUE(app.StopApplication(false));
    EXPECT_FALSE(app.IsRunning());
    // After the stop both object pointers are null and the main thread id is 0, so nothing of the
    // run can be reached through app.
    EXPECT_EQ(nullptr, app.GetGlobalObject());
    EXPECT_EQ(nullptr, app.GetApplicationObject());
    EXPECT_EQ(0, app.GetMainThreadId());
}

TEST_F(LoadProgramTest, AModuleProgramStartsWithoutAnApplicationObject)
{
    ASSERT_TRUE(Load({{"PokApplication", ""}}, true, true)) << Codes();
    ASSERT_TRUE(app.StartApplication(nullptr));
    EXPECT_NE(nullptr, app.GetGlobalObject());
    // Only the global object is made for a module program, so code that uses the application
    // object must allow for null here.
    EXPECT_EQ(nullptr, app.GetApplicationObject());
    EXPECT_TRUE(app.StopApplication(false));
}

#if !MIVOKA_DIAGNOSTIC
// A message handler must match the event it names. The IDE's compiler
// refuses such a source before anything is stored (see InterpreterTest), so
// the runtimes' engine only meets one in a damaged stored program, whose
// rows these are: it refuses it too.
TEST(LoadProgramHandlerTest, AHandlerThatDoesNotMatchItsEventFailsTheLoad)
{
    // The event OnA returns Void and takes one Integer. The first row agrees with it, and the
    // later OnA rows each differ in one point: return type, parameter count or parameter type.
    // Plain has a matching signature but is refused because it is no event.
    struct Case {
        const char* label;
        const char* handler;     // the row: "Ticker." and the event
        const char* returnType;
        const char* paramType;   // null: no parameter
        bool loads;
    } cases[] = {
        {"matching", "Ticker.OnA", "Void", "Integer", true},
        {"no such event", "Ticker.OnMissing", "Void", "Integer", false},
        {"not an event", "Ticker.Plain", "Void", nullptr, false},
        {"return type", "Ticker.OnA", "Integer", "Integer", false},
        {"parameter count", "Ticker.OnA", "Void", nullptr, false},
        {"parameter type", "Ticker.OnA", "Void", "String", false},
    };
    for (const Case& c : cases) {
        PSource source;
        PSource::_PObject* ticker = new PSource::_PObject("Ticker", "");
        PSource::_PFunction* event = new PSource::_PFunction(2, "OnA", "Void", false);
        event->AddParam("Integer", "n", false, "", "");
        ticker->AddFunction(event);
        ticker->AddFunction(new PSource::_PFunction(1, "Plain", "Void", false));
        PSource::_PObject* application = new PSource::_PObject("Application", "");
        // The handler belongs to Application, while its dotted name points to the class and event
        // it handles.
        PSource::_PFunction* handler = new PSource::_PFunction(3, c.handler, c.returnType, false);
        if (c.paramType)
            handler->AddParam(c.paramType, "n", false, "", "");
        application->AddFunction(handler);
        // Application goes in before Ticker, so the matching case also shows that a handler may
        // name an event of a class that comes later in the source.
        source.AddObject(application);
        source.AddObject(ticker);

        PApp app;
        // No error list is passed, so the return value alone tells whether the handler was
        // accepted.
        EXPECT_EQ(c.loads, app.LoadProgram("C:\\p\\", &source, nullptr, true, false, false, nullptr))
            << c.label;
    }
}
#endif

}  // namespace
