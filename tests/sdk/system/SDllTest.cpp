/*
 * Loads a small library from the test temp directory and calls its exports by name through SDll,
 * with argument types known only at run time. Cell holds one argument and Result one return value;
 * CallWith turns a list of cells into the matching arrays of types and addresses, sets the
 * signature and makes the call. The tests then look at the result holder, and at the cells
 * themselves where the called function writes through them. Signature and calling mode stay in the
 * SDll object between calls, so each test sets them before it depends on them.
 */
#include "SDll.h"

#include "SFileMem.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string LibraryPath()
{
    return testpaths::TempDir() + "sdll_calltarget.dll";
}

std::string Str(const SString& s)
{
    return s.GetBuffer() ? std::string(s.GetBuffer(), s.GetLength()) : "";
}

// One argument cell of any declared type.
struct Cell {
    explicit Cell(int kind) : type(kind) {}
    int type;
    int32_t i = 0;
    int64_t i64 = 0;
    float f = 0;
    double d = 0;
    std::string text;
    std::wstring wide;

    // Gives the address SDll reads the argument from. For texts it points into the string's own
    // buffer, so the callee can change the text in place, and it holds only while the cell stays
    // put and its string is not reassigned.
    void* Address()
    {
        switch (type) {
        case SDll::TYPE_INT64: return &i64;
        case SDll::TYPE_FLOAT: return &f;
        case SDll::TYPE_DOUBLE: return &d;
        case SDll::TYPE_STR: return &text[0];
        case SDll::TYPE_USTR: return &wide[0];
        default: return &i;  // INT and PTR
        }
    }
};

Cell Int(int32_t v) { Cell c(SDll::TYPE_INT); c.i = v; return c; }
Cell Int64(int64_t v) { Cell c(SDll::TYPE_INT64); c.i64 = v; return c; }
Cell Float(float v) { Cell c(SDll::TYPE_FLOAT); c.f = v; return c; }
Cell Double(double v) { Cell c(SDll::TYPE_DOUBLE); c.d = v; return c; }
// Shares its name with the SString helper above. A literal matches const char* directly and so
// makes a cell, while an SString goes to the other overload.
Cell Str(const char* v) { Cell c(SDll::TYPE_STR); c.text = v; return c; }
Cell Wide(const wchar_t* v) { Cell c(SDll::TYPE_USTR); c.wide = v; return c; }
// The callee receives the address of the cell's integer, not the value v, so v is just what the
// function finds there before it writes.
Cell Ptr(int32_t v) { Cell c(SDll::TYPE_PTR); c.i = v; return c; }

// The result holders of every result type.
struct Result {
    // The numeric holders start at -1, so a call that stores nothing can be told from one that
    // stores 0.
    int32_t i = -1;
    int64_t i64 = -1;
    float f = -1;
    double d = -1;
    SString text;
    INT_PTR pointer = -1;

    void* For(int type)
    {
        switch (type) {
        case SDll::TYPE_INT: return &i;
        case SDll::TYPE_INT64: return &i64;
        case SDll::TYPE_FLOAT: return &f;
        case SDll::TYPE_DOUBLE: return &d;
        // Narrow and wide results share one SString, so a wide text is converted on its way back.
        case SDll::TYPE_STR:
        case SDll::TYPE_USTR: return &text;
        case SDll::TYPE_PTR: return &pointer;
        // TYPE_NONE ends here: a call without a result gets a null holder.
        default: return nullptr;
        }
    }
};

// The cells are taken by reference because the arrays hold addresses into them; with a copy,
// whatever the callee writes would be lost to the caller. Types and addresses are added in step,
// since SDll pairs them by index.
bool CallWith(SDll& dll, const char* name, int resultType, std::vector<Cell>& cells, Result& result)
{
    SArray<int> types;
    SArray<void*> addresses;
    for (Cell& c : cells) {
        types.Add(c.type);
        addresses.Add(c.Address());
    }
    dll.SetSignature(resultType, &types);
    return dll.Call(name, result.For(resultType), &addresses);
}

}  // namespace

