/*
 * Implements a script list of texts on top of SStringArray and lets script event handlers take
 * part in comparing, loading, saving and adding elements. A member call arrives with a row number
 * of kMembers. If kDirect has a shortcut at that row, it may answer straight from the value cells;
 * when it returns false, the handler at the same row of kHandlers does the work. Handlers check
 * the index or the object first, then change or read the array, and fire OnNew last, once the new
 * strings are in place. kMembers, kHandlers and kDirect are therefore parallel and must change
 * together.
 */
#include "PObjStringArray.h"

#include "ArrayMembers.h"
#include "PObjString.h"
#include "PObjTable.h"
#include "PObjectDefinition.h"
#include "SValue.h"
#include "ValueClassSupport.h"

// Decides the order of two elements for the list's sorting and searching. A bound OnCompare
// handler decides if it answers; otherwise the SDK's comparison for the given mode does.
int PObjStringArray::_PArray::CompareElements(SString* const& a, SString* const& b, int mode,
                                              intptr_t context) const
{
    // With no handler bound, the elements are compared in place, which spares two string copies
    // per comparison.
    if (!IsEventBound(m_owner, STRING_ARRAY_ON_COMPARE))
        return SStringArray::CompareElements(a, b, mode, context);
    // Copies: the handler may delete the strings behind a and b.
    SString x(a ? *a : SString("")), y(b ? *b : SString(""));
    SValue answer;
    // The three arguments match the rows of kOnCompare: both texts, then the compare mode. A false
    // return means that no answer is used, and the built-in comparison below takes over.
    if (PObject::FireEvent(m_owner, STRING_ARRAY_ON_COMPARE, &answer, 3, x.GetBuffer(), y.GetBuffer(),
                           (int64_t)mode)) {
        // Only the sign of the answer counts, and it is taken in 64 bits. An answer of 4294967296
        // yields 1, whereas a plain cast to int would give 0 and report the two texts as equal.
        int64_t order = answer.GetInteger();
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    // This compares the copies x and y, not a and b, because the handler has already run and the
    // elements may be gone.
    return SStringArray::CompareElements(&x, &y, mode, context);
}

// Turns one loaded line into an element. The slot receives a newly allocated string that the list
// then owns: either the OnLoad handler's answer, which replaces the line, or what the SDK makes of
// the line.
void PObjStringArray::_PArray::ElementFromText(SString** slot, const SString& text, int index,
                                               intptr_t context)
{
    SValue answer;
    if (IsEventBound(m_owner, STRING_ARRAY_ON_LOAD) &&
        PObject::FireEvent(m_owner, STRING_ARRAY_ON_LOAD, &answer, 2, (int64_t)index, text.GetBuffer())) {
        *slot = new SString(answer.GetString());
        // Returning here keeps the SDK from filling the slot a second time, which would lose the
        // string just allocated.
        return;
    }
    SStringArray::ElementFromText(slot, text, index, context);
}

// Gives the line to be saved for one element. OnSave may replace it, and its answer affects only
// the output: the element in the list stays as it is.
SString PObjStringArray::_PArray::ElementToText(SString* const& element, int index, intptr_t context) const
{
    // The copy is made before the event, so the handler gets a buffer that doesn't depend on the
    // element, and a null element is never dereferenced. The fallback below uses the same copy, as
    // the handler may have changed the list by then.
    SString copy(element ? *element : SString(""));
    SValue answer;
    if (IsEventBound(m_owner, STRING_ARRAY_ON_SAVE) &&
        PObject::FireEvent(m_owner, STRING_ARRAY_ON_SAVE, &answer, 2, (int64_t)index, copy.GetBuffer()))
        return answer.GetString();
    // The SDK's version expects a pointer to an element, so it gets the address of the local copy,
    // which lives until the call returns.
    return SStringArray::ElementToText(&copy, index, context);
}

// Reads the stored pointers through the SArray base and passes on the strings themselves, not just
// their characters, which is how the user integers come along. Each slot of texts must hold a
// string, since the pointer is dereferenced without a test.
void PObjStringArray::AppendTexts(const SStringArray& texts)
{
    for (int i = 0; i < texts.GetCount(); i++)
        m_array.Add(*texts.SArray<SString*>::Get(i));
}

// Moves the pointers instead of copying the strings. The list is first enlarged, then the new
// slots are filled, and the source is emptied last. With 3 strings present and 2 taken over, the
// pointers go to slots 3 and 4.
void PObjStringArray::TakeTexts(SStringArray& texts)
{
    // The old count has to be read before SetCount, because it is the position of the first string
    // taken over.
    int first = m_array.GetCount();
    int count = texts.GetCount();
    m_array.SetCount(first + count);
    for (int i = 0; i < count; i++)
        m_array.SArray<SString*>::Set(first + i, texts.SArray<SString*>::Get(i));
    // The strings have changed owner: the list lets them go without deleting.
    texts.Remove(0, -1);
}

namespace {

typedef PObjStringArray L;

// Holds the handlers of the member table as static functions. Those that work alike for other
// array classes, such as Move, Sort, LoadFile and SetDimSizes, come from ArrayMembers, which
// receives this class as a template argument and so can use the functions and constants defined
// here.
class StringArrayMembers : public ArrayMembers<L, StringArrayMembers> {
public:
    typedef ArrayMembers<L, StringArrayMembers> Common;
    static constexpr int kOnNew = STRING_ARRAY_ON_NEW;
    static constexpr bool kMoveFromMinusOne = true;

    // Reports one new element to the script. The text is copied first, so the buffer passed to the
    // handler stays valid even if the handler removes or changes that element. The event has no
    // answer, hence the null pointer.
    static void FireNewAt(L& self, int index)
    {
        SString text = self.Array().Get(index);
        PObject::FireEvent(&self, STRING_ARRAY_ON_NEW, nullptr, 2, (int64_t)index, text.GetBuffer());
    }

    static bool LoadStream(L& self, SFile* stream) { return self.Array().Load(stream); }

    // Returns the stored pointer, not a copy, so a change made through it changes the element.
    // Callers make sure beforehand that the index lies inside the list.
    static SString* At(L& self, int index) { return self.Array().SArray<SString*>::Get(index); }

    // The index argument at position is an element's; see ArrayIndexGuard.
    static bool IndexGuard(L& self, int index, int position, bool* answer)
    {
        // True means that the index is good and the handler may go on. On false the handler must
        // stop and return what was put into answer; position tells which argument was at fault.
        return ArrayIndexGuard(&self, IsValidIndex(index, self.Array().GetCount()), position, answer);
    }

    // Writes the texts one after another into a memory file and packs that into a single string,
    // which Import can read back. Only the characters are written, so the user integers are not
    // part of the result.
    static bool Export(L& self, ArgCell* args, void** result)
    {
        SFileMem texts;
        for (int i = 0; i < self.Array().GetCount(); i++)
            texts.WriteCString(At(self, i)->GetBuffer());
        return PObject::ReturnString(result, PackTexts(texts).GetBuffer());
    }

    // Replaces the whole list. The old strings are deleted before the data is unpacked, so they
    // are gone whatever the argument contains.
    static bool Import(L& self, ArgCell* args, void** result)
    {
        self.Array().DeleteAll();
        SFileMem bytes;
        UnpackTexts(PObject::GetArgString(args, 0), bytes);
        SString text;
        // Each text is added and reported before the next one is read, so an OnNew handler sees
        // the list grow by one string at a time.
        while (ReadPackedText(bytes, text))
            FireNew(self, self.Array().Add(text.GetBuffer()), 1);
        // The count is taken after the handlers have run. It differs from the number of texts read
        // if a handler added or removed strings.
        return PObject::ReturnInt(result, self.Array().GetCount());
    }

    // The sorted and plain searches refuse a start outside the list where
    // the check is on. Without it (release build, or option off) the start
    // is a bad range, no error: a search answers -1, FastInsert appends.
    static bool RangeGuard(L& self, ArgCell* args, bool* answer)
    {
        // The start is argument 1 for each member that uses this guard, which is also the position
        // reported. The end, argument 2, is not checked here.
        return IndexGuard(self, ArgInt32(args, 1), 1, answer);
    }

    static bool NotFound(bool answer, void** result)
    {
        // If answer is false the call has failed, and the result is left alone. If it is true the
        // start was merely out of range, and the script gets -1.
        return answer && PObject::ReturnInt(result, -1);
    }

    // The String argument itself as the operand of a search, spared the
    // copy that the list's text members make: null while an OnCompare
    // handler may run, which could change the argument between two
    // comparisons, and for a missing argument.
    static SString* SearchOperand(L& self, ArgCell* args)
    {
        // This test comes first, so that with a handler bound the caller falls back on passing the
        // argument as text.
        if (IsEventBound(&self, STRING_ARRAY_ON_COMPARE))
            return nullptr;
        PObject* object = PObject::GetArgObject(args, 0);
        if (!object || object->GetTypeCode() != TYPE_STRING)
            return nullptr;
        // The cast relies on the type code tested just above. Value() refers to the argument's own
        // string, so the pointer is good only while that String object exists and must not be kept
        // after the search.
        SString& text = static_cast<PObjString*>(object)->Value();
        // A string without a buffer counts as no operand, which sends the caller to GetArgString
        // instead.
        return text.GetBuffer() ? &text : nullptr;
    }

    static bool FastFind(L& self, ArgCell* args, void** result)
    {
        bool answer;
        if (!RangeGuard(self, args, &answer))
            return NotFound(answer, result);
        int start = ArgInt32(args, 1), end = ArgInt32(args, 2);
        // With an operand, the argument's string itself takes part in the comparisons; without
        // one, the search runs on the argument's text. Both ways expect the list to be sorted
        // already.
        SString* operand = SearchOperand(self, args);
        // SStringArray::FastFind's answer for a negative start, kept here.
        if (!operand || start < 0)
            return PObject::ReturnInt(result, self.Array().FastFind(PObject::GetArgString(args, 0), start, end));
        return PObject::ReturnInt(result, self.Array().FindSorted(operand, start, end));
    }

    static bool FastIndex(L& self, ArgCell* args, void** result)
    {
        bool answer;
        if (!RangeGuard(self, args, &answer))
            return NotFound(answer, result);
        return PObject::ReturnInt(result, self.Array().FastIndex(PObject::GetArgString(args, 0), ArgInt32(args, 1),
                                                                 ArgInt32(args, 2)));
    }

    static bool FastInsert(L& self, ArgCell* args, void** result)
    {
        bool answer;
        // There are three ways on: a good start gives a sorted insertion, a bad start without an
        // error appends the text, and a raised error leaves the list as it was and returns false.
        int index;
        if (RangeGuard(self, args, &answer))
            index = self.Array().FastInsert(PObject::GetArgString(args, 0), ArgInt32(args, 1), ArgInt32(args, 2));
        else if (answer)
            index = self.Array().Add(PObject::GetArgString(args, 0));
        else
            return false;
        // Both kinds of insertion are reported to OnNew. The index returned afterwards is the one
        // at the time of insertion, even if the handler has moved the string since.
        FireNew(self, index, 1);
        return PObject::ReturnInt(result, index);
    }

    static bool Find(L& self, ArgCell* args, void** result)
    {
        bool answer;
        if (!RangeGuard(self, args, &answer))
            return NotFound(answer, result);
        return PObject::ReturnInt(result,
                                  self.Array().Find(PObject::GetArgString(args, 0), ArgInt32(args, 1), ArgInt32(args, 2)));
    }

    static bool Get(L& self, ArgCell* args, void** result)
    {
        int index = ArgInt32(args, 0);
        bool answer;
        if (!IndexGuard(self, index, 0, &answer))
            return answer;
        return PObject::ReturnString(result, At(self, index)->GetBuffer());
    }

    static bool GetData(L& self, ArgCell* args, void** result)
    {
        int index = ArgInt32(args, 0);
        bool answer;
        if (!IndexGuard(self, index, 0, &answer))
            return answer;
        return PObject::ReturnInt(result, At(self, index)->GetData());
    }

    // Serves both GetFirst and GetLast. An empty list has neither, so the guard is given the test
    // for a non-empty list in place of an index check. With 3 strings the last is index 2; with 1
    // string both members return index 0.
    static bool ReturnEnd(L& self, bool last, void** result)
    {
        int count = self.Array().GetCount();
        bool answer;
        if (!ArrayIndexGuard(&self, count > 0, 0, &answer))
            return answer;
        return PObject::ReturnString(result, At(self, last ? count - 1 : 0)->GetBuffer());
    }

    static bool GetFirst(L& self, ArgCell* args, void** result) { return ReturnEnd(self, false, result); }
    static bool GetLast(L& self, ArgCell* args, void** result) { return ReturnEnd(self, true, result); }

    static bool GetSimilar(L& self, ArgCell* args, void** result)
    {
        PObject* object = PObject::GetArgObject(args, 0);
        // An argument of another type is treated like a missing one, which makes the cast below
        // the type test valid.
        L* target = object && object->GetTypeCode() == TYPE_STRINGARRAY ? static_cast<L*>(object) : nullptr;
        bool answer;
        // The list itself is checked before the target, so an empty list is dealt with first, even
        // when the target is missing too.
        if (!ArrayIndexGuard(&self, self.Array().GetCount() > 0, 0, &answer))
            return answer;
        if (!target) {
            // A missing target is an error only where that check is on. Otherwise the call
            // succeeds without doing anything, and result is not written.
            if (IsCheckOn(&self, CHECK_MISSING_OBJECT))
                return RaiseCallError(&self, ERROR_MISSING_OBJECT, 0);
            return true;
        }
        // The target's count must be read before the search appends to it, since it marks the
        // first new string. With 4 strings in the target and 3 found, OnNew is fired for 4, 5 and
        // 6, on the target and not on the searched list.
        int first = target->Array().GetCount();
        int found = self.Array().GetSimilar(&target->Array(), PObject::GetArgString(args, 1), ArgInt32(args, 2),
                                            ArgInt32(args, 3));
        FireNew(*target, first, found);
        return PObject::ReturnInt(result, found);
    }

    static bool Insert(L& self, ArgCell* args, void** result)
    {
        int count = ArgInt32(args, 2);
        // The position comes from the return value, not from the argument, because the index may
        // be -1, its default, which names no element. OnNew needs the real place of the first new
        // string.
        int first = self.Array().Insert(PObject::GetArgString(args, 0), ArgInt32(args, 1), count);
        FireNew(self, first, count);
        return PObject::ReturnInt(result, first);
    }

    static bool InsertTable(L& self, ArgCell* args, void** result)
    {
        PObject* object = PObject::GetArgObject(args, 0);
        PObjTable* table = object && object->GetTypeCode() == TYPE_TABLE ? static_cast<PObjTable*>(object) : nullptr;
        if (!table) {
            if (IsCheckOn(&self, CHECK_MISSING_OBJECT))
                return RaiseCallError(&self, ERROR_MISSING_OBJECT, 0);
            return true;
        }
        int item = ArgInt32(args, 2), itemCount = ArgInt32(args, 3), index = ArgInt32(args, 4);
        // The script passes a number of items, while the array wants an end. Item 2 with 3 items
        // gives 5. The sum is made in 64 bits: item 10 with 2147483647 items gives 2147483657,
        // which doesn't fit an int and becomes -1, the same open end that a negative itemCount
        // gets.
        int64_t end = itemCount < 0 ? -1 : (int64_t)item + itemCount;
        if (end > INT32_MAX)
            end = -1;
        // The array's InsertTable returns how many strings were inserted, not where, so the place
        // is worked out beforehand from the old count. In a list of 5, an index of -1 or 9 gives
        // 5, the end, and an index of 2 stays 2.
        int count = self.Array().GetCount();
        int first = (index < 0 || index > count) ? count : index;
        int inserted = self.Array().InsertTable(&table->GetTable(), PObject::GetArgString(args, 1), item, (int)end,
                                                index);
        FireNew(self, first, inserted);
        return PObject::ReturnInt(result, inserted);
    }

    static bool Join(L& self, ArgCell* args, void** result)
    {
        SString joined = self.Array().Join(PObject::GetArgString(args, 0), ArgInt32(args, 1), ArgInt32(args, 2));
        return PObject::ReturnString(result, joined.GetBuffer());
    }

    static bool Remove(L& self, ArgCell* args, void** result)
    {
        int index = ArgInt32(args, 0);
        bool answer;
        if (!IndexGuard(self, index, 0, &answer))
            return answer;
        // Only the first index has been checked; the number of strings goes to the array as the
        // script gave it.
        self.Array().DeleteAt(index, ArgInt32(args, 1));
        return true;
    }

    static bool RemoveAll(L& self, ArgCell* args, void** result)
    {
        self.Array().DeleteAll();
        return true;
    }

    static bool RemoveClones(L& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(result, self.Array().DeleteAndRemoveClones(0, -1));
    }

    static bool RemoveFound(L& self, ArgCell* args, void** result)
    {
        // Unlike the searches, this has no RangeGuard: a start outside the list goes straight to
        // the array and raises no error here.
        return PObject::ReturnInt(result, self.Array().RemoveFound(PObject::GetArgString(args, 0), ArgInt32(args, 1),
                                                                   ArgInt32(args, 2)));
    }

    static bool RemoveLast(L& self, ArgCell* args, void** result)
    {
        int count = self.Array().GetCount();
        bool answer;
        if (!ArrayIndexGuard(&self, count > 0, 0, &answer))
            return answer;
        // The guard has ruled out a count of 0, so count - 1 can't become -1. With 3 strings,
        // index 2 is deleted.
        self.Array().DeleteAt(count - 1, 1);
        return true;
    }

    // The user integer stays with the string.
    static bool Set(L& self, ArgCell* args, void** result)
    {
        int index = ArgInt32(args, 0);
        bool answer;
        if (!IndexGuard(self, index, 0, &answer))
            return answer;
        // The text is replaced inside the existing string object. No element is created, so OnNew
        // isn't fired.
        At(self, index)->Set(PObject::GetArgString(args, 1), -1);
        return true;
    }

    static bool SetCount(L& self, ArgCell* args, void** result)
    {
        int count = ArgInt32(args, 0);
        // A negative count is taken as 0 and so clears the list.
        if (count < 0)
            count = 0;
        int old = self.Array().GetCount();
        // Going from 5 to 3 deletes 2 strings from index 3 on; going from 3 to 5 inserts 2 at the
        // end. An equal count changes nothing. The added strings are not reported to OnNew.
        if (count < old)
            self.Array().DeleteAt(count, old - count);
        else if (count > old)
            self.Array().Insert("", -1, count - old);
        return true;
    }

    static bool SetData(L& self, ArgCell* args, void** result)
    {
        int index = ArgInt32(args, 0);
        bool answer;
        if (!IndexGuard(self, index, 0, &answer))
            return answer;
        At(self, index)->SetData(ArgInt32(args, 1));
        return true;
    }

    // Fills the handler slots of the four event rows, which need an entry because kHandlers has
    // one for each member row. It does nothing and reports success.
    static bool Event(L& self, ArgCell* args, void** result) { return true; }
};

typedef StringArrayMembers M;

// Shared by FastFind, FastIndex, FastInsert, Find and RemoveFound, so a change here alters all
// five. Handlers read arguments by position, which makes the order binding. Each default stands
// twice, as text and as a number, and the two must agree.
const PMemberParam kRange[] = {Param(TYPE_STRING, "string"), IntParam("iStart", "0", 0),
                               IntParam("iEnd", "-1", -1)};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kData[] = {Param(TYPE_STRING, "data")};
const PMemberParam kSimilar[] = {Param(TYPE_STRINGARRAY, "strings"), Param(TYPE_STRING, "value"),
                                 IntParam("iStart", "0", 0), IntParam("iEnd", "-1", -1)};
const PMemberParam kGrid[] = {Param(TYPE_INTEGER, "i"), IntParam("j", "-1", -1), IntParam("k", "-1", -1),
                              IntParam("l", "-1", -1)};
// The order matters in two places: the member reads these as arguments 0 to 2, and the Insert
// shortcut reads them as cells 1 to 3.
const PMemberParam kInsert[] = {Param(TYPE_STRING, "string"), IntParam("index", "-1", -1),
                                IntParam("count", "1", 1)};
const PMemberParam kInsertTable[] = {Param(TYPE_TABLE, "table"), Param(TYPE_STRING, "field"),
                                     IntParam("iItem", "0", 0), IntParam("itemCount", "-1", -1),
                                     IntParam("index", "-1", -1)};
const PMemberParam kJoin[] = {TextParam(TYPE_STRING, "sep", ""), IntParam("index", "0", 0),
                              IntParam("count", "-1", -1)};
const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "resName", "@text")};
const PMemberParam kMove[] = {Param(TYPE_INTEGER, "source"), Param(TYPE_INTEGER, "target")};
const PMemberParam kRemove[] = {Param(TYPE_INTEGER, "index"), IntParam("count", "1", 1)};
const PMemberParam kSet[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "string")};
const PMemberParam kMode[] = {IntParam("mode", "0", 0, "CMP_*")};
const PMemberParam kCount[] = {Param(TYPE_INTEGER, "count")};
const PMemberParam kSetData[] = {Param(TYPE_INTEGER, "index"), IntParam("data", "0", 0)};
const PMemberParam kDims[] = {IntParam("i", "-1", -1), IntParam("j", "-1", -1), IntParam("k", "-1", -1)};
const PMemberParam kSort[] = {IntParam("iStart", "0", 0), IntParam("iEnd", "-1", -1)};
const PMemberParam kSwap[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_INTEGER, "index2")};
// Must match the order in which CompareElements passes its arguments to FireEvent.
const PMemberParam kOnCompare[] = {Param(TYPE_STRING, "string1"), Param(TYPE_STRING, "string2"),
                                   Param(TYPE_INTEGER, "mode")};
