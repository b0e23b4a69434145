/*
 * Implements the integer and the float array of the script language from one set of templates,
 * with overloads in numberarray for the few places where int64_t and double differ. A script call
 * arrives by member number, either at a handler of NumberArrayMembers or, for four common members,
 * first at a shortcut of NumberArrayDirect that may decline. Comparing, loading and saving
 * elements run through the _PArray overrides, which ask the owner's script event first and fall
 * back to the built-in conversion or order. Rows, handlers and shortcuts are parallel lists that
 * share one numbering, and the event constants index the same numbering.
 */
#include "PObjNumberArrays.h"

#include <math.h>
#include <stdlib.h>

#include "ArrayMembers.h"
#include "NumberMembers.h"
#include "PObjectDefinition.h"
#include "SValue.h"
#include "ValueClassSupport.h"

// What differs between the two element types.
namespace numberarray {

inline SString ToText(int64_t value) { return Int64ToString(value); }
inline SString ToText(double value) { return FloatToString(value); }

// Integer text takes the conversion of SValue, while the double overload uses atof, which yields 0
// for text that does not start with a number.
inline void FromText(const char* text, int64_t& out)
{
    SValue value;
    value.SetString(text);
    out = value.GetInteger();
}
inline void FromText(const char* text, double& out) { out = atof(text); }

// Converts an event's answer or a script cell to the element type, whatever type the cell holds: a
// Float given to an integer array passes through GetInteger.
inline void FromValue(const SValue& value, int64_t& out) { out = value.GetInteger(); }
inline void FromValue(const SValue& value, double& out) { out = value.GetFloat(); }

// The element type's own say before the natural order: none for integers;
// for doubles a not-a-number operand makes the first one the greater, so
// that such elements still sort somewhere.
inline int Opinion(int64_t, int64_t, int) { return -2; }
// Returns -2 for "no opinion", a value outside the -1, 0 and 1 of a real order. With a
// not-a-number operand the answer follows the direction: Opinion(2.0, NAN, 0) is 1, and with
// CMP_DESCENDING set it is -1.
inline int Opinion(double a, double b, int mode)
{
    if (!isnan(a) && !isnan(b))
        return -2;
    return (mode & CMP_DESCENDING) ? -1 : 1;
}

}  // namespace numberarray

// Asks three sources in turn: the script's OnCompare if one is bound, then Opinion, and through
// its -2 the natural order. A bound event whose FireEvent returns false also falls through to
// Opinion.
template <class Derived, class T>
int PObjNumberArray<Derived, T>::_PArray::CompareElements(const T& a, const T& b, int mode,
                                                           intptr_t context) const
{
    // Copies: the handler may move or drop the elements behind a and b.
    T x = a, y = b;
    if (IsEventBound(m_owner, NUMBER_ARRAY_ON_COMPARE)) {
        SValue answer;
        if (PObject::FireEvent(m_owner, NUMBER_ARRAY_ON_COMPARE, &answer, 3, x, y, (int64_t)mode)) {
            // Only the sign counts. Reducing it here keeps a handler's -2 from being taken for "no
            // opinion", and testing the full 64 bits keeps 4294967296 a 1, where a cast to int
            // would make it 0.
            int64_t order = answer.GetInteger();
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
        }
    }
    return numberarray::Opinion(x, y, mode);
}

// Fills the slot from one loaded text. A bound OnLoad gets the index and the raw text and its
// answer becomes the element; without one, or when firing fails, the text is converted directly.
// The number before the event arguments, here 2, has to match how many follow.
template <class Derived, class T>
void PObjNumberArray<Derived, T>::_PArray::ElementFromText(T* slot, const SString& text, int index,
                                                            intptr_t context)
{
    SValue answer;
    if (IsEventBound(m_owner, NUMBER_ARRAY_ON_LOAD) &&
        PObject::FireEvent(m_owner, NUMBER_ARRAY_ON_LOAD, &answer, 2, (int64_t)index, text.GetBuffer())) {
        numberarray::FromValue(answer, *slot);
        return;
    }
    numberarray::FromText(text.GetBuffer(), *slot);
}

