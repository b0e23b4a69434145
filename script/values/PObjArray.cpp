/*
 * Implements a script array whose slots are references to objects: the element hooks of the
 * container, the script members and the tables that bind the two to the engine. A script call
 * reaches a handler, which reads its arguments, tests the index, calls the container and writes
 * the result. The container's hooks in turn go back to the owning PObjArray to fire its events. A
 * slot is a bare pointer that can outlast its object, so Live has to come between reading a slot
 * and using the object.
 */
#include "PObjArray.h"

#include "ArrayMembers.h"
#include "PApp.h"
#include "PLiveObjects.h"
#include "PObjectDefinition.h"
#include "SValue.h"
#include "ValueClassSupport.h"

// Answers the pointer itself while the registry still lists it, else null. The pointer is only
// looked up, not dereferenced here, so passing one whose object is gone is fine. The diagnostic
// build asks the app, and without an app nothing counts as alive.
PObject* PObjArray::Live(PObject* object) const
{
    if (!object)
        return nullptr;
#if MIVOKA_DIAGNOSTIC
    PApp* app = GetApp();
    return app && app->IsObjectAlive(object) ? object : nullptr;
#else
    return PLiveObjects::Contains(object) ? object : nullptr;
#endif
}

// A deleting member's step for one slot: an object already gone is only
// cleared; otherwise the script hears of it (OnDelete) and, unless the
// handler deleted it or the engine made it, the object is deleted. The
// slot is cleared here, so the template never deletes it itself.
void PObjArray::_PArray::OnRemoveElement(PObject** slot, int index, intptr_t context)
{
    // The raw pointer is kept for the test at the end, which clears the slot only if it still
    // holds this same reference. If the handler shifted another element into this index, that
    // element stays.
    PObject* element = *slot;
    PObject* object = m_owner->Live(element);
    if (object) {
        PObject::FireEvent(m_owner, OBJECT_ARRAY_ON_DELETE, nullptr, 2, (int64_t)index, object);
        // The object must be looked up anew after the event, because IsSystemObject reads from it
        // and the handler may have freed it.
        object = m_owner->Live(object);
        if (object && !object->IsSystemObject())
            PObject::DeleteObject(object, true);
    }
    // The handler may have changed the array: the slot is looked up again.
    if (index < GetCount() && Get(index) == element)
        Get(index) = nullptr;
}

