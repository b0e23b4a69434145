// The script class "UndoRedo": an undo history whose entries are texts the
// script produces and consumes. The history is the SDK's SUndoRedo; its
// three hooks become the events OnAddItem (the script gives the state to
// record), OnUndo and OnRedo (the script gets the recorded state back).
#pragma once

#include "PValueClass.h"
#include "SUndoRedo.h"

class PObjUndoRedo : public PValueClass<PObjUndoRedo> {
public:
    // Event rows.
    enum { ON_ADD_ITEM = 13, ON_REDO = 14, ON_UNDO = 15 };

    // The history; a handler result of 0 accepts the step, anything else
    // (and an event nobody handles) refuses it.
    class _PUndoRedo : public SUndoRedo {
    public:
        explicit _PUndoRedo(PObjUndoRedo* owner) : m_owner(owner), m_firing(false) {}
        bool OnUndo(_SItem* item) override;
        bool OnRedo(_SItem* item) override;
        bool OnAddItem(_SItem* item) override;

        // While a handler runs, the step that fired it has not moved the
        // position yet: a change of the list then would leave it pointing
        // past the items, so the changing members refuse.
        bool IsFiring() const { return m_firing; }

    private:
        bool Fire(int row, SValue* answer, const char* text, PObject* holder);

        PObjUndoRedo* m_owner;
        bool m_firing;
    };

    explicit PObjUndoRedo(PObjectDefinition* definition) : PValueClass(definition), m_history(this) {}

    _PUndoRedo& History() { return m_history; }

private:
    _PUndoRedo m_history;
};

template <>
const PValueClass<PObjUndoRedo>::Table PValueClass<PObjUndoRedo>::kTable;
