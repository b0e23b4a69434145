#include "IdeVisualDebugLink.h"

#include "IdeHost.h"
#include "PWndDebug.h"

namespace {

// The debug window of the run under way; asked each time, since a run's
// window lives only as long as the run and the view outlives it.
PWndDebug* CurrentDebugWindow(IdeHost* ide)
{
    PWndDebug* debug = ide ? ide->GetDebugWindow() : nullptr;
    return debug && debug->GetHandle() ? debug : nullptr;
}

}  // namespace

bool IdeVisualDebugLink::IsLinked() const
{
    PWndDebug* debug = CurrentDebugWindow(m_ide);
    return debug && debug->GetProgramWindow() != nullptr;
}

void IdeVisualDebugLink::SendBreakpoint(const char* file, const char* className, const char* objectName,
                                        const char* routineName, int line, bool on)
{
    if (PWndDebug* debug = CurrentDebugWindow(m_ide))
        debug->SendBreakpoint(file ? file : "", className ? className : "", objectName ? objectName : "",
                              routineName ? routineName : "", line, on);
}

bool IdeVisualDebugLink::GetWatchValue(SString* value, const char* name) const
{
    PWndDebug* debug = CurrentDebugWindow(m_ide);
    return debug && value && name && debug->GetVariableValue(value, name);
}
