/*
 * Shows error records and visual code messages as rows of a report list and leads from a row back
 * to the place it names. Both kinds of input end in AddRow, which puts the texts in the cells and
 * the full path in an array parallel to the rows. The cells are also the data for opening: the
 * image index gives the row's type, the Line text its line, and the Source text of a visual row
 * its class, object and routine. A change to how these texts are written therefore needs the
 * matching change where they are read. The owner window does the navigating.
 */
#include "PWndAlerts.h"

#include <stdlib.h>

#include "PBug.h"
#include "PDoc.h"
#include "PResourceCtrl.h"
#include "PWndApp.h"
#include "SFileMem.h"
#include "SPath.h"
#include "SStringParser.h"
#include "SVersettaCtrl.h"
#include "SdkInstance.h"
#include "SdkMessages.h"

namespace {

const int kListId = 1;
const int kFileImage = 176;
const int kSourceImage = 177;
const char kGeneratedSource[] = "VisualCodeGenerator.src";

}  // namespace

PWndAlerts::PWndAlerts(PWndApp* owner) : m_owner(owner)
{
}

PWndAlerts::~PWndAlerts()
{
    Destroy();
}

bool PWndAlerts::IsVisualRecord(const PBug& bug)
{
    // Instructions count from 1 in a record, so 0 means that it names none.
    return bug.Instruction > 0 && !bug.FunctionName.IsEmpty();
}

bool PWndAlerts::SplitVisualSource(const char* source, SString* className, SString* object, SString* routine)
{
    SStringParser parts;
    // The quote character is meant to keep a dot inside a quoted name from splitting it. A null
    // source is parsed as empty text.
    int count = parts.SetAndParse(source ? source : "", ".", SPL_QUOTE, '"', nullptr);
    // Two parts are class and routine, three are class, object and routine: "A.B.C()" gives A, B
    // and C. With fewer than two the outputs are left untouched.
    if (count < 2)
        return false;
    *className = parts.Get(0);
    *object = count == 2 ? SString() : parts.Get(1);
    SString last = parts.Get(count == 2 ? 1 : 2);
    // The routine's "()".
    *routine = last.GetLength() >= 2 ? last.Left(last.GetLength() - 2) : SString();
    return true;
}

// ---------------------------------------------------------------- the pane

LRESULT PWndAlerts::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        Build();
        break;
    case WM_SIZE: {
        // The base class handles the new size before the columns are fitted, and its result is the
        // one returned.
        LRESULT result = SWnd::OnMessage(msg, wParam, lParam);
        FitColumns();
        return result;
    }
    case SCM_EXLIST:
        // Enter opens the first selected row. With no selection, -1 is passed, which OpenRow
        // ignores.
        if (reinterpret_cast<SWnd*>(wParam) == &m_list && lParam == VK_RETURN) {
            SArray<int> selected;
            m_list.GetSelectedItems(&selected);
            OpenRow(selected.GetCount() > 0 ? selected.Get(0) : -1);
            return 0;
        }
        break;
    case SCM_EXLIST + 3:
        if (reinterpret_cast<SWnd*>(wParam) == &m_list) {
            // This notification carries the row itself in lParam, so the selection is not asked.
            OpenRow(static_cast<int>(lParam));
            return 0;
        }
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

void PWndAlerts::Build()
{
    LoadImages();
    RECT client;
    GetClientRect(&client);
    m_list.Create(nullptr, WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 0, &client, GetHandle(),
                  kListId);
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // The image list has to be filled by now, since each row's type doubles as its index in it.
    m_list.SetImageList(m_images.GetHandle(), true);
    m_list.SetAnchor(68);
    m_list.InsertColumn(COLUMN_MESSAGE, "Message", 100);
    m_list.InsertColumn(COLUMN_SOURCE, "Source", 100);
    m_list.InsertColumn(COLUMN_LINE, "Line", 100, LVCFMT_CENTER);
    // A fourth column without a title; no row writes text to it, and the Column enum does not name
    // it.
    m_list.InsertColumn(3, "", 100);
    FitColumns();
}

// The pictures come from the module that holds the IDE's images: the
// program itself unless the main window was given another.
void PWndAlerts::LoadImages()
{
    m_images.Create(16, 16, ILC_COLOR32);
    HINSTANCE module = m_owner ? m_owner->GetResourceModule() : nullptr;
    if (!module)
        module = GetInstanceHandle();
    // The order gives the image indexes: the file picture comes first for ROW_FILE (0), the source
    // picture second for ROW_SOURCE (1).
    const int pictures[] = {kFileImage, kSourceImage};
    for (int id : pictures) {
        SFileMem picture;
        picture.New(0);
        if (!LoadResourceToFile("BINARY", module, static_cast<WORD>(id), &picture))
            continue;
        picture.Begin();
        m_images.AddImageFile(&picture, false);
    }
}

void PWndAlerts::FitColumns()
{
    // WM_SIZE can arrive before Build has created the list.
    if (m_list.GetHandle())
        m_list.AutoSizeColumns();
}

void PWndAlerts::Clear()
{
    // Rows and paths are emptied together, because a row number is also the index of its path.
    m_list.DeleteAllItems();
    m_paths.RemoveAll();
}

// ---------------------------------------------------------------- rows