template <class Derived, class T>
SString PObjNumberArray<Derived, T>::_PArray::ElementToText(const T& element, int index,
                                                             intptr_t context) const
{
    // Copied before OnSave runs, for the same reason as in CompareElements: the fallback below
    // still needs the value after the handler had its chance to change the array.
    T value = element;
    SValue answer;
    if (IsEventBound(m_owner, NUMBER_ARRAY_ON_SAVE) &&
        PObject::FireEvent(m_owner, NUMBER_ARRAY_ON_SAVE, &answer, 2, (int64_t)index, value))
        return answer.GetString();
    return numberarray::ToText(value);
}

namespace {

// The members of both classes over A, the class, and T, its element type.
template <class A>
class NumberArrayMembers : public ArrayMembers<A, NumberArrayMembers<A>> {
public:
    typedef typename A::Element T;
    typedef ArrayMembers<A, NumberArrayMembers<A>> Common;
    static constexpr int kOnNew = NUMBER_ARRAY_ON_NEW;
    static constexpr bool kMoveFromMinusOne = false;

    // Reads argument i as the element type. The overload of ReadArg is picked by the type of the
    // local, which lets one handler body serve both arrays.
    static T Value(const ArgCell* args, int i)
    {
        T value;
        numbers::ReadArg(args, i, value);
        return value;
    }

    // Reports one new element to OnNew. The value is copied out first, and the answer slot is null
    // because the event returns nothing. The index is not checked here, so it must belong to an
    // existing element.
    static void FireNewAt(A& self, int index)
    {
        T value = self.Array().Get(index);
        PObject::FireEvent(&self, NUMBER_ARRAY_ON_NEW, nullptr, 2, (int64_t)index, value);
    }

    static bool LoadStream(A& self, SFile* stream) { return self.Array().Load(stream); }

    // Turns each element into text in index order and packs the texts into one string, the form
    // that Import reads. The built-in ToText is called directly, so OnSave has no say in exported
    // data.
    static bool Export(A& self, ArgCell* args, void** result)
    {
        SFileMem texts;
        for (int i = 0; i < self.Array().GetCount(); i++)
            texts.WriteCString(numberarray::ToText(self.Array().Get(i)).GetBuffer());
        return PObject::ReturnString(result, PackTexts(texts).GetBuffer());
    }

    // Replaces the contents with the elements of a packed string and returns the final count.
    // OnLoad is not asked, but OnNew is fired.
    static bool Import(A& self, ArgCell* args, void** result)
    {
        // The old elements go before the data is unpacked, so a string that yields no texts leaves
        // the array empty and returns 0.
        self.Array().RemoveAll();
        SFileMem bytes;
        UnpackTexts(PObject::GetArgString(args, 0), bytes);
        SString text;
        while (ReadPackedText(bytes, text)) {
            T value;
            numberarray::FromText(text.GetBuffer(), value);
            // The event follows each Add at once, so an OnNew handler sees the array filled only
            // as far as its own element: for three texts it runs with counts 1, 2 and 3, if it
            // does not change the array itself.
            Common::FireNew(self, self.Array().Add(value), 1);
        }
        return PObject::ReturnInt(result, self.Array().GetCount());
    }

    // FastFind, FastIndex and FastInsert use the sorted searches of the array and so rely on the
    // given range already being in the array's order; Find below makes no such demand.
    static bool FastFind(A& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(result, self.Array().FindSorted(Value(args, 0), ArgInt32(args, 1), ArgInt32(args, 2)));
    }

    static bool FastIndex(A& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(result,
                                  self.Array().FindSortedIndex(Value(args, 0), ArgInt32(args, 1), ArgInt32(args, 2)));
    }

    static bool FastInsert(A& self, ArgCell* args, void** result)
    {
        int index = self.Array().InsertSorted(Value(args, 0), ArgInt32(args, 1), ArgInt32(args, 2));
        // The event runs after the insertion, and the index returned is the one from the moment of
        // inserting, even if the handler then moves elements.
        Common::FireNew(self, index, 1);
        return PObject::ReturnInt(result, index);
    }

    static bool Find(A& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(result, self.Array().Find(Value(args, 0), ArgInt32(args, 1), ArgInt32(args, 2)));
    }

