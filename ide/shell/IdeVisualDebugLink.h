// The routine view's end of a test run inside the IDE: breakpoints toggled
// in the view go to the running program through the main window's current
// debug window, and value tips read the locals of its last stop. Between
// runs (no debug window, or a program that has not announced itself or has
// ended) nothing is linked.
#pragma once

#include "PVisualView.h"

class IdeHost;

class IdeVisualDebugLink : public PVisualDebugLink
{
public:
    explicit IdeVisualDebugLink(IdeHost* ide) : m_ide(ide) {}

    bool IsLinked() const override;
    void SendBreakpoint(const char* file, const char* className, const char* objectName,
                        const char* routineName, int line, bool on) override;
    bool GetWatchValue(SString* value, const char* name) const override;

private:
    IdeHost* m_ide;
};