const PMemberParam kOnLoad[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "line")};
// Describes both OnNew and OnSave, which are fired with the same pair: the index, then the text.
const PMemberParam kOnElement[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "string")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Export", TYPE_STRING),                                  // 0
    Method("FastFind", TYPE_INTEGER, nullptr, kRange),              // 1
    Method("FastIndex", TYPE_INTEGER, nullptr, kRange),             // 2
    Method("FastInsert", TYPE_INTEGER, nullptr, kRange),            // 3
    Method("Find", TYPE_INTEGER, nullptr, kRange),                  // 4
    Method("Get", TYPE_STRING, nullptr, kIndex),                    // 5
    Method("GetCompareMode", TYPE_INTEGER, "CMP_*"),                // 6
    Method("GetCount", TYPE_INTEGER),                               // 7
    Method("GetData", TYPE_INTEGER, nullptr, kIndex),               // 8
    Method("GetFirst", TYPE_STRING),                                // 9
    Method("GetLast", TYPE_STRING),                                 // 10
    Method("GetSimilar", TYPE_INTEGER, nullptr, kSimilar),          // 11
    Method("Import", TYPE_INTEGER, nullptr, kData),                 // 12
    Method("Index", TYPE_INTEGER, nullptr, kGrid),                  // 13
    Method("Insert", TYPE_INTEGER, nullptr, kInsert),               // 14
    Method("InsertTable", TYPE_INTEGER, nullptr, kInsertTable),     // 15
    Method("Join", TYPE_STRING, nullptr, kJoin),                    // 16
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),                // 17
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),                // 18
    Method("LoadResource", TYPE_INTEGER, "bool", kResource),        // 19
    Method("Move", TYPE_INTEGER, "bool", kMove),                    // 20
    Method("Remove", TYPE_VOID, nullptr, kRemove),                  // 21
    Method("RemoveAll", TYPE_VOID),                                 // 22
    Method("RemoveClones", TYPE_INTEGER),                           // 23
    Method("RemoveFound", TYPE_INTEGER, nullptr, kRange),           // 24
    Method("RemoveLast", TYPE_VOID),                                // 25
    Method("Random", TYPE_VOID),                                    // 26
    Method("SaveFile", TYPE_INTEGER, "bool", kFile),                // 27
    Method("SavePath", TYPE_INTEGER, "bool", kPath),                // 28
    Method("Set", TYPE_VOID, nullptr, kSet),                        // 29
    Method("SetCompareMode", TYPE_VOID, nullptr, kMode),            // 30
    Method("SetCount", TYPE_VOID, nullptr, kCount),                 // 31
    Method("SetData", TYPE_VOID, nullptr, kSetData),                // 32
    Method("SetDimSizes", TYPE_VOID, nullptr, kDims),               // 33
    Method("Sort", TYPE_VOID, nullptr, kSort),                      // 34
    Method("Swap", TYPE_INTEGER, "bool", kSwap),                    // 35
    Event("OnCompare", TYPE_INTEGER, nullptr, kOnCompare),          // 36
    Event("OnLoad", TYPE_STRING, nullptr, kOnLoad),                 // 37
    Event("OnNew", TYPE_VOID, nullptr, kOnElement),                 // 38
    Event("OnSave", TYPE_STRING, nullptr, kOnElement),              // 39
};

