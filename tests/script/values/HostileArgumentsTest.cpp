// Every member of every value class run with extreme arguments: nothing may
// crash, hang or read outside its text, whatever the checks say.
#include <math.h>
#include <stdint.h>

#include <vector>

#include "PObjFloat.h"
#include "PObjInt.h"
#include "PObjMoney.h"
#include "PObjString.h"
#include "PObjUniString.h"
#include "PObjValue.h"
#include "PObjectDefinition.h"
#include "ValueTestSupport.h"

namespace valuetest {
namespace {

class HostileArgumentsTest : public ValueClassTest {};

// One argument per parameter: number parameters take the given value, text
// parameters an empty or a short text, objects null.
std::vector<Arg> ArgumentsFor(const PMemberRow& row, int64_t number, double real, bool emptyText)
{
    // The same number and the same real go to all parameters of their type, so a call with two
    // integer parameters gets, for example, INT64_MIN twice.
    std::vector<Arg> args;
    for (int i = 0; i < row.paramCount; i++) {
        switch (row.params[i].type) {
        case TYPE_INTEGER: args.push_back(Arg((long long)number)); break;
        case TYPE_FLOAT: args.push_back(Arg(real)); break;
        case TYPE_STRING: args.push_back(Arg(emptyText ? "" : "<\"%")); break;
        // The short text ends in a high surrogate with no partner, so code that reads pairs meets
        // the terminator where the second half would be.
        case TYPE_UNISTRING: args.push_back(Arg(emptyText ? L"" : L"<\"\xD800")); break;
        // The cast picks the object form of Arg; a bare nullptr names no type to choose by.
        default: args.push_back(Arg((PObject*)nullptr)); break;
        }
    }
    return args;
}

// Results are not looked at: a member passes by returning. Seven numbers, four reals and two texts
// make 56 calls per member, run once with checks 0 and once with 31.
TEST_F(HostileArgumentsTest, EveryMemberSurvivesExtremeArguments)
{
    struct Table {
        const char* cls;
        const PMemberRow* rows;
        int count;
    } tables[] = {
        {"Integer", PObjInt::GetMembers(), PObjInt::GetMemberCount()},
        {"Float", PObjFloat::GetMembers(), PObjFloat::GetMemberCount()},
        {"Money", PObjMoney::GetMembers(), PObjMoney::GetMemberCount()},
        {"Value", PObjValue::GetMembers(), PObjValue::GetMemberCount()},
        {"String", PObjString::GetMembers(), PObjString::GetMemberCount()},
        {"UniString", PObjUniString::GetMembers(), PObjUniString::GetMemberCount()},
    };
    // 4294967295 has all low 32 bits set, so a member that narrows its argument to a signed 32-bit
    // integer sees -1.
    const int64_t numbers[] = {INT64_MIN, -1, 0, 1, 2147483647, 4294967295LL, INT64_MAX};
    const double reals[] = {-1e308, 0.0, NAN, INFINITY};
    for (int checks : {0, 31}) {
        SetChecks(checks);
        for (const Table& t : tables) {
            for (int m = 0; m < t.count; m++) {
                for (int64_t number : numbers) {
                    for (double real : reals) {
                        for (bool emptyText : {true, false}) {
                            // A new object for every call keeps one member's changes from reaching
                            // the next.
                            PObject* object = Make(t.cls);
                            // The type code guards the cast. The text opens a tag whose sole '>'
                            // stands inside quotes, so a search for the tag's end runs to the end
                            // of the text.
                            if (object->GetTypeCode() == TYPE_STRING)
                                static_cast<PObjString*>(object)->SetValue("<a \"b>\"c\r\n");
                            if (object->GetTypeCode() == TYPE_UNISTRING)
                                static_cast<PObjUniString*>(object)->SetValue(L"<a \"b>\"\xDC00");
                            Call(object, t.rows[m].name,
                                 ArgumentsFor(t.rows[m], number, real, emptyText));
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace valuetest
