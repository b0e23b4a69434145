// The stored program of a project folder for the release build's test
// host: the diagnostic engine compiles the folder, and the IDE's program
// writer gives the program block a built file would carry. The release
// engine compiles nothing else (the members of the built-in classes go by
// generated names there), so this is how its tests get their programs.
//
//   store_program.exe <project folder> <output> [-module] [module file]...
//
// The output (exit code 0) is the stored program's file for the host:
//   32 bytes   the key of the program block
//   the program block as WriteProgram writes it
//   text       one line "class<TAB>name<TAB>stored name" for each function
//              row and member variable of a source class the writer renamed
// On a failure (exit code 1) the output holds the compile's error records.
#include <stdio.h>
#include <string.h>

#include <string>

#include "BuiltFile.h"
#include "DxClassRows.h"
#include "PApp.h"
#include "PObjectDefinition.h"
#include "SFileMem.h"
#include "ScriptHost.h"

namespace {

// The names of the source classes' rows and variables, one line each.
std::string NameLines(PApp& app, bool variables)
{
    std::string lines;
    for (int i = 0; i < app.GetDefinitionCount(); i++) {
        PObjectDefinition* cls = app.GetDefinition(i);
        if (cls->GetOrigin() != ORIGIN_SOURCE)
            continue;
        int count = variables ? cls->GetVariableCount() : cls->GetFunctionCount();
        for (int n = 0; n < count; n++) {
            SString name = variables ? cls->GetVariableName(n) : cls->GetFunctionName(n);
            lines += std::string(TextOf(cls->GetName())) + "\t" + TextOf(name) + "\n";
        }
    }
    return lines;
}

// Pairs the lines of the same rows before and after the renaming.
std::string RenamedLines(const std::string& before, const std::string& after)
{
    std::string out;
    size_t b = 0, a = 0;
    while (b < before.size() && a < after.size()) {
        size_t bEnd = before.find('\n', b), aEnd = after.find('\n', a);
        std::string original = before.substr(b, bEnd - b), stored = after.substr(a, aEnd - a);
        if (original != stored)
            out += original + "\t" + stored.substr(stored.find('\t') + 1) + "\n";
        b = bEnd + 1;
        a = aEnd + 1;
    }
    return out;
}

bool SaveText(const char* path, const std::string& text)
{
    SFileMem out;
    out.New(0);
    out.WriteBytes(text.data(), (int)text.size());
    return out.SavePath(path);
}

int Fail(const char* path, const std::string& why)
{
    SaveText(path, why.empty() ? std::string("the program does not compile") : why);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: store_program <project folder> <output> [-module] [module file]...\n");
        return 2;
    }
    const char* output = argv[2];
    // The program writer knows every class a program may use; the runtime
    // that reads the program registers its own set.
    RegisterDirect3DClassTables();
    scripthost::ScriptHost host;
    for (int i = 3; i < argc; i++) {
        if (strcmp(argv[i], "-module") == 0)
            host.SetModule(true);
        else
            host.AddModuleFile(argv[i]);
    }
    if (!host.Load(argv[1]))
        return Fail(output, host.Errors());

    PApp& app = host.App();
    std::string before = NameLines(app, false) + NameLines(app, true);
    SFileMem key, block;
    if (!builtfile::MakeKeyBlock(&key) || !app.WriteProgram(&block, &key))
        return Fail(output, "the program writer failed");
    std::string names = RenamedLines(before, NameLines(app, false) + NameLines(app, true));

    SFileMem stored;
    stored.New(0);
    bool ok = stored.WriteBytes(key.GetData(), key.GetSize()) == builtfile::kKeySize &&
              stored.WriteBytes(block.GetData(), block.GetSize()) == block.GetSize() &&
              stored.WriteBytes(names.data(), (int)names.size()) == (int)names.size() &&
              stored.SavePath(output);
    return ok ? 0 : Fail(output, "the stored program cannot be saved");
}
