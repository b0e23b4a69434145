/*
 * Builds a small program of an application, global functions and the classes Base, Item and Main,
 * then compiles lines as the body of Main.Test and prints the resulting items as text that tests
 * can compare. SetUp has to run first, because compiling needs main and testRow. Compile empties
 * the error list, lets CompileBody replace code, and passes the result down through LinesText,
 * ItemsText and ItemText. Declare, Define and CompileBody all hand the same errors list to the
 * engine, and Codes turns its records into text.
 */
#include "CompilerTestSupport.h"

#include <cstdio>

#include "ClassTypeCode.h"
#include "PCodeOps.h"
#include "PObjStruct.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"

using namespace enginetest;

namespace compilertest {

namespace {

// Text is put between quotes without escaping, and a null buffer prints as empty text. Any kind
// other than the three named ones takes the u"..." form.
std::string ValueText(const SValue& value)
{
    char number[64];
    switch (value.GetKind())
    {
    case SValue::INT:
        snprintf(number, sizeof number, "%lld", (long long)value.GetInteger());
        return number;
    case SValue::FLOAT:
        // %g drops trailing zeros, so 2.5 prints as 2.5 but 2.0 prints as 2, just like the
        // integer.
        snprintf(number, sizeof number, "%g", value.GetFloat());
        return number;
    case SValue::STRING:
        return "\"" + std::string(value.GetString().GetBuffer() ? value.GetString().GetBuffer() : "") + "\"";
    default:
        return "u\"" + std::string(value.GetString().GetBuffer() ? value.GetString().GetBuffer() : "") + "\"";
    }
}

}  // namespace

// Literals, short-circuit tests and calls return early with their own forms; what remains is the
// opcode plus whatever name and base class the item carries.
std::string ItemText(const PCodeInfo::_PData* item)
{
    const int op = item->Opcode;
    std::string text = std::to_string(op);
    if (op == OP_LITERAL)
        return text + ":" + ValueText(item->Value);
    if (op == OP_OR || op == OP_AND)
        return text + ">" + std::to_string(item->Jump);
    if (op == OP_CALL)
    {
        PObjectDefinition* holder = item->BasePart;
        // Calls show the function's index, not its name. Index 0 with two parameters, holder Main
        // and no virtual dispatch gives ":#0/2@Mainnv" after the opcode.
        text += ":#" + std::to_string(item->FunctionIndex) + "/" + std::to_string(item->ParamCount);
        if (holder)
            text += std::string("@") + holder->GetName().GetBuffer();
        if (!item->Virtual)
            text += "nv";
        return text;
    }
    // A member's name wins over a class name when an item has both.
    if (item->Member)
        text += std::string(":") + item->Member->GetName().GetBuffer();
    else if (item->Class)
        text += std::string(":") + item->Class->GetName().GetBuffer();
    if (item->BasePart && op != OP_CALL)
        text += std::string("@") + item->BasePart->GetName().GetBuffer();
    return text;
}

std::string ItemsText(const PCodeInfo::_PDataList* items)
{
    std::string text;
    for (int i = 0; i < items->GetCount(); ++i)
    {
        if (i > 0)
            text += ' ';
        text += ItemText(items->Get(i));
    }
    return text;
}

// An empty line still gets its separator, so the position of each line can be read from the text.
std::string LinesText(const PCodeInfo* code)
{
    std::string text;
    for (int i = 0; i < code->GetLineCount(); ++i)
    {
        if (i > 0)
            text += " | ";
        text += ItemsText(code->GetLine(i));
    }
    return text;
}

// A failed ASSERT ends SetUp and gtest then skips the test body, but TearDown still runs. The base
// SetUp comes first because app is used right after it.
void CompilerTest::SetUp()
{
    EngineTest::SetUp();

    application = new PObjectDefinition(app, TYPE_APPLICATION, "Application", "");
    PObjStruct::DefineClass(application);
    ASSERT_EQ(application, app->AddDefinition(application));
    ASSERT_EQ(application, app->GetApplicationDefinition());
    ASSERT_TRUE(application->AddConstant("LIMIT", 7, false, nullptr, false));
    ASSERT_TRUE(application->AddConstant("ID_X", 42, false, nullptr, false));

    PObjectDefinition* global = app->GetGlobalDefinition();
    ASSERT_TRUE(global != nullptr);
    ASSERT_TRUE(global->AddConstant("GLOBALMAX", 99, false, nullptr, false));
    int index = 1000;
    auto addGlobal = [&](int kind, const char* name, ClassTypeCode result,
                         std::initializer_list<ClassTypeCode> params) {
        // A function the global definition already has is kept as it is and uses up no index.
        if (global->FindFunction(name) >= 0)
            return;
        SStringArray names;
        // names and types run in parallel: entry 0 is the function and its result, the parameters
        // p0, p1 and so on follow. Print becomes {"Print", "p0"} with {TYPE_VOID, TYPE_STRING}.
        names.Add(name);
        SArray<ClassTypeCode> types;
        types.Add(result);
        int p = 0;
        for (ClassTypeCode type : params)
        {
            names.Add(("p" + std::to_string(p++)).c_str());
            types.Add(type);
        }
        // A failure here leaves only the lambda; SetUp goes on, yet the test body is still
        // skipped.
        ASSERT_TRUE(global->AddUserFunction(kind, index++, names, types, nullptr, nullptr, false))
            << name;
    };
    addGlobal(ROW_FUNCTION, "Print", TYPE_VOID, {TYPE_STRING});
    addGlobal(ROW_FUNCTION, "GetID", TYPE_INTEGER, {TYPE_STRING});
    addGlobal(ROW_EVENT, "OnIdle", TYPE_VOID, {});

    base = AddSourceClass("Base");
    item = AddSourceClass("Item");
    // Base is added before Main, which names it as its second argument.
    main = AddSourceClass("Main", "Base");

    ASSERT_TRUE(Declare(base, -1, {"Integer baseCount"}));
    ASSERT_EQ(0, Define(base, 1, "Void", "Reset"));

    ASSERT_TRUE(Declare(item, -1, {"Integer size", "constant KIND 3"}));
    ASSERT_EQ(0, Define(item, 1, "Integer", "Grow", {{"Integer", "by", nullptr, nullptr}}));
    ASSERT_EQ(1, Define(item, 2, "Void", "OnTick"));

    // AREA uses the WIDTH declared before it: 640 * 2 = 1280.
    ASSERT_TRUE(Declare(main, -1,
                        {"Integer count", "Float ratio", "String name", "UniString wide",
                         "Item other", "constant WIDTH 640", "constant AREA WIDTH * 2",
                         "constant TITLE \"Mivoka\""}));
    // The rows of Main are fixed from 0 to 6 in order of definition. Inserting a function earlier
    // shifts the later rows and the call indexes that tests compare.
    ASSERT_EQ(0, Define(main, 1, "Integer", "Sum",
                        {{"Integer", "a", nullptr, nullptr}, {"Integer", "b", "2", "2"}}));
    ASSERT_EQ(1, Define(main, 1, "Void", "Run"));
    // A default is given twice, as source text and as value: "\"w\"" with its quotes, then plain
    // w.
    ASSERT_EQ(2, Define(main, 1, "Float", "Mix",
                        {{"String", "s", nullptr, nullptr},
                         {"Float", "f", "1.5", "1.5"},
                         {"UniString", "u", "\"w\"", "w"}}));
    ASSERT_EQ(3, Define(main, 1, "Void", kConstructor));
    ASSERT_EQ(4, Define(main, 2, "Void", "OnDone"));
    testRow = Define(main, 1, "Integer", "Test", {{"Integer", "p", nullptr, nullptr}});
    ASSERT_EQ(5, testRow);
    voidRow = Define(main, 1, "Void", "Quiet");
    ASSERT_EQ(6, voidRow);
    // Passing testRow instead of -1 makes these the locals of Test, which compiled lines can then
    // use.
    ASSERT_TRUE(Declare(main, testRow,
                        {"Integer x", "Integer y", "Integer z", "String s", "Item obj"}));
#if MIVOKA_DIAGNOSTIC
    ASSERT_EQ(0, errors.GetCount()) << Codes();
#endif
}

void CompilerTest::TearDown()
{
    // code was built on main, so it is deleted before the base class tears the program down.
    delete code;
    code = nullptr;
    ClearErrors();
    EngineTest::TearDown();
}

// The list holds plain pointers, so the diagnostic build has to delete the records before dropping
// them.
void CompilerTest::ClearErrors()
{
#if MIVOKA_DIAGNOSTIC
    for (int i = 0; i < errors.GetCount(); ++i)
        delete errors.Get(i);
#endif
    errors.RemoveAll();
}

// Lines are numbered from 1. When kept is given, it receives the lines; it should come in empty,
// since positions gets entries only for the lines added here.
bool CompilerTest::Declare(PObjectDefinition* cls, int member,
                           std::initializer_list<const char*> lines, SStringArray* kept)
{
    SStringArray local;
    SStringArray& list = kept ? *kept : local;
    SArray<uint32_t> positions;
    int line = 1;
    for (const char* text : lines)
    {
        list.Add(text);
        positions.Add(MakeSourcePosition(line++, 0));
    }
    return app->CompileDeclarations(list, &positions, cls, member, "decl.src", &errors);
}

// The caller owns the returned function. A parameter has a default exactly when DefaultSource is
// not null, and null texts are passed on as "".
PSource::_PFunction* CompilerTest::MakeFunction(int kind, const char* returnType,
                                                const char* name,
                                                std::initializer_list<Param> params,
                                                std::initializer_list<const char*> lines,
                                                int firstLine)
{
    PSource::_PFunction* function = new PSource::_PFunction(kind, name, returnType, false);
    for (const Param& p : params)
        function->AddParam(p.Type, p.Name, p.DefaultSource != nullptr,
                           p.DefaultSource ? p.DefaultSource : "",
                           p.DefaultValue ? p.DefaultValue : "");
    int line = firstLine;
    for (const char* text : lines)
        function->AddLine(text, line++, 0, false);
#if MIVOKA_DIAGNOSTIC
    function->SetPlace("main.src", firstLine - 2);
#endif
    return function;
}

int CompilerTest::Define(PObjectDefinition* cls, int kind, const char* returnType,
                         const char* name, std::initializer_list<Param> params)
{
    PSource::_PFunction* function = MakeFunction(kind, returnType, name, params, {}, 10);
    // The count before the definition is the row the new function will take, so the first one in a
    // class gets 0.
    const int row = cls->GetFunctionCount();
    bool ok = app->DefineFunctionHeader(row, function, cls, &errors);
    delete function;
    return ok ? row : -1;
}

// Errors are not emptied here, so records add up over several calls unless ClearErrors runs
// between them. The previous code is deleted, and the new object stays in code even when compiling
// fails.
bool CompilerTest::CompileBody(std::initializer_list<const char*> lines)
{
    delete code;
    code = new PCodeInfo(main, testRow);
    SStringArray list;
    SArray<uint32_t> positions;
    int line = 10;
    for (const char* text : lines)
    {
        list.Add(text);
        positions.Add(MakeSourcePosition(line++, 0));
    }
    return code->CompileFunction(list, &positions, nullptr, "main.src", "Main", "", "", &errors);
}

// A refused line gives "fail 2000" in the diagnostic build, for example, and plain "fail"
// otherwise. A line that compiles but leaves records gets " !" and their codes after its items.
std::string CompilerTest::Compile(const char* line)
{
    ClearErrors();
    if (!CompileBody({line}))
        return "fail" + std::string(MIVOKA_DIAGNOSTIC ? " " : "") + Codes();
    std::string text = LinesText(code);
    if (errors.GetCount() > 0)
        text += " !" + Codes();
    return text;
}

std::string CompilerTest::Codes() const
{
    std::string text;
#if MIVOKA_DIAGNOSTIC
    for (int i = 0; i < errors.GetCount(); ++i)
    {
        if (i > 0)
            text += ' ';
        text += std::to_string(errors.Get(i)->Code);
    }
#endif
    return text;
}

}  // namespace compilertest