// Taken from the table itself, so the assertions below notice when a row is added without its
// handler or shortcut entry.
const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// In the order of kMembers.
constexpr PMemberFunction<L> kHandlers[] = {
    M::Export, M::FastFind, M::FastIndex, M::FastInsert, M::Find, M::Get, M::GetCompareMode,
    M::GetCount, M::GetData, M::GetFirst, M::GetLast, M::GetSimilar, M::Import, M::Index,
    M::Insert, M::InsertTable, M::Join, M::LoadFile, M::LoadPath, M::LoadResource, M::Move,
    M::Remove, M::RemoveAll, M::RemoveClones, M::RemoveFound, M::RemoveLast, M::RandomAll,
    M::SaveFile, M::SavePath, M::Set, M::SetCompareMode, M::SetCount, M::SetData,
    M::SetDimSizes, M::Sort, M::Swap, M::Event, M::Event, M::Event, M::Event,
};

// Compares only the lengths. Two handlers in the wrong order would still compile, so a new entry
// has to be put at its row's place with care.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per member row");

// The shortcuts take the calls they can answer as the members do, each
// argument in its cell as the call pushed it; the rest go to the members.
struct StringArrayDirect {
    // As an Integer parameter reads its argument: the low 32 bits, signed.
    static int Int32(const SValue& cell) { return (int)(int32_t)(uint32_t)cell.GetInteger(); }

