/*
 * Loads plug-in modules as dialog controls and shares them through one process-wide set with a
 * user count. Acquire loads the set when it is unloaded and counts the caller; Release counts it
 * out again. Refresh only empties or marks the set, so the reading itself waits for a later
 * Acquire. Libraries, names and entries are filled together and share one index.
 */
#include "PModuleControls.h"

#include <cstring>

#include "NameRules.h"
#include "SDll.h"
#include "SPath.h"

namespace {

typedef const char* (*ModuleTextFn)();
typedef bool (*ModuleIsControlFn)();
typedef const char** (*ModulePropertiesFn)();

// A module's text up to kMaxText characters; false for a null or longer one.
bool BoundedText(const char* text, SString* out)
{
    if (!text)
        return false;
    // Looks one character past the limit: 256 characters pass, while any longer text gives 257 and
    // is refused without reading on to its end.
    size_t length = strnlen(text, size_t(PModuleControls::kMaxText) + 1);
    if (length > size_t(PModuleControls::kMaxText))
        return false;
    out->Set(text, int(length));
    return true;
}

bool HasModulePrefix(const SString& name)
{
    const char* text = name.GetBuffer() ? name.GetBuffer() : "";
    return strncmp(text, "Pok_", 4) == 0 || strncmp(text, "Ext_", 4) == 0;
}

// The set lives as long as the process; it is never destroyed at exit so
// that no module is unloaded behind a window that still paints with it.
PModuleControls* g_modules = nullptr;

}  // namespace

PModuleControls::PModuleControls() : m_users(0), m_loaded(false), m_stale(false) {}

PModuleControls::~PModuleControls()
{
    Free();
}

PModuleControls* PModuleControls::Acquire(const SStringArray& paths)
{
    if (!g_modules)
        g_modules = new PModuleControls();
    // A set that Free has emptied is loaded again here. While the set is loaded, the paths passed
    // in have no effect.
    if (!g_modules->m_loaded)
        g_modules->Load(paths);
    g_modules->m_users++;
    return g_modules;
}

void PModuleControls::Release(PModuleControls* modules)
{
    if (!modules || modules->m_users <= 0)
        return;
    modules->m_users--;
    // Without a pending refresh the set stays loaded at zero users, so the next editor gets it
    // without running the modules' start-up again.
    if (modules->m_users == 0 && modules->m_stale)
        modules->Free();
}

void PModuleControls::Refresh()
{
    if (!g_modules)
        return;
    if (g_modules->m_users == 0)
        g_modules->Free();
    else
        g_modules->m_stale = true;
}

SDll* PModuleControls::FindLibrary(const char* name) const
{
    int index = name ? m_names.Find(name, 0, -1) : -1;
    return index >= 0 && index < m_libraries.GetCount() ? m_libraries.Get(index) : nullptr;
}

void PModuleControls::Free()
{
    for (int i = 0; i < m_libraries.GetCount(); i++)
        delete m_libraries.Get(i);
    m_libraries.RemoveAll();
    m_names.Free();
    m_entries.Free();
    m_definitions.Free();
    m_loaded = false;
    m_stale = false;
}

void PModuleControls::Load(const SStringArray& paths)
{
    Free();
    for (int i = 0; i < paths.GetCount(); i++)
        LoadModule(paths.Get(i));
    // Set even when no module was accepted; otherwise each Acquire would try all the files again.
    m_loaded = true;
}

bool PModuleControls::LoadModule(const SString& path)
{
    SDll* library = new SDll();
    SString normalised = SPath(path.GetBuffer() ? path.GetBuffer() : "").Get();
    if (!library->Load(normalised.GetBuffer())) {
        delete library;
        return false;
    }
    ModuleTextFn version = (ModuleTextFn)library->GetProc("Mivoka_GetSDKVersion");
    ModuleIsControlFn isControl = (ModuleIsControlFn)library->GetProc("Mivoka_IsControl");
    ModuleTextFn getName = (ModuleTextFn)library->GetProc("Mivoka_GetName");
    ModulePropertiesFn getProperties = (ModulePropertiesFn)library->GetProc("Mivoka_GetProperties");
    SString versionText, name;
    // The order matters: the four exports are checked before any is called, and a module with
    // another version text is not asked anything further. "Pok_" alone has 4 characters and fails
    // the length test.
    bool accepted = version && isControl && getName && getProperties && BoundedText(version(), &versionText) &&
                    versionText == "1.0" && isControl() && BoundedText(getName(), &name) &&
                    HasModulePrefix(name) && name.GetLength() >= 5 && IsIdentifier(name.GetBuffer());
    if (!accepted) {
        delete library;
        return false;
    }
    const char** groups = getProperties();
    // The table is flat, three pointers per property, ended by a null key: property 2 takes
    // entries 6, 7 and 8. A group with a bad text is skipped and the loop goes on.
    for (int i = 0; groups && i < kMaxProperties && groups[3 * i]; i++) {
        SString key, label, kind;
        if (!BoundedText(groups[3 * i], &key) || !BoundedText(groups[3 * i + 1], &label) ||
            !BoundedText(groups[3 * i + 2], &kind) || !IsConstantName(key.GetBuffer()))
            continue;
        // The separator is a literal of its own because in "\x01EXTERN" the escape would also take
        // the E as a hex digit.
        m_definitions.Add(name + "\x01" + "EXTERN_EXTRA_" + key + "\x01" + label + "\x01" + kind);
    }
    m_libraries.Add(library);
    m_names.Add(name);
    m_entries.Add(name + "|" + SPath(normalised.GetBuffer()).GetFile());
    return true;
}
