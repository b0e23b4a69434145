// PTabDocCtrl: the main window's document strip. Each tab carries its
// document (PDoc) and its modified mark; selection, close requests and the
// tab menu become calls on the main window.
#pragma once

#include "STabDocCtrl.h"

class PDoc;
class PWndApp;

class PTabDocCtrl : public STabDocCtrl {
public:
    explicit PTabDocCtrl(PWndApp* app) : m_app(app) {}
    ~PTabDocCtrl() override;

    // At the end, made current; -1 when the strip refuses.
    int AddDocTab(PDoc* document, const char* text, int image);
    int FindDocTab(const PDoc* document) const;
    PDoc* GetTabDoc(int tab) const;
    // The tab's document's index in the main window's list; -1 for none.
    int GetTabDocIndex(int tab) const;
    int GetCurrentDocIndex() const;
    PDoc* GetCurrentDoc() const;

    // The strip's notifications as the layout passes them on.
    int OnTabChanged(LPARAM indexes);
    int OnTabClose(int tab);
    void OnMenuCommand(int id);

    bool OnChildMessage(_SItem* item, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    PWndApp* m_app;
};
