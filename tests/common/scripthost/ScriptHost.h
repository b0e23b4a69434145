// The script test host: loads a project folder of .src and .id files,
// compiles it, starts the program, reads and calls members of its
// Application object, and stops it. Not a product feature: the runtimes
// read their program from a built file.
#pragma once

#include <initializer_list>
#include <map>
#include <string>

#include "PApp.h"
#include "PSource.h"
#include "SStringArray.h"
#include "SValue.h"

namespace scripthost {

class ScriptHost {
public:
    ScriptHost();
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    // Reads the project and compiles it for a run. The diagnostic build
    // reads the sources; the release build, which compiles only stored
    // programs, reads the program block that store_program (the diagnostic
    // engine and the IDE's program writer) makes of the folder, as a runtime
    // reads its built file. The block is made once per folder, set of
    // modules and state of their files in a process.
    bool Load(const std::string& folder);
    // Compile the program as a plug-in module's (main class PokApplication).
    void SetModule(bool module) { m_module = module; }
#if MIVOKA_DIAGNOSTIC
    // A breakpoint entry for the source loader ("kind*value*file").
    void AddBreakpoint(const std::string& entry) { m_source.AddBreakpoint(entry.c_str()); }
#endif
    // The plug-in module files the program uses, in the order that numbers
    // their classes.
    void AddModuleFile(const std::string& path) { m_modules.Add(SString(path.c_str())); }
    // The two steps of Load, for timing.
    bool Read(const std::string& folder);
    bool Compile();
    // Starts the program with package as its own resources (none: null).
    bool Start(SResource* package = nullptr);
    bool Stop();
    // The diagnostic build's run-time check options (PApp::SetOptions); the
    // release build makes no such checks.
    void SetOptions(int options);

    PApp& App() { return *m_app; }
    PObject* Application() const { return m_app->GetApplicationObject(); }

    // A function of the Application class by name; false when the call
    // fails or the class has no such function.
    bool Call(const char* function, std::initializer_list<SValue> args = {},
              SValue* result = nullptr);
    // The value of a member variable of the Application object: the number
    // (Money too) or text of a basic value, else the object's address.
    SValue Member(const char* name) const;
    // The name a source class's function row or member variable has in this
    // build's program: the author's in the diagnostic build, the program
    // writer's in the release build (events and classes keep theirs).
    std::string StoredName(const PObjectDefinition* cls, const char* name) const;

    // The error records as "code file:line name" lines (diagnostic build;
    // the release build gives those of store_program's compile), for failure
    // messages; the codes alone for checks (none in the release build).
    std::string Errors() const;
    int ErrorCount() const;
    int ErrorCode(int index) const;

private:
    bool ReadProject(const std::string& folder);
#if !MIVOKA_DIAGNOSTIC
    bool ReadStoredProgram(const std::string& path);
#endif

    PApp* m_app;
    PSource m_source;
    SArray<PBug*> m_loadErrors;
    std::string m_folder;
    bool m_module = false;
    SStringArray m_modules;
    bool m_started;
    // Release build: "class\tname" to the stored name, and what store_program
    // answered when it could not store the program.
    std::map<std::string, std::string> m_storedNames;
    std::string m_storeErrors;
};

}  // namespace scripthost
