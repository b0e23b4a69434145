// What the visual code document needs of the IDE: its alerts list, the
// project's resource folder, the plug-in module files and a place for
// messages. The IDE implements it (the editing issue puts it on the IDE's
// host); the null host serves programs without an IDE, the recording host
// the tests.
#pragma once

#include "PBug.h"
#include "SArray.h"
#include "SString.h"
#include "SStringArray.h"

class VisualHost
{
public:
    virtual ~VisualHost() = default;
    // Shows the records in the alerts list; the caller keeps and frees them.
    virtual void ShowAlerts(const SArray<PBug*>& bugs) = 0;
    // One line for the alerts list (a statement that could not be rebuilt).
    virtual void Alert(const char* message) = 0;
    // A message the user must read (a refused load), with its title.
    virtual void Message(const char* title, const char* text) = 0;
    // The project's resource folder with its trailing backslash; empty
    // when no project is open.
    virtual SString GetResourceFolder() = 0;
    // The plug-in module files of the project, or null.
    virtual const SStringArray* GetModuleList() = 0;
};

class NullVisualHost : public VisualHost
{
public:
    explicit NullVisualHost(const char* resourceFolder = "") : m_folder(resourceFolder) {}
    void ShowAlerts(const SArray<PBug*>& bugs) override {}
    void Alert(const char* message) override {}
    void Message(const char* title, const char* text) override {}
    SString GetResourceFolder() override { return m_folder; }
    const SStringArray* GetModuleList() override { return nullptr; }
    void SetResourceFolder(const char* folder) { m_folder = folder; }

private:
    SString m_folder;
};

// Keeps every alert and message as a line of text: alerts as
// "code: message (line n)" for records and the plain text for lines, messages as
// "title: text".
class RecordingVisualHost : public NullVisualHost
{
public:
    explicit RecordingVisualHost(const char* resourceFolder = "")
        : NullVisualHost(resourceFolder)
    {
    }
    void ShowAlerts(const SArray<PBug*>& bugs) override;
    void Alert(const char* message) override { alerts.Add(SString(message)); }
    void Message(const char* title, const char* text) override;

    SStringArray alerts;
    SStringArray messages;
    SArray<int> codes;
};
