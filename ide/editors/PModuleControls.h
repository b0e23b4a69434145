// PModuleControls: the plug-in modules of the IDE that are controls, for
// the dialog editors. One set per IDE process: the module files are loaded
// and their start-up run once, not again for every editor or preference
// change, and a module is never freed while an editor can still draw with
// it. A refresh reloads them once no editor holds the set.
#pragma once

#include "SArray.h"
#include "SString.h"
#include "SStringArray.h"

class SDll;

class PModuleControls {
public:
    // Module texts are written by plug-in code: at most this many property
    // groups and characters per text are read.
    static const int kMaxProperties = 256;
    static const int kMaxText = 256;

    // The process's set, loaded from the module paths on first use; each
    // Acquire needs one Release.
    static PModuleControls* Acquire(const SStringArray& paths);
    static void Release(PModuleControls* modules);
    // The next Acquire reads the module files again: at once when no editor
    // holds the set, else once the last one has released it.
    static void Refresh();

    // One "name|file" per accepted module, in module-list order.
    const SStringArray& GetEntries() const { return m_entries; }
    // One "module 0x01 EXTERN_EXTRA_name 0x01 label 0x01 kind" per property.
    const SStringArray& GetDefinitions() const { return m_definitions; }
    int GetCount() const { return m_libraries.GetCount(); }
    // The library of the accepted module of the name (exact), null when none.
    SDll* FindLibrary(const char* name) const;

private:
    PModuleControls();
    ~PModuleControls();
    void Load(const SStringArray& paths);
    bool LoadModule(const SString& path);
    void Free();

    SArray<SDll*> m_libraries;
    SStringArray m_names;
    SStringArray m_entries;
    SStringArray m_definitions;
    int m_users;
    bool m_loaded;
    bool m_stale;
};