// Orders two slots by the script's OnCompare when it is bound and runs, otherwise by the natural
// order of the live pointers. Only that natural order and the address order are reversed here for
// descending mode. The handler receives mode as its third argument, and its answer is taken as
// already final.
int PObjArray::_PArray::CompareElements(PObject* const& a, PObject* const& b, int mode, intptr_t context) const
{
    PObject* x = m_owner->Live(a);
    PObject* y = m_owner->Live(b);
    // The searched object (or a clone's original) that a deleting walk has
    // just deleted equals only its own references: read as null it would
    // match every empty slot after it. An element whose object is gone
    // still reads as an empty slot.
    if (b && !y) {
        // The raw pointers are compared, since x and y no longer tell which object a dead
        // reference meant.
        int order = a == b ? 0 : (a < b ? -1 : 1);
        return (mode & CMP_DESCENDING) ? -order : order;
    }
    SValue answer;
    if (IsEventBound(m_owner, OBJECT_ARRAY_ON_COMPARE) &&
        PObject::FireEvent(m_owner, OBJECT_ARRAY_ON_COMPARE, &answer, 3, x, y, (int64_t)mode)) {
        // The sign is taken at the full 64 bits. Cut down to int first, an answer of 4294967296
        // would become 0 and read as equal.
        int64_t order = answer.GetInteger();
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    int order = sarray_detail::NaturalOrder(x, y);
    return (mode & CMP_DESCENDING) ? -order : order;
}

// Only the OnLoad handler can turn a line of text into an object. The slot is set to null first
// and stays so when no handler is bound, when the event does not run or when the answer is no
// living object. The handler's answer carries the pointer as an integer, hence the casts and the
// check through Live.
void PObjArray::_PArray::ElementFromText(PObject** slot, const SString& text, int index, intptr_t context)
{
    SValue answer;
    *slot = nullptr;
    if (IsEventBound(m_owner, OBJECT_ARRAY_ON_LOAD) &&
        PObject::FireEvent(m_owner, OBJECT_ARRAY_ON_LOAD, &answer, 2, (int64_t)index, text.GetBuffer()))
        *slot = m_owner->Live((PObject*)(intptr_t)answer.GetInteger());
}

// The text of a slot is whatever OnSave answers for it. Without a handler it is empty text, and a
// reference whose object is gone reaches the handler as null.
SString PObjArray::_PArray::ElementToText(PObject* const& element, int index, intptr_t context) const
{
    PObject* object = m_owner->Live(element);
    SValue answer;
    if (IsEventBound(m_owner, OBJECT_ARRAY_ON_SAVE) &&
        PObject::FireEvent(m_owner, OBJECT_ARRAY_ON_SAVE, &answer, 2, (int64_t)index, object))
        return answer.GetString();
    return SString("");
}

namespace {

typedef PObjArray R;

// Handlers named in kHandlers but not defined here, such as Swap, GetCount and SetDimSizes, are
// inherited from ArrayMembers. That base takes this class as a template argument, so it can use
// the constants and static functions below without virtual calls.
class ObjectArrayMembers : public ArrayMembers<R, ObjectArrayMembers> {
public:
    static constexpr int kOnNew = OBJECT_ARRAY_ON_NEW;
    static constexpr bool kMoveFromMinusOne = false;

    static void FireNewAt(R& self, int index)
    {
        PObject::FireEvent(&self, OBJECT_ARRAY_ON_NEW, nullptr, 2, (int64_t)index, self.LiveAt(index));
    }

    static bool LoadStream(R& self, SFile* stream) { return self.Array().Load(stream); }

    // An argument whose object is already gone is taken as null, so a search looks for null and
    // Set or Insert stores an empty slot instead of a dead pointer.
    static PObject* ObjectArg(R& self, const ArgCell* args, int i)
    {
        return self.Live(PObject::GetArgObject(args, i));
    }

    // On false the handler returns answer without writing a result. In an empty array no index
    // passes, not even the default iStart of 0, so the range members that use this guard end here.
    static bool IndexGuard(R& self, int index, int position, bool* answer)
    {
        return ArrayIndexGuard(&self, IsValidIndex(index, self.Array().GetCount()), position, answer);
    }

    // For members without an index argument: an empty array is treated as an index error at
    // position 0.
    static bool NotEmptyGuard(R& self, bool* answer)
    {
        return ArrayIndexGuard(&self, self.Array().GetCount() > 0, 0, answer);
    }

    // Only the start index is tested, here as in DeleteAndRemove and Remove. The count goes to the
    // array as the script gave it.
    static bool Delete(R& self, ArgCell* args, void** result)
    {
        int index = ArgInt32(args, 0);
        bool answer;
        if (!IndexGuard(self, index, 0, &answer))
            return answer;
        self.Array().DeleteRange(index, ArgInt32(args, 1));
        return true;
    }

    // Needs no guard: on an empty array there is nothing to do, and that is no index error, unlike
    // in DeleteLast.
    static bool DeleteAll(R& self, ArgCell* args, void** result)
    {
        self.Array().DeleteItems();
        return true;
    }

    static bool DeleteAndRemove(R& self, ArgCell* args, void** result)
    {
        int index = ArgInt32(args, 0);
        bool answer;
        if (!IndexGuard(self, index, 0, &answer))
            return answer;
        self.Array().DeleteAt(index, ArgInt32(args, 1));
        return true;
    }

    // Range members whose iStart is argument position.
    template <int (SArray<PObject*>::*Walk)(int, int)>
    static bool Clones(R& self, ArgCell* args, void** result)
    {
        bool answer;
        if (!IndexGuard(self, ArgInt32(args, 0), 0, &answer))
            return answer;
        // Walk is fixed at compile time, so the three Clones wrappers differ only in the array
        // method they name. Its int result is the script's answer.
        return PObject::ReturnInt(result, (self.Array().*Walk)(ArgInt32(args, 0), ArgInt32(args, 1)));
    }

    // Shared body of the three searches by object. Their arguments are obj, iStart and iEnd, so
    // the start is argument 1 and the guard reports position 1. With checked false, as RemoveFound
    // passes it, a start outside the array goes on to the walk untested.
    template <int (SArray<PObject*>::*Walk)(PObject* const&, int, int)>
    static bool Found(R& self, ArgCell* args, void** result, bool checked)
    {
        bool answer;
        if (checked && !IndexGuard(self, ArgInt32(args, 1), 1, &answer))
            return answer;
        // The object is checked for life once, before the walk. When the walk itself deletes it,
        // CompareElements goes on recognising it by its address.
        PObject* object = ObjectArg(self, args, 0);
        return PObject::ReturnInt(result, (self.Array().*Walk)(object, ArgInt32(args, 1), ArgInt32(args, 2)));
    }

    static bool DeleteAndRemoveClones(R& self, ArgCell* args, void** result)
    {
        // The walk is named through _PArray but has to be declared in SArray: a method of the same
        // name declared in _PArray would have another pointer type and not fit the template
        // parameter.
        return Clones<&R::_PArray::DeleteAndRemoveClones>(self, args, result);
    }

    static bool DeleteClones(R& self, ArgCell* args, void** result)
    {
        return Clones<&R::_PArray::DeleteClones>(self, args, result);
    }

    static bool RemoveClones(R& self, ArgCell* args, void** result)
    {
        return Clones<&R::_PArray::RemoveClones>(self, args, result);
    }

    static bool DeleteAndRemoveFound(R& self, ArgCell* args, void** result)
    {
        return Found<&R::_PArray::DeleteAndRemoveFound>(self, args, result, true);
    }

    static bool DeleteFound(R& self, ArgCell* args, void** result)
    {
        return Found<&R::_PArray::DeleteFound>(self, args, result, true);
    }

    static bool RemoveFound(R& self, ArgCell* args, void** result)
    {
        return Found<&R::_PArray::RemoveFound>(self, args, result, false);
    }

    static bool DeleteLast(R& self, ArgCell* args, void** result)
    {
        bool answer;
        if (!NotEmptyGuard(self, &answer))
            return answer;
        self.Array().DeleteLast();
        return true;
    }

    // The Fast members use the array's sorted operations and so presume that the range is already
    // in order. The range is passed on without an index test.
    static bool FastFind(R& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(result,
                                  self.Array().FindSorted(ObjectArg(self, args, 0), ArgInt32(args, 1), ArgInt32(args, 2)));
    }

    static bool FastIndex(R& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(
            result, self.Array().FindSortedIndex(ObjectArg(self, args, 0), ArgInt32(args, 1), ArgInt32(args, 2)));
    }

    static bool FastInsert(R& self, ArgCell* args, void** result)
    {
        int index = self.Array().InsertSorted(ObjectArg(self, args, 0), ArgInt32(args, 1), ArgInt32(args, 2));
        // The event comes after the insertion so that the handler finds the object in its slot.
        // The index answered below is the one from the insertion, even if the handler moves
        // elements.
        FireNew(self, index, 1);
        return PObject::ReturnInt(result, index);
    }

    static bool Find(R& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(result,
                                  self.Array().Find(ObjectArg(self, args, 0), ArgInt32(args, 1), ArgInt32(args, 2)));
    }

    static bool Get(R& self, ArgCell* args, void** result)
    {
        int index = ArgInt32(args, 0);
        bool answer;
        if (!IndexGuard(self, index, 0, &answer))
            return answer;
        return PObject::ReturnObject(result, self.LiveAt(index));
    }

    static bool GetFirst(R& self, ArgCell* args, void** result)
    {
        bool answer;
        if (!NotEmptyGuard(self, &answer))
            return answer;
        return PObject::ReturnObject(result, self.LiveAt(0));
    }

    static bool GetLast(R& self, ArgCell* args, void** result)
    {
        bool answer;
        if (!NotEmptyGuard(self, &answer))
            return answer;
        return PObject::ReturnObject(result, self.LiveAt(self.Array().GetCount() - 1));
    }

    static bool GetRandom(R& self, ArgCell* args, void** result)
    {
        int start = ArgInt32(args, 0);
        bool answer;
        if (!IndexGuard(self, start, 0, &answer))
            return answer;
        // The array picks the element itself, so no index is at hand for LiveAt and the picked
        // pointer goes through Live instead.
        return PObject::ReturnObject(result, self.Live(self.Array().GetRandom(start, ArgInt32(args, 1))));
    }

    // Nothing for an empty slot.
    static bool GetType(R& self, ArgCell* args, void** result)
    {
        int index = ArgInt32(args, 0);
        bool answer;
        if (!IndexGuard(self, index, 0, &answer))
            return answer;
        // The type code is read from the object itself, so a reference to a deleted one must be
        // turned into null first.
        PObject* object = self.LiveAt(index);
        if (!object)
            return true;
        return PObject::ReturnInt(result, object->GetTypeCode());
    }

    static bool Insert(R& self, ArgCell* args, void** result)
    {
        int count = ArgInt32(args, 2);
        // The index is not guarded because its default of -1 would fail the test. The events below
        // start from the position that Insert answers, not from the argument.
        int first = self.Array().Insert(ObjectArg(self, args, 0), ArgInt32(args, 1), count);
        FireNew(self, first, count);
        return PObject::ReturnInt(result, first);
    }

    static bool Move(R& self, ArgCell* args, void** result)
    {
        return MoveBlock(self, args, result, ArgInt32(args, 2));
    }

    static bool Remove(R& self, ArgCell* args, void** result)
    {
        int index = ArgInt32(args, 0);
        bool answer;
        if (!IndexGuard(self, index, 0, &answer))
            return answer;
        self.Array().Remove(index, ArgInt32(args, 1));
        return true;
    }

    static bool RemoveAll(R& self, ArgCell* args, void** result)
    {
        self.Array().RemoveAll();
        return true;
    }

    static bool RemoveLast(R& self, ArgCell* args, void** result)
    {
        bool answer;
        if (!NotEmptyGuard(self, &answer))
            return answer;
        self.Array().RemoveLast();
        return true;
    }

    static bool Random(R& self, ArgCell* args, void** result)
    {
        int start = ArgInt32(args, 0);
        bool answer;
        if (!IndexGuard(self, start, 0, &answer))
            return answer;
        self.Array().Random(start, ArgInt32(args, 1));
        return true;
    }

    // Only an existing slot; -1 is no index here.
    static bool Set(R& self, ArgCell* args, void** result)
    {
        int index = ArgInt32(args, 0);
        bool answer;
        if (!IndexGuard(self, index, 0, &answer))
            return answer;
        // Plain assignment: the object referred to before is neither deleted nor reported to
        // OnDelete, and OnNew is not fired for the new one.
        self.Array().Get(index) = ObjectArg(self, args, 1);
        return true;
    }

    static bool SetCount(R& self, ArgCell* args, void** result)
    {
        int count = ArgInt32(args, 0);
        if (count < 0)
            count = 0;
        // The old count is read before the resize because it marks where the new slots begin.
        int old = self.Array().GetCount();
        self.Array().SetCount(count);
        // New slots are set to null here, so they read as empty whatever the resize left in them.
        // Growing from 3 to 5 clears slots 3 and 4; when the array shrinks the loop does not run.
        for (int i = old; i < count; i++)
            self.Array().Get(i) = nullptr;
        return true;
    }

    // Adds the index test in front of the inherited Sort. Its own name keeps it from hiding that
    // Sort, which it calls.
    static bool SortRange(R& self, ArgCell* args, void** result)
    {
        bool answer;
        if (!IndexGuard(self, ArgInt32(args, 0), 0, &answer))
            return answer;
        return Sort(self, args, result);
    }

    // Stands in kHandlers for the event rows, which need an entry to keep the two tables equally
    // long. Called as a member, it does nothing and succeeds.
    static bool Event(R& self, ArgCell* args, void** result) { return true; }
};

typedef ObjectArrayMembers M;

// IntParam states a default twice, as text and as a number, and the two must agree. A parameter's
// place in its list is the argument number that the handlers read.
const PMemberParam kIndexCount[] = {Param(TYPE_INTEGER, "index"), IntParam("count", "1", 1)};
const PMemberParam kRange[] = {IntParam("iStart", "0", 0), IntParam("iEnd", "-1", -1)};
// Found reads obj as argument 0, iStart as 1 and iEnd as 2. Changing this order means changing the
// handler and the position it reports.
const PMemberParam kObjectRange[] = {Param(TYPE_POINTER, "obj"), IntParam("iStart", "0", 0),
                                     IntParam("iEnd", "-1", -1)};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kGrid[] = {Param(TYPE_INTEGER, "i"), IntParam("j", "-1", -1), IntParam("k", "-1", -1),
                              IntParam("l", "-1", -1)};
const PMemberParam kInsert[] = {Param(TYPE_POINTER, "obj"), IntParam("index", "-1", -1),
                                IntParam("count", "1", 1)};
const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "resName", "@text")};
const PMemberParam kMove[] = {Param(TYPE_INTEGER, "source"), Param(TYPE_INTEGER, "target"),
                              IntParam("count", "1", 1)};
