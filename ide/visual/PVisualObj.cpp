/*
 * Implements a named object of the visual model, chiefly its ownership of event handlers. Setting
 * a class with handlers creates one handler per event row of that class; handlers can then be
 * added, found by event name or removed, and those left are deleted with the object.
 */
#include "PVisualObj.h"

#include "PObjectDefinition.h"
#include "PVisualRou.h"

PVisualObj::PVisualObj() : m_number(0), m_controlId(0), m_class(nullptr), m_flags(0) {}

PVisualObj::~PVisualObj()
{
    DeleteHandlers();
}

void PVisualObj::DeleteHandlers()
{
    m_handlers.DeleteAll();
}

int PVisualObj::ClearUndo()
{
    for (int i = 0; i < m_handlers.GetCount(); ++i)
        m_handlers.Get(i)->ClearUndo();
    return m_handlers.GetCount();
}

void PVisualObj::SetFlag(int flag, bool on)
{
    m_flags = on ? (m_flags | flag) : (m_flags & ~flag);
}

bool PVisualObj::CanReceiveEvents() const
{
    return IsMember() && (!IsReference() || IsDialogControl());
}

// Existing handlers are deleted even when withHandlers is false or cls is null, so pointers
// obtained earlier from GetHandler or FindHandler end here.
void PVisualObj::SetClass(PObjectDefinition* cls, bool withHandlers)
{
    m_class = cls;
    DeleteHandlers();
    if (!cls || !withHandlers)
        return;
    for (int row = 0; row < cls->GetFunctionCount(); ++row) {
        if (cls->GetFunctionKind(row) != PVisualRou::KIND_EVENT)
            continue;
        AddHandler(cls, row);
    }
}

PVisualRou* PVisualObj::AddHandler(PObjectDefinition* cls, int row)
{
    // A row outside the class's functions gives null and adds nothing.
    if (!cls || row < 0 || row >= cls->GetFunctionCount())
        return nullptr;
    PVisualRou* handler = new PVisualRou(PVisualRou::KIND_HANDLER);
    handler->SetName(cls->GetFunctionName(row).GetBuffer());
    handler->InitFromMember(cls, row);
    m_handlers.Add(handler);
    return handler;
}

bool PVisualObj::RemoveHandler(PVisualRou* handler)
{
    for (int i = 0; handler && i < m_handlers.GetCount(); ++i) {
        if (m_handlers.Get(i) == handler) {
            // Taken out of the list before deletion, so the list never holds a dead pointer.
            m_handlers.Remove(i);
            delete handler;
            return true;
        }
    }
    return false;
}

PVisualRou* PVisualObj::FindHandler(const char* event) const
{
    if (!event || !event[0])
        return nullptr;
    for (int i = 0; i < m_handlers.GetCount(); ++i) {
        if (m_handlers.Get(i)->GetName() == event)
            return m_handlers.Get(i);
    }
    return nullptr;
}