// Every argument mix the bridge must place: integers and pointers in the
// integer registers, floats and doubles in the vector registers, the fifth
// argument on, of every kind, on the stack.
TEST(SDll, CallBridgeTable)
{
    SDll dll;
    ASSERT_TRUE(dll.Load(LibraryPath().c_str())) << LibraryPath();
    struct Case {
        const char* name;
        int mode;
        int resultType;
        std::vector<Cell> args;
        double want;  // compared by result type
    };
    // The expected values depend on the order of the arguments. In DoubleMix, 1 to 8 weighted by
    // 1, 10, 100 and so on give 87654321, so two swapped arguments would show as swapped digits.
    // The 5000000000 in Int64Mix does not fit in 32 bits, so a halved argument would show too.
    std::vector<Case> cases = {
        {"AddInts", SDll::MODE_CDECL, SDll::TYPE_INT, {Int(4), Int(-2)}, 38},
        {"EightInts", SDll::MODE_STDCALL, SDll::TYPE_INT,
         {Int(1), Int(2), Int(3), Int(4), Int(5), Int(6), Int(7), Int(8)}, 204},
        {"Int64Mix", SDll::MODE_CDECL, SDll::TYPE_INT64, {Int64(5000000000LL), Int(-3), Int64(7)},
         15000000000.0 - 3000 + 7},
        {"FloatMix", SDll::MODE_CDECL, SDll::TYPE_FLOAT,
         {Float(0.5f), Int(2), Float(3), Double(4), Float(5), Int(1)}, 154320.5},
        {"DoubleMix", SDll::MODE_STDCALL, SDll::TYPE_DOUBLE,
         {Int(1), Double(2), Float(3), Int64(4), Double(5), Float(6), Int(7), Double(8)},
         87654321},
        {"Half", SDll::MODE_CDECL, SDll::TYPE_DOUBLE, {Double(3)}, 1.5},
        {"Half", SDll::MODE_CDECL, SDll::TYPE_NONE, {Double(3)}, 0},
    };
    for (Case& c : cases) {
        dll.SetCallingMode(c.mode);
        // A new Result for each case brings back the -1 marks, which the TYPE_NONE case relies on.
        Result r;
        ASSERT_TRUE(CallWith(dll, c.name, c.resultType, c.args, r)) << c.name;
        switch (c.resultType) {
        case SDll::TYPE_INT: EXPECT_EQ(r.i, int32_t(c.want)) << c.name; break;
        case SDll::TYPE_INT64: EXPECT_EQ(r.i64, int64_t(c.want)) << c.name; break;
        case SDll::TYPE_FLOAT: EXPECT_FLOAT_EQ(r.f, float(c.want)) << c.name; break;
        case SDll::TYPE_DOUBLE: EXPECT_DOUBLE_EQ(r.d, c.want) << c.name; break;
        default:
            EXPECT_EQ(r.d, -1) << c.name << ": no result is stored";
            break;
        }
    }
}

