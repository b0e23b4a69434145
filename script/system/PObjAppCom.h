// The script class "AppCom": short texts with an integer parameter between
// running programs of the desktop over the window data channel. The id is
// the full handle value of the object's message-only window; any window of
// the desktop that knows it can send to it, so a receiver treats what
// arrives as outside input.
#pragma once

#include "PValueClass.h"
#include "SWnd.h"

class PObjAppCom : public PValueClass<PObjAppCom> {
public:
    enum { ON_RECEIVE_TEXT = 4 };

    class _PWnd : public SWnd {
    public:
        explicit _PWnd(PObjAppCom* owner) : m_owner(owner) {}
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    private:
        PObjAppCom* m_owner;
    };

    explicit PObjAppCom(PObjectDefinition* definition);
    ~PObjAppCom() override;

    int64_t GetID() const { return (int64_t)(intptr_t)m_window.GetHandle(); }
    int64_t GetTargetID() const { return m_target; }
    void SetTargetID(int64_t id) { m_target = id; }
    bool Release() override;

private:
    _PWnd m_window;
    int64_t m_target = 0;
};

template <>
const PValueClass<PObjAppCom>::Table PValueClass<PObjAppCom>::kTable;