    // Cell 0 takes the result and the arguments start at cell 1. As in the other shortcuts, each
    // test is made before cell 0 is written, so after a false return the member finds the call
    // unchanged.
    static bool Get(PObject* self, SValue* cells, int argCount)
    {
        L& list = *static_cast<L*>(self);
        if (argCount != 1)
            return false;
        const int index = Int32(cells[1]);
        // A bad index isn't answered here but left to the member, whose guard decides between an
        // error and a quiet return.
        if (!IsValidIndex(index, list.Array().GetCount()))
            return false;
        cells[0].SetString(list.Array().SArray<SString*>::Get(index)->GetBuffer());
        return true;
    }

    static bool GetCount(PObject* self, SValue* cells, int argCount)
    {
        if (argCount != 0)
            return false;
        cells[0].SetInt(static_cast<L*>(self)->Array().GetCount());
        return true;
    }

    // The text as a String parameter takes it: a text value's own, any
    // other value's text form.
    static bool Insert(PObject* self, SValue* cells, int argCount)
    {
        L& list = *static_cast<L*>(self);
        // The shortcut fires no events, so with an OnNew handler bound the member has to do the
        // insertion. A call with fewer arguments goes there too, since defaults aren't filled in
        // here.
        if (argCount != 3 || IsEventBound(&list, STRING_ARRAY_ON_NEW))
            return false;
        const int index = Int32(cells[2]);
        const int count = Int32(cells[3]);
        int first;
        // A text value lends its own characters, so no temporary string is needed.
        if (const char* own = cells[1].GetOwnText()) {
            first = list.Array().Insert(own, index, count);
        } else {
            // The text form of another value is a temporary; the local keeps it alive until Insert
            // has returned.
            const SString text = cells[1].GetString();
            first = list.Array().Insert(TextOf(text), index, count);
        }
        cells[0].SetInt(first);
        return true;
    }

