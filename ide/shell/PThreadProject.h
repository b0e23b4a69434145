// PThreadProject: the background re-parse of the project. It parses and
// compiles the whole project into a source model and a program (a pair),
// on its worker after saves or directly on the GUI thread when the project
// or its version changes, and hands the newest pair to every open source
// document. Only the newest pair survives a delivery.
//
// The parse reads a snapshot of the project's inputs taken on the GUI
// thread, never the live project.
#pragma once

#include <mutex>

#include "SArray.h"
#include "SString.h"
#include "SStringArray.h"
#include "SThread.h"

class PApp;
class PProject;
class PSource;
class PWndApp;

class PThreadProject : public SThread {
public:
    explicit PThreadProject(PWndApp* owner);
    ~PThreadProject() override;

    bool Run() override { return true; }
    void OnParentTask(int task, SValue* value) override;
    void OnTask(int task, SValue* value) override;

    // Copies what the next parse reads (GUI thread).
    void TakeSnapshot(const PProject& project, const char* versionName, const SStringArray& modules);
    // Builds one pair from the snapshot and delivers it (GUI thread).
    void Parse();

    PSource* GetSource();
    PApp* GetApp();
    int GetPairCount();
    int GetParseCount() const { return m_parses; }

private:
    void BuildPair();

    struct Snapshot {
        SStringArray keywords;
        SString projectFile;
        SString projectFolder;
        SStringArray includes;
        SStringArray modules;
    };

    PWndApp* m_owner;
    SArray<PSource*> m_sources;
    SArray<PApp*> m_programs;
    std::mutex m_lock;
    Snapshot m_snapshot;
    int m_parses;
};