    // Shared end of Get, GetFirst and GetLast. On an empty array GetFirst asks for 0 and GetLast
    // for -1, both invalid, so neither needs an empty test of its own.
    static bool ReturnAt(A& self, int index, void** result)
    {
        // Set by the guard when it returns false, and then it is this handler's own return value;
        // on the normal path it is not read.
        bool answer;
        if (!ArrayIndexGuard(&self, IsValidIndex(index, self.Array().GetCount()), 0, &answer))
            return answer;
        return numbers::Return(result, self.Array().Get(index));
    }

    static bool Get(A& self, ArgCell* args, void** result) { return ReturnAt(self, ArgInt32(args, 0), result); }
    static bool GetFirst(A& self, ArgCell* args, void** result) { return ReturnAt(self, 0, result); }

    static bool GetLast(A& self, ArgCell* args, void** result)
    {
        return ReturnAt(self, self.Array().GetCount() - 1, result);
    }

    static bool Insert(A& self, ArgCell* args, void** result)
    {
        // Needed twice: for the insertion and for the number of OnNew events. Insert(7, 2, 3)
        // passes three copies of 7 for index 2 and then announces 3 elements from the returned
        // first index.
        int count = ArgInt32(args, 2);
        int first = self.Array().Insert(Value(args, 0), ArgInt32(args, 1), count);
        Common::FireNew(self, first, count);
        return PObject::ReturnInt(result, first);
    }

    static bool Remove(A& self, ArgCell* args, void** result)
    {
        int index = ArgInt32(args, 0);
        bool answer;
        if (!ArrayIndexGuard(&self, IsValidIndex(index, self.Array().GetCount()), 0, &answer))
            return answer;
        // Only the start index was checked above; the count is handed on as given, and cutting it
        // to the array's end is left to the array.
        self.Array().Remove(index, ArgInt32(args, 1));
        return true;
    }

    static bool RemoveAll(A& self, ArgCell* args, void** result)
    {
        self.Array().RemoveAll();
        return true;
    }

    static bool RemoveClones(A& self, ArgCell* args, void** result)
    {
        // 0 and -1 are the same bounds that kRange gives as defaults, here fixed because the
        // member takes no range.
        return PObject::ReturnInt(result, self.Array().RemoveClones(0, -1));
    }

    static bool RemoveFound(A& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(result,
                                  self.Array().RemoveFound(Value(args, 0), ArgInt32(args, 1), ArgInt32(args, 2)));
    }

    static bool RemoveLast(A& self, ArgCell* args, void** result)
    {
        bool answer;
        // An empty array is treated like an index out of range and raises the same kind of answer
        // as Remove.
        if (!ArrayIndexGuard(&self, self.Array().GetCount() > 0, 0, &answer))
            return answer;
        self.Array().RemoveLast();
        return true;
    }

    // Index -1 fills the whole array, unless the index check refuses it.
    static bool Set(A& self, ArgCell* args, void** result)
    {
        int index = ArgInt32(args, 0);
        // Both conditions are needed. With the check on, an invalid index ends in an error; with
        // it off, the index goes on to the array unchanged, which is how -1 gets there.
        if (!IsValidIndex(index, self.Array().GetCount()) && IsCheckOn(&self, CHECK_INDEX_RANGE))
            return RaiseCallError(&self, ERROR_ARRAY_INDEX, 0);
        self.Array().Set(index, Value(args, 1));
        return true;
    }

    // Resizes the array, with a negative count taken as 0. Added elements become zero, and this
    // handler fires no OnNew for them.
    static bool SetCount(A& self, ArgCell* args, void** result)
    {
        int count = ArgInt32(args, 0);
        if (count < 0)
            count = 0;
        // Read before the resize, since it marks where the new elements begin: growing from 3 to 5
        // zeroes indexes 3 and 4, and shrinking from 5 to 3 starts the loop at 5 and clears
        // nothing.
        int old = self.Array().GetCount();
        self.Array().SetCount(count);
        for (int i = old; i < count; i++)
            self.Array().Get(i) = T(0);
        return true;
    }

    // Stands in the handler list for the four event rows, so that the list stays as long as the
    // rows; it does nothing and reports success.
    static bool Event(A& self, ArgCell* args, void** result) { return true; }
};

// The shortcuts of the commonest members for a call from a running
// function: an element's index in range, the argument count of the member's
// parameters. Every other call (an index out of range, whose check and
// error the member knows; index -1 of Set) goes through the member itself.
template <class A>
struct NumberArrayDirect {
    typedef typename A::Element T;

