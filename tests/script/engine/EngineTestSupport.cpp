/*
 * Builds a program context for a test and records in one shared log what happens to the objects
 * created in it. SetUp clears the log, creates the context and registers the built-in classes; the
 * class helpers need that context and add definitions to it. A Probe made from such a definition
 * logs its creation and deletion and passes its calls to a replaceable function. Objects have to
 * be deleted before TearDown deletes the context. The folder helpers stand apart and give a test
 * its own copy of a project on disk.
 */
#include "EngineTestSupport.h"

#include "PObjectInfo.h"
#include "TestPaths.h"
#include "SArray.h"
#include "SStringArray.h"

namespace enginetest {

std::vector<std::string>& Log()
{
    // Created on first use and kept for the whole process, so entries of one test stay until the
    // next SetUp clears them.
    static std::vector<std::string> log;
    return log;
}

std::string LogText()
{
    std::string text;
    for (const std::string& entry : Log()) {
        if (!text.empty())
            text += ' ';
        text += entry;
    }
    return text;
}

namespace {

bool DefaultCall(Probe* self, uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    Log().push_back("call:" + std::to_string(memberIndex));
    return PObject::ReturnInt(result, self->intResult);
}

}  // namespace

Probe::Probe(PObjectDefinition* definition)
    : PObject(definition), onCall(DefaultCall), released(false), intResult(0)
{
    Log().push_back(std::string("+") + definition->GetName().GetBuffer());
}

Probe::~Probe()
{
    // Reads the class name through the definition, so the definition must outlive the object.
    Log().push_back(std::string("-") + GetDefinition()->GetName().GetBuffer());
}

bool Probe::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    return onCall(this, memberIndex, args, result, caller);
}

PObject* Probe::NewInstance(PObjectDefinition* definition)
{
    return new Probe(definition);
}

// Names and types run in parallel: entry 0 is the row's name and its return type, entry i + 1 is
// parameter i. For {TYPE_INTEGER, TYPE_STRING} the names are name, p0, p1. The row count before
// the addition is the new row's position and serves as its member index.
bool AddUserRow(PObjectDefinition* cls, int kind, const char* name, ClassTypeCode returnType,
                std::initializer_list<ClassTypeCode> params, bool hidden)
{
    SStringArray names;
    names.Add(name);
    SArray<ClassTypeCode> types;
    types.Add(returnType);
    int i = 0;
    for (ClassTypeCode type : params) {
        names.Add(("p" + std::to_string(i++)).c_str());
        types.Add(type);
    }
    return cls->AddUserFunction(kind, cls->GetFunctionCount(), names, types, nullptr, nullptr,
                                hidden);
}

std::string HandlerName(const PObjectDefinition* eventClass, int row)
{
    return std::string(eventClass->GetName().GetBuffer()) + "." +
           eventClass->GetFunctionName(row).GetBuffer();
}

PObject* FailingFactory(PObjectDefinition* definition)
{
    Log().push_back(std::string("fail:") + definition->GetName().GetBuffer());
    return nullptr;
}

void EngineTest::SetUp()
{
    Log().clear();
    app = new PApp;
    app->RegisterClasses();
#if MIVOKA_DIAGNOSTIC
    app->RegisterThread((int32_t)GetCurrentThreadId());
#endif
    app->MarkStarted(nullptr);
}

void EngineTest::TearDown()
{
    delete app;
    app = nullptr;
}

PObjectDefinition* EngineTest::AddProbeClass(const char* name, PObjectFactory factory)
{
    PObjectDefinition* cls = new PObjectDefinition(app, nextProbeCode++, name, "");
    cls->SetFactory(factory);
    cls->AddIdConstant();
    EXPECT_EQ(cls, app->AddDefinition(cls)) << "class " << name;
    return cls;
}

PObjectDefinition* EngineTest::AddSourceClass(const char* name, const char* baseName)
{
    ClassTypeCode code = SourceClassTypeCode(nextSourceClass++);
    PObjectDefinition* cls = new PObjectDefinition(app, code, name, baseName);
    PObjStruct::DefineClass(cls);
    EXPECT_EQ(cls, app->AddDefinition(cls)) << "class " << name;
    // The base is looked up by name, so it has to be registered before the derived class.
    if (baseName && *baseName)
        cls->SetBaseDefinition(app->FindDefinitionByName(baseName));
    return cls;
}

bool EngineTest::AddVoidFunction(PObjectDefinition* cls, const char* name)
{
    SStringArray names;
    names.Add(name);
    SArray<ClassTypeCode> types;
    types.Add(TYPE_VOID);
    return cls->AddUserFunction(ROW_FUNCTION, cls->GetFunctionCount(), names, types, nullptr,
                                nullptr, false);
}

void EngineTest::AddAutoLocal(PObjectDefinition* cls, int row, PObjectDefinition* type,
                              const char* name)
{
    PObjectInfo* slot = new PObjectInfo;
    slot->SetDefinition(type);
    slot->SetName(name);
    slot->SetKind(SLOT_LOCAL);
    slot->SetAutoCreate(true);
    // A failed ASSERT only leaves this helper; the calling test runs on.
    ASSERT_TRUE(cls->AddLocal(row, slot)) << "local " << name;
}

void EngineTest::AddAutoMember(PObjectDefinition* cls, PObjectDefinition* type, const char* name)
{
    PObjectInfo* slot = new PObjectInfo;
    slot->SetDefinition(type);
    slot->SetName(name);
    slot->SetKind(SLOT_MEMBER);
    slot->SetAutoCreate(true);
    ASSERT_TRUE(cls->AddVariable(slot)) << "member " << name;
}

namespace {

// A copy that meets the other test program's open file tries again.
bool CopyWithRetry(const std::string& from, const std::string& to)
{
    // Gives up after 200 attempts with a 10 ms pause after each, so a blocked file costs two
    // seconds or more.
    for (int attempt = 0; attempt < 200; attempt++) {
        if (CopyFileA(from.c_str(), to.c_str(), FALSE))
            return true;
        Sleep(10);
    }
    return false;
}

bool CopyFolder(const std::string& from, const std::string& to)
{
    // The result is not checked: a folder left by an earlier run is used again, and its files are
    // overwritten.
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        std::string name = found.cFileName;
        // The search also returns the folder itself and its parent; entering them would make the
        // recursion endless.
        if (name == "." || name == "..")
            continue;
        std::string source = from + "\\" + name, target = to + "\\" + name;
        // The copy stands before "&& ok" so that it still runs after an earlier failure.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = CopyFolder(source, target) && ok;
        else
            ok = CopyWithRetry(source, target) && ok;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return ok;
}

}  // namespace

std::string Private(const std::string& folder, const char* name)
{
    std::string copy = testpaths::TempDir() + name;
    EXPECT_TRUE(CopyFolder(folder, copy)) << folder;
    return copy;
}

}  // namespace enginetest
