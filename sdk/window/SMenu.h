// SMenu: one Win32 pop-up menu or menu bar whose items each carry a record of
// their own (command id, user data, a name and a picture). Items are
// addressed by command id; positions are looked up through the records.
// Item pictures come from an image list and are given to the system as
// 32-bit bitmaps, or drawn by the menu itself (owner drawing) on screens
// below 32 bits per pixel.
#pragma once

#include <windows.h>

#include "SArray.h"
#include "SImage.h"
#include "SString.h"

class SFile;
class SImageList;
class SResourceEntries;

// Turns an identifier name of a resource file into a command id; supplied by
// the script layer, called with the owner object.
typedef int (*SIdentifierResolver)(void* owner, const char* name);

class SMenu {
public:
    struct _SItem {
        SMenu* menu;
        int id;
        INT_PTR data;
        SString name;
        int imageIndex;
        SImage image;
        HBITMAP bitmap;
        BYTE separator;
    };

    SMenu();
    virtual ~SMenu();
    SMenu(const SMenu&) = delete;
    SMenu& operator=(const SMenu&) = delete;

    virtual bool OnMeasureItem(_SItem* item, MEASUREITEMSTRUCT* measure);
    virtual bool OnDrawItem(_SItem* item, DRAWITEMSTRUCT* draw);
    virtual void OnCommand(int position, int id) {}

    void Destroy();
    bool CreatePopup(HWND owner);
    bool CreateBar(HWND owner);
    void SetImageList(HIMAGELIST list);

    HMENU GetHandle() const { return handle; }
    HWND GetOwnerWindow() const { return ownerWindow; }
    bool IsBar() const { return isBar != 0; }
    const SString& GetName() const { return name; }
    void SetName(const char* text) { name = text; }

    bool InsertItem(int id, const char* text, int imageIndex, int position, INT_PTR data, bool checked,
                    bool disabled);
    bool InsertPopupItem(int id, SMenu* child, const char* text, int imageIndex, int position, INT_PTR data,
                         bool checked, bool disabled);
    bool InsertSeparator(int id, int position);
    bool RemoveItem(int id);
    bool RemoveAllItems();
    bool SetItemPopup(SMenu* child, int id);
    bool SetItemText(const char* text, int id);
    SString GetItemText(int id) const;
    int FindItem(int id) const;
    int GetItemId(int position) const;
    int GetItemCount() const;
    bool IsChecked(int id) const;
    void Check(int id, bool on);
    void Enable(int id, bool on);
    bool IsDisabled(int id) const;
    void SetItemData(int id, INT_PTR value);
    INT_PTR GetItemData(int id) const;
    void SetItemName(int id, const char* text);
    SString GetItemName(int id) const;
    _SItem* GetItemRecord(int id) const;

    bool TrackPopup(int x, int y, UINT flags, HWND owner);
    bool TrackPopupAtCursor(UINT flags, HWND owner);

    // The record behind a menu item's data word, or null when the word is no
    // live record of an SMenu (items of foreign menus carry their own data).
    static _SItem* FromItemData(ULONG_PTR data);

    // The screen point and modifier state (bit 0 Shift, bit 1 Ctrl) of the
    // last pop-up request, shared by every menu and by the controls that
    // open context menus.
    static int s_popupX;
    static int s_popupY;
    static int s_popupKeys;

private:
    bool Create(HWND owner, bool bar);
    bool InsertRecord(_SItem* record, const char* text, HMENU child, int position, bool checked,
                      bool disabled);
    bool PreparePicture(_SItem* record, bool ownerDrawn);
    _SItem* RecordAt(int position) const;
    // 1 when set, 0 when the system refused, -1 when no item has the id.
    int SetItemInfo(int id, MENUITEMINFOA* info);
    static void FreeRecord(_SItem* record);

    HIMAGELIST imageList;
    int iconWidth;
    int iconHeight;
    SString name;
    HWND ownerWindow;
    HMENU handle;
    BYTE isBar;
};

typedef SMenu* (*SMenuFactory)(void* owner);

// Builds the set of menus of a menu file (see SMenuFile.cpp). On success the
// list holds the file's menus in order; on failure it is left empty.
bool ReadMenuFile(SArray<SMenu*>* menus, SResourceEntries* package, bool bar, HWND owner, SFile* file,
                  SImageList* images, void* ownerObject, SMenuFactory factory, SIdentifierResolver resolver);