    // The overload keeps the cell's type equal to the element's: Integer for one array, Float for
    // the other.
    static void Put(SValue& cell, int64_t value) { cell.SetInt(value); }
    static void Put(SValue& cell, double value) { cell.SetFloat(value); }

    // In these shortcuts cells[0] receives the result and the arguments start at cells[1].
    // Returning false means "not handled", so cells may be written only once success is certain;
    // the member then finds its arguments untouched.
    static bool Get(PObject* self, SValue* cells, int argCount)
    {
        T value;
        if (argCount != 1 || !static_cast<A*>(self)->ElementAt(cells[1].GetInteger(), &value))
            return false;
        Put(cells[0], value);
        return true;
    }

    static bool GetCount(PObject* self, SValue* cells, int argCount)
    {
        if (argCount != 0)
            return false;
        cells[0].SetInt(static_cast<A*>(self)->Array().GetCount());
        return true;
    }

    static bool Set(PObject* self, SValue* cells, int argCount)
    {
        T value;
        if (argCount != 2)
            return false;
        // Converted to the element type before PutElement tries the index, so a refused index
        // costs a conversion but changes neither the array nor the cells.
        numberarray::FromValue(cells[2], value);
        if (!static_cast<A*>(self)->PutElement(cells[1].GetInteger(), value))
            return false;
        // Set returns nothing to the script, yet the result cell is still given a defined value,
        // 0.
        cells[0].SetInt(0);
        return true;
    }

    // Two Integer indexes in range; the answer whether the elements moved.
    static bool Swap(PObject* self, SValue* cells, int argCount)
    {
        bool moved;
        // Stricter than Get and Set, which convert the index cell: here an index that is not an
        // Integer sends the call to the member. The order of the tests matters too, as cells[2] is
        // looked at only once two arguments are known to exist.
        if (argCount != 2 || !cells[1].IsInt() || !cells[2].IsInt() ||
            !static_cast<A*>(self)->SwapElements(cells[1].GetInteger(), cells[2].GetInteger(), &moved))
            return false;
        cells[0].SetInt(moved ? 1 : 0);
        return true;
    }

