/*
 * Reads a project folder into a PSource, has a PApp compile it, then starts the program and calls
 * or reads members of its Application object. The diagnostic build loads the sources directly; the
 * other build runs store_program, keeps its output in a temporary file for reuse within the
 * process, and reads the key, program block and renamed names from it. Call and Member pass the
 * author's names through StoredName, so tests read the same for both builds. Read comes before
 * Compile, Compile before Start, and Stop acts only after a successful Start.
 */
#include "ScriptHost.h"

#include <windows.h>

#include <stdio.h>

#include <sstream>
#include <vector>

#include "PBug.h"
#include "PObjBasicValues.h"
#include "PObjMoney.h"
#include "PObjStruct.h"
#include "RuntimeClasses.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "ScriptCall.h"

#if !MIVOKA_DIAGNOSTIC
#include "BuiltFile.h"
#include "SFileMem.h"
#endif

namespace scripthost {

namespace {

#if MIVOKA_DIAGNOSTIC
// The test programs of both builds run at the same time, and store_program
// reads the same project folders as the diagnostic build's tests; the source
// reader opens each file for itself alone, so one reader at a time.
class SourceReaderLock {
public:
    // The mutex has a name, so processes that create it share one. It is made unowned and then
    // waited for without a limit; the wait also ends when the holder's process dies.
    SourceReaderLock() : m_mutex(CreateMutexA(nullptr, FALSE, "MivokaScriptHostSourceReader"))
    {
        if (m_mutex)
            WaitForSingleObject(m_mutex, INFINITE);
    }
    ~SourceReaderLock()
    {
        if (!m_mutex)
            return;
        // Closing the handle does not give up ownership, so the release comes first; otherwise
        // others would wait until this thread ends.
        ReleaseMutex(m_mutex);
        CloseHandle(m_mutex);
    }
    SourceReaderLock(const SourceReaderLock&) = delete;
    SourceReaderLock& operator=(const SourceReaderLock&) = delete;

private:
    HANDLE m_mutex;
};
#else
// The stored programs this process has made, by project and modules: the
// state of the files each was made from and the temporary file that holds
// it (deleted when the process ends).
struct StoredEntry {
    // Lines from FileState; empty until store_program has succeeded for this entry, and emptied
    // again before each new run.
    std::string state;
    std::string path;
};

class StoredPrograms {
public:
    ~StoredPrograms()
    {
        for (auto& entry : m_entries)
            DeleteFileA(entry.second.path.c_str());
    }
    // Makes an empty entry for a new key. A std::map keeps its elements in place when others are
    // added, so StoreProgram may hold the reference.
    StoredEntry& Entry(const std::string& key) { return m_entries[key]; }

private:
    std::map<std::string, StoredEntry> m_entries;
};

StoredPrograms& Stored()
{
    static StoredPrograms programs;
    return programs;
}

std::string FileState(const std::string& path, const WIN32_FILE_ATTRIBUTE_DATA& data)
{
    char state[96];
    snprintf(state, sizeof state, "|%lu:%lu:%lu:%lu\n", (unsigned long)data.nFileSizeHigh,
             (unsigned long)data.nFileSizeLow, (unsigned long)data.ftLastWriteTime.dwHighDateTime,
             (unsigned long)data.ftLastWriteTime.dwLowDateTime);
    return path + state;
}

std::string FileState(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A file that is not there has a state of its own, so the program is made again once it
    // appears.
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return path + "|missing\n";
    return FileState(path, data);
}

// Name, size and write time of every file under the folder.
void AddFolderState(const std::string& folder, std::string* state)
{
    WIN32_FIND_DATAA found;
    // The folder has to end in a backslash, as the pattern is appended directly. A folder that
    // cannot be searched adds nothing.
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = found.cFileName;
        // Following these two entries would recurse without end.
        if (name == "." || name == "..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            AddFolderState(folder + name + "\\", state);
            continue;
        }
        WIN32_FILE_ATTRIBUTE_DATA data;
        data.nFileSizeHigh = found.nFileSizeHigh;
        data.nFileSizeLow = found.nFileSizeLow;
        data.ftLastWriteTime = found.ftLastWriteTime;
        *state += FileState(folder + name, data);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// An argument as the C run-time splits the command line: in quotes, the
// backslashes before the closing quote doubled.
std::string Quoted(const std::string& argument)
{
    size_t last = argument.find_last_not_of('\\');
    size_t slashes = last == std::string::npos ? argument.size() : argument.size() - last - 1;
    return "\"" + argument + std::string(slashes, '\\') + "\"";
}

std::string NewTempFile()
{
    char folder[MAX_PATH + 1];
    char name[MAX_PATH + 1];
    // A length above MAX_PATH is the size needed, not one written. With 0 as its number
    // GetTempFileNameA also creates the file, which reserves the name.
    DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length > MAX_PATH || !GetTempFileNameA(folder, "mvk", 0, name))
        return "";
    return name;
}

// Starts store_program and waits for it. Under Wine on a loaded machine a
// process start fails now and then for no reason of its own (seen on two
// cores: one start in some hundreds), so a failed start is tried again a
// few times before it counts; the last error is kept for the message.
bool RunAndWait(const std::string& commandLine, DWORD* exitCode, DWORD* error)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    bool started = false;
    // Up to four starts, with pauses of 250, 500 and 750 ms between them: a lasting failure costs
    // about 1.5 seconds more.
    for (int attempt = 0; attempt < 4 && !started; attempt++) {
        if (attempt > 0)
            Sleep(250 * attempt);
        // The program to run is the first parameter; the word store_program in the line only fills
        // argv[0], so the folder arrives as argv[1].
        started = CreateProcessA(MIVOKA_STORE_PROGRAM, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                                 nullptr, nullptr, &startup, &process) != FALSE;
        *error = started ? 0 : GetLastError();
    }
    if (!started)
        return false;
    // The exit code is final only once the process has ended. A true answer means it ran, not that
    // it stored a program.
    WaitForSingleObject(process.hProcess, INFINITE);
    bool ok = GetExitCodeProcess(process.hProcess, exitCode) != FALSE;
    if (!ok)
        *error = GetLastError();
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ok;
}

std::string FileText(const std::string& path)
{
    SFileMem file;
    if (!file.LoadPath(path.c_str()) || !file.GetData())
        return "";
    return std::string(file.GetData(), size_t(file.GetSize()));
}

// The stored program of the folder, made by store_program unless this
// process made it from the same files before; on a failure the errors say
// why.
bool StoreProgram(const std::string& folder, bool module, const SStringArray& modules,
                  std::string* path, std::string* errors)
{
    std::string key = folder + (module ? "|module" : "|program");
    std::string arguments = module ? " -module" : "";
    std::string state;
    AddFolderState(folder, &state);
    for (int i = 0; i < modules.GetCount(); i++) {
        std::string file = TextOf(modules.Get(i));
        key += "|" + file;
        arguments += " " + Quoted(file);
        state += FileState(file);
    }
    StoredEntry& entry = Stored().Entry(key);
    if (!entry.path.empty() && entry.state == state) {
        *path = entry.path;
        return true;
    }
    // Forget the old state before the file is overwritten: if this run fails, a later call with
    // the old files must not take its output for a stored program.
    entry.state.clear();
    if (entry.path.empty())
        entry.path = NewTempFile();
    if (entry.path.empty()) {
        *errors = "no temporary file for the stored program";
        return false;
    }
    DWORD exitCode = 1, error = 0;
    std::string commandLine =
        "store_program " + Quoted(folder) + " " + Quoted(entry.path) + arguments;
    if (!RunAndWait(commandLine, &exitCode, &error)) {
        *errors = "store_program does not start (error " + std::to_string(error) + "): " MIVOKA_STORE_PROGRAM;
        return false;
    }
    if (exitCode != 0) {
        *errors = "store_program: " + FileText(entry.path);
        return false;
    }
    // The state was taken before the run, so a source written meanwhile no longer matches at the
    // next call.
    entry.state = state;
    *path = entry.path;
    return true;
}
#endif

}  // namespace

