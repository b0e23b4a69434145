/*
 * Implements the script classes "Point" and "Size" with one set of handlers, instantiated once for
 * each class and working on the PointPair both hold. The two tables differ in name, type code and
 * the argument of Copy. Copy reads its source through PointPairOf, so a Point can be copied from a
 * Size and the reverse.
 */
#include "PObjPoint.h"

#include "ObjectArguments.h"
#include "PObjectDefinition.h"

PointPair* PointPairOf(PObject* object)
{
    if (!object)
        return nullptr;
    // The code must be checked before the cast: Point and Size derive from different instances of
    // PointPairClass, so there is no common base through which the pair could be reached.
    if (object->GetTypeCode() == TYPE_POINT)
        return &static_cast<PObjPoint*>(object)->Pair();
    if (object->GetTypeCode() == TYPE_SIZE)
        return &static_cast<PObjSize*>(object)->Pair();
    return nullptr;
}

namespace {

template <class T>
struct PointMembers {
    // Without a Point or Size as argument the object keeps its old pair.
    static bool Copy(T& self, ArgCell* args, void** result)
    {
        PointPair* source = PointPairOf(PObject::GetArgObject(args, 0));
        if (!source)
            return MissingObject(&self, 0);
        self.Pair() = *source;
        return true;
    }

    static bool GetX(T& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(result, self.Pair().x);
    }

    static bool GetY(T& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(result, self.Pair().y);
    }

    static bool Set(T& self, ArgCell* args, void** result)
    {
        self.Pair() = PointPair{ArgInt32(args, 0), ArgInt32(args, 1)};
        return true;
    }

    static bool SetX(T& self, ArgCell* args, void** result)
    {
        self.Pair().x = ArgInt32(args, 0);
        return true;
    }

    static bool SetY(T& self, ArgCell* args, void** result)
    {
        self.Pair().y = ArgInt32(args, 0);
        return true;
    }

    static const PMemberFunction<T> kHandlers[];
};

// In the order of the member rows.
template <class T>
const PMemberFunction<T> PointMembers<T>::kHandlers[] = {Copy, GetX, GetY, Set, SetX, SetY};

const PMemberParam kPoint[] = {Param(TYPE_POINT, "point")};
const PMemberParam kSize[] = {Param(TYPE_SIZE, "size")};
const PMemberParam kXY[] = {Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y")};
const PMemberParam kX[] = {Param(TYPE_INTEGER, "x")};
const PMemberParam kY[] = {Param(TYPE_INTEGER, "y")};

// Wraps the rows because a function cannot return a bare array.
struct PointRows {
    PMemberRow rows[6];
};

// Indexes are member numbers of compiled programs: rows are never moved.
// Copy names its argument after the class.
constexpr PointRows MakeRows(const PMemberParam (&copy)[1])
{
    return PointRows{{
        Method("Copy", TYPE_VOID, nullptr, copy),  // 0
        Method("GetX", TYPE_INTEGER),              // 1
        Method("GetY", TYPE_INTEGER),              // 2
        Method("Set", TYPE_VOID, nullptr, kXY),    // 3
        Method("SetX", TYPE_VOID, nullptr, kX),    // 4
        Method("SetY", TYPE_VOID, nullptr, kY),    // 5
    }};
}

const PointRows kPointRows = MakeRows(kPoint);
const PointRows kSizeRows = MakeRows(kSize);
// Must equal the bound of PointRows::rows and the number of handlers; a new member needs all three
// extended together with its row.
const int kMemberCount = 6;

}  // namespace

template <>
const PValueClass<PObjPoint>::Table PValueClass<PObjPoint>::kTable = {
    "Point", TYPE_POINT, nullptr, kPointRows.rows, kMemberCount, PointMembers<PObjPoint>::kHandlers,
};

template <>
const PValueClass<PObjSize>::Table PValueClass<PObjSize>::kTable = {
    "Size", TYPE_SIZE, nullptr, kSizeRows.rows, kMemberCount, PointMembers<PObjSize>::kHandlers,
};

template class PValueClass<PObjPoint>;
template class PValueClass<PObjSize>;