const PMemberParam kSet[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_POINTER, "obj")};
const PMemberParam kMode[] = {Param(TYPE_INTEGER, "mode", "CMP_*")};
const PMemberParam kCount[] = {Param(TYPE_INTEGER, "count")};
const PMemberParam kDims[] = {IntParam("i", "-1", -1), IntParam("j", "-1", -1), IntParam("k", "-1", -1)};
const PMemberParam kSwap[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_INTEGER, "index2")};
// Must match in order and number the three arguments that CompareElements fires.
const PMemberParam kOnCompare[] = {Param(TYPE_POINTER, "obj1"), Param(TYPE_POINTER, "obj2"),
                                   Param(TYPE_INTEGER, "mode")};
// Shared by OnDelete, OnNew and OnSave, which are each fired with an index and the object.
const PMemberParam kOnElement[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_POINTER, "obj")};
const PMemberParam kOnLoad[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "line")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Delete", TYPE_VOID, nullptr, kIndexCount),                      // 0
    Method("DeleteAll", TYPE_VOID),                                         // 1
    Method("DeleteAndRemove", TYPE_VOID, nullptr, kIndexCount),             // 2
    Method("DeleteAndRemoveClones", TYPE_INTEGER, nullptr, kRange),         // 3
    Method("DeleteAndRemoveFound", TYPE_INTEGER, nullptr, kObjectRange),    // 4
    Method("DeleteClones", TYPE_INTEGER, nullptr, kRange),                  // 5
    Method("DeleteFound", TYPE_INTEGER, nullptr, kObjectRange),             // 6
    Method("DeleteLast", TYPE_VOID),                                        // 7
    Method("FastFind", TYPE_INTEGER, nullptr, kObjectRange),                // 8
    Method("FastIndex", TYPE_INTEGER, nullptr, kObjectRange),               // 9
    Method("FastInsert", TYPE_INTEGER, nullptr, kObjectRange),              // 10
    Method("Find", TYPE_INTEGER, nullptr, kObjectRange),                    // 11
    Method("Get", TYPE_POINTER, nullptr, kIndex),                           // 12
    Method("GetCompareMode", TYPE_INTEGER, "CMP_*"),                        // 13
    Method("GetCount", TYPE_INTEGER),                                       // 14
    Method("GetFirst", TYPE_POINTER),                                       // 15
    Method("GetLast", TYPE_POINTER),                                        // 16
    Method("GetRandom", TYPE_POINTER, nullptr, kRange),                     // 17
    Method("GetType", TYPE_INTEGER, nullptr, kIndex),                       // 18
    Method("Index", TYPE_INTEGER, nullptr, kGrid),                          // 19
    Method("Insert", TYPE_INTEGER, nullptr, kInsert),                       // 20
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),                        // 21
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),                        // 22
    Method("LoadResource", TYPE_INTEGER, "bool", kResource),                // 23
    Method("Move", TYPE_INTEGER, "bool", kMove),                            // 24
    Method("Remove", TYPE_VOID, nullptr, kIndexCount),                      // 25
    Method("RemoveAll", TYPE_VOID),                                         // 26
    Method("RemoveClones", TYPE_INTEGER, nullptr, kRange),                  // 27
    Method("RemoveFound", TYPE_INTEGER, nullptr, kObjectRange),             // 28
    Method("RemoveLast", TYPE_VOID),                                        // 29
    Method("Random", TYPE_VOID, nullptr, kRange),                           // 30
    Method("SaveFile", TYPE_INTEGER, "bool", kFile),                        // 31
    Method("SavePath", TYPE_INTEGER, "bool", kPath),                        // 32
    Method("Set", TYPE_VOID, nullptr, kSet),                                // 33
    Method("SetCompareMode", TYPE_VOID, nullptr, kMode),                    // 34
    Method("SetCount", TYPE_VOID, nullptr, kCount),                         // 35
    Method("SetDimSizes", TYPE_VOID, nullptr, kDims),                       // 36
    Method("Sort", TYPE_VOID, nullptr, kRange),                             // 37
    Method("Swap", TYPE_INTEGER, "bool", kSwap),                            // 38
    Event("OnCompare", TYPE_INTEGER, nullptr, kOnCompare),                  // 39
    Event("OnDelete", TYPE_VOID, nullptr, kOnElement),                      // 40
    Event("OnLoad", TYPE_POINTER, nullptr, kOnLoad),                        // 41
    Event("OnNew", TYPE_VOID, nullptr, kOnElement),                         // 42
    Event("OnSave", TYPE_STRING, nullptr, kOnElement),                      // 43
};