void PWndAlerts::AddRow(int type, const SString& message, const SString& source, int line, const SString& path)
{
    // The new row goes to the end, just as its path is added to the end of m_paths, so both get
    // the same index.
    int row = m_list.GetItemCount();
    m_list.InsertItem(row, type, TextOf(message));
    m_list.SetItemText(row, COLUMN_SOURCE, TextOf(source));
    m_list.SetItemText(row, COLUMN_LINE, TextOf(IntToString(line)));
    m_paths.Add(path);
}

SString PWndAlerts::GetSourceText(const SString& file) const
{
    if (file.IsEmpty() || !m_owner)
        return file;
    SString folder = m_owner->GetResourceCtrl()->GetKindFolder(RESOURCE_SOURCE);
    SPath path(TextOf(file));
    // A file directly in the source folder is shown by its name alone; the comparison ignores
    // case. A file elsewhere keeps its full path, so that equal names can be told apart.
    if (!folder.IsEmpty() && SString(path.GetRootAndFolder()).CompareNoCase(TextOf(folder)) == 0)
        return path.GetFile();
    return file;
}

void PWndAlerts::AddBug(const PBug& bug)
{
    // A record without a code carries its whole message in its name (the
    // visual code's rebuild reports unreadable lines so).
    SString text = m_owner ? m_owner->GetErrorText(bug.Code, TextOf(bug.Name)) : SString();
    // Code 12 gives "12: " and the table's text, while code 0 shows the name without a number.
    SString message = bug.Code == 0 ? bug.Name : IntToString(bug.Code) + ": " + TextOf(text);
    SString file = bug.File.Get();
    if (IsVisualRecord(bug)) {
        SString source = bug.ClassName + "." +
                         (bug.ObjectName.IsEmpty() ? SString() : bug.ObjectName + ".") + TextOf(bug.FunctionName) +
                         "()";
        // The record's instruction already counts from 1 and is shown as it is.
        AddRow(ROW_VISUAL, message, source, bug.Instruction, file);
        return;
    }
    AddRow(bug.Kind == PBug::KIND_FILE ? ROW_FILE : ROW_SOURCE, message, GetSourceText(file), bug.Line, file);
}

void PWndAlerts::AddVisualMessage(const char* message, const char* className, const char* object,
                                  const char* routine, int instruction)
{
    SString source = SString(className ? className : "") + "." +
                     (object && *object ? SString(object) + "." : SString()) + (routine ? routine : "") + "()";
    // The index counts from 0 and the Line column from 1, so index 4 shows as 5. OpenVisualRow
    // subtracts the 1 again. The path stays empty, as the names in the Source text locate the row.
    AddRow(ROW_VISUAL, SString(message ? message : ""), source, instruction + 1, SString());
}

// ---------------------------------------------------------------- opening

void PWndAlerts::OpenRow(int row)
{
    if (!m_owner || row < 0 || row >= m_list.GetItemCount())
        return;
    // The line is not stored apart from the list; it is read back from the cell that AddRow
    // filled.
    int line = atoi(TextOf(m_list.GetItemText(row, COLUMN_LINE)));
    switch (m_list.GetItemImage(row)) {
    case ROW_SOURCE: OpenSourceRow(row, line); break;
    case ROW_VISUAL: OpenVisualRow(row, line); break;
    // A ROW_FILE row ends here: it is shown, but opening it does nothing.
    default: break;
    }
}

void PWndAlerts::OpenSourceRow(int row, int line)
{
    SString path = m_paths.Get(row);
    if (path.IsEmpty())
        return;
    PDoc* document = m_owner->ShowSourcePath(TextOf(path));
    SVersettaCtrl* editor = document ? document->GetTextEditor() : nullptr;
    if (!editor) {
        // The generated source of the visual code is kept in the res folder
        // under another name.
        SString target = path;
        if (SPath(TextOf(path)).GetFile().CompareNoCase(kGeneratedSource) == 0)
            target = m_owner->GetResourceFolder() + "vcg\\source.dat";
        // Only a file that exists on disk is handed to the external editor.
        if (m_disk.IsFile(TextOf(target)))
            m_owner->OpenInExternalEditor(TextOf(target), line);
        return;
    }
    // A record can name no line, or one past the end if the text has become shorter. The document
    // is then shown with its caret where it was.
    if (line <= 0 || line > editor->GetLineCount())
        return;
    // ShowBugs marks the lines too, but this document may have been opened only by this call.
    m_owner->MarkErrorLines();
    // A document opened just now takes its scroll range from its first paint.
    editor->Redraw();
    // The row counts lines from 1, the editor from 0.
    editor->SetSelection(line - 1, 0, line - 1, 0);
    editor->ShowLine(line - 1);
    editor->SetFocus();
}

void PWndAlerts::OpenVisualRow(int row, int line)
{
    if (!m_owner->GetProject()->IsOpen())
        return;
    SString className, object, routine;
    // A Source text without at least a class and a routine names no place, so nothing opens.
    if (!SplitVisualSource(TextOf(m_list.GetItemText(row, COLUMN_SOURCE)), &className, &object, &routine))
        return;
    m_owner->ShowVisualPlace(TextOf(className), TextOf(object), TextOf(routine), line - 1);
}
