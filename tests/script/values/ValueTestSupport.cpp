/*
 * Calls script members by name as the interpreter does: the name is looked up in the class's
 * member table, the arguments are packed into holder objects, and the block goes to the object's
 * own dispatcher, whose answer is unpacked into a Result. SetUp builds the program context that
 * the other steps rely on, so it has to run before an object is made. Make records its objects in
 * a list, and TearDown deletes them before the context. Verify bits and error records exist in the
 * diagnostic build; without it the setter does nothing and the readers give fixed answers.
 */
#include "ValueTestSupport.h"

#include <windows.h>

#include "BuiltinClasses.h"
#include "PBug.h"
#include "PObjFloat.h"
#include "PObjInt.h"
#include "PObjString.h"
#include "PObjUniString.h"
#include "PObjValue.h"
#include "PObjectDefinition.h"
#include "ValueClassSupport.h"

namespace valuetest {

namespace {

struct MemberTable {
    const PMemberRow* rows;
    int count;
};

// The member table the class registry lists for the object's class.
MemberTable TableOf(const PObject* self)
{
    const PBuiltinClass* cls = FindBuiltinClass(self->GetTypeCode());
    if (!cls)
        return {nullptr, 0};
    return {cls->members, cls->memberCount};
}

// A holder of the parameter's class for a number or text argument.
PObject* MakeHolder(PApp* app, const Arg& arg, ClassTypeCode type)
{
    // The parameter's type decides which field of the argument is read. An integer given for a
    // Float parameter is converted, but other mismatches read an untouched field: 2.5 for an
    // Integer arrives as 0, and a narrow text for a UniString arrives empty. Types without a
    // holder give null, which Call reports.
    PObject* holder = nullptr;
    switch (type) {
    case TYPE_INTEGER:
        holder = app->NewInteger();
        static_cast<PObjInt*>(holder)->SetValue(arg.i);
        break;
    case TYPE_FLOAT:
        holder = app->NewFloat();
        static_cast<PObjFloat*>(holder)->SetValue(arg.kind == Arg::INT ? (double)arg.i : arg.f);
        break;
    case TYPE_STRING:
        holder = app->NewString();
        static_cast<PObjString*>(holder)->SetValue(arg.s.c_str());
        break;
    case TYPE_UNISTRING:
        holder = app->NewUniString();
        static_cast<PObjUniString*>(holder)->SetValue(arg.w.c_str());
        break;
    default:
        break;
    }
    return holder;
}

Arg DefaultArg(const PMemberParam& param)
{
    switch (param.type) {
    case TYPE_INTEGER: return Arg(param.defaultInt);
    case TYPE_FLOAT: return Arg(param.defaultFloat);
    case TYPE_STRING: return Arg(param.defaultText ? param.defaultText : "");
    case TYPE_UNISTRING: {
        // Widened character by character without a code page, which is exact for ASCII defaults.
        std::string text = param.defaultText ? param.defaultText : "";
        return Arg(std::wstring(text.begin(), text.end()).c_str());
    }
    default: return Arg((PObject*)nullptr);
    }
}

}  // namespace

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) {
        if (c < 128) {
            out += (char)c;
        } else {
            // A 16-bit unit needs 7 bytes: backslash, u, four digits and the closing zero.
            char code[12];
            snprintf(code, sizeof code, "\\u%04X", (unsigned)c);
            out += code;
        }
    }
    return out;
}

void ValueClassTest::SetUp()
{
    app = new PApp;
    app->RegisterClasses();
    app->DefineClassFunctions();
#if MIVOKA_DIAGNOSTIC
    app->RegisterThread((int32_t)GetCurrentThreadId());
#endif
    app->MarkStarted(nullptr);
}

void ValueClassTest::TearDown()
{
    for (PObject* object : m_objects)
        delete object;
    m_objects.clear();
    delete app;
    app = nullptr;
}

PObject* ValueClassTest::Make(const char* className)
{
    PObjectDefinition* cls = app->FindDefinitionByName(className);
    // EXPECT is used because the ASSERT macros do not compile in a function that returns a value.
    // After a failure the test goes on with null.
    EXPECT_NE(cls, nullptr) << "class " << className;
    PObject* object = cls ? cls->Instantiate() : nullptr;
    EXPECT_NE(object, nullptr) << "class " << className;
    if (object)
        m_objects.push_back(object);
    return object;
}

