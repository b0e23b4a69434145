/*
 * Parses the project into pairs of a PSource and a PApp kept at equal indexes in two lists.
 * TakeSnapshot stores the inputs, BuildPair turns them into a pair and appends it, and
 * OnParentTask hands the newest pair to the source documents before deleting the older ones.
 * m_lock guards the snapshot and both lists.
 */
#include "PThreadProject.h"

#include "PApp.h"
#include "PDoc.h"
#include "PProject.h"
#include "PSource.h"
#include "PWndApp.h"

namespace {

void CopyStrings(const SStringArray& from, SStringArray* to)
{
    to->RemoveAll();
    for (int i = 0; i < from.GetCount(); i++)
        to->Add(from.Get(i));
}

}  // namespace

PThreadProject::PThreadProject(PWndApp* owner) : m_owner(owner), m_parses(0)
{
}

PThreadProject::~PThreadProject()
{
    // A worker still parsing finishes before the pairs go.
    Stop();
    // Taken after Stop, because a worker finishing BuildPair needs this lock to add its pair;
    // holding it while waiting would block both threads.
    std::lock_guard<std::mutex> hold(m_lock);
    m_sources.DeleteAll();
    m_programs.DeleteAll();
}

void PThreadProject::TakeSnapshot(const PProject& project, const char* versionName, const SStringArray& modules)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_snapshot.keywords.RemoveAll();
    project.GetVersionKeywords(versionName ? versionName : "", &m_snapshot.keywords);
    m_snapshot.projectFile = project.GetPath();
    m_snapshot.projectFolder = project.GetFolder();
    CopyStrings(project.includes, &m_snapshot.includes);
    CopyStrings(modules, &m_snapshot.modules);
}

void PThreadProject::BuildPair()
{
    // The inputs are copied under the lock and parsed without it, so the GUI thread does not wait
    // for a whole parse when it asks for the current pair.
    Snapshot input;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        CopyStrings(m_snapshot.keywords, &input.keywords);
        input.projectFile = m_snapshot.projectFile;
        input.projectFolder = m_snapshot.projectFolder;
        CopyStrings(m_snapshot.includes, &input.includes);
        CopyStrings(m_snapshot.modules, &input.modules);
    }
    PSource* source = new PSource();
    PApp* program = new PApp();
    for (int i = 0; i < input.keywords.GetCount(); i++)
        source->AddSymbol(TextOf(input.keywords.Get(i)));
    // Errors of the project do not stop the pair: whatever compiled is used.
    if (!input.projectFile.IsEmpty()) {
        // The visual code's classes are read where the visual tool keeps
        // them: a copy in the source folder exists only after a build.
        SString visual = input.projectFolder + "res\\vcg\\source.dat";
        source->LoadSources(TextOf(input.projectFile), &input.includes, nullptr, TextOf(visual));
        program->LoadProgram(TextOf(input.projectFolder), source, &input.modules, false, false, false, nullptr);
    }
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_sources.Add(source);
        m_programs.Add(program);
        m_parses++;
    }
}

// On the GUI thread the pair is delivered at once: no message can overtake it.
void PThreadProject::Parse()
{
    BuildPair();
    OnParentTask(0, nullptr);
}

void PThreadProject::OnTask(int task, SValue* value)
{
    BuildPair();
    PostParentTask(0LL, 0);
}

void PThreadProject::OnParentTask(int task, SValue* value)
{
    PSource* source = nullptr;
    PApp* program = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        int count = m_sources.GetCount();
        if (count == 0)
            return;
        source = m_sources.Get(count - 1);
        program = m_programs.Get(count - 1);
    }
    // The documents switch to the new pair before the old ones are deleted, or they would be left
    // with dangling pointers. The lock is not held meanwhile.
    for (int i = 0; i < m_owner->GetDocumentCount(); i++) {
        PDoc* document = m_owner->GetDoc(i);
        if (document->GetKind() == DOC_SOURCE)
            document->SetParseData(source, program);
    }
    std::lock_guard<std::mutex> hold(m_lock);
    // A worker may have added a pair since the choice above. With A, B, C, D listed and C
    // delivered, A and B go, the loop stops at C, and D waits for its own delivery.
    while (m_sources.GetCount() > 1) {
        if (m_sources.Get(0) == source)
            break;
        delete m_sources.Get(0);
        delete m_programs.Get(0);
        m_sources.Remove(0);
        m_programs.Remove(0);
    }
}

PSource* PThreadProject::GetSource()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Index 0 is the pair last delivered, even while newer ones wait behind it. The pointer holds
    // until a later delivery deletes the pair.
    return m_sources.GetCount() > 0 ? m_sources.Get(0) : nullptr;
}

PApp* PThreadProject::GetApp()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_programs.GetCount() > 0 ? m_programs.Get(0) : nullptr;
}

int PThreadProject::GetPairCount()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_sources.GetCount();
}
