#include "ScriptHost.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "PBug.h"
#include "PObjBasicValues.h"
#include "PObjMoney.h"
#include "PObjStruct.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "ScriptCall.h"

namespace scripthost {

namespace {

const char* TextOf(const SString& text)
{
    return text.GetBuffer() ? text.GetBuffer() : "";
}

#if !MIVOKA_DIAGNOSTIC
std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// The release build's names of the special rows, as the stored program
// gives them.
std::string StoredName(const std::string& name)
{
    if (name == "Constructor")
        return "_00000000";
    if (name == "Destructor")
        return "_00000001";
    if (name == "Loop")
        return "_00000002";
    return name;
}

// "function [Type] Object.Name(Type a, Type b = 1)": the parts of a header
// line, parameters with their defaults as the stored program holds them.
PSource::_PFunction* ParseFunctionHeader(const std::string& header, std::string* object)
{
    std::vector<std::string> words = Words(header.substr(0, header.find('(')));
    int kind = words[0] == "function" ? 1 : words[0] == "event" ? 2 : 3;
    std::string returnType = words.size() > 2 ? words[1] : "Void";
    std::string qualified = words.back();
    size_t dot = qualified.find('.');
    *object = qualified.substr(0, dot);
    std::string name = StoredName(qualified.substr(dot + 1));
    size_t open = header.find('('), close = header.rfind(')');
    bool hidden = Trim(header.substr(close + 1)) == "hidden";
    PSource::_PFunction* function =
        new PSource::_PFunction(kind, name.c_str(), returnType.c_str(), hidden);
    std::stringstream params(header.substr(open + 1, close - open - 1));
    std::string param;
    while (std::getline(params, param, ',')) {
        size_t equals = param.find('=');
        std::vector<std::string> parts = Words(param.substr(0, equals));
        if (parts.size() < 2)
            continue;
        std::string source = equals == std::string::npos ? "" : Trim(param.substr(equals + 1));
        std::string value = source;
        if (source.size() >= 2 && source.front() == '"')
            value = source.substr(1, source.size() - 2);
        else if (source == "true")
            value = "1";
        else if (source == "false" || source == "null")
            value = "0";
        function->AddParam(parts[0].c_str(), parts[1].c_str(), !source.empty(), source.c_str(),
                           value.c_str());
    }
    return function;
}

// Reads the blocks of one source file into the program, without comment
// lines, with the body lines' blanks tidied as the source loader does.
void ReadSourceFile(const std::string& path, PSource* source,
                    std::vector<std::pair<std::string, PSource::_PFunction*>>* functions)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::string line, header;
    std::vector<std::string> body;
    bool inBody = false;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line.compare(0, 2, "//") == 0)
            continue;
        if (!inBody && line == "{") {
            inBody = true;
            continue;
        }
        if (!inBody) {
            header = line;
            body.clear();
            continue;
        }
        if (line != "}") {
            SString text(line.c_str());
            if (Words(line)[0] != "constant")
                text.RemoveUselessSpaces(true, nullptr);
            body.push_back(TextOf(text));
            continue;
        }
        inBody = false;
        std::vector<std::string> words = Words(header);
        if (words[0] == "object") {
            std::string base = words.size() == 4 ? words[3] : "";
            PSource::_PObject* object = new PSource::_PObject(words[1].c_str(), base.c_str());
            for (size_t i = 0; i < body.size(); i++)
                object->AddMemberLine(body[i].c_str(), (int)i, 0);
            source->AddObject(object);
            continue;
        }
        std::string owner;
        PSource::_PFunction* function = ParseFunctionHeader(header, &owner);
        for (size_t i = 0; i < body.size(); i++)
            function->AddLine(body[i].c_str(), (int)i, 0, false);
        functions->push_back(std::make_pair(owner, function));
    }
}
#endif

}  // namespace

std::string RowName(const char* name)
{
#if MIVOKA_DIAGNOSTIC
    return name;
#else
    return StoredName(name);
#endif
}

ScriptHost::ScriptHost() : m_app(new PApp), m_started(false)
{
}

ScriptHost::~ScriptHost()
{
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
    return m_source.LoadSources(project.c_str(), nullptr, &m_loadErrors) &&
           m_loadErrors.GetCount() == 0;
#else
    m_source.Clear();
    std::vector<std::pair<std::string, PSource::_PFunction*>> functions;
    WIN32_FIND_DATAA found;
    std::string pattern = folder + "res\\source\\*.src";
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    std::vector<std::string> files;
    do
        files.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
        ReadSourceFile(folder + "res\\source\\" + file, &m_source, &functions);
    // Functions join their classes whatever the order of the files.
    for (auto& entry : functions) {
        PSource::_PObject* object = m_source.FindObject(entry.first.c_str());
        if (!object) {
            delete entry.second;
            return false;
        }
        object->AddFunction(entry.second);
    }
    return true;
#endif
}

bool ScriptHost::Load(const std::string& folder)
{
    return Read(folder) && Compile();
}

bool ScriptHost::Read(const std::string& folder)
{
    m_folder = folder;
    if (!m_folder.empty() && m_folder.back() != '\\')
        m_folder += '\\';
    return ReadProject(m_folder);
}

bool ScriptHost::Compile()
{
#if MIVOKA_DIAGNOSTIC
    return m_app->LoadProgram(m_folder.c_str(), &m_source, &m_modules, true, m_module,
                              false, &m_loadErrors) &&
           m_loadErrors.GetCount() == 0;
#else
    return m_app->LoadProgram(m_folder.c_str(), &m_source, &m_modules, true, m_module, false,
                              nullptr);
#endif
}

bool ScriptHost::Start(SResource* package)
{
    m_started = m_app->StartApplication(package);
    return m_started;
}

bool ScriptHost::Stop()
{
    if (!m_started)
        return false;
    m_started = false;
    return m_app->StopApplication(false);
}

bool ScriptHost::Call(const char* function, std::initializer_list<SValue> args, SValue* result)
{
    PObject* application = Application();
    if (!application)
        return false;
    return CallByName(application, RowName(function).c_str(), args, result);
}

SValue ScriptHost::Member(const char* name) const
{
    SValue value;
    PObject* application = Application();
    if (!application)
        return value;
    PObjectDefinition* cls = application->GetDefinition();
    PObjectInfo* slot = cls->FindVariable(name, -1);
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
#endif
    return out.str();
}

int ScriptHost::ErrorCount() const
{
#if MIVOKA_DIAGNOSTIC
    return m_loadErrors.GetCount() + m_app->GetBugList().GetCount();
#else
    return 0;
#endif
}

int ScriptHost::ErrorCode(int index) const
{
#if MIVOKA_DIAGNOSTIC
    if (index < m_loadErrors.GetCount())
        return m_loadErrors.Get(index)->Code;
    index -= m_loadErrors.GetCount();
    if (index < m_app->GetBugList().GetCount())
        return m_app->GetBugList().Get(index)->Code;
#endif
    return 0;
}

}  // namespace scripthost
