// SArray: capacity rule, index conventions, moves, sort and sorted searches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SArray.h"
#include "SFileMem.h"

namespace {

// Appends the values one by one through Add, so the result has the buffer that growth leaves: none
// for an empty list, 8 slots for one to eight values.
SArray<int> Make(const std::vector<int>& values)
{
    SArray<int> a;
    for (int v : values) a.Add(v);
    return a;
}

std::string Dump(const SArray<int>& a)
{
    std::string out;
    for (int i = 0; i < a.GetCount(); ++i) {
        if (i) out += ',';
        out += std::to_string(a.Get(i));
    }
    return out;
}

// An element with a virtual destructor that counts deletions.
struct Counted {
    // The counter belongs to the test and must outlive each Counted, because the destructor writes
    // through the pointer.
    explicit Counted(int* counter) : deleted(counter) {}
    virtual ~Counted() { ++*deleted; }
    int* deleted;
};

}  // namespace

TEST(SArray, CapacityRule)
{
    SArray<int> a;
    EXPECT_EQ(a.GetCapacity(), 0);
    EXPECT_EQ(a.GetBuffer(), nullptr);
    a.Add(1);
    EXPECT_EQ(a.GetCapacity(), 8);
    for (int i = 2; i <= 8; ++i) a.Add(i);
    EXPECT_EQ(a.GetCapacity(), 8) << "8 elements fit 8 slots: no terminator";
    a.Add(9);
    EXPECT_EQ(a.GetCapacity(), 16);
    for (int i = 10; i <= 20; ++i) a.Add(i);
    EXPECT_EQ(a.GetCapacity(), 32);
    a.Remove(0, 10);  // 10 left: 16
    EXPECT_EQ(a.GetCapacity(), 16);
    EXPECT_EQ(a.Get(0), 11);
    a.RemoveAll();
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetCapacity(), 8);

    SArray<int> empty;
    empty.RemoveAll();
    EXPECT_EQ(empty.GetCapacity(), 0) << "RemoveAll on an empty array changes nothing";

    // Every count reached from another, up or down, within the buffer's
    // power of two or past it: the smallest power of two of at least 8.
    for (int from : {1, 5, 8, 9, 16, 17, 100, 128, 129, 300}) {
        for (int to = 0; to <= 300; ++to) {
            SArray<int> b;
            b.SetCount(from);
            b.SetCount(to);
            // Works out the expected capacity independently: 9 goes from 8 to 16, 300 ends at 512,
            // and 0 stays at 8 because the first SetCount has already made a buffer.
            int want = 8;
            while (want < to) want <<= 1;
            EXPECT_EQ(b.GetCapacity(), want) << from << " -> " << to;
            EXPECT_EQ(b.GetCount(), to);
        }
    }
}

