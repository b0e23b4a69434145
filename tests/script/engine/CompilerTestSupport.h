// Fixture of the compiler tests: a small program declared through the
// program context's own declaration members, and helpers that compile lines
// and print the items in a compact form:
//   literal 1:5 1:2.5 1:"text" 1:u"wide"; variables op:name (@Base when
//   found in a base class); class items op:Class; calls 20:Name/params (nv
//   when not virtual); short-circuit tests op>jump; any other item its opcode.
#pragma once

#include <initializer_list>
#include <string>

#include "EngineTestSupport.h"
#include "PCodeInfo.h"
#include "PSource.h"
#include "SourcePosition.h"
#if MIVOKA_DIAGNOSTIC
#include "PBug.h"
#endif

namespace compilertest {

struct Param
{
    const char* Type;
    const char* Name;
    const char* DefaultSource;  // null: no default
    const char* DefaultValue;
};

std::string ItemText(const PCodeInfo::_PData* item);
std::string ItemsText(const PCodeInfo::_PDataList* items);
std::string LinesText(const PCodeInfo* code);  // lines separated by " | "

class CompilerTest : public enginetest::EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs CompileDeclarations over the lines (member -1: class lines).
    bool Declare(PObjectDefinition* cls, int member, std::initializer_list<const char*> lines,
                 SStringArray* kept = nullptr);
    // Defines a function row through DefineFunctionHeader; answers its row
    // or -1.
    int Define(PObjectDefinition* cls, int kind, const char* returnType, const char* name,
               std::initializer_list<Param> params = {});
    // Compiles the lines as the body of Main.Test (lines numbered from 10).
    bool CompileBody(std::initializer_list<const char*> lines);
    // Compiles one line as the body of Main.Test (after emptying the error
    // list) and prints its items, or "fail" followed by the codes of the
    // records of the diagnostic build.
    std::string Compile(const char* line);
    // The codes of the records, separated by spaces ("" in the release build).
    std::string Codes() const;
    void ClearErrors();

    PSource::_PFunction* MakeFunction(int kind, const char* returnType, const char* name,
                                      std::initializer_list<Param> params,
                                      std::initializer_list<const char*> lines, int firstLine);

    PObjectDefinition* application = nullptr;
    PObjectDefinition* base = nullptr;
    PObjectDefinition* main = nullptr;
    PObjectDefinition* item = nullptr;
    int testRow = -1;
    int voidRow = -1;
    SArray<PBug*> errors;
    PCodeInfo* code = nullptr;
};

}  // namespace compilertest