    // Join with a text separator straight into the result cell, which
    // takes the joined text's buffer: the member hands its text over as a
    // new array, scanned and copied once more.
    static bool Join(PObject* self, SValue* cells, int argCount)
    {
        L& list = *static_cast<L*>(self);
        if (argCount != 3)
            return false;
        // A separator that isn't a text value has no text of its own to lend, so that call is left
        // to the member, which converts it.
        const char* separator = cells[1].GetOwnText();
        if (!separator)
            return false;
        SString joined = list.Array().Join(separator, Int32(cells[2]), Int32(cells[3]));
        cells[0].TakeString(joined);
        return true;
    }

    // FastFind with a start inside the list, which leaves the member's
    // guard nothing to refuse, and a text value as the operand; no OnCompare
    // handler, which could change the argument between two comparisons.
    static bool FastFind(PObject* self, SValue* cells, int argCount)
    {
        L& list = *static_cast<L*>(self);
        if (argCount != 3 || IsEventBound(&list, STRING_ARRAY_ON_COMPARE))
            return false;
        // GetOwnString gives a string only for a text value. Other values, and strings without a
        // buffer, are left to the member.
        const SString* operand = cells[1].GetOwnString();
        const int start = Int32(cells[2]);
        if (!operand || !operand->GetBuffer() || !IsValidIndex(start, list.Array().GetCount()))
            return false;
        // The search only reads the operand.
        SString* const text = const_cast<SString*>(operand);
        cells[0].SetInt(list.Array().FindSorted(text, start, Int32(cells[3])));
        return true;
    }
};

