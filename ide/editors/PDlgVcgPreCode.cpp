/*
 * Edits small piece files, each holding a name, a list of objects and code, and saves them while
 * the user types. FillFiles reads the folder into the file list and keeps the path of each item in
 * m_paths; LoadCode then shows the selected file through ParsePiece. A change in the fields leads
 * to SaveCode, which writes the whole piece back through FormatPiece. While LoadCode fills the
 * fields, m_loading holds SaveCode off. New and delete change the disk and refill the list,
 * whereas rename updates the item and its path in place.
 */
#include "PDlgVcgPreCode.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "IdeHost.h"
#include "SComboCtrl.h"
#include "SFilePath.h"
#include "SFileSave.h"
#include "SMessageBox.h"
#include "SStringParser.h"
#include "SVersettaCtrl.h"
#include "SdkMessages.h"

namespace {

// FormatPiece writes this as the first line and ParsePiece demands it letter for letter, so
// changing it makes existing pieces unreadable.
const char kHeader[] = "MIVOKA VCGPRECODE 1.0.0.0";
const int kNewFileId = 3, kDeleteFileId = 6, kFileNameId = 11, kRenameId = 12;
// A piece file is small; a bigger one is no piece.
const int kMaxPieceBytes = 16 * 1024 * 1024;

SString NameOfPath(const SString& path)
{
    // "C:\Codes\loop.pc" gives "loop". A dot at the very start does not count as an extension, so
    // ".pc" stays whole.
    SString name = path.Mid(path.ReverseFind('\\') + 1);
    int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}

SString FolderOfPath(const SString& path)
{
    // The backslash stays on, so a file name can be appended directly.
    return path.Left(path.ReverseFind('\\') + 1);
}

bool ReadFileBytes(const SString& path, std::string* bytes)
{
    SFilePath file;
    if (!file.Open(TextOf(path), false, false, true, true))
        return false;
    char buffer[4096];
    for (;;) {
        int n = file.ReadBytes(buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes->append(buffer, size_t(n));
        // Checked after each block, so reading stops at most one buffer beyond the limit; the
        // caller then treats the file as unreadable.
        if (bytes->size() > size_t(kMaxPieceBytes))
            return false;
    }
    return true;
}

// Lines end with CR LF; a lone CR or LF is no line end and is dropped.
std::vector<std::string> SplitLines(const std::string& bytes, bool* lastEnded)
{
    std::vector<std::string> lines;
    std::string line;
    *lastEnded = false;
    for (size_t i = 0; i < bytes.size(); i++) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines.push_back(line);
            line.clear();
            i++;
            *lastEnded = true;
            continue;
        }
        if (bytes[i] != '\r' && bytes[i] != '\n')
            line += bytes[i];
        *lastEnded = false;
    }
    // Text after the last line end counts as a line too: "a\r\nb" gives "a" and "b" with lastEnded
    // false, "a\r\n" gives only "a" with true, and empty input gives one empty line.
    if (!line.empty() || !*lastEnded)
        lines.push_back(line);
    return lines;
}

void ShowText(SVersettaCtrl* box, const SString& text)
{
    if (!box)
        return;
    box->NewDocument();
    box->InsertText(TextOf(text));
    box->SetSelection(0, 0, 0, 0);
}

}  // namespace

PDlgVcgPreCode::PDlgVcgPreCode(IdeHost* host)
    : m_host(host), m_files(nullptr), m_fileName(nullptr), m_name(nullptr), m_objects(nullptr), m_code(nullptr),
      m_delete(nullptr), m_rename(nullptr), m_loading(false), m_reportedFailures(0)
{
}

PDlgVcgPreCode::~PDlgVcgPreCode()
{
    Destroy();
}

bool PDlgVcgPreCode::Create(SFile* dialogFile, HWND owner)
{
    return CreateFromFile(dialogFile, nullptr, owner, nullptr, true, 0, this, nullptr, nullptr, false);
}

std::string PDlgVcgPreCode::FormatPiece(const SString& name, const SString& objectText, const SString& code)
{
    SString normal = objectText;
    // The parser below splits at LF alone, so the pairs are reduced first and no CR is left on the
    // lines.
    normal.Replace("\r\n", "\n");
    SStringParser parser;
    parser.SetAndParse(TextOf(normal), "\n", 0, 0);
    std::vector<std::string> objects;
    for (int i = 0; i < parser.GetCount(); i++) {
        SString line = parser.Get(i);
        line.RemoveUselessSpaces(true, nullptr);
        if (!line.IsEmpty())
            objects.push_back(TextOf(line));
    }
    // The count is taken after blank lines were dropped, so it matches the lines that follow:
    // "A\r\n\r\nB" is written as 2, A, B.
    std::string bytes = std::string(kHeader) + "\r\n" + TextOf(name) + "\r\n" + std::to_string(objects.size()) + "\r\n";
    for (const std::string& object : objects)
        bytes += object + "\r\n";
    // The code comes last, with no count or end mark, and may therefore run over as many lines as
    // it likes.
    return bytes + TextOf(code);
}

