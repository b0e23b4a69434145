// PDlgCodeMessage: the small modal window that writes an empty message
// handler for an object: the classes that have events on the left, the
// chosen class's events with their signatures on the right; choosing an
// event produces the handler's text.
#pragma once

#include "SListCtrl.h"
#include "SString.h"
#include "SWnd.h"

class IdeHost;
class PApp;
class PObjectDefinition;

class PDlgCodeMessage : public SWnd {
public:
    enum { CLASS_LIST_ID = 1000, EVENT_LIST_ID = 1001 };

    PDlgCodeMessage(IdeHost* host, const char* objectName);
    ~PDlgCodeMessage() override;

    void FillClasses();
    void FillEvents();
    // The handler of the selected event; false without a selected class or
    // event, or when the event is not found.
    bool BuildText();
    SString GetText() const { return m_text; }

    // Creates the window as a tool window owned by owner and runs it
    // modally: 0 when an event was chosen, -1 otherwise.
    int Run(HWND owner);

    SListCtrl& GetClassList() { return m_classList; }
    SListCtrl& GetEventList() { return m_eventList; }

    // The entry text of an event ("Integer Changed(Integer index)") and the
    // handler text of it for an object.
    static SString EventEntry(PObjectDefinition* cls, int row);
    static SString HandlerText(const char* objectName, PObjectDefinition* cls, int row);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    PObjectDefinition* SelectedClass() const;
    void OnCreated();

    IdeHost* m_host;
    PApp* m_program;
    SListCtrl m_classList;
    SListCtrl m_eventList;
    SString m_objectName;
    SString m_text;
};
