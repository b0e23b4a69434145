/*
 * Edits a file of names and values as a two-column grid. ReadRows splits the file into rows,
 * AddRow puts them in the table, and GetRows with WriteRows takes them back out. A line that is
 * not a name followed by a value becomes a raw row: its whole text sits in the name column, its
 * row data holds kRawMark, and it is saved as it was read. Numbering skips raw rows, and CanCommit
 * can turn one into an ordinary row. After AddRow the caller must call RefreshLayout.
 */
#include "PIdEditor.h"

#include <cstdlib>

#include "NameRules.h"
#include "SFile.h"
#include "SMenu.h"
#include "SdkMessages.h"

namespace {

const char kRawMark[] = "raw";
const int kMaxFreeValue = 9999;

// The name of a line the editor understands: identifier characters only.
// "ID_" alone counts, as Insert Row writes it.
bool IsNameWord(const std::string& word)
{
    if (word.empty())
        return false;
    for (char ch : word) {
        if (!IsIdentifierChar(ch))
            return false;
    }
    return true;
}

// A line is a name, blanks, and a value whose blanks are tidied (kept only
// between two identifier characters or inside double quotes); anything
// else is kept as written.
PIdEditor::Row RowOfLine(const std::string& line)
{
    PIdEditor::Row row;
    size_t start = line.find_first_not_of(" \t");
    size_t separator = line.find_first_of(" \t", start);
    // With no separator there is no value to look for; npos is passed on and makes the line raw
    // below.
    size_t valueStart = separator == std::string::npos ? separator : line.find_first_not_of(" \t", separator);
    std::string name = start == std::string::npos ? "" : line.substr(start, separator - start);
    // "ID_A  1 + 2" gives the name "ID_A" and the value "1+2". "#define ID_A 1" stays raw because
    // "#" is no identifier character, and so does "ID_A" alone, having no value.
    if (valueStart == std::string::npos || !IsNameWord(name)) {
        row.raw = true;
        row.name = line;
        return row;
    }
    SString value;
    value.Set(line.data() + valueStart, int(line.size() - valueStart));
    value.RemoveUselessSpaces(true, "");
    row.name = name;
    row.value.assign(value.GetBuffer() ? value.GetBuffer() : "", size_t(value.GetLength()));
    return row;
}

bool IsBlankLine(const std::string& line)
{
    return line.find_first_not_of(" \t") == std::string::npos;
}

// A short write counts as a failure. Empty text succeeds without touching the stream.
bool WriteAll(SFile* stream, const std::string& text)
{
    return text.empty() || stream->WriteBytes(text.data(), int(text.size())) == int(text.size());
}

}  // namespace

// ---------------------------------------------------------------- the file

bool PIdEditor::ReadRows(SFile* stream, std::vector<Row>* rows)
{
    rows->clear();
    if (!stream)
        return false;
    std::string bytes;
    char buffer[4096];
    for (;;) {
        int got = stream->ReadBytes(buffer, int(sizeof(buffer)));
        if (got < 0)
            return false;
        if (got == 0)
            break;
        bytes.append(buffer, size_t(got));
    }
    // A read of 0 bytes ends the loop, but only the stream's end makes it a success; stopping
    // earlier would pass off part of a file as the whole.
    if (!stream->IsEnd())
        return false;
    std::string line;
    // Runs one step past the last byte and acts as if a line feed stood there, so a last line
    // without a line end is kept too. Blank lines are dropped and so vanish when the file is
    // saved.
    for (size_t i = 0; i <= bytes.size(); i++) {
        bool end = i == bytes.size();
        char ch = end ? '\n' : bytes[i];
        if (ch == '\r')
            continue;
        if (ch != '\n') {
            line += ch;
            continue;
        }
        if (!IsBlankLine(line))
            rows->push_back(RowOfLine(line));
        line.clear();
    }
    return true;
}

std::string PIdEditor::FormatRow(const Row& row)
{
    if (row.raw)
        return row.name;
    // The blank added here separates name and value even when the name is too long for padding.
    // For shorter names the text is filled up to kValueColumn - 1 characters, so the values line
    // up.
    std::string text = row.name + " ";
    if (row.name.size() < size_t(kValueColumn - 2))
        text.append(size_t(kValueColumn - 2) - row.name.size(), ' ');
    return text + row.value;
}

