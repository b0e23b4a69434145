// Shared fixture of the engine tests: a program context with the built-in
// classes registered and this thread's object list in place, and a few
// test classes whose objects record what happens to them.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "PApp.h"
#include "PObjStruct.h"
#include "PObject.h"
#include "PObjectDefinition.h"
#include "SString.h"
#include "SUniString.h"

// Texts of the engine compare with literals in expectations and print as
// themselves when one fails.
inline bool operator==(const char* text, const SString& string)
{
    return string == (text ? text : "");
}
inline void PrintTo(const SString& string, std::ostream* out)
{
    *out << '"' << (string.GetBuffer() ? string.GetBuffer() : "") << '"';
}

namespace enginetest {

// The names of the special rows as each build registers them: the release
// build reads the stored program, which carries generated names.
#if MIVOKA_DIAGNOSTIC
const char* const kConstructor = "Constructor";
const char* const kDestructor = "Destructor";
const char* const kLoop = "Loop";
#else
const char* const kConstructor = "_00000000";
const char* const kDestructor = "_00000001";
const char* const kLoop = "_00000002";
#endif

// What the test objects saw, in order.
std::vector<std::string>& Log();
std::string LogText();  // the log joined with spaces

// An object of a test class: logs its creation and deletion by class name
// and answers Call from a script of its own (set per object).
class Probe : public PObject {
public:
    explicit Probe(PObjectDefinition* definition);
    ~Probe() override;

    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    static PObject* NewInstance(PObjectDefinition* definition);

    // Called from Call; the default logs "call:<index>" and succeeds.
    bool (*onCall)(Probe* self, uint16_t memberIndex, ArgCell* args, void** result,
                   PObject* caller);
    bool released;
    int64_t intResult;
};

// A row as the program loader adds it for a source function, a message
// handler or a module member: named as given in both builds, the row's
// position as its member index, parameters named p0, p1, ...
bool AddUserRow(PObjectDefinition* cls, int kind, const char* name, ClassTypeCode returnType,
                std::initializer_list<ClassTypeCode> params, bool hidden = false);

// The name of the message handler of an event row: the event's class, a
// dot and the event's row name (a generated name in the release build).
std::string HandlerName(const PObjectDefinition* eventClass, int row);

// A factory that fails: its class cannot be instantiated.
PObject* FailingFactory(PObjectDefinition* definition);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A class of origin 2 with the Probe factory, registered under the name.
    PObjectDefinition* AddProbeClass(const char* name, PObjectFactory factory = Probe::NewInstance);
    // A class declared in the source (origin 3) as the program loader sets
    // it up; a base name links it to that registered class.
    PObjectDefinition* AddSourceClass(const char* name, const char* baseName = "");
    // A Void function row without parameters, the row's position as its
    // member index.
    bool AddVoidFunction(PObjectDefinition* cls, const char* name);
    // An automatically created local variable of the given class in a row.
    void AddAutoLocal(PObjectDefinition* cls, int row, PObjectDefinition* type, const char* name);
    void AddAutoMember(PObjectDefinition* cls, PObjectDefinition* type, const char* name);

    PApp* app = nullptr;
    int nextSourceClass = 0;
    ClassTypeCode nextProbeCode = 0x02000001;
};

// A copy of a fixture project in the test's scratch folder, under name.
// The two test programs (one per build) run at the same time and the
// diagnostic build's source reader opens files for itself alone: each
// reads its own copy.
std::string Private(const std::string& folder, const char* name);

}  // namespace enginetest