// Taken from the rows themselves, so it follows when a row is added at the end.
const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// In the order of kMembers.
const PMemberFunction<R> kHandlers[] = {
    M::Delete, M::DeleteAll, M::DeleteAndRemove, M::DeleteAndRemoveClones,
    M::DeleteAndRemoveFound, M::DeleteClones, M::DeleteFound, M::DeleteLast, M::FastFind,
    M::FastIndex, M::FastInsert, M::Find, M::Get, M::GetCompareMode, M::GetCount, M::GetFirst,
    M::GetLast, M::GetRandom, M::GetType, M::Index, M::Insert, M::LoadFile, M::LoadPath,
    M::LoadResource, M::Move, M::Remove, M::RemoveAll, M::RemoveClones, M::RemoveFound,
    M::RemoveLast, M::Random, M::SaveFile, M::SavePath, M::Set, M::SetCompareMode, M::SetCount,
    M::SetDimSizes, M::SortRange, M::Swap, M::Event, M::Event, M::Event, M::Event, M::Event,
};

// Stops the build when a row is added without its handler. It compares only the lengths: two
// handlers in the wrong order still compile and would answer each other's calls.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per member row");

}  // namespace

// This specialization must stand before the instantiation below, which uses the table.
template <>
const PValueClass<R>::Table PValueClass<R>::kTable = {
    "Array", TYPE_ARRAY, nullptr, kMembers, kMemberCount, kHandlers,
};

// Generates the members of PValueClass for PObjArray in this source file, since the tables and
// handlers have internal linkage and cannot be named from another one.
template class PValueClass<PObjArray>;
