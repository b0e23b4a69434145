// The common scheme of the script value classes, written once: factory,
// class and member definitions and the dispatcher all read one table per
// class, which the class's source defines. Derived classes add only their
// value and its holder side, so that holder stays inline and field-only.
#pragma once

#include <stdint.h>

#include "PObject.h"

class PObjectDefinition;
struct PMemberRow;

// A member of class T written as a free function of the class's source.
template <class T>
using PMemberFunction = bool (*)(T& self, ArgCell* args, void** result);

template <class Derived>
class PValueClass : public PObject {
public:
    // What the class's source states about the class: the member rows are
    // the single source of the member numbers, handlers stands in the same
    // order.
    struct Table {
        const char* name;
        ClassTypeCode typeCode;
        void (*defineConstants)(PObjectDefinition* definition);  // null: ID only
        const PMemberRow* rows;
        int count;
        const PMemberFunction<Derived>* handlers;
    };

    static PObject* NewInstance(PObjectDefinition* definition) { return new Derived(definition); }
    static void DefineClass(PObjectDefinition* definition);
    static void DefineFunctions(PObjectDefinition* definition);
    static const PMemberRow* GetMembers() { return kTable.rows; }
    static int GetMemberCount() { return kTable.count; }

    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

protected:
    explicit PValueClass(PObjectDefinition* definition) : PObject(definition) {}

private:
    // Defined by each class's source (an explicit specialisation, declared
    // after the class so that every user sees it).
    static const Table kTable;
};