ScriptHost::ScriptHost() : m_app(nullptr), m_started(false)
{
    RegisterRuntimeClasses();
    m_app = new PApp;
}

ScriptHost::~ScriptHost()
{
    // The app was given pointers to m_source and m_modules, so it is deleted here, before the
    // members are destroyed. Stop does nothing when the program is not running.
    Stop();
    delete m_app;
#if MIVOKA_DIAGNOSTIC
    for (int i = 0; i < m_loadErrors.GetCount(); i++)
        delete m_loadErrors.Get(i);
#endif
}

bool ScriptHost::ReadProject(const std::string& folder)
{
#if MIVOKA_DIAGNOSTIC
    std::string project = folder + "project.mvk";
    SourceReaderLock lock;
    return m_source.LoadSources(project.c_str(), nullptr, &m_loadErrors) &&
           m_loadErrors.GetCount() == 0;
#else
    std::string stored;
    return StoreProgram(folder, m_module, m_modules, &stored, &m_storeErrors) &&
           ReadStoredProgram(stored);
#endif
}

#if !MIVOKA_DIAGNOSTIC
// The key, the program block and the renamed names, as store_program wrote
// them.
bool ScriptHost::ReadStoredProgram(const std::string& path)
{
    SFileMem file;
    if (!file.LoadPath(path.c_str()) || file.GetSize() < builtfile::kKeySize) {
        m_storeErrors = "the stored program cannot be read: " + path;
        return false;
    }
    SFileMem key;
    key.New(0);
    key.WriteBytes(file.GetData(), builtfile::kKeySize);
    file.Seek(builtfile::kKeySize);
    if (!m_source.ReadProgramBlock(&file, &key)) {
        m_storeErrors = "the program block does not read back: " + path;
        return false;
    }
    // The name lines run from where reading the block leaves the position to the end of the file.
    std::istringstream names(std::string(file.GetData() + file.GetPosition(),
                                          size_t(file.GetSize() - file.GetPosition())));
    std::string line;
    while (std::getline(names, line)) {
        // Hero, tab, Move, tab, a7 is split at the last tab: class and name with the tab between
        // them are the key, as StoredName builds it, and a7 the value.
        size_t tab = line.rfind('\t');
        if (tab != std::string::npos)
            m_storedNames[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return true;
}
#endif

// Looks from the class itself up through its bases, so the nearest entry wins. A name without an
// entry comes back unchanged, as store_program lists only renamed ones.
std::string ScriptHost::StoredName(const PObjectDefinition* cls, const char* name) const
{
#if !MIVOKA_DIAGNOSTIC
    // A row or variable a base class declares is renamed under that class.
    for (; cls; cls = cls->GetBaseDefinition()) {
        auto found = m_storedNames.find(std::string(TextOf(cls->GetName())) + "\t" + name);
        if (found != m_storedNames.end())
            return found->second;
    }
#endif
    return name;
}

bool ScriptHost::Load(const std::string& folder)
{
    return Read(folder) && Compile();
}

bool ScriptHost::Read(const std::string& folder)
{
    // A second Read must not translate by the names of the program before it, nor give its store
    // errors.
    m_storedNames.clear();
    m_storeErrors.clear();
    m_folder = folder;
    // ReadProject and AddFolderState append file names and the search pattern directly to the
    // folder.
    if (!m_folder.empty() && m_folder.back() != '\\')
        m_folder += '\\';
    return ReadProject(m_folder);
}

bool ScriptHost::Compile()
{
#if MIVOKA_DIAGNOSTIC
    // Read and Compile record into the same list, so a recorded error fails the load even when
    // LoadProgram answers true.
    return m_app->LoadProgram(m_folder.c_str(), &m_source, &m_modules, true, m_module,
                              false, &m_loadErrors) &&
           m_loadErrors.GetCount() == 0;
#else
    // No error list is passed, so a failure here adds nothing to what Errors gives.
    return m_app->LoadProgram(m_folder.c_str(), &m_source, &m_modules, true, m_module, false,
                              nullptr);
#endif
}

bool ScriptHost::Start(SResource* package)
{
    m_started = m_app->StartApplication(package);
    return m_started;
}

void ScriptHost::SetOptions(int options)
{
#if MIVOKA_DIAGNOSTIC
    m_app->SetOptions(options);
#endif
}

bool ScriptHost::Stop()
{
    if (!m_started)
        return false;
    // Cleared first, so a later Stop, such as the destructor's, does not stop the program twice.
    m_started = false;
    return m_app->StopApplication(false);
}

bool ScriptHost::Call(const char* function, std::initializer_list<SValue> args, SValue* result)
{
    PObject* application = Application();
    if (!application)
        return false;
    std::string row = StoredName(application->GetDefinition(), function);
    return CallByName(application, row.c_str(), args, result);
}

// Finds the variable's slot in the class by its stored name, then the object the Application holds
// there. A missing Application, an unknown name and an empty reference all give the default
// SValue, so a caller cannot tell them apart.
SValue ScriptHost::Member(const char* name) const
{
    SValue value;
    PObject* application = Application();
    if (!application)
        return value;
    PObjectDefinition* cls = application->GetDefinition();
    PObjectInfo* slot = cls->FindVariable(StoredName(cls, name).c_str(), -1);
    PObjectRef* ref = slot ? PObjStruct::FindMemberRef(static_cast<PObjStruct*>(application),
                                                       slot, nullptr)
                           : nullptr;
    PObject* held = ref ? ref->GetHeldObject() : nullptr;
    if (!held)
        return value;
    switch (held->GetTypeCode()) {
    case TYPE_INTEGER:
        value.SetInt(static_cast<PObjInt*>(held)->GetValue());
        break;
    case TYPE_FLOAT:
        value.SetFloat(static_cast<PObjFloat*>(held)->GetValue());
        break;
    case TYPE_STRING:
        value.SetString(TextOf(static_cast<PObjString*>(held)->GetValue()));
        break;
    case TYPE_UNISTRING: {
        const SUniString& text = static_cast<PObjUniString*>(held)->GetValue();
        value.SetUniString(text.GetBuffer() ? text.GetBuffer() : L"");
        break;
    }
    default:
        // Money's type code is private to its class: known by its name.
        if (held->GetDefinition()->GetName() == "Money")
            value.SetFloat(static_cast<PObjMoney*>(held)->GetValue());
        else
            value.SetInt((long long)(intptr_t)held);
        break;
    }
    return value;
}

#if MIVOKA_DIAGNOSTIC
namespace {

// One record reads like "12 a.src:7 speed Hero.Move -> Weapon.Fire; ", and the next follows on the
// same line.
void DescribeBugs(const SArray<PBug*>& bugs, std::ostringstream& out)
{
    for (int i = 0; i < bugs.GetCount(); i++) {
        const PBug* bug = bugs.Get(i);
        out << bug->Code << " " << TextOf(bug->File.Get()) << ":" << bug->Line << " "
            << TextOf(bug->Name) << " " << TextOf(bug->ClassName) << "."
            << TextOf(bug->FunctionName) << " -> " << TextOf(bug->TargetClass) << "."
            << TextOf(bug->TargetMember) << "; ";
    }
}

}  // namespace
#endif

std::string ScriptHost::Errors() const
{
    std::ostringstream out;
#if MIVOKA_DIAGNOSTIC
    DescribeBugs(m_loadErrors, out);
    DescribeBugs(m_app->GetBugList(), out);
#else
    out << m_storeErrors;
#endif
    return out.str();
}

int ScriptHost::ErrorCount() const
{
#if MIVOKA_DIAGNOSTIC
    return m_loadErrors.GetCount() + m_app->GetBugList().GetCount();
#else
    // Zero even when Errors has a text; in this build the answer of Load tells of a failure.
    return 0;
#endif
}

int ScriptHost::ErrorCode(int index) const
{
#if MIVOKA_DIAGNOSTIC
    if (index < m_loadErrors.GetCount())
        return m_loadErrors.Get(index)->Code;
    // Indexes run on from the load errors into the app's list: with two load errors, index 3 is
    // the app's record 1. Past both lists the answer is 0.
    index -= m_loadErrors.GetCount();
    if (index < m_app->GetBugList().GetCount())
        return m_app->GetBugList().Get(index)->Code;
#endif
    return 0;
}

}  // namespace scripthost