TEST(SArray, InsertSetRemoveIndexRules)
{
    struct Case {
        const char* name;
        std::vector<int> start;
        void (*op)(SArray<int>&);
        std::string want;
    };
    // In Move the second number is the index the block has in the result, with -1 for the end:
    // Move(1,2,2) on 1,2,3,4 lifts out 2,3, leaves 1,4 and puts the block back at index 2. A
    // target too far right is pulled back until the block fits, which for Move(1,3,3) is its old
    // place. Insert has to refuse 0x7FFFFFFF because one element more would overflow an int.
    const Case cases[] = {
        {"Insert(-1) appends", {1, 2}, [](SArray<int>& a) { a.Insert(9, -1, 1); }, "1,2,9"},
        {"Insert beyond appends", {1, 2, 3}, [](SArray<int>& a) { a.Insert(9, 100, 2); }, "1,2,3,9,9"},
        {"Insert at 0", {1, 2}, [](SArray<int>& a) { a.Insert(9, 0, 2); }, "9,9,1,2"},
        {"Insert count 0", {1}, [](SArray<int>& a) { EXPECT_EQ(a.Insert(9, 0, 0), -1); }, "1"},
        {"Insert count too large", {1}, [](SArray<int>& a) { EXPECT_EQ(a.Insert(9, 0, 0x7FFFFFFF), -1); }, "1"},
        {"Set(-1) fills", {1, 2, 3}, [](SArray<int>& a) { a.Set(-1, 7); }, "7,7,7"},
        {"Set(count) ignored", {1, 2, 3}, [](SArray<int>& a) { a.Set(3, 7); }, "1,2,3"},
        {"Remove(1,-1)", {1, 2, 3, 4, 5}, [](SArray<int>& a) { a.Remove(1, -1); }, "1"},
        {"Remove(5,1) outside", {1, 2, 3, 4, 5}, [](SArray<int>& a) { a.Remove(5, 1); }, "1,2,3,4,5"},
        {"Remove count 0", {1, 2}, [](SArray<int>& a) { a.Remove(0, 0); }, "1,2"},
        {"Remove too many", {1, 2, 3}, [](SArray<int>& a) { a.Remove(1, 99); }, "1"},
        {"RemoveLast", {1, 2}, [](SArray<int>& a) { a.RemoveLast(); }, "1"},
        {"Move(0,-1,1)", {1, 2, 3}, [](SArray<int>& a) { EXPECT_TRUE(a.Move(0, -1, 1)); }, "2,3,1"},
        {"Move(2,0,1)", {1, 2, 3}, [](SArray<int>& a) { EXPECT_TRUE(a.Move(2, 0, 1)); }, "3,1,2"},
        {"Move(1,1,1)", {1, 2, 3}, [](SArray<int>& a) { EXPECT_FALSE(a.Move(1, 1, 1)); }, "1,2,3"},
        {"Move(1,2,2)", {1, 2, 3, 4}, [](SArray<int>& a) { EXPECT_TRUE(a.Move(1, 2, 2)); }, "1,4,2,3"},
        {"Move block left", {1, 2, 3, 4, 5}, [](SArray<int>& a) { EXPECT_TRUE(a.Move(3, 0, 2)); }, "4,5,1,2,3"},
        {"Move past end", {1, 2, 3}, [](SArray<int>& a) { EXPECT_FALSE(a.Move(2, 0, 2)); }, "1,2,3"},
        {"Move clamped onto itself", {1, 2, 3, 4}, [](SArray<int>& a) { EXPECT_TRUE(a.Move(1, 3, 3)); }, "1,2,3,4"},
        {"Move bad to", {1, 2, 3}, [](SArray<int>& a) { EXPECT_FALSE(a.Move(0, -2, 1)); }, "1,2,3"},
        {"Swap", {1, 2, 3}, [](SArray<int>& a) { EXPECT_TRUE(a.Swap(0, 2)); }, "3,2,1"},
        {"Swap same", {1, 2, 3}, [](SArray<int>& a) { EXPECT_FALSE(a.Swap(1, 1)); }, "1,2,3"},
        {"Swap outside", {1, 2, 3}, [](SArray<int>& a) { EXPECT_FALSE(a.Swap(0, 3)); }, "1,2,3"},
    };
    for (const Case& c : cases) {
        SArray<int> a = Make(c.start);
        c.op(a);
        EXPECT_EQ(Dump(a), c.want) << c.name;
    }
}