    // By member index, as the rows below.
    static constexpr PDirectMember kMembers[] = {
        nullptr, nullptr, nullptr, nullptr, nullptr, Get,     nullptr, GetCount, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Set,     nullptr,
        nullptr, nullptr, nullptr, Swap,    nullptr, nullptr, nullptr, nullptr,
    };
};

// Member rows for one element type. TT, the script type code of an element, goes into the value
// parameters and the element results; names, order and defaults are the same for both arrays, and
// so are the member numbers.
template <ClassTypeCode TT>
struct NumberArrayRows {
    // Shared by the searches, FastInsert and RemoveFound. The default is given twice, as text and
    // as number, and the two must agree: "-1" and -1. The handlers read these as arguments 0, 1
    // and 2.
    static constexpr PMemberParam kRange[] = {Param(TT, "value"), IntParam("iStart", "0", 0),
                                              IntParam("iEnd", "-1", -1)};
    static constexpr PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
    static constexpr PMemberParam kData[] = {Param(TYPE_STRING, "data")};
    static constexpr PMemberParam kGrid[] = {Param(TYPE_INTEGER, "i"), IntParam("j", "-1", -1),
                                             IntParam("k", "-1", -1), IntParam("l", "-1", -1)};
    static constexpr PMemberParam kInsert[] = {Param(TT, "value"), IntParam("index", "-1", -1),
                                               IntParam("count", "1", 1)};
    static constexpr PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
    static constexpr PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
    static constexpr PMemberParam kResource[] = {Param(TYPE_STRING, "resName", "@text")};
    static constexpr PMemberParam kMove[] = {Param(TYPE_INTEGER, "source"), Param(TYPE_INTEGER, "target")};
    static constexpr PMemberParam kRemove[] = {Param(TYPE_INTEGER, "index"), IntParam("count", "1", 1)};
    static constexpr PMemberParam kSet[] = {Param(TYPE_INTEGER, "index"), Param(TT, "value")};
    static constexpr PMemberParam kMode[] = {Param(TYPE_INTEGER, "mode", "CMP_*")};
    static constexpr PMemberParam kCount[] = {Param(TYPE_INTEGER, "count")};
    static constexpr PMemberParam kDims[] = {IntParam("i", "-1", -1), IntParam("j", "-1", -1),
                                             IntParam("k", "-1", -1)};
    static constexpr PMemberParam kSort[] = {IntParam("iStart", "0", 0), IntParam("iEnd", "-1", -1)};
    static constexpr PMemberParam kSwap[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_INTEGER, "index2")};
    static constexpr PMemberParam kOnCompare[] = {Param(TT, "value1"), Param(TT, "value2"),
                                                  Param(TYPE_INTEGER, "mode")};
    static constexpr PMemberParam kOnLoad[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "line")};
    // Serves both OnNew and OnSave, whose events are fired with the same pair of index and value.
    static constexpr PMemberParam kOnElement[] = {Param(TYPE_INTEGER, "index"), Param(TT, "value")};

    // Indexes are member numbers of compiled programs: rows are never moved.
    static constexpr PMemberRow kRows[] = {
        Method("Export", TYPE_STRING),                                  // 0
        Method("FastFind", TYPE_INTEGER, nullptr, kRange),              // 1
        Method("FastIndex", TYPE_INTEGER, nullptr, kRange),             // 2
        Method("FastInsert", TYPE_INTEGER, nullptr, kRange),            // 3
        Method("Find", TYPE_INTEGER, nullptr, kRange),                  // 4
        Method("Get", TT, nullptr, kIndex),                             // 5
        Method("GetCompareMode", TYPE_INTEGER, "CMP_*"),                // 6
        Method("GetCount", TYPE_INTEGER),                               // 7
        Method("GetFirst", TT),                                         // 8
        Method("GetLast", TT),                                          // 9
        Method("Import", TYPE_INTEGER, nullptr, kData),                 // 10
        Method("Index", TYPE_INTEGER, nullptr, kGrid),                  // 11
        Method("Insert", TYPE_INTEGER, nullptr, kInsert),               // 12
        Method("LoadFile", TYPE_INTEGER, "bool", kFile),                // 13
        Method("LoadPath", TYPE_INTEGER, "bool", kPath),                // 14
        Method("LoadResource", TYPE_INTEGER, "bool", kResource),        // 15
        Method("Move", TYPE_INTEGER, "bool", kMove),                    // 16
        Method("Remove", TYPE_VOID, nullptr, kRemove),                  // 17
        Method("RemoveAll", TYPE_VOID),                                 // 18
        Method("RemoveClones", TYPE_INTEGER),                           // 19
        Method("RemoveFound", TYPE_INTEGER, nullptr, kRange),           // 20
        Method("RemoveLast", TYPE_VOID),                                // 21
        Method("Random", TYPE_VOID),                                    // 22
        Method("SaveFile", TYPE_INTEGER, "bool", kFile),                // 23
        Method("SavePath", TYPE_INTEGER, "bool", kPath),                // 24
        Method("Set", TYPE_VOID, nullptr, kSet),                        // 25
        Method("SetCompareMode", TYPE_VOID, nullptr, kMode),            // 26
        Method("SetCount", TYPE_VOID, nullptr, kCount),                 // 27
        Method("SetDimSizes", TYPE_VOID, nullptr, kDims),               // 28
        Method("Sort", TYPE_VOID, nullptr, kSort),                      // 29
        Method("Swap", TYPE_INTEGER, "bool", kSwap),                    // 30
        Event("OnCompare", TYPE_INTEGER, nullptr, kOnCompare),          // 31
        Event("OnLoad", TT, nullptr, kOnLoad),                          // 32
        Event("OnNew", TYPE_VOID, nullptr, kOnElement),                 // 33
        Event("OnSave", TYPE_STRING, nullptr, kOnElement),              // 34
    };
    // Named apart from kCount above, which is the parameter list of SetCount.
    static constexpr int kCount_ = sizeof kRows / sizeof kRows[0];
};

