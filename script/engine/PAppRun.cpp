// The start and stop of a loaded program: the Global object, then the
// application object with its Constructor; the stop undoes this in reverse.
#include "PApp.h"

#include <stdlib.h>
#include <windows.h>

#include "ErrorMessageTable.h"
#include "PObjStruct.h"
#include "PObject.h"
#include "PObjectDefinition.h"

bool PApp::StartApplication(SResource* package)
{
    // Only a program loaded for a run has its main class.
    if (!IsBuild())
        return false;
    MarkStarted(package);
    srand((unsigned)GetTickCount());
#if MIVOKA_DIAGNOSTIC
    // Objects are alive only in a registered thread's list.
    int32_t thread = (int32_t)GetCurrentThreadId();
    if (!FindThreadList(thread))
        RegisterThread(thread);
#endif

    PObjectDefinition* globalClass = FindDefinitionByTypeCode(TYPE_GLOBAL);
    PObject* global = globalClass ? globalClass->Instantiate() : nullptr;
    if (!global)
        return StopApplication(true);
    SetGlobalObject(global);

    // Plug-in modules start in registry order; a failure stops the ones
    // started before it.
    for (int i = 0; i < GetDefinitionCount(); i++) {
        PObjectDefinition* cls = GetDefinition(i);
        if (cls->GetOrigin() == ORIGIN_MODULE && !cls->InitModuleClass())
            return StopApplication(true);
    }
    // A module's own program has no application object: the host creates
    // instances of its main class.
    if (IsModule())
        return true;

    PObjectDefinition* main = GetApplicationDefinition();
    PObject* application = main ? main->Instantiate() : nullptr;
    if (!application)
        return StopApplication(true);
    SetApplicationObject(application);
    if (!PObject::Construct(application))
        return StopApplication(true);
    return true;
}

bool PApp::StopApplication(bool failed)
{
    PObject* application = GetApplicationObject();
    if (application) {
        // A quit refuses every call until the stop; the stop itself runs the
        // application's Destructor, also after the program quit.
        m_running = true;
        PObject::DeleteObject(application, true);
        SetApplicationObject(nullptr);
    }
    DeleteNewObjects();
    for (int i = 0; i < GetDefinitionCount(); i++) {
        PObjectDefinition* cls = GetDefinition(i);
        if (cls->GetOrigin() == ORIGIN_MODULE)
            cls->UninitModuleClass();
    }
    PObject* global = GetGlobalObject();
    if (global) {
        PObject::DeleteObject(global, true);
        SetGlobalObject(nullptr);
    }
    MarkStopped();
    return !failed;
}

PObject* PApp::NewModuleInstance(void* hostObject, void* eventCallback)
{
    PObjectDefinition* main = GetPokApplicationDefinition();
    if (!main)
        return nullptr;
    PObject* instance = main->Instantiate();
    if (!instance)
        return nullptr;
    // Made for the host as a script's "new" makes objects.
    instance->ClearSystemObject();
    instance->SetInterceptable();
    if (main->GetOrigin() != ORIGIN_SOURCE)
        return instance;
    if (!PObject::Construct(instance)) {
        PObject::DeleteObject(instance, true);
        return nullptr;
    }
    // Every part raises its events to the host, whichever class declares them.
    for (PObject* part = instance; part; part = part->GetBasePart())
        static_cast<PObjStruct*>(part)->SetHostLink(hostObject, (HostEventCallback)eventCallback);
    return instance;
}

// ---------------------------------------------------------------- new objects

void PApp::ListNewObject(PObject* object)
{
    m_newLock.Lock();
    m_newObjects.Add(object);
    m_newLock.Unlock();
}

void PApp::UnlistNewObject(PObject* object)
{
    m_newLock.Lock();
    m_newObjects.Remove(object);
    m_newLock.Unlock();
}

void PApp::DeleteNewObjects()
{
    // Release still runs (windows and files close); a Destructor does not.
    m_running = false;
    m_newLock.Lock();
    m_newObjects.Freeze(true);
    for (int i = m_newObjects.GetSlotCount() - 1; i >= 0; i--) {
        PObject* object = m_newObjects.GetSlot(i);
        if (!object)
            continue;
        m_newLock.Unlock();
        // A deletion that fails or waits leaves the object listed, and one
        // made meanwhile stands past the walk: both are let go of below.
        PObject::DeleteObject(object, true);
        m_newLock.Lock();
    }
    m_newObjects.Clear();
    m_newObjects.Freeze(false);
    m_newLock.Unlock();
}

// ---------------------------------------------------------------- stop reason

void PApp::NoteStop(int code, const SString& className, const SString& member)
{
    if (m_stopCode != 0 || code == 0)
        return;
    m_stopCode = code;
    m_stopClass = className;
    m_stopMember = member;
}

SString PApp::GetStopText() const
{
    if (m_stopCode == 0)
        return SString("");
    SString text("The program stopped: ");
    if (m_stopCode == 3010 && !m_stopClass.IsEmpty() && !m_stopMember.IsEmpty())
        return text + m_stopClass + "." + m_stopMember + " was called on an object that no longer exists.";
    const char* message = FindErrorMessage(m_stopCode);
    SString name = SString("[") + m_stopClass + "]";
    for (const char* p = message ? message : ""; *p; p++) {
        if (p[0] == '%' && p[1] == 'p') {
            text += name;
            p++;
            continue;
        }
        text += *p;
    }
    return text + ".";
}