bool PDlgVcgPreCode::ParsePiece(const std::string& bytes, PPreCodePiece* piece)
{
    bool lastEnded = false;
    std::vector<std::string> lines = SplitLines(bytes, &lastEnded);
    if (lines.empty() || lines[0] != kHeader)
        return false;
    size_t at = 1;
    piece->name = at < lines.size() ? lines[at].c_str() : "";
    at++;
    // Text that is no number reads as 0, as does a missing line; the rest of the file is then all
    // code.
    long count = at < lines.size() ? atol(lines[at].c_str()) : 0;
    at++;
    // The count cannot promise more lines than the file holds.
    size_t left = at < lines.size() ? lines.size() - at : 0;
    // A count of 5 with two lines left takes those two as objects and leaves no code; a negative
    // count takes none.
    size_t objects = count < 0 ? 0 : size_t(count) > left ? left : size_t(count);
    piece->objects.Free();
    for (size_t i = 0; i < objects; i++)
        piece->objects.Add(lines[at + i].c_str());
    at += objects;
    std::string code;
    for (size_t i = at; i < lines.size(); i++) {
        code += lines[i];
        // Each line gets its line end back, except a last one that had none in the file, so
        // loading and saving does not add an empty line to the code.
        if (i + 1 < lines.size() || lastEnded)
            code += "\r\n";
    }
    piece->code = code.c_str();
    return true;
}

void PDlgVcgPreCode::FindControls()
{
    m_files = static_cast<SComboCtrl*>(GetControlByName("CB_FILE"));
    m_fileName = GetControlByName("EDIT_FILE");
    m_name = GetControlByName("EDIT_NAME");
    m_objects = static_cast<SVersettaCtrl*>(GetControlByName("EDIT_OBJ"));
    m_code = static_cast<SVersettaCtrl*>(GetControlByName("EDIT_CODE"));
    m_delete = GetControlByName("BTN_DELETE");
    m_rename = GetControlByName("BTN_RENAME");
}

void PDlgVcgPreCode::FillFiles(const char* select)
{
    // m_paths runs parallel to the list: entry i is the file of item i. It is emptied before the
    // early return, so no old path outlives a refill.
    m_paths.Free();
    if (!m_files || !m_host)
        return;
    m_files->ResetContent();
    SStringArray found;
    SString folder = m_host->GetUserPreCodeFolder();
    m_disk.Find(&found, TextOf(folder + "*.pc"), SDisk::SUBDIRS | SDisk::FILES);
    for (int i = 0; i < found.GetCount(); i++)
        m_files->InsertItem(-1, TextOf(NameOfPath(found.Get(i))));
    // The sorted list chose its own order: each item takes the first path
    // of its name not yet taken.
    SArray<bool> taken;
    for (int i = 0; i < found.GetCount(); i++)
        taken.Add(false);
    // Names can repeat, since subfolders are searched too: with "a\loop.pc" and "b\loop.pc" the
    // first "loop" item takes the first path and the second takes the other. Without the marks
    // both items would lead to the same file.
    for (int item = 0; item < m_files->GetCount(); item++) {
        SString name = m_files->GetItemText(item);
        for (int i = 0; i < found.GetCount(); i++) {
            if (!taken.Get(i) && NameOfPath(found.Get(i)) == name) {
                taken.Set(i, true);
                m_paths.Add(TextOf(found.Get(i)));
                break;
            }
        }
    }
    if (select && *select) {
        for (int item = 0; item < m_files->GetCount(); item++) {
            if (m_files->GetItemText(item) == select)
                m_files->SetCurSel(item);
        }
    } else if (m_files->GetCount() > 0) {
        m_files->SetCurSel(0);
    }
    // Also runs when nothing is selected, which leaves the fields blank and disabled.
    LoadCode();
}

SString PDlgVcgPreCode::GetFilePath() const
{
    int item = m_files ? m_files->GetCurSel() : -1;
    return item >= 0 && item < m_paths.GetCount() ? m_paths.Get(item) : SString("");
}

void PDlgVcgPreCode::EnablePiece(bool enable)
{
    // The file list is not among these, so another piece can still be chosen when the current one
    // cannot be shown.
    SWnd* controls[] = {m_fileName, m_name, m_objects, m_code, m_delete, m_rename};
    for (SWnd* control : controls) {
        if (control)
            control->Enable(enable);
    }
}

void PDlgVcgPreCode::LoadCode()
{
    // Setting the fields can raise the same change messages as typing. Without this flag SaveCode
    // could write half-filled fields over the selected file.
    m_loading = true;
    if (m_fileName)
        m_fileName->SetText("");
    if (m_name)
        m_name->SetText("");
    ShowText(m_objects, "");
    ShowText(m_code, "");
    // Blank and disabled is the starting state; only a file that was read and parsed fills and
    // enables the fields again.
    EnablePiece(false);
    std::string bytes;
    PPreCodePiece piece;
    SString path = GetFilePath();
    if (!path.IsEmpty() && ReadFileBytes(path, &bytes) && ParsePiece(bytes, &piece)) {
        // m_files needs no check here: GetFilePath gives a path only when the list exists and has
        // a selection.
        if (m_fileName)
            m_fileName->SetText(TextOf(m_files->GetSelectedText()));
        if (m_name)
            m_name->SetText(TextOf(piece.name));
        SString objects;
        for (int i = 0; i < piece.objects.GetCount(); i++) {
            if (i > 0)
                objects += "\r\n";
            objects += piece.objects.Get(i);
        }
        ShowText(m_objects, objects);
        ShowText(m_code, piece.code);
        EnablePiece(true);
    }
    m_loading = false;
}