int ValueClassTest::MemberIndex(PObject* self, const char* name) const
{
    MemberTable table = TableOf(self);
    return FindMemberIndex(table.rows, table.count, name);
}

Result ValueClassTest::Call(PObject* self, const char* name, std::initializer_list<Arg> args)
{
    return Call(self, name, std::vector<Arg>(args));
}

Result ValueClassTest::Call(PObject* self, const char* name, const std::vector<Arg>& args)
{
    Result out;
    MemberTable table = TableOf(self);
    int index = FindMemberIndex(table.rows, table.count, name);
    EXPECT_GE(index, 0) << "member " << name;
    if (index < 0)
        return out;
    const PMemberRow& row = table.rows[index];
    EXPECT_LE((int)args.size(), row.paramCount) << "member " << name;

    // Left-out arguments take their defaults, as the compiler fills them in.
    std::vector<Arg> all(args);
    for (int k = (int)args.size(); k < row.paramCount; k++) {
        const PMemberParam& param = row.params[k];
        EXPECT_TRUE(param.hasDefault) << "member " << name << " argument " << k;
        all.push_back(DefaultArg(param));
    }
    // Cell 0 holds the argument count and the arguments follow from cell 1, so two arguments take
    // three cells.
    std::vector<ArgCell> cells(1 + all.size());
    std::vector<PObject*> holders;
    cells[0] = (ArgCell)all.size();
    int i = 0;
    for (const Arg& arg : all) {
        // Objects go in as they are, null included, and stay out of holders, so the cleanup below
        // does not delete what the test owns.
        PObject* cell = arg.o;
        if (arg.kind != Arg::OBJECT) {
            cell = MakeHolder(app, arg, row.params[i].type);
            EXPECT_NE(cell, nullptr) << "member " << name << " argument " << i;
            holders.push_back(cell);
        }
        cells[i + 1] = PointerToCell(cell);
        i++;
    }

    ResultCell resultCell;
    resultCell.asInt = 0;
    // A number comes back through resultCell, which result points to. For a text, result starts as
    // null and the member stores a new array in it; for a void member it stays null.
    void* result = nullptr;
    bool text = row.returnType == TYPE_STRING || row.returnType == TYPE_UNISTRING;
    if (!text && row.returnType != TYPE_VOID)
        result = &resultCell;
    out.ok = self->Call((uint16_t)index, cells.data(), &result, nullptr);
    if (row.returnType == TYPE_STRING && result) {
        // Copied before the array is deleted; the array belongs to the caller once the member has
        // returned it.
        out.s = (const char*)result;
        out.textSet = true;
        delete[] (char*)result;
    } else if (row.returnType == TYPE_UNISTRING && result) {
        out.w = (const wchar_t*)result;
        out.textSet = true;
        delete[] (wchar_t*)result;
    } else if (!text) {
        // Both fields are read from the cell, and the test uses the one that fits the member's
        // return type.
        out.i = resultCell.asInt;
        out.f = resultCell.asFloat;
    }
    for (PObject* holder : holders)
        delete holder;
    return out;
}

void ValueClassTest::SetChecks(int bits)
{
#if MIVOKA_DIAGNOSTIC
    app->SetOptions(bits);
#endif
}

int ValueClassTest::LastErrorCode() const
{
#if MIVOKA_DIAGNOSTIC
    // The newest record may stem from an earlier call, so the code says something about a call
    // only together with its ok flag.
    SArray<PBug*>& bugs = app->GetBugList();
    return bugs.GetCount() ? bugs.GetLast()->Code : 0;
#else
    return 0;
#endif
}

int ValueClassTest::LastErrorArgument() const
{
#if MIVOKA_DIAGNOSTIC
    SArray<PBug*>& bugs = app->GetBugList();
    // -1 stands for no record, because 0 is a real argument position.
    return bugs.GetCount() ? bugs.GetLast()->Argument : -1;
#else
    return -1;
#endif
}

}  // namespace valuetest

namespace valuetest {

std::string ValueClassTest::LastErrorText() const
{
#if MIVOKA_DIAGNOSTIC
    SArray<PBug*>& bugs = app->GetBugList();
    if (!bugs.GetCount())
        return "";
    SString text = bugs.GetLast()->GetMessageText();
    return text.GetBuffer() ? text.GetBuffer() : "";
#else
    return "";
#endif
}

}  // namespace valuetest