bool PIdEditor::WriteRows(SFile* stream, const std::vector<Row>& rows)
{
    if (!stream)
        return false;
    // Stops at the first failed write; the rows before it are already in the stream.
    for (const Row& row : rows) {
        if (!WriteAll(stream, FormatRow(row) + "\r\n"))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- the grid

PIdEditor::PIdEditor() {}

PIdEditor::~PIdEditor() {}

void PIdEditor::SetupColumns()
{
    New();
    InsertColumn(0, "Name", kNameWidth);
    InsertColumn(1, "Value", kNameWidth);
    FitValueColumn();
}

void PIdEditor::FitValueColumn()
{
    if (GetColumnCount() < 2 || !GetHandle())
        return;
    RECT client = {};
    GetClientRect(&client);
    int width = int(client.right - client.left) - kNameWidth;
    // A grid narrower than the name column gives a negative rest, which is taken as 0.
    SetColumnWidth(1, width > 0 ? width : 0);
}

// Straight into the table: a file of thousands of rows must not repaint
// the grid once per row. RefreshLayout follows.
void PIdEditor::AddRow(const Row& row)
{
    STable* table = GetTable();
    int at = table->InsertItem(-1);
    if (SString* name = table->GetValuePtr(0, at))
        *name = row.name.c_str();
    if (SString* value = table->GetValuePtr(1, at))
        *value = row.value.c_str();
    table->SetStyle("1", at, "halign", "right");
    // The mark is what tells IsRawRow, and through it saving and numbering, that this row is a
    // whole line.
    if (row.raw)
        table->SetItemData(at, kRawMark);
}

void PIdEditor::RefreshLayout()
{
    // The base class is called directly; this class's own WM_SIZE handling would only fit the
    // column a second time.
    FitValueColumn();
    // The spreadsheet's own handling of a new size sets its scroll ranges.
    SSpreadCtrl::OnMessage(WM_SIZE, 0, 0);
}

bool PIdEditor::IsRawRow(int row) const
{
    return GetRowData(row) == kRawMark;
}

bool PIdEditor::LoadFile(SFile* stream)
{
    std::vector<Row> rows;
    // The file is read completely before the grid is touched. SetupColumns then runs in either
    // case, so after a failed read the grid is empty instead of showing the previous file.
    bool read = ReadRows(stream, &rows);
    SetupColumns();
    if (!read)
        return false;
    for (const Row& row : rows)
        AddRow(row);
    RefreshLayout();
    return true;
}

std::vector<PIdEditor::Row> PIdEditor::GetRows() const
{
    std::vector<Row> rows;
    for (int i = 0; i < GetRowCount(); i++) {
        Row row;
        SString name = GetCellValue(0, i);
        SString value = GetCellValue(1, i);
        row.name.assign(name.GetBuffer() ? name.GetBuffer() : "", size_t(name.GetLength()));
        row.value.assign(value.GetBuffer() ? value.GetBuffer() : "", size_t(value.GetLength()));
        row.raw = IsRawRow(i);
        rows.push_back(row);
    }
    return rows;
}

bool PIdEditor::SaveFile(SFile* stream)
{
    return WriteRows(stream, GetRows());
}

// Returns the lowest number from 1 to kMaxFreeValue that no ordinary row uses: with 1, 2 and 4
// taken it is 3. It returns 0 when all are taken.
int PIdEditor::GetFreeValue() const
{
    // One element more than the highest value, so that a value can be its own index; element 0 is
    // not used.
    std::vector<bool> used(size_t(kMaxFreeValue) + 1, false);
    for (int i = 0; i < GetRowCount(); i++) {
        if (IsRawRow(i))
            continue;
        // Text that does not start with a number reads as 0 and, like a number out of range,
        // reserves nothing.
        int value = atoi(GetCellValue(1, i).GetBuffer() ? GetCellValue(1, i).GetBuffer() : "");
        if (value >= 1 && value <= kMaxFreeValue)
            used[size_t(value)] = true;
    }
    for (int value = 1; value <= kMaxFreeValue; value++) {
        if (!used[size_t(value)])
            return value;
    }
    return 0;
}

// ---------------------------------------------------------------- commands

void PIdEditor::InsertIdentifier()
{
    Row row;
    row.name = "ID_";
    row.value = std::to_string(GetFreeValue());
    AddRow(row);
    RefreshLayout();
    NotifyParent(0, this);
}

void PIdEditor::SortByName()
{
    Sort(0, false, true, -1);
    NotifyParent(0, this);
}

// Kept lines are no identifiers: they take no number.
void PIdEditor::GenerateValues()
{
    // Old values are overwritten in the grid's present order, so sorting first changes who gets
    // which number. With a raw row between two identifiers, these get 1 and 2.
    int next = 1;
    for (int i = 0; i < GetRowCount(); i++) {
        if (IsRawRow(i))
            continue;
        SetCellsValue(1, i, std::to_string(next++).c_str(), 1, 1);
    }
    Redraw();
    NotifyParent(0, this);
}

// A name must be an identifier. A kept line takes any text as it stands,
// and becomes an identifier's row once it holds a name and gets a value.
bool PIdEditor::CanCommit(int column, int row, const SString& text)
{
    const char* typed = text.GetBuffer() ? text.GetBuffer() : "";
    // In an ordinary row only the name is checked; the value may be any text.
    if (!IsRawRow(row))
        return column != 0 || IsIdentifier(typed);
    if (column == 0)
        return true;
    if (!IsIdentifier(GetCellValue(0, row).GetBuffer() ? GetCellValue(0, row).GetBuffer() : ""))
        return false;
    // The mark has to go when a value is accepted: FormatRow writes only the name column of a raw
    // row, so the value would be missing from the saved file.
    SetRowData(row, "");
    SetCellsAttribute(1, row, "halign", "right", 1, 1);
    return true;
}

LRESULT PIdEditor::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED: {
        // The base class goes first, and a nonzero result is passed on before the menu is touched.
        LRESULT refused = SSpreadCtrl::OnMessage(msg, wParam, lParam);
        if (refused)
            return refused;
        SMenu* menu = GetContextMenu();
        // Loading and saving know exactly two columns, name and value, so the commands that change
        // columns are taken out.
        menu->RemoveItem(MENU_INSERT_COLUMN);
        menu->RemoveItem(MENU_DELETE_COLUMN);
        menu->InsertSeparator(0, -1);
        menu->InsertItem(MENU_SORT, "Sort", -1, -1, 0, false, false);
        menu->InsertItem(MENU_GENERATE_VALUES, "Generate Values", -1, -1, 0, false, false);
        return 0;
    }
    case WM_SIZE:
        FitValueColumn();
        break;
    case SCM_MENU:
        if (reinterpret_cast<SMenu*>(wParam) != GetContextMenu())
            break;
        if (lParam == MENU_INSERT_ROW) {
            InsertIdentifier();
            // Returns here so that the base class does not handle the same command after the row
            // was added. The other commands go on to it.
            return 0;
        }
        if (lParam == MENU_SORT)
            SortByName();
        else if (lParam == MENU_GENERATE_VALUES)
            GenerateValues();
        break;
    }
    return SSpreadCtrl::OnMessage(msg, wParam, lParam);
}
