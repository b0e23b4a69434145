// The script class "Control": the base part of every control object. Its
// members work on the window that the object's own class made or attached
// and mirrored here; the part never owns that window.
#pragma once

#include "PObject.h"

class PObjectDefinition;
class SWnd;
struct PMemberRow;

class PObjControl : public PObject {
public:
    enum { METHOD_COUNT = 54 };

    explicit PObjControl(PObjectDefinition* definition);
    ~PObjControl() override;

    // The member table, one row per member in member-index order.
    static const PMemberRow kRows[];

    static PObject* NewInstance(PObjectDefinition* definition);
    static const PMemberRow* GetMembers() { return kRows; }
    static int GetMemberCount() { return METHOD_COUNT; }

    bool Release() override;
    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    SWnd* GetWindow() const { return m_window; }
    void SetWindow(SWnd* window) { m_window = window; }
    void Free() { m_window = nullptr; }

private:
    SWnd* m_window;
};
