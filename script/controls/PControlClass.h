// The common scheme of the script control classes, written once like the
// value classes' one: the class's table (rows, handlers, control index and
// its window) drives the factory, the definitions and the dispatcher, and
// Create and Destroy come from the frame.
#pragma once

#include <stdint.h>

#include "PControlFrame.h"
#include "PObjectDefinition.h"

template <class T>
using PControlMember = bool (*)(T& self, ArgCell* args, void** result);

template <class Derived>
class PControlClass : public PControlFrame {
public:
    struct Table {
        const char* name;
        ClassTypeCode typeCode;
        int category;      // 10 controls, 11 editor controls
        int controlIndex;
        void (*defineConstants)(PObjectDefinition* definition);  // null: ID only
        const PMemberRow* rows;
        int count;
        // One per method: the rows of Create and Destroy are the frame's,
        // and a null entry does nothing.
        const PControlMember<Derived>* handlers;
        int methodCount;
        WindowMaker makeWindow;
        WindowCreator createWindow;
        // Where Create and Destroy stand in the class's alphabetical rows.
        int createRow = 0;
        int destroyRow = 1;
        // The methods that answer -1 on an object without window (RowMask).
        uint64_t minusOneWithoutWindow = 0;
    };

    static PObject* NewInstance(PObjectDefinition* definition) { return new Derived(definition); }
    static void DefineClass(PObjectDefinition* definition)
    {
        definition->SetFactory(NewInstance);
        definition->SetCategory(kTable.category);
        definition->SetTypeCode(kTable.typeCode);
        definition->SetControlIndex(kTable.controlIndex);
        definition->SetName(kTable.name);
        definition->SetBaseName("Control");
        if (kTable.defineConstants)
            kTable.defineConstants(definition);
        definition->AddIdConstant();
    }
    static void DefineFunctions(PObjectDefinition* definition)
    {
        PObject::DefineFunctions(definition);
        definition->AddMembers(kTable.rows, kTable.count);
    }
    // A new inner window of the class, not yet created.
    static SWnd* NewWindow() { return kTable.makeWindow(); }
    static const PMemberRow* GetMembers() { return kTable.rows; }
    static int GetMemberCount() { return kTable.count; }

    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override
    {
        if (memberIndex == kTable.createRow)
            return CreateMember(args, result, kTable.makeWindow, kTable.createWindow);
        if (memberIndex == kTable.destroyRow)
            return DestroyMember();
        if (memberIndex >= kTable.methodCount)
            return PObject::Call(memberIndex, args, result, caller);
        bool ok = true;
        if (!WindowReady(&ok)) {
            // Rows past 63 have no bit: a wider shift is undefined.
            if (ok && memberIndex < 64 && (kTable.minusOneWithoutWindow >> memberIndex & 1))
                ReturnInt(result, -1);
            return ok;
        }
        PControlMember<Derived> handler = kTable.handlers[memberIndex];
        return handler ? handler(*static_cast<Derived*>(this), args, result) : true;
    }

protected:
    explicit PControlClass(PObjectDefinition* definition) : PControlFrame(definition) {}

private:
    static const Table kTable;
};

// The set of member rows for Table::minusOneWithoutWindow; the mask has a
// bit for the first 64 rows only.
template <int... Rows>
constexpr uint64_t RowMask()
{
    static_assert(((Rows >= 0 && Rows < 64) && ...), "a row of the mask is below 64");
    return (uint64_t(0) | ... | (uint64_t(1) << Rows));
}

// The rows of Create and Destroy, the same in every control class.
extern const PMemberParam kCreateParams[5];
