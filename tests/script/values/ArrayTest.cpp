// The array classes and Table through their dispatchers, in both builds:
// each case runs a row of calls on one object and checks the answers and
// the content left.
#include <math.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "PObjArray.h"
#include "PObjNumberArrays.h"
#include "PObjStringArray.h"
#include "PObjTable.h"
#include "TestPaths.h"
#include "ValueTestSupport.h"

namespace valuetest {
namespace {

// One call and what it answers: an integer, a text, or nothing looked at.
struct Step {
    const char* member;
    // Optional arguments at the end may be left out, as in {5} beside {7, -1, 3}.
    std::vector<Arg> args;
    const char* want = nullptr;  // null: not looked at; numbers as decimal text
};

class ArrayTest : public ValueClassTest {
protected:
    // Runs the steps on a new object of the class; answers its content.
    std::string Run(const char* className, const std::vector<Step>& steps)
    {
        // All steps work on this one object, so each sees what the steps before it left behind.
        PObject* object = Make(className);
        for (const Step& step : steps) {
            Result r = Call(object, step.member, step.args);
            EXPECT_TRUE(r.ok) << className << "." << step.member;
            // A step without an expected answer has still been checked for success above.
            if (!step.want)
                continue;
            std::string got = r.textSet ? r.s : Number(object, step.member, r);
            EXPECT_EQ(got, step.want) << className << "." << step.member;
        }
        return Content(object);
    }

    // A result keeps integers and floating-point numbers in separate fields, and the right one
    // depends on the member: Find on a FloatArray answers an index, Get an element. The %g form
    // drops trailing zeros, so 3.0 reads as 3, and keeps six significant digits.
    std::string Number(PObject* object, const char* member, const Result& r)
    {
        if (object->GetTypeCode() == TYPE_FLOATARRAY && IsFloatResult(member)) {
            char text[32];
            snprintf(text, sizeof text, "%g", r.f);
            return text;
        }
        return std::to_string(r.i);
    }

    // A member of FloatArray that answers an element has to be listed here, or Number reads the
    // integer field instead.
    static bool IsFloatResult(const std::string& member)
    {
        return member == "Get" || member == "GetFirst" || member == "GetLast";
    }