TEST(SArray, SortedSearches)
{
    SArray<int> a = Make({1, 3, 7});
    struct Case {
        int value;
        int index;
    };
    // FindSortedIndex gives the place where the value belongs: 5 goes between 3 and 7 at index 2,
    // 9 goes behind the last element at index 3, and a value that is present gets its own index.
    const Case cases[] = {{5, 2}, {0, 0}, {9, 3}, {3, 1}, {1, 0}, {7, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(a.FindSortedIndex(c.value), c.index) << "value " << c.value;
        bool present = c.value == 1 || c.value == 3 || c.value == 7;
        EXPECT_EQ(a.FindSorted(c.value), present ? c.index : -1) << "value " << c.value;
    }
    EXPECT_EQ(a.FindSorted(3, 5), -1) << "start outside";
    SArray<int> empty;
    // An empty array offers no place and gives -1, yet InsertSorted must turn that into an append
    // at index 0.
    EXPECT_EQ(empty.FindSortedIndex(5), -1);
    EXPECT_EQ(empty.InsertSorted(5), 0);
    EXPECT_EQ(Dump(empty), "5");
    a.InsertSorted(5);
    a.InsertSorted(0);
    a.InsertSorted(9);
    EXPECT_EQ(Dump(a), "0,1,3,5,7,9");
    // An empty range also offers no place, so 4 lands at the end, at index 6, and the array is no
    // longer sorted; sorted searches after this step would be meaningless.
    EXPECT_EQ(a.InsertSorted(4, 2, 2), 6) << "an empty range appends";
    EXPECT_EQ(Dump(a), "0,1,3,5,7,9,4");
}

TEST(SArray, SortedSearchesInARange)
{
    const SArray<int> a = Make({1, 3, 5, 7, 9});
    struct Case {
        int value;
        int start;
        int end;
        int index;  // FindSortedIndex
        int found;  // FindSorted
    };
    // The end is exclusive, -1 means up to the last element, and an end beyond the array is cut to
    // it. For 7 in 0..3 the range holds 1,3,5: FindSorted gives -1, while FindSortedIndex also
    // looks at the 7 at index 3 and gives 4, the place behind it.
    const Case cases[] = {
        {5, 1, 3, 2, 2},   {3, 1, 3, 1, 1},   {7, 0, 3, 4, -1},  {4, 0, 2, 2, -1},
        // Behind a range that ends before the last element, the element at
        // its end still decides between end and end + 1.
        {6, 0, 2, 3, -1},  {8, 1, 3, 4, -1},  {10, 2, -1, 5, -1}, {0, 2, 4, 2, -1},
        {9, 4, 5, 4, 4},   {1, 0, 1, 0, 0},   {2, 0, 1, 1, -1},   {5, 5, -1, -1, -1},
        {5, -1, 3, -1, -1}, {9, 3, 99, 4, 4},
        // An empty range finds nothing and offers no place.
        {5, 0, 0, -1, -1},  {5, 2, 1, -1, -1}, {5, 2, 2, -1, -1}, {9, 4, 4, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.FindSortedIndex(c.value, c.start, c.end), c.index)
            << c.value << " in " << c.start << ".." << c.end;
        EXPECT_EQ(a.FindSorted(c.value, c.start, c.end), c.found) << c.value << " in " << c.start << ".." << c.end;
    }
}

TEST(SArray, SortAndFind)
{
    SArray<int> a = Make({5, 3, 9, 1, 3, 7, 0, 2});
    a.Sort();
    EXPECT_EQ(Dump(a), "0,1,2,3,3,5,7,9");
    a.SetCompareMode(CMP_DESCENDING);
    a.Sort();
    EXPECT_EQ(Dump(a), "9,7,5,3,3,2,1,0");
    // After the descending sort the two 3s stand at indices 3 and 4, so a search from 4 still
    // finds one, from 5 none, and 8 is already outside the eight elements.
    EXPECT_EQ(a.Find(3), 3);
    EXPECT_EQ(a.Find(3, 4), 4);
    EXPECT_EQ(a.Find(3, 5), -1);
    EXPECT_EQ(a.Find(3, 8), -1);

    SArray<int> part = Make({4, 3, 2, 1});
    part.Sort(1, 3);
    EXPECT_EQ(Dump(part), "4,2,3,1");
}

TEST(SArray, SortingManyEqualElementsStaysShallowAndLinear)
{
    // Every element equals the pivot: the equal run leaves with the pivot in
    // one pass instead of one element per pass.
    SArray<int> a;
    a.Resize(1000000, false);
    // Makes a million equal values. At one element per pass the sort would need about 5 * 10^11
    // comparisons; nothing here measures time, so that would show as a test that does not end.
    a.Set(-1, 4);
    a.Sort();
    EXPECT_EQ(a.GetCount(), 1000000);
    EXPECT_EQ(a.Get(0), 4);
}

TEST(SArray, PointerElementsOrderByAddress)
{
    // The pointers go into one array, so comparing their addresses is well defined, and the values
    // they point to are all 0, so the expected order can come only from the addresses.
    int block[3] = {0, 0, 0};
    SArray<int*> a;
    a.Add(&block[2]);
    a.Add(&block[0]);
    a.Add(&block[1]);
    a.Sort();
    EXPECT_EQ(a.Get(0), &block[0]);
    EXPECT_EQ(a.Get(2), &block[2]);
    a.SetCompareMode(CMP_DESCENDING);
    a.Sort();
    EXPECT_EQ(a.Get(0), &block[2]);
}

TEST(SArray, DeletingPointerElements)
{
    int deleted = 0;
    SArray<Counted*> a;
    for (int i = 0; i < 4; ++i) a.Add(new Counted(&deleted));
    // Deletes the objects at 1 and 2, sets their slots to null and leaves the count alone; the
    // null slots keep DeleteItems below from deleting them twice.
    a.DeleteRange(1, 2);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(a.GetCount(), 4);
    EXPECT_EQ(a.Get(1), nullptr);
    a.DeleteItems();
    EXPECT_EQ(deleted, 4);
    EXPECT_EQ(a.GetCount(), 4) << "DeleteItems keeps the count";
    a.DeleteItems();
    EXPECT_EQ(deleted, 4) << "null slots delete nothing";
    a.RemoveAll();

    Counted* kept = new Counted(&deleted);
    a.Add(kept);
    a.Add(new Counted(&deleted));
    // DeleteAt does both steps: it deletes the object, which takes the counter from 4 to 5, and
    // also takes out its slot.
    a.DeleteAt(1, 1);
    EXPECT_EQ(deleted, 5);
    EXPECT_EQ(a.GetCount(), 1);
    a.Remove(0, 1);
    EXPECT_EQ(deleted, 5) << "Remove leaves the element alive";
    // Remove dropped only the pointer, so the test owns the object again and has to delete it.
    delete kept;
}

TEST(SArrayEx, OwnsItsElements)
{
    int deleted = 0;
    {
        // The inner block makes the array's destructor run before the last check. Free deletes two
        // objects and leaves the array usable; the third goes with the array itself.
        SArrayEx<Counted*> a;
        a.Add(new Counted(&deleted));
        a.Add(new Counted(&deleted));
        a.Free();
        EXPECT_EQ(deleted, 2);
        EXPECT_EQ(a.GetCount(), 0);
        a.Add(new Counted(&deleted));
    }
    EXPECT_EQ(deleted, 3);
}

TEST(SArray, FixedArrayKeepsItsBuffer)
{
    SArray<int> a;
    a.SetFixed(4);
    int* buffer = a.GetBuffer();
    a.Add(1);
    a.Add(2);
    a.Add(3);
    EXPECT_EQ(a.GetBuffer(), buffer);
    EXPECT_EQ(a.GetCapacity(), 4);
    a.RemoveAll();
    EXPECT_EQ(a.GetBuffer(), buffer);

    // Asked for more than its slots, it grows instead of writing past them.
    for (int i = 1; i <= 6; ++i) a.Add(i);
    EXPECT_EQ(Dump(a), "1,2,3,4,5,6");
    EXPECT_FALSE(a.IsFixed());
    EXPECT_EQ(a.GetCapacity(), 8);
    SArray<int> fixed;
    fixed.SetFixed(2);
    fixed.Assign(Make({1, 2, 3}));
    EXPECT_EQ(Dump(fixed), "1,2,3");
    fixed.SetFixed(3);
    fixed.Insert(0, 0, 2);
    EXPECT_EQ(Dump(fixed), "0,0,1,2,3");
}

TEST(SArray, AssignCopiesValuesAndMode)
{
    SArray<int> a = Make({1, 2, 3});
    a.SetCompareMode(CMP_DESCENDING);
    SArray<int> b;
    b.Assign(a);
    EXPECT_EQ(Dump(b), "1,2,3");
    EXPECT_EQ(b.GetCompareMode(), CMP_DESCENDING);
    a.Free();
    EXPECT_EQ(a.GetCompareMode(), 0);
    EXPECT_EQ(a.GetBuffer(), nullptr);
}

TEST(SArray, ClassElementsAreConstructedAndCopied)
{
    SArray<SString> a;
    a.Add(SString("b"));
    a.Add(SString("c"));
    a.Insert(SString("a"), 0, 1);
    // With 23 strings the buffer has to grow past 8 and 16 slots, so the strings must survive
    // being carried from buffer to buffer.
    for (int i = 0; i < 20; ++i) a.Add(SString("z"));
    a.Remove(3, -1);
    ASSERT_EQ(a.GetCount(), 3);
    EXPECT_STREQ(a.Get(0).GetBuffer(), "a");
    EXPECT_STREQ(a.Get(2).GetBuffer(), "c");
    a.Move(0, -1, 1);
    EXPECT_STREQ(a.Get(2).GetBuffer(), "a");
    a.Sort();
    EXPECT_STREQ(a.Get(0).GetBuffer(), "a");
    EXPECT_EQ(a.Find(SString("c")), 2);
    a.Insert(a.Get(0), 0, 2);  // the value is an element of the array itself
    // The array is now a,a,a,b,c. An insert that shifted the elements before taking hold of its
    // value could read a slot already overwritten and store something else here.
    EXPECT_STREQ(a.Get(1).GetBuffer(), "a");
    EXPECT_EQ(a.GetCount(), 5);
}

TEST(SArray, ClonesAndFoundElements)
{
    SArray<int> a = Make({1, 2, 1, 3, 2});
    EXPECT_EQ(a.RemoveClones(), 2);
    EXPECT_EQ(Dump(a), "1,2,3");
    a = Make({1, 2, 1, 3, 2, 2});
    // The range holds 1,3,2,2, so only the last 2 repeats an earlier element of it; the 1 and the
    // 2 in front do not count.
    EXPECT_EQ(a.RemoveClones(2), 1) << "only the range [2, end) takes part";
    EXPECT_EQ(Dump(a), "1,2,1,3,2");
    EXPECT_EQ(a.RemoveFound(2), 2);
    EXPECT_EQ(Dump(a), "1,1,3");
    EXPECT_EQ(a.RemoveClones(5), 0) << "start outside";

    int deleted = 0;
    Counted* x = new Counted(&deleted);
    Counted* y = new Counted(&deleted);
    SArray<Counted*> p;
    p.Add(x);
    p.Add(y);
    p.Add(x);
    // Keeps the count and sets the later slot to null, unlike RemoveClones, which closes the gap.
    EXPECT_EQ(p.DeleteClones(), 1);
    EXPECT_EQ(deleted, 1) << "x goes once, through its later slot";
    EXPECT_EQ(p.GetCount(), 3);
    EXPECT_EQ(p.Get(2), nullptr);
    p.Set(0, nullptr);  // the first slot still names the deleted x
    EXPECT_EQ(p.DeleteAndRemoveFound(y), 1);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(p.GetCount(), 2);
    p.Add(new Counted(&deleted));
    p.DeleteLast();
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(p.GetCount(), 3);
    EXPECT_EQ(p.GetLast(), nullptr);
}

TEST(SArray, RandomKeepsTheElementsAndTheOutsideOfTheRange)
{
    SArray<int> a;
    for (int i = 0; i < 1000; ++i) a.Add(i);
    srand(7);
    a.Random(1, 999);
    EXPECT_EQ(a.Get(0), 0);
    EXPECT_EQ(a.Get(999), 999);
    std::vector<int> seen(1000, 0);
    int moved = 0;
    for (int i = 0; i < 1000; ++i) {
        ++seen[a.Get(i)];
        if (a.Get(i) != i) ++moved;
    }
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(seen[i], 1) << i;
    // Of the 998 elements in the range a random order leaves about one in place, so 900 is a wide
    // margin.
    EXPECT_GT(moved, 900);
    a.Random(1000);  // start outside: nothing
    a.Random(-1);
    EXPECT_EQ(a.Get(0), 0);
}

namespace {

// An array whose comparisons can misbehave the way a script's handler can:
// answer at random, or change the array after a number of calls.
class Hooked : public SArray<int> {
public:
    enum Action { NONE, RANDOM, SHRINK, GROW };
    // Returning -2 leaves the comparison to SArray: with NONE the array sorted at the end of the
    // test below still comes out in order. The counter equals the trigger only once, so the array
    // is cut to one element or grown by 5000 a single time, at most to 2000 + 5000 elements. The
    // const_cast is needed because the hook is const.
    int CompareElements(const int& a, const int& b, int mode, intptr_t context) const override
    {
        ++calls;
        Hooked* self = const_cast<Hooked*>(this);
        if (action == RANDOM) return rand() % 3 - 1;
        if (calls == trigger && action == SHRINK) self->Remove(1, -1);
        if (calls == trigger && action == GROW) self->Insert(0, -1, 5000);
        return -2;
    }

    Action action = NONE;
    int trigger = 0;
    mutable int calls = 0;
};

}  // namespace

// Whatever a comparison does, the walks stay inside the elements that exist
// when they go on (the memory checks of the build would catch a stray read).
TEST(SArray, ComparisonHooksThatMisbehave)
{
    struct Case {
        Hooked::Action action;
        int trigger;
    } cases[] = {{Hooked::RANDOM, 0}, {Hooked::SHRINK, 10}, {Hooked::SHRINK, 3000}, {Hooked::GROW, 10}};
    for (const Case& c : cases) {
        for (int member = 0; member < 5; ++member) {
            Hooked a;
            // 7919 shares no factor with 2000, so this gives each value from 0 to 1999 once in a
            // scattered order: 0, 1919, 1838 and so on.
            for (int i = 0; i < 2000; ++i) a.Add((i * 7919) % 2000);
            a.action = c.action;
            a.trigger = c.trigger;
            switch (member) {
            case 0: a.Sort(); break;
            case 1: a.RemoveClones(); break;
            case 2: a.RemoveFound(5); break;
            case 3: a.Find(-1); break;
            default: a.FindSortedIndex(1000); break;
            }
            EXPECT_LE(a.GetCount(), 7000) << "action " << c.action << " member " << member;
        }
    }
    Hooked sorted;
    for (int i = 0; i < 100; ++i) sorted.Add(99 - i);
    sorted.Sort();
    EXPECT_EQ(sorted.Get(0), 0);
    EXPECT_EQ(sorted.Get(99), 99);
}

namespace {

// A reader whose element hook looks at the array being loaded.
class Peeking : public SArray<int*> {
public:
    // Checks that the array shows only slots already filled, then stores the address of a member,
    // which is never null and which a plain SArray does not delete.
    void ElementFromText(int** slot, const SString& text, int index, intptr_t context) override
    {
        countsSeen.push_back(GetCount());
        for (int i = 0; i < GetCount(); ++i) EXPECT_NE(Get(i), nullptr) << "an unset slot at " << i;
        *slot = &value;
    }
    int value = 0;
    std::vector<int> countsSeen;
};

}  // namespace

TEST(SArray, LoadingHooksSeeOnlyFinishedElements)
{
    SFileMem lines;
    lines.Write("a\r\nb\r\nc", -1);
    // Writing left the position behind the text, so Load would otherwise start at its end.
    lines.Seek(0);
    Peeking a;
    EXPECT_TRUE(a.Load(&lines));
    EXPECT_EQ(a.GetCount(), 3);
    // The count grows only after the hook has returned: for the first line the array still shows 0
    // elements, for the third 2.
    EXPECT_EQ(a.countsSeen, (std::vector<int>{0, 1, 2}));
}
