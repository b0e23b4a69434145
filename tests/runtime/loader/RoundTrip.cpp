/*
 * Holds the table of fixture programs with the calls to make on each, and turns a loaded program
 * and the outcome of a call into plain text, so that two builds can be compared by comparing
 * strings. Describe walks the source classes and leaves the function rows to DescribeRow, which
 * takes type names from TypeOf; Outcome makes one call and writes down what came of it. The file
 * helpers copy a fixture project aside and read or write whole files byte for byte.
 */
#include "RoundTrip.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "PObjStruct.h"
#include "PObject.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "ScriptCall.h"
#include "SDisk.h"
#include "TestPaths.h"

namespace roundtrip {

using scripthost::Float;
using scripthost::Int;
using scripthost::Text;

// Relative to a project's res folder: the writing test creates res\text\note.txt from it and then
// adds the resource under the same name, so the text has to work as a file path and as an entry
// name.
const char* const kNoteEntry = "text\\note.txt";
const char* const kNoteText = "a note packed with the program";

// The table is built on the first call and shared from then on. The order of the calls matters:
// they run one after another on the same started program, so an earlier call can leave state
// behind for a later one, and the expectation file pairs its lines with these entries by position.
const std::vector<Program>& Programs()
{
    static const std::vector<Program> programs = {
        {"members", "runtime\\loader\\programs\\members", false, true,
         {{"Area", {}},
          {"Ids", {}},
          {"CallDefaults", {}},
          {"Label", {}},
          {"Speak", {Int(1)}},
          {"Speak", {Int(2)}},
          {"Interpolate", {Int(3)}},
          {"Tick", {Int(4)}}}},
        {"basics", "script\\engine\\programs\\basics", false, false,
         {{"Add", {Int(2), Int(40)}}, {"Fib", {Int(15)}}}},
        {"globals", "script\\engine\\programs\\globals", false, true,
         {{"Texts", {}}, {"Flags", {}}, {"PartsOfObject", {}}}},
        {"lifecycle", "script\\engine\\programs\\lifecycle", false, false,
         {{"Chain", {}}, {"DeleteThis", {}}, {"Hold", {}}}},
        {"module", "script\\engine\\programs\\module", true, false, {}},
        {"opcodes", "script\\engine\\programs\\opcodes", false, true,
         {{"ThisAndApplication", {}}, {"Arith", {}}, {"Divide", {}}, {"DivideByText", {}},
          {"TextPlusNumber", {}}, {"Compare", {}}, {"Similar", {}}, {"ShortCircuit", {}},
          {"Bits", {}}, {"ShiftLeft", {}}, {"Unary", {}}, {"Classify", {Int(-5)}},
          {"Classify", {Int(50)}}, {"EmptyIf", {Int(2)}}, {"NestedIf", {Int(1), Int(1)}},
          {"While", {}}, {"For", {}}, {"Switch", {Int(3)}}, {"Switch", {Int(5)}},
          {"Interpolate", {}}, {"Wide", {}}, {"FloatAssign", {}}, {"IntegerAssign", {}},
          {"IncrementValue", {}}, {"StringAssign", {}}, {"Members", {}}, {"NewDelete", {}},
          {"Events", {}}, {"Intercept", {}}, {"Virtual", {}}, {"CallDefault", {}},
          {"ReturnObject", {}}, {"MemberValues", {}}, {"WideMember", {}},
          {"ConvertArguments", {}}}},
        // Each of these stops the program; the next call runs on a fresh one.
        {"errors", "script\\engine\\programs\\errors", false, false,
         {{"NullMember", {}}, {"NullCall", {}}, {"DeleteSystem", {}}, {"AssignAuto", {}},
          {"AssignOther", {}}, {"InterceptSystem", {}}, {"DeadObject", {}},
          {"WrongArgument", {}}, {"DivideZero", {}}, {"ModuloZero", {}},
          {"DivideAssignZero", {}}, {"ReturnOther", {}}, {"Deep", {Int(0)}},
          {"SmallestDivided", {}}, {"UseMember", {}}, {"FailInCallee", {}},
          {"FailInHandler", {}}, {"WrongSecondArgument", {}}}},
        {"values", "script\\values\\programs\\values", false, true,
         {{"IntegerSteps", {Int(5), Int(-3)}}, {"IntegerDiv", {Int(7), Int(-2)}},
          {"FloatDiv", {Float(7), Float(2)}}, {"MoneyDiv", {Float(10), Float(4)}},
          {"Bill", {Float(2.25), Int(4)}}, {"Edits", {Text("  abcAB \t")}},
          {"After", {Text("key=value"), Text("=")}}, {"Cases", {Text("aBc")}}}},
        {"bench", "..\\bench\\script\\project", false, false,
         {{"Fib", {Int(15)}}, {"CountLoop", {Int(1000)}}, {"SortBench", {Int(7)}},
          {"Calls", {Int(1000)}}, {"Concat", {Int(50)}}}},
    };
    return programs;
}

// Goes one level up from the temporary folder, so the two test programs meet in the same place
// only while their temporary folders have the same parent.
std::string SharedFolder()
{
    return testpaths::TempDir() + "..\\built-files\\";
}

namespace {

// A missing slot or one without a definition gives "?", so a lost type shows up as a difference in
// the text and not as a null access.
std::string TypeOf(const PObjectInfo* slot)
{
    return slot && slot->GetDefinition() ? TextOf(slot->GetDefinition()->GetName()) : "?";
}

// The slots of a row begin with its parameters and the locals follow: with 2 parameters and 5
// slots, slots 2 to 4 are written as locals.
void DescribeRow(PObjectDefinition* cls, int row, std::ostringstream& out)
{
    out << "  row " << cls->GetFunctionKind(row) << " " << TextOf(cls->GetFunctionName(row)) << " "
        << TypeOf(cls->GetReturnInfo(row)) << " (";
    for (int i = 0; i < cls->GetParamCount(row); i++) {
        PObjectInfo* param = cls->GetParam(row, i);
        out << TypeOf(param) << " " << TextOf(param->GetName());
        // Both the name and the text of a default are written, so a default that kept its value
        // but lost its name still counts as a difference.
        if (SValue* value = param->GetDefault())
            out << " = " << TextOf(value->GetName()) << ":" << TextOf(value->GetString());
        out << ", ";
    }
    out << ") locals";
    for (int i = cls->GetParamCount(row); i < cls->GetSlotCount(row); i++)
        out << " " << TypeOf(cls->GetSlot(row, i)) << " " << TextOf(cls->GetSlot(row, i)->GetName());
    out << "\n";
}

}  // namespace

// Variables and rows are written in index order, so a changed order is a difference too; only the
// constants are sorted. Names appear as they stand at the moment of the call, so the writing side
// must call this after WriteProgram has replaced them.
std::string Describe(PApp& app)
{
    std::ostringstream out;
    for (int i = 0; i < app.GetDefinitionCount(); i++) {
        PObjectDefinition* cls = app.GetDefinition(i);
        if (cls->GetOrigin() != ORIGIN_SOURCE)
            continue;
        out << "class " << TextOf(cls->GetName()) << " : " << TextOf(cls->GetBaseName()) << "\n";
        // The identifier constants come back in the identifier list's
        // (sorted) order: the constants are compared as a set.
        std::vector<std::string> constants;
        for (int c = 0; c < cls->GetConstantCount(); c++)
            constants.push_back(std::string("  constant ") + TextOf(cls->GetConstantName(c)) + " = " +
                                TextOf(cls->GetConstant(c)->GetString()) + "\n");
        std::sort(constants.begin(), constants.end());
        for (const std::string& line : constants)
            out << line;
        for (int v = 0; v < cls->GetVariableCount(); v++)
            out << "  variable " << TypeOf(cls->GetVariable(v)) << " "
                << TextOf(cls->GetVariableName(v))
                << (cls->GetVariable(v)->IsAutoCreate() ? " new" : "") << "\n";
        for (int row = 0; row < cls->GetFunctionCount(); row++)
            DescribeRow(cls, row, out);
    }
    return out.str();
}

// Without an application object no call is made, and the text reports ok=0 with the result still
// as constructed.
std::string Outcome(PApp& app, const char* function, const std::vector<SValue>& args)
{
    PObject* main = app.GetApplicationObject();
    SValue result;
    bool ok = false;
    if (main) {
        std::vector<SValue> copy(args);
        // CallByName takes an initializer list: the tables hold at most five.
        switch (copy.size()) {
        case 0: ok = scripthost::CallByName(main, function, {}, &result); break;
        case 1: ok = scripthost::CallByName(main, function, {copy[0]}, &result); break;
        case 2: ok = scripthost::CallByName(main, function, {copy[0], copy[1]}, &result); break;
        default: return "too many arguments";
        }
    }
    std::ostringstream out;
    // IsRunning is read after the call, so a run-time failure that stops the program becomes part
    // of the compared text as running=0.
    out << "ok=" << ok << " running=" << app.IsRunning() << " kind=" << result.GetKind()
        << " result=" << scripthost::Describe(result);
    return out.str();
}

bool CopyProject(const std::string& from, const std::string& to)
{
    char full[MAX_PATH];
    if (!GetFullPathNameA(from.c_str(), MAX_PATH, full, nullptr))
        return false;
    SDisk disk;
    // Removes what an earlier run left, so that old files do not mix with the fresh copy.
    disk.DeleteFolder(to.c_str(), true);
    // A fixture file may be held open by another test at this moment, so a failed copy is tried
    // again: 200 attempts with 10 ms between them, about two seconds of waiting before giving up.
    for (int attempt = 0; attempt < 200; attempt++) {
        if (disk.CopyFolder(full, to.c_str()))
            return true;
        Sleep(10);
    }
    return false;
}

// A file that cannot be opened gives an empty string, the same as an empty file, so callers check
// for emptiness. Binary mode keeps line ends and zero bytes as they are.
std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces an existing file. The stream remembers a failed open or write, so the state after the
// flush answers for all three steps.
bool WriteFileText(const std::string& path, const std::string& text)
{
    std::ofstream out(path.c_str(), std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

}  // namespace roundtrip
