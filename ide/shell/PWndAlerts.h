// PWndAlerts: the pane of the main window's Alerts bar. One row per error
// record of the last compile, build or test run, or per visual code check
// message; Enter or a double-click takes the user to the row's place: a line
// of a source document, an instruction of the visual code, or the line in the
// external editor for a file the IDE cannot open as a document.
#pragma once

#include <windows.h>

#include "SDisk.h"
#include "SExListCtrl.h"
#include "SImageList.h"
#include "SString.h"
#include "SStringArray.h"
#include "SWnd.h"

class PBug;
class PWndApp;

class PWndAlerts : public SWnd {
public:
    // The row's type is its image index; the visual code's has no image.
    enum RowType { ROW_FILE = 0, ROW_SOURCE = 1, ROW_VISUAL = 2 };
    enum Column { COLUMN_MESSAGE = 0, COLUMN_SOURCE = 1, COLUMN_LINE = 2 };

    explicit PWndAlerts(PWndApp* owner);
    ~PWndAlerts() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void AddBug(const PBug& bug);
    // A visual code check's row: the instruction's routine named by its
    // class, object (empty for a function or event) and routine, and the
    // instruction's index in the routine.
    void AddVisualMessage(const char* message, const char* className, const char* object, const char* routine,
                          int instruction);
    void Clear();
    void FitColumns();
    // Opens the place of a row; -1 does nothing.
    void OpenRow(int row);

    int GetRowCount() const { return m_list.GetItemCount(); }
    int GetRowType(int row) const { return m_list.GetItemImage(row); }
    SString GetRowText(int row, int column) const { return m_list.GetItemText(row, column); }
    SExListCtrl* GetList() { return &m_list; }
    int GetImageCount() const { return m_images.GetImageCount(); }

    // A record of the visual code: it names its routine and instruction.
    static bool IsVisualRecord(const PBug& bug);
    // A row's Source text of the visual code split back into its three
    // location texts ("A.B()" is class A, no object, routine B).
    static bool SplitVisualSource(const char* source, SString* className, SString* object, SString* routine);

private:
    void Build();
    void LoadImages();
    void AddRow(int type, const SString& message, const SString& source, int line, const SString& path);
    SString GetSourceText(const SString& file) const;
    void OpenSourceRow(int row, int line);
    void OpenVisualRow(int row, int line);

    SDisk m_disk;
    SImageList m_images;
    SExListCtrl m_list;
    PWndApp* m_owner;
    // The record's full path of each row: a row opens by it, not by the
    // name it shows.
    SStringArray m_paths;
};
