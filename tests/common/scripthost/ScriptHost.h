// The script test host: loads a project folder of .src and .id files,
// compiles it, starts the program, reads and calls members of its
// Application object, and stops it. Not a product feature: the runtimes
// read their program from a built file.
#pragma once

#include <initializer_list>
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

    // Reads the project's sources (the diagnostic build's source loader; the
    // release build, which has none, reads the blocks itself as the stored
    // program would give them) and compiles them for a run.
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

    PApp& App() { return *m_app; }
    PObject* Application() const { return m_app->GetApplicationObject(); }

    // A function of the Application class by name; false when the call
    // fails or the class has no such function.
    bool Call(const char* function, std::initializer_list<SValue> args = {},
              SValue* result = nullptr);
    // The value of a member variable of the Application object: the number
    // (Money too) or text of a basic value, else the object's address.
    SValue Member(const char* name) const;

    // The error records as "code file:line name" lines (diagnostic build),
    // for failure messages; the codes alone for checks.
    std::string Errors() const;
    int ErrorCount() const;
    int ErrorCode(int index) const;

private:
    bool ReadProject(const std::string& folder);

    PApp* m_app;
    PSource m_source;
    SArray<PBug*> m_loadErrors;
    std::string m_folder;
    bool m_module = false;
    SStringArray m_modules;
    bool m_started;
};

// The name a function row has in the release build, which knows the
// special rows by the stored program's names.
std::string RowName(const char* name);

}  // namespace scripthost