    // Reads the array through its own GetCount and Get, so an error in either shows up in every
    // content compared. A StringArray with a single empty text gives the same answer as one
    // without elements; where that matters, check GetCount as well.
    std::string Content(PObject* object)
    {
        std::string out;
        int count = (int)Call(object, "GetCount").i;
        for (int i = 0; i < count; i++) {
            Result r = Call(object, "Get", {i});
            if (i)
                out += ",";
            out += r.textSet ? r.s : Number(object, "Get", r);
        }
        return out;
    }
};

// Rows are independent, each on a new array. In Insert the arguments are value, index and count:
// {7, -1, 3} appends three sevens and answers the first index, 1; a count of 0 answers -1; index
// 10 in a list of four appends at 4. In the sorted list 1,3,5 FastIndex answers where a value
// belongs, 2 for 4 and 3 for 9, while FastFind answers -1 for the missing 4.
TEST_F(ArrayTest, IntegerArrayMembers)
{
    // The Index row shows how dimensions are folded into one index. With size 10, {2, 3} is 2*10+3
    // = 23, and {2, 5} is 25, just past the 25 elements, so -1. With sizes 2 and 3, {1, 1, 2} is
    // (1*2+1)*3+2 = 11. In the second Move row, 1,2,3 becomes 3,1,2, and swapping the ends gives
    // 2,1,3; swapping an element with itself answers 0.
    struct Case {
        std::vector<Step> steps;
        const char* content;
    } cases[] = {
        {{{"GetCount", {}, "0"}, {"Find", {5}, "-1"}, {"FastIndex", {5}, "-1"}, {"FastInsert", {5}, "0"}}, "5"},
        {{{"Insert", {5}, "0"}, {"Insert", {7, -1, 3}, "1"}, {"Insert", {1, 0, 0}, "-1"}, {"Insert", {9, 10}, "4"}},
         "5,7,7,7,9"},
        {{{"Insert", {1}}, {"Insert", {3}}, {"Insert", {5}}, {"FastIndex", {4}, "2"}, {"FastIndex", {5}, "2"},
          {"FastIndex", {0}, "0"}, {"FastIndex", {9}, "3"}, {"FastFind", {4}, "-1"}, {"FastFind", {5}, "2"}},
         "1,3,5"},
        {{{"Insert", {3}}, {"Insert", {1}}, {"Insert", {2}}, {"Sort", {}}}, "1,2,3"},
        {{{"Insert", {3}}, {"Insert", {1}}, {"Insert", {2}}, {"SetCompareMode", {1}}, {"Sort", {}},
          {"GetCompareMode", {}, "1"}},
         "3,2,1"},
        {{{"Insert", {1}}, {"Insert", {2}}, {"Insert", {1}}, {"Insert", {3}}, {"Insert", {2}},
          {"RemoveClones", {}, "2"}},
         "1,2,3"},
        {{{"Insert", {1}}, {"Insert", {2}}, {"Insert", {1}}, {"Insert", {3}}, {"Insert", {2}},
          {"RemoveFound", {2}, "2"}},
         "1,1,3"},
        {{{"Insert", {1}}, {"Insert", {2}}, {"Insert", {3}}, {"Move", {0, -1}, "1"}}, "2,3,1"},
        {{{"Insert", {1}}, {"Insert", {2}}, {"Insert", {3}}, {"Move", {2, 0}, "1"}, {"Swap", {1, 1}, "0"},
          {"Swap", {0, 2}, "1"}},
         "2,1,3"},
        {{{"SetCount", {3}}, {"Set", {1, 4}}, {"GetLast", {}, "0"}, {"SetCount", {1}}, {"SetCount", {-2}}}, ""},
        {{{"SetCount", {25}}, {"SetDimSizes", {10}}, {"Index", {2, 3}, "23"}, {"Index", {2, 5}, "-1"},
          {"SetDimSizes", {2, 3}}, {"Index", {1, 1, 2}, "11"}},
         "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
        {{{"Insert", {-9223372036854775807LL}}, {"Insert", {42}}, {"Remove", {0, 5}}, {"RemoveLast", {}},
          {"Insert", {8}}, {"RemoveAll", {}}},
         ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run("IntegerArray", c.steps), c.content);
}

// A not-a-number element compares greater from either side: it equals
// nothing, and a sort with one still finishes with every element kept.
TEST_F(ArrayTest, FloatArrayWithNotANumber)
{
    PObject* a = Make("FloatArray");
    for (double v : {2.5, (double)NAN, -1.0, 3.0, (double)NAN})
        Call(a, "Insert", {v});
    Call(a, "Sort");
    EXPECT_EQ(Call(a, "GetCount").i, 5);
    // The order after the sort is left open; only the elements are counted and summed. The sum 2.5
    // - 1 + 3 = 4.5 is exact in binary, so it can be compared without a tolerance.
    int nans = 0;
    double sum = 0;
    for (int i = 0; i < 5; i++) {
        double v = Call(a, "Get", {i}).f;
        if (isnan(v))
            nans++;
        else
            sum += v;
    }
    EXPECT_EQ(nans, 2);
    EXPECT_EQ(sum, 4.5);
    // Since not-a-number equals nothing, not even itself, it cannot be found, and the two in the
    // list are neither clones of each other nor removed by value.
    EXPECT_EQ(Call(a, "Find", {(double)NAN}).i, -1);
    EXPECT_EQ(Call(a, "RemoveClones").i, 0);
    EXPECT_EQ(Call(a, "RemoveFound", {(double)NAN}).i, 0);
}

// Export packs the decimal texts; Import reads them back and tells OnNew.
TEST_F(ArrayTest, ExportAndImport)
{
    PObject* a = Make("IntegerArray");
    EXPECT_EQ(Call(a, "Export").s, "\xFF");
    // The largest 64-bit value would come back changed if the path went through a 32-bit integer
    // or a double.
    for (long long v : {1LL, -2LL, 9223372036854775807LL})
        Call(a, "Insert", {v});
    std::string packed = Call(a, "Export").s;
    PObject* b = Make("IntegerArray");
    EXPECT_EQ(Call(b, "Import", {packed.c_str()}).i, 3);
    EXPECT_EQ(Content(b), "1,-2,9223372036854775807");
    EXPECT_EQ(Call(b, "Import", {""}).i, 0);

    PObject* f = Make("FloatArray");
    Call(f, "Insert", {2.5});
    Call(f, "Insert", {3.0});
    // The packed text keeps too few decimals for this value, so it returns as 0. The loss is not
    // from the test's own formatting, which would show 1e-07.
    Call(f, "Insert", {0.0000001});
    packed = Call(f, "Export").s;
    PObject* g = Make("FloatArray");
    EXPECT_EQ(Call(g, "Import", {packed.c_str()}).i, 3);
    EXPECT_EQ(Content(g), "2.5,3,0");

    // A line break inside a text must not split it: two texts go in and two come out.
    PObject* s = Make("StringArray");
    Call(s, "Insert", {"a\r\nb"});
    Call(s, "Insert", {""});
    packed = Call(s, "Export").s;
    PObject* t = Make("StringArray");
    EXPECT_EQ(Call(t, "Import", {packed.c_str()}).i, 2);
    EXPECT_EQ(Call(t, "Get", {0}).s, "a\r\nb");
}

// Adds no separator, so the folder's text has to end in one for the file to lie inside it.
std::string TempPath(const char* name)
{
    return testpaths::TempDir() + name;
}

// Opened in binary so that the line ends arrive as they are on disk and can be compared. A file
// that cannot be opened gives a text of its own, which tells it apart from an empty file.
std::string ReadAll(const std::string& path)
{
    std::string out;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return "<missing>";
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, n);
    fclose(f);
    return out;
}

// Returns nothing because ASSERT needs a void function. A failed ASSERT leaves only this function;
// the calling test runs on with the file unwritten.
void WriteAll(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

TEST_F(ArrayTest, LinesOnDisk)
{
    std::string path = TempPath("array-lines.txt");
    PObject* a = Make("IntegerArray");
    Call(a, "Insert", {1});
    Call(a, "Insert", {-2});
    EXPECT_EQ(Call(a, "SavePath", {path.c_str()}).i, 1);
    EXPECT_EQ(ReadAll(path), "1\r\n-2\r\n");

    // The blank line in the middle counts as an element and reads as 0, and the last line counts
    // although no line end follows it: 1,0,2. The compare mode is set first so that its return to
    // 0 after loading can be seen.
    WriteAll(path, "1\r\n\r\n2");
    Call(a, "SetCompareMode", {1});
    EXPECT_EQ(Call(a, "LoadPath", {path.c_str()}).i, 1);
    EXPECT_EQ(Content(a), "1,0,2");
    EXPECT_EQ(Call(a, "GetCompareMode").i, 0) << "loading releases the storage";
    // Unlike a successful load, a failed one leaves the elements from before in place.
    EXPECT_EQ(Call(a, "LoadPath", {TempPath("no-such-file.txt").c_str()}).i, 0);
    EXPECT_EQ(Content(a), "1,0,2") << "a missing file changes nothing";

    PObject* f = Make("FloatArray");
    Call(f, "Insert", {2.5});
    Call(f, "Insert", {3.0});
    EXPECT_EQ(Call(f, "SavePath", {path.c_str()}).i, 1);
    EXPECT_EQ(ReadAll(path), "2.5\r\n3\r\n");

    // The first text holds a line break of its own. Loading must give two elements, not three, so
    // the saved form has to tell such a break from the end of an element.
    PObject* s = Make("StringArray");
    Call(s, "Insert", {"line\r\nbreak"});
    Call(s, "Insert", {"x"});
    EXPECT_EQ(Call(s, "SavePath", {path.c_str()}).i, 1);
    PObject* t = Make("StringArray");
    EXPECT_EQ(Call(t, "LoadPath", {path.c_str()}).i, 1);
    EXPECT_EQ(Call(t, "GetCount").i, 2);
    EXPECT_EQ(Call(t, "Get", {0}).s, "line\r\nbreak");

    // Saving does not create the missing folder, and no file appears.
    std::string folder = TempPath("no-such-folder\\x.txt");
    EXPECT_EQ(Call(s, "SavePath", {folder.c_str()}).i, 0) << "a save that cannot be made answers false";
    EXPECT_EQ(ReadAll(folder), "<missing>");
}

// The default order is by character code, so B comes before a; mode 1 turns the order round, and
// mode 2 ignores case, which makes A a clone of a. The number set with SetData belongs to its
// element: set on y at index 1, it is found at index 2 once a is inserted and the list sorted, and
// it stays when Set replaces the text.
TEST_F(ArrayTest, StringArrayMembers)
{
    // Join takes a separator, a start and a count, so {", ", 1, 1} gives only the second text. In
    // the last row RemoveFound leaves just b, and Move from the index -1 is refused with 0, though
    // as a target -1 means the end.
    struct Case {
        std::vector<Step> steps;
        const char* content;
    } cases[] = {
        {{{"Insert", {"b"}, "0"}, {"Insert", {"a", 0}, "0"}, {"GetData", {0}, "0"}}, "a,b"},
        {{{"Insert", {"b"}}, {"Insert", {"B"}}, {"Insert", {"a"}}, {"Sort", {}}}, "B,a,b"},
        {{{"Insert", {"b"}}, {"Insert", {"B"}}, {"Insert", {"a"}}, {"SetCompareMode", {1}}, {"Sort", {}}}, "b,a,B"},
        {{{"Insert", {"a"}}, {"Insert", {"c"}}, {"Insert", {"e"}}, {"FastIndex", {"d"}, "2"},
          {"FastIndex", {"z"}, "3"}, {"FastInsert", {"b"}, "1"}},
         "a,b,c,e"},
        {{{"Insert", {"x"}}, {"Insert", {"y"}}, {"SetData", {1, 7}}, {"Insert", {"a"}}, {"Sort", {}},
          {"GetData", {2}, "7"}, {"Set", {2, "w"}}, {"GetData", {2}, "7"}},
         "a,x,w"},
        {{{"Insert", {"x"}}, {"Insert", {"y"}}, {"Insert", {"z"}}, {"Join", {", "}, "x, y, z"},
          {"Join", {", ", 1, 1}, "y"}, {"Join", {", ", 3}, ""}},
         "x,y,z"},
        {{{"SetCount", {3}}, {"Set", {0, "k"}}, {"SetCount", {1}}}, "k"},
        {{{"Insert", {"a"}}, {"Insert", {"A"}}, {"Insert", {"a"}}, {"RemoveClones", {}, "1"}}, "a,A"},
        {{{"Insert", {"a"}}, {"Insert", {"A"}}, {"Insert", {"a"}}, {"SetCompareMode", {2}},
          {"RemoveClones", {}, "2"}},
         "a"},
        {{{"Insert", {"a"}}, {"Insert", {"b"}}, {"Insert", {"a"}}, {"RemoveFound", {"a"}, "2"}, {"Move", {-1, 0}, "0"},
          {"RemoveLast", {}}},
         ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run("StringArray", c.steps), c.content);
}

TEST_F(ArrayTest, StringArrayTakesPatternsAndTableFields)
{
    // Here the elements are the patterns and the argument is the plain text: ab fits a* and ?b but
    // not c. The matching patterns themselves are put into the other array.
    PObject* patterns = Make("StringArray");
    for (const char* p : {"a*", "?b", "c"})
        Call(patterns, "Insert", {p});
    PObject* found = Make("StringArray");
    EXPECT_EQ(Call(patterns, "GetSimilar", {found, "ab"}).i, 2);
    EXPECT_EQ(Content(found), "a*,?b");

    PObject* table = Make("Table");
    Call(table, "InsertField", {"Name"});
    // InsertItem runs first, as an argument, and its answer is the index of the new row that Set
    // then fills.
    for (const char* v : {"p", "q", "r"})
        Call(table, "Set", {(int)Call(table, "InsertItem").i, "Name", v});
    PObject* list = Make("StringArray");
    // The field is found without regard to case, and the answer is the number of texts inserted.
    // The next call takes one item from item 1 and puts it at index 0, so q comes before p,q,r; an
    // unknown field inserts nothing.
    EXPECT_EQ(Call(list, "InsertTable", {table, "name"}).i, 3);
    EXPECT_EQ(Call(list, "InsertTable", {table, "Name", 1, 1, 0}).i, 1);
    EXPECT_EQ(Call(list, "InsertTable", {table, "Other"}).i, 0);
    EXPECT_EQ(Content(list), "q,p,q,r");
}

// The index checks: the diagnostic build stops with 3016 at the argument,
// the release build (and checks off) does nothing and succeeds.
TEST_F(ArrayTest, IndexChecks)
{
    // The position is the zero-based argument the error is reported at. It may be one the call
    // left out: Find is given only its text, yet the error names position 1, the start of the
    // search.
    struct Case {
        const char* className;
        const char* member;
        std::vector<Arg> args;
        int position;
    } cases[] = {
        {"IntegerArray", "Get", {0}, 0},        {"IntegerArray", "Set", {-1, 9}, 0},
        {"IntegerArray", "GetFirst", {}, 0},    {"IntegerArray", "Move", {0, 0}, 0},
        {"FloatArray", "Remove", {3}, 0},       {"FloatArray", "RemoveLast", {}, 0},
        {"StringArray", "Find", {"a"}, 1},      {"StringArray", "GetData", {0}, 0},
        {"StringArray", "Swap", {0, 0}, 0},     {"Array", "Set", {-1, (PObject*)nullptr}, 0},
        {"Array", "Sort", {}, 0},               {"Array", "DeleteFound", {(PObject*)nullptr, 4}, 1},
    };
    for (const Case& c : cases) {
        // A new array is empty, so even index 0 is outside it.
        PObject* object = Make(c.className);
        SetChecks(31);
        Result r = Call(object, c.member, c.args);
#if MIVOKA_DIAGNOSTIC
        EXPECT_FALSE(r.ok) << c.className << "." << c.member;
        EXPECT_EQ(LastErrorCode(), 3016) << c.className << "." << c.member;
        EXPECT_EQ(LastErrorArgument(), c.position) << c.className << "." << c.member;
#else
        EXPECT_TRUE(r.ok) << c.className << "." << c.member;
#endif
        // The same call is repeated on the same object, which shows that the refused call left it
        // usable. Switching the checks off here also lets the next round make its object without
        // them.
        SetChecks(0);
        EXPECT_TRUE(Call(object, c.member, c.args).ok) << c.className << "." << c.member;
    }
    PObject* a = Make("IntegerArray");
    Call(a, "SetCount", {3});
    SetChecks(0);
    Call(a, "Set", {-1, 9});
    EXPECT_EQ(Content(a), "9,9,9") << "without the check, -1 fills the array";
    // Without the check a start outside the list is a bad range: the
    // searches answer -1 and FastInsert appends.
    PObject* list = Make("StringArray");
    SetChecks(0);
    // On an empty list even the default start of 0 is outside, so these searches need the check
    // off. FastInsert with start 5 appends a after b without sorting it in, and FastFind misses b
    // at index 0 because its start, 7, is past the end.
    EXPECT_EQ(Call(list, "FastFind", {"a"}).i, -1);
    EXPECT_EQ(Call(list, "Find", {"a"}).i, -1);
    EXPECT_EQ(Call(list, "FastIndex", {"a"}).i, -1);
    EXPECT_EQ(Call(list, "FastInsert", {"b"}).i, 0);
    EXPECT_EQ(Call(list, "FastInsert", {"a", 5}).i, 1);
    EXPECT_EQ(Call(list, "FastFind", {"b", 7}).i, -1);
    EXPECT_EQ(Content(list), "b,a");
}

// The sorted search of a StringArray, its text argument read in place.
TEST_F(ArrayTest, StringArrayFastFindInASortedList)
{
    PObject* list = Make("StringArray");
    for (const char* text : {"m", "c", "x", "mm"})
        Call(list, "FastInsert", {text});
    // Fatal, because the sorted search gives meaningful answers only in a sorted list. The texts
    // were inserted out of order, so this also shows FastInsert placing them.
    ASSERT_EQ(Content(list), "c,m,mm,x");
    // The arguments are text, start and count. The answer counts from the front of the list, not
    // from the start: x searched from 1 is still 3. A text before the start is not found, as c
    // from 1, and a count of 2 still reaches m at 1. The pair m and mm would expose a comparison
    // that stops at the shorter text.
    struct Case {
        std::vector<Arg> args;
        int64_t want;
    } cases[] = {
        {{"m"}, 1}, {{"mm"}, 2}, {{"q"}, -1}, {{""}, -1}, {{"x", 1}, 3}, {{"c", 1}, -1}, {{"m", 0, 2}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(list, "FastFind", c.args).i, c.want);
    SetChecks(0);
    EXPECT_EQ(Call(list, "FastFind", {"m", -1}).i, -1) << "a negative start finds nothing";
}

// The File class is not part of the engine: every File argument is closed.
TEST_F(ArrayTest, ClosedFilesAndMissingResources)
{
    for (const char* className : {"IntegerArray", "StringArray", "Array"}) {
        PObject* object = Make(className);
        // With the checks on, the diagnostic build refuses the null file with 3022 and the unknown
        // resource with 3021; with them off, such calls succeed in both builds.
        SetChecks(31);
#if MIVOKA_DIAGNOSTIC
        EXPECT_FALSE(Call(object, "SaveFile", {(PObject*)nullptr}).ok);
        EXPECT_EQ(LastErrorCode(), 3022) << className;
        EXPECT_FALSE(Call(object, "LoadResource", {"none"}).ok);
        EXPECT_EQ(LastErrorCode(), 3021) << className;
#endif
        SetChecks(0);
        EXPECT_TRUE(Call(object, "LoadFile", {(PObject*)nullptr}).ok) << className;
        EXPECT_TRUE(Call(object, "LoadResource", {"none"}).ok) << className;
    }
}

TEST_F(ArrayTest, ObjectArrayHoldsReferences)
{
    PObject* a = Make("Array");
    PObject* x = Make("Integer");
    PObject* y = Make("String");
    Call(a, "Insert", {x});
    Call(a, "Insert", {y});
    // Index -1 and count 2 append x twice, giving x,y,x,x. RemoveClones then keeps the first of
    // each, and Move takes x to the end, so y,x is the order the checks below rely on.
    Call(a, "Insert", {x, -1, 2});
    EXPECT_EQ(Call(a, "Find", {y}).i, 1);
    EXPECT_EQ(Call(a, "Find", {Make("String")}).i, -1) << "identity, not content";
    EXPECT_EQ(Call(a, "GetType", {1}).i, (long long)TYPE_STRING);
    EXPECT_EQ(Call(a, "RemoveClones").i, 2);
    EXPECT_EQ(Call(a, "GetCount").i, 2);
    EXPECT_EQ(Call(a, "Move", {0, -1}).i, 1);
    // An object comes back as its address in an integer, so the pointer is converted for the
    // comparison.
    EXPECT_EQ(Call(a, "Get", {1}).i, (long long)(intptr_t)x);
    // The range holds just the element at 1, which makes the random choice predictable.
    EXPECT_EQ(Call(a, "GetRandom", {1, 1}).i, (long long)(intptr_t)x);
    // Objects the engine made are system objects: the deleting members only
    // clear their slots.
    Call(a, "DeleteAll");
    // The slots stay and only their contents are cleared, so the count is still 2.
    EXPECT_EQ(Call(a, "GetCount").i, 2);
    EXPECT_EQ(Call(a, "Get", {0}).i, 0);
    Call(a, "SetCount", {3});
    EXPECT_EQ(Call(a, "GetType", {2}).i, 0) << "no result for an empty slot";
}

TEST_F(ArrayTest, TableMembers)
{
    PObject* t = Make("Table");
    // The answer is the new field's index. Names are compared without regard to case, so name is
    // refused as a duplicate of Name with -1, and so is a name that is just a number.
    EXPECT_EQ(Call(t, "InsertField", {"Name"}).i, 0);
    EXPECT_EQ(Call(t, "InsertField", {"name"}).i, -1);
    EXPECT_EQ(Call(t, "InsertField", {"12"}).i, -1);
    EXPECT_EQ(Call(t, "GetFieldIndex", {"NAME"}).i, 0);
    Call(t, "InsertField", {"N"});
    // Both fields get the same values, chosen because their order as numbers, 9,10,100, differs
    // from their order as text, 10,100,9.
    for (const char* v : {"10", "9", "100"}) {
        int item = (int)Call(t, "InsertItem").i;
        Call(t, "Set", {item, "Name", v});
        Call(t, "Set", {item, "N", v});
    }
    // The 1 asks for numeric order. The first and last names are joined for the check: 9 and 100
    // give 9100, while the text order below gives 10 and 9, so 109.
    Call(t, "SortItems", {"N", 1});
    EXPECT_EQ(Call(t, "Get", {0, "Name"}).s + Call(t, "Get", {2, "Name"}).s, "9100");
    Call(t, "SortItems", {"Name"});
    EXPECT_EQ(Call(t, "Get", {0, "Name"}).s + Call(t, "Get", {2, "Name"}).s, "109");
    Call(t, "SetStyle", {1, "Name", "color", "red"});
    Call(t, "SetItemData", {1, "d"});
    Call(t, "SetTableData", {"td"});

    PObject* found = Make("Table");
    // The comparison is by text: 100 itself and 9 are not below 100, but 10 is, which makes two.
    // Compared as numbers, only one item would match.
    EXPECT_EQ(Call(t, "FindItems", {found, "Name", ">=", "100"}).i, 2);
    EXPECT_EQ(Call(found, "GetItemCount").i, 2);
    EXPECT_EQ(Call(t, "FindItems", {found, "Name", "?=", "1", 0}).i, 0);
    EXPECT_EQ(Call(found, "GetItemCount").i, 2) << "erase false keeps the items";

    std::string path = TempPath("table.tbl");
    EXPECT_EQ(Call(t, "SavePath", {path.c_str()}).i, 1);
    PObject* back = Make("Table");
    // Loaded into a new table, so the style and the data can only have come from the file.
    EXPECT_EQ(Call(back, "LoadPath", {path.c_str()}).i, 1);
    EXPECT_EQ(Call(back, "GetStyle", {1, "Name", "color"}).s, "red");
    EXPECT_EQ(Call(back, "GetItemData", {1}).s, "d");
    EXPECT_EQ(Call(back, "GetTableData").s, "td");

    PObject* copy = Make("Table");
    EXPECT_EQ(Call(copy, "Copy", {t, 0}).i, 1);
    EXPECT_EQ(Call(copy, "GetItemData", {1}).s, "");
    EXPECT_EQ(Call(copy, "GetStyle", {1, "Name", "color"}).s, "red");

    // The same bytes are loaded twice. As a table file they are refused, and the fields loaded
    // before are gone too; with a blank as separator the three words give three fields.
    WriteAll(path, "not a table");
    EXPECT_EQ(Call(back, "LoadPath", {path.c_str()}).i, 0);
    EXPECT_EQ(Call(back, "GetFieldCount").i, 0) << "a damaged file leaves the table empty";
    EXPECT_EQ(Call(back, "LoadPath", {path.c_str(), 1, " "}).i, 1) << "read as separated text";
    EXPECT_EQ(Call(back, "GetFieldCount").i, 3);

    // A null table as the target stops the diagnostic build with 3002 while the checks are on;
    // with them off, a null table passed to FindItems is accepted.
    SetChecks(31);
#if MIVOKA_DIAGNOSTIC
    EXPECT_FALSE(Call(t, "Copy", {(PObject*)nullptr}).ok);
    EXPECT_EQ(LastErrorCode(), 3002);
#endif
    SetChecks(0);
    EXPECT_TRUE(Call(t, "FindItems", {(PObject*)nullptr, "Name"}).ok);
}

}  // namespace
}  // namespace valuetest