void PDlgVcgPreCode::ReportSaveFailure()
{
    // One box per dialog: every keystroke saves, and a box per key would
    // make the dialog unusable.
    if (m_reportedFailures++ > 0)
        return;
    ShowSdkMessageBox(GetHandle(), "The predefined code could not be saved.", "Predefined Code",
                      MB_OK | MB_ICONEXCLAMATION);
}

bool PDlgVcgPreCode::SaveCode()
{
    SString path = GetFilePath();
    // Having no file selected, or being in the middle of a load, is no failure to report.
    if (path.IsEmpty() || m_loading)
        return false;
    std::string bytes = FormatPiece(m_name ? m_name->GetText() : SString(""),
                                    m_objects ? m_objects->GetAllText() : SString(""),
                                    m_code ? m_code->GetAllText() : SString(""));
    SFileSave out(TextOf(path));
    // The order matters: Commit is reached only when the file is open and the full number of bytes
    // was written.
    bool saved = out.IsOpen() && out.Write(bytes.data(), int(bytes.size())) == int(bytes.size()) && out.Commit();
    if (!saved)
        ReportSaveFailure();
    return saved;
}

void PDlgVcgPreCode::NewFile()
{
    if (!m_host)
        return;
    SString folder = m_host->GetUserPreCodeFolder();
    m_disk.CreateFolder(TextOf(folder), true);
    SString path = m_disk.GetTempFile(TextOf(folder), "new", "pc");
    if (path.IsEmpty()) {
        ReportSaveFailure();
        return;
    }
    // Even an empty piece has its header, an empty name line and the count 0, so ParsePiece
    // accepts it and the fields become enabled.
    std::string bytes = FormatPiece("", "", "");
    SFileSave out(TextOf(path));
    if (!out.IsOpen() || out.Write(bytes.data(), int(bytes.size())) != int(bytes.size()) || !out.Commit()) {
        // Removes what was left under the new name, so a later refill does not list a file without
        // a piece in it.
        m_disk.DeleteFile(TextOf(path));
        ReportSaveFailure();
        return;
    }
    // Refilling selects the new piece by its name and loads it.
    FillFiles(TextOf(NameOfPath(path)));
}

void PDlgVcgPreCode::DeleteFile()
{
    SString path = GetFilePath();
    if (path.IsEmpty())
        return;
    m_disk.DeleteFile(TextOf(path));
    // The empty name selects the first of the remaining pieces, if there is one.
    FillFiles("");
}

// The piece keeps its folder: a piece in a subfolder is renamed there.
void PDlgVcgPreCode::RenameFile()
{
    SString path = GetFilePath();
    if (path.IsEmpty() || !m_fileName || !m_files)
        return;
    SString name = m_fileName->GetText();
    SString fileName = name + ".pc";
    if (!fileName.IsFileName())
        return;
    SString target = FolderOfPath(path) + fileName;
    if (!m_disk.RenameFile(TextOf(path), TextOf(target)))
        return;
    // Item text and path change together, and only after the rename on disk succeeded. That keeps
    // m_paths in step with the list, and the next save goes to the new file.
    int item = m_files->GetCurSel();
    m_files->SetItemText(item, TextOf(name));
    *m_paths.ElementAt(item)[0] = target;
}

LRESULT PDlgVcgPreCode::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    SWnd* sender = reinterpret_cast<SWnd*>(wParam);
    switch (msg) {
    case SWM_MODAL_START:
        // FillFiles works through the pointers found here, so the lookup comes first.
        FindControls();
        FillFiles("");
        break;
    case SWM_MODAL_ENTER:
        // Enter is answered here and does not reach the base class.
        return -1;
    case SCM_BUTTON + 1: {
        int id = sender ? sender->GetId() : 0;
        if (id == kNewFileId)
            NewFile();
        else if (id == kDeleteFileId)
            DeleteFile();
        else if (id == kRenameId)
            RenameFile();
        break;
    }
    case SVM_CHANGED:
        // A change in a text box saves the piece at once; there is no separate save button.
        SaveCode();
        break;
    case SCM_COMBO + 1:
        if (sender && sender == m_files)
            LoadCode();
        break;
    case SCM_EDIT + 1:
        // The file name box is left out because its text is no part of the piece; it takes effect
        // through the rename button.
        if (sender && sender->GetId() != kFileNameId)
            SaveCode();
        break;
    default:
        break;
    }
    return SDialog::OnMessage(msg, wParam, lParam);
}