TEST(SDll, TextsPointersAndWideResults)
{
    SDll dll;
    ASSERT_TRUE(dll.Load(LibraryPath().c_str()));

    // Texts and a writable cell on registers and stack; the function writes
    // through the PTR cell.
    std::vector<Cell> args = {Str("abc"), Int(10), Wide(L"four"), Ptr(0), Str("5")};
    Result r;
    ASSERT_TRUE(CallWith(dll, "TextLength", SDll::TYPE_INT, args, r));
    EXPECT_EQ(r.i, 3);
    // The sum 22 comes back through the fourth cell. 3 and 4 are the lengths of "abc" and "four";
    // the 5 matches the last text read as a number, as its length is 1.
    EXPECT_EQ(args[3].i, 3 + 10 + 4 + 5);

    // A returned text is copied; the argument was the caller's own buffer.
    std::vector<Cell> text = {Str("mixed Case")};
    ASSERT_TRUE(CallWith(dll, "Upper", SDll::TYPE_STR, text, r));
    EXPECT_EQ(Str(r.text), "MIXED CASE");
    EXPECT_EQ(text[0].text, "MIXED CASE");

    std::vector<Cell> none;
    ASSERT_TRUE(CallWith(dll, "WideGreeting", SDll::TYPE_USTR, none, r));
    // The accented letters arrive as one byte each, E9, so the result is narrow text and not
    // UTF-8.
    EXPECT_EQ(Str(r.text), "wide \xe9t\xe9");
    // The old text makes sure that a null result empties the holder rather than leaving it alone.
    r.text = "stale";
    ASSERT_TRUE(CallWith(dll, "NullText", SDll::TYPE_STR, none, r));
    EXPECT_EQ(Str(r.text), "");

    // Both halves of a 64-bit result, and a pointer kept whole.
    ASSERT_TRUE(CallWith(dll, "BothHalves", SDll::TYPE_INT64, none, r));
    // The halves differ, 12345678 above and 00ABCDEF below, so a lost or repeated half cannot
    // pass.
    EXPECT_EQ(uint64_t(r.i64), 0x1234567800ABCDEFull);
    ASSERT_TRUE(CallWith(dll, "CellAddress", SDll::TYPE_PTR, none, r));
    typedef int* (*CellAddress)();
    CellAddress direct = reinterpret_cast<CellAddress>(reinterpret_cast<void*>(dll.GetProc("CellAddress")));
    ASSERT_NE(direct, nullptr);
    // Calling the export directly gives the true address, and comparing at INT_PTR width would
    // reveal a pointer cut to 32 bits.
    EXPECT_EQ(r.pointer, reinterpret_cast<INT_PTR>(direct()));
    EXPECT_EQ(*reinterpret_cast<int*>(r.pointer), 7);
}

// Touch raises a counter inside the library and TouchCount reads it without raising it. Reading it
// before and after the refused calls proves that none of them reached the function, which a false
// return alone would not show.
TEST(SDll, RefusedCallsCallNothing)
{
    SDll empty;
    EXPECT_EQ(empty.GetProc("Touch"), nullptr);
    EXPECT_FALSE(empty.Call("Touch", nullptr, nullptr));
    EXPECT_FALSE(empty.Free());

    SDll dll;
    ASSERT_TRUE(dll.Load(LibraryPath().c_str()));
    std::vector<Cell> none;
    Result r;
    ASSERT_TRUE(CallWith(dll, "TouchCount", SDll::TYPE_INT, none, r));
    int before = r.i;

    SArray<int> three;
    for (int i = 0; i < 3; ++i) three.Add(SDll::TYPE_INT);
    int a = 1, b = 2;
    SArray<void*> two;
    two.Add(&a);
    two.Add(&b);
    dll.SetSignature(SDll::TYPE_NONE, &three);
    EXPECT_FALSE(dll.Call("Touch", nullptr, &two)) << "two cells for three types";
    dll.SetSignature(SDll::TYPE_INT, nullptr);
    EXPECT_FALSE(dll.Call("Touch", nullptr, nullptr)) << "no result holder";
    // The signature now takes no arguments and the holder is valid, so the unknown name is the one
    // reason left to refuse. The same goes for the null name on the next line.
    EXPECT_FALSE(dll.Call("NoSuchExport", &r.i, nullptr));
    EXPECT_FALSE(dll.Call(nullptr, &r.i, nullptr));
    SArray<void*> nullCell;
    nullCell.Add(nullptr);
    SArray<int> oneInt;
    oneInt.Add(SDll::TYPE_INT);
    dll.SetSignature(SDll::TYPE_NONE, &oneInt);
    EXPECT_FALSE(dll.Call("Touch", nullptr, &nullCell)) << "an integer needs its cell";

    ASSERT_TRUE(CallWith(dll, "TouchCount", SDll::TYPE_INT, none, r));
    EXPECT_EQ(r.i, before);
    dll.SetSignature(SDll::TYPE_NONE, nullptr);
    // The control case: with no result and no arguments, null for both holder and cells is
    // accepted, and the counter rises by exactly one.
    ASSERT_TRUE(dll.Call("Touch", nullptr, nullptr));
    ASSERT_TRUE(CallWith(dll, "TouchCount", SDll::TYPE_INT, none, r));
    EXPECT_EQ(r.i, before + 1);
}