// Handlers for the class A, one per row. The last four entries belong to events, and Random maps
// to RandomAll, so entries are matched by position and not by name.
template <class A>
struct NumberArrayHandlers {
    typedef NumberArrayMembers<A> M;
    // In the order of the rows.
    static constexpr PMemberFunction<A> kHandlers[] = {
        M::Export, M::FastFind, M::FastIndex, M::FastInsert, M::Find, M::Get,
        M::GetCompareMode, M::GetCount, M::GetFirst, M::GetLast, M::Import, M::Index,
        M::Insert, M::LoadFile, M::LoadPath, M::LoadResource, M::Move, M::Remove,
        M::RemoveAll, M::RemoveClones, M::RemoveFound, M::RemoveLast, M::RandomAll,
        M::SaveFile, M::SavePath, M::Set, M::SetCompareMode, M::SetCount, M::SetDimSizes,
        M::Sort, M::Swap, M::Event, M::Event, M::Event, M::Event,
    };
};

typedef NumberArrayRows<TYPE_INTEGER> IntegerRows;
typedef NumberArrayRows<TYPE_FLOAT> FloatRows;

// Checking the integer array is enough, because the float array takes its rows and handlers from
// the same templates.
static_assert(sizeof NumberArrayHandlers<PObjIntegerArray>::kHandlers /
                      sizeof NumberArrayHandlers<PObjIntegerArray>::kHandlers[0] ==
                  IntegerRows::kCount_,
              "one handler per member row");
// The event constants are passed to IsEventBound and FireEvent as row numbers. This stops the
// build if the one for OnCompare points at a method row.
static_assert(IntegerRows::kRows[NUMBER_ARRAY_ON_COMPARE].kind == ROW_EVENT, "events follow the methods");
static_assert(sizeof NumberArrayDirect<PObjIntegerArray>::kMembers /
                      sizeof NumberArrayDirect<PObjIntegerArray>::kMembers[0] ==
                  IntegerRows::kCount_,
              "one shortcut entry per member row");
// Ties the member numbers to the handlers behind them. The places in NumberArrayDirect::kMembers
// have to be kept equal by hand: Get at 5, GetCount at 7, Set at 25 and Swap at 30.
static_assert(NumberArrayHandlers<PObjIntegerArray>::kHandlers[NUMBER_ARRAY_GET] ==
                      NumberArrayMembers<PObjIntegerArray>::Get &&
                  NumberArrayHandlers<PObjIntegerArray>::kHandlers[7] ==
                      NumberArrayMembers<PObjIntegerArray>::GetCount &&
                  NumberArrayHandlers<PObjIntegerArray>::kHandlers[NUMBER_ARRAY_SET] ==
                      NumberArrayMembers<PObjIntegerArray>::Set &&
                  NumberArrayHandlers<PObjIntegerArray>::kHandlers[NUMBER_ARRAY_SWAP] ==
                      NumberArrayMembers<PObjIntegerArray>::Swap,
              "the shortcuts stand at their members' rows");

}  // namespace

// Rows and handlers must be of the same element type in each table: IntegerRows declares Integer
// values, and the handlers of PObjIntegerArray read and return int64_t.
template <>
const PValueClass<PObjIntegerArray>::Table PValueClass<PObjIntegerArray>::kTable = {
    "IntegerArray", TYPE_INTEGERARRAY, nullptr, IntegerRows::kRows, IntegerRows::kCount_,
    NumberArrayHandlers<PObjIntegerArray>::kHandlers,
};

template <>
const PValueClass<PObjFloatArray>::Table PValueClass<PObjFloatArray>::kTable = {
    "FloatArray", TYPE_FLOATARRAY, nullptr, FloatRows::kRows, FloatRows::kCount_,
    NumberArrayHandlers<PObjFloatArray>::kHandlers,
};

// Defined here and not in the header because NumberArrayDirect lives in this file's unnamed
// namespace. The list is static, so the caller does not own it.
template <class Derived, class T>
const PDirectMember* PObjNumberArray<Derived, T>::GetDirectMembers()
{
    return NumberArrayDirect<Derived>::kMembers;
}

// The template bodies above are visible in this file alone, so these lines emit the code that
// other files link against. An array of a further element type needs its own pair of lines, placed
// after the definitions.
template class PObjNumberArray<PObjIntegerArray, int64_t>;
template class PObjNumberArray<PObjFloatArray, double>;
template class PValueClass<PObjIntegerArray>;
template class PValueClass<PObjFloatArray>;
