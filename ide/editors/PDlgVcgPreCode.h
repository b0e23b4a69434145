// PDlgVcgPreCode: the modal dialog in which the user creates, renames,
// deletes and edits his own pieces of predefined visual code, one "*.pc"
// file each; every edit is written to the file at once.
#pragma once

#include <string>

#include "SDialog.h"
#include "SDisk.h"
#include "SStringArray.h"

class IdeHost;
class SComboCtrl;
class SFile;
class SVersettaCtrl;

// One piece as the file holds it.
struct PPreCodePiece {
    SString name;
    SStringArray objects;
    SString code;  // lines joined by CR LF, no line end after the last
};

class PDlgVcgPreCode : public SDialog {
public:
    explicit PDlgVcgPreCode(IdeHost* host);
    ~PDlgVcgPreCode() override;

    bool Create(SFile* dialogFile, HWND owner);
    int Run() { return DoModal(0, 0, false, nullptr, true); }

    void FillFiles(const char* select);
    SString GetFilePath() const;
    void LoadCode();
    // False when nothing is selected or the file could not be written.
    bool SaveCode();

    // The file's bytes for a piece; the object lines normalised, empty ones
    // left out.
    static std::string FormatPiece(const SString& name, const SString& objectText, const SString& code);
    // False when the bytes do not start with the header line.
    static bool ParsePiece(const std::string& bytes, PPreCodePiece* piece);

    // How often a save failure was shown.
    int GetReportedFailures() const { return m_reportedFailures; }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void FindControls();
    void EnablePiece(bool enable);
    void NewFile();
    void DeleteFile();
    void RenameFile();
    void ReportSaveFailure();

    IdeHost* m_host;
    SDisk m_disk;
    SComboCtrl* m_files;
    SWnd* m_fileName;
    SWnd* m_name;
    SVersettaCtrl* m_objects;
    SVersettaCtrl* m_code;
    SWnd* m_delete;
    SWnd* m_rename;
    // The real path of each item of the file list, in the list's order.
    SStringArray m_paths;
    bool m_loading;
    int m_reportedFailures;
};