TEST(SDll, SignatureAndModeRules)
{
    SDll dll;
    EXPECT_EQ(dll.GetCallingMode(), SDll::MODE_STDCALL);
    EXPECT_EQ(SDll(0).GetCallingMode(), SDll::MODE_CDECL);
    // A mode that is not known falls back to MODE_CDECL, not to the MODE_STDCALL a new object
    // starts with.
    dll.SetCallingMode(5);
    EXPECT_EQ(dll.GetCallingMode(), SDll::MODE_CDECL);

    SArray<int> types;
    // 9, 0 and -1 are not accepted as argument types and become TYPE_INT. An unknown result type,
    // such as the 8 below, becomes TYPE_NONE instead.
    const int given[] = {9, 0, -1, SDll::TYPE_PTR, SDll::TYPE_USTR};
    for (int t : given) types.Add(t);
    dll.SetSignature(8, &types);
    EXPECT_EQ(dll.GetResultType(), SDll::TYPE_NONE);
    ASSERT_EQ(dll.GetArgCount(), 5);
    const int want[] = {SDll::TYPE_INT, SDll::TYPE_INT, SDll::TYPE_INT, SDll::TYPE_PTR, SDll::TYPE_USTR};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dll.GetArgType(i), want[i]) << i;
    // Index 5 is one past the last argument and gives TYPE_NONE rather than reading beyond the
    // array.
    EXPECT_EQ(dll.GetArgType(5), SDll::TYPE_NONE);

    // Freeing empties the argument types and keeps the result type.
    ASSERT_TRUE(dll.Load(LibraryPath().c_str()));
    dll.SetSignature(SDll::TYPE_DOUBLE, &types);
    ASSERT_TRUE(dll.Free());
    EXPECT_EQ(dll.GetArgCount(), 0);
    EXPECT_EQ(dll.GetResultType(), SDll::TYPE_DOUBLE);
}

TEST(SDll, LoadFromStreamUsesATemporaryCopy)
{
    SFileMem bytes;
    ASSERT_TRUE(bytes.LoadPath(LibraryPath().c_str()));
    SDll dll;
    ASSERT_TRUE(dll.LoadFromFile(&bytes));
    // The path is copied into a std::string before Free, so the file can still be looked up once
    // the library is gone.
    std::string copy = Str(dll.GetTempCopyPath());
    ASSERT_FALSE(copy.empty());
    EXPECT_NE(GetFileAttributesA(copy.c_str()), INVALID_FILE_ATTRIBUTES);
    std::vector<Cell> args = {Int(1), Int(2)};
    Result r;
    dll.SetCallingMode(SDll::MODE_CDECL);
    ASSERT_TRUE(CallWith(dll, "AddInts", SDll::TYPE_INT, args, r));
    EXPECT_EQ(r.i, 12);
    ASSERT_TRUE(dll.Free());
    // Failing to get attributes is how the test sees that Free deleted the temporary file.
    EXPECT_EQ(GetFileAttributesA(copy.c_str()), INVALID_FILE_ATTRIBUTES) << copy;

    // Bytes that are no library: nothing loaded, no copy left behind.
    SFileMem junk;
    junk.SetData("not a library", 13);
    EXPECT_FALSE(dll.LoadFromFile(&junk));
    EXPECT_FALSE(dll.IsLoaded());
    EXPECT_EQ(Str(dll.GetTempCopyPath()), "");
    EXPECT_FALSE(dll.LoadFromFile(nullptr));
}