// Entry i belongs to row i of kMembers, and a null entry means that the member itself takes the
// call. The shortcuts stand at 1, 5, 7, 14 and 16.
const PDirectMember kDirect[] = {
    nullptr, StringArrayDirect::FastFind, nullptr, nullptr, nullptr, StringArrayDirect::Get, nullptr,
    StringArrayDirect::GetCount, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    StringArrayDirect::Insert, nullptr, StringArrayDirect::Join, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr,
};

static_assert(sizeof kDirect / sizeof kDirect[0] == kMemberCount, "one shortcut entry per member row");
// This pins the handlers of the five rows that have shortcuts, and ties STRING_ARRAY_INSERT to the
// row of Insert. It looks at kHandlers, not at kDirect, so the places within kDirect must be kept
// in step by hand.
static_assert(kHandlers[1] == M::FastFind && kHandlers[5] == M::Get && kHandlers[7] == M::GetCount &&
                  kHandlers[STRING_ARRAY_INSERT] == M::Insert &&
                  kHandlers[16] == M::Join,
              "the shortcuts stand at their members' rows");

}  // namespace

// Ties the script name and type code to the rows and their handlers. The header declares this
// specialization, so other code that includes it uses this one definition.
template <>
const PValueClass<L>::Table PValueClass<L>::kTable = {
    "StringArray", TYPE_STRINGARRAY, nullptr, kMembers, kMemberCount, kHandlers,
};

// The array has kMemberCount entries and lasts as long as the program, so the caller may keep the
// pointer but must not free it. Entries can be null and need a test before the call.
const PDirectMember* PObjStringArray::GetDirectMembers()
{
    return kDirect;
}

// Generates the base class's members for this type here, after its table has been defined.
template class PValueClass<PObjStringArray>;
