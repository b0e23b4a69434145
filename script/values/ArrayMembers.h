// The members that the four array classes share, written once over the
// class: Self gives its element store (Array(), an SArray) and its grid
// sizes (Dims()); Members, the class's own member set derived from this
// one, gives what depends on the element (LoadStream, FireNewAt) and the
// class's rules (kOnNew, kMoveFromMinusOne).
#pragma once

#include "ArraySupport.h"
#include "PApp.h"
#include "PObject.h"
#include "ValueClassSupport.h"

template <class Self, class Members>
class ArrayMembers {
public:
    static bool GetCompareMode(Self& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(result, self.Array().GetCompareMode());
    }

    static bool SetCompareMode(Self& self, ArgCell* args, void** result)
    {
        self.Array().SetCompareMode(ArgInt32(args, 0));
        return true;
    }

    static bool GetCount(Self& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(result, self.Array().GetCount());
    }

    static bool Index(Self& self, ArgCell* args, void** result)
    {
        int index = self.Dims().Index(self.Array().GetCount(), ArgInt32(args, 0), ArgInt32(args, 1),
                                      ArgInt32(args, 2), ArgInt32(args, 3));
        return PObject::ReturnInt(result, index);
    }

    static bool SetDimSizes(Self& self, ArgCell* args, void** result)
    {
        self.Dims().Set(ArgInt32(args, 0), ArgInt32(args, 1), ArgInt32(args, 2));
        return true;
    }

    static bool Sort(Self& self, ArgCell* args, void** result)
    {
        self.Array().Sort(ArgInt32(args, 0), ArgInt32(args, 1));
        return true;
    }

    static bool RandomAll(Self& self, ArgCell* args, void** result)
    {
        self.Array().Random(0, -1);
        return true;
    }

    static bool Swap(Self& self, ArgCell* args, void** result)
    {
        int count = self.Array().GetCount();
        int a = ArgInt32(args, 0), b = ArgInt32(args, 1);
        bool answer;
        if (!ArrayIndexGuard(&self, IsValidIndex(a, count), 0, &answer) ||
            !ArrayIndexGuard(&self, IsValidIndex(b, count), 1, &answer))
            return answer;
        return PObject::ReturnBool(result, self.Array().Swap(a, b));
    }

    // Move (source, target) of one element; Members::kMoveFromMinusOne lets a
    // source of -1 pass the check (the move then answers false).
    static bool Move(Self& self, ArgCell* args, void** result)
    {
        return MoveBlock(self, args, result, 1);
    }

    static bool MoveBlock(Self& self, ArgCell* args, void** result, int blockCount)
    {
        int count = self.Array().GetCount();
        int source = ArgInt32(args, 0), target = ArgInt32(args, 1);
        bool answer;
        if (!ArrayIndexGuard(&self, IsValidIndex(source, count, Members::kMoveFromMinusOne), 0, &answer) ||
            !ArrayIndexGuard(&self, IsValidIndex(target, count, true), 1, &answer))
            return answer;
        return PObject::ReturnBool(result, self.Array().Move(source, target, blockCount));
    }

    // The File and resource forms of loading, over the class's own
    // LoadStream (replaces the content by the lines of a stream).
    static bool LoadFile(Self& self, ArgCell* args, void** result)
    {
        SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
        bool answer;
        if (!FileGuard(&self, stream != nullptr, &answer))
            return answer;
        return PObject::ReturnBool(result, Members::LoadStream(self, stream));
    }

    static bool LoadPath(Self& self, ArgCell* args, void** result)
    {
        SFileMem bytes;
        if (!bytes.LoadPath(PObject::GetArgString(args, 0)))
            return PObject::ReturnBool(result, false);
        bytes.Seek(0);
        return PObject::ReturnBool(result, Members::LoadStream(self, &bytes));
    }

    static bool LoadResource(Self& self, ArgCell* args, void** result)
    {
        SFileMem bytes;
        bool answer;
        if (!LoadResourceGuarded(&self, PObject::GetArgString(args, 0), RESOURCE_TEXT, &bytes, &answer))
            return answer;
        return PObject::ReturnBool(result, Members::LoadStream(self, &bytes));
    }

    static bool SaveFile(Self& self, ArgCell* args, void** result)
    {
        SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
        bool answer;
        if (!FileGuard(&self, stream != nullptr, &answer))
            return answer;
        return PObject::ReturnBool(result, self.Array().Save(stream));
    }

    static bool SavePath(Self& self, ArgCell* args, void** result)
    {
        SFileMem bytes;
        if (!self.Array().Save(&bytes))
            return PObject::ReturnBool(result, false);
        return PObject::ReturnBool(result, SaveStreamToPath(PObject::GetArgString(args, 0), bytes));
    }

    // OnNew for the count elements stored from first on, in ascending
    // order, each once every new element is in place; a handler that
    // shortens the array ends the round.
    static void FireNew(Self& self, int first, int count)
    {
        if (first < 0 || !IsEventBound(&self, Members::kOnNew))
            return;
        for (int i = first; i < first + count && i < self.Array().GetCount(); i++)
            Members::FireNewAt(self, i);
    }
};
