/*
 * Connects script calls on a spreadsheet grid to the SDK control that does the work. The member
 * rows describe names, parameters and answers, and a parallel handler table carries a call from
 * its row number to a small function. A handler reads its arguments by position, calls the grid
 * through self.Ctrl() and stores an answer in result. Its own bool says whether the call went
 * through, not what the grid answered. Loading and saving pass through two shared stream helpers.
 * Handlers rely on a window object being present, since Ctrl() dereferences it.
 */
#include "PObjSpread.h"

#include "ArraySupport.h"
#include "ColorConversion.h"
#include "ControlClassMembers.h"
#include "ControlColors.h"
#include "ControlEventRows.h"
#include "PApp.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SFileSave.h"

namespace {

typedef PObjSpread P;

const PMemberParam kCell[] = {Param(TYPE_INTEGER, "col"), Param(TYPE_INTEGER, "row")};
// An omitted end corner arrives as -1 in both coordinates and is passed on unchanged, so the grid
// decides what it covers.
const PMemberParam kRange[] = {Param(TYPE_INTEGER, "col1"), Param(TYPE_INTEGER, "row1"),
                               IntParam("col2", "-1", -1), IntParam("row2", "-1", -1)};
const PMemberParam kCol[] = {Param(TYPE_INTEGER, "col")};
const PMemberParam kRow[] = {Param(TYPE_INTEGER, "row")};
const PMemberParam kDeleteRow[] = {Param(TYPE_INTEGER, "row"), IntParam("count", "1", 1)};
// The colour is an output argument and comes first, which puts column and row at 1 and 2. The
// setters have them at 0 and 1, so the two lists cannot be swapped.
const PMemberParam kGetCellColor[] = {Param(TYPE_COLOR, "color"), Param(TYPE_INTEGER, "col"),
                                      Param(TYPE_INTEGER, "row")};
// SetCellColor reads the colour at 2 and the block size at 3 and 4. Without the counts the block
// is 1 by 1, a single cell.
const PMemberParam kSetCellColor[] = {Param(TYPE_INTEGER, "col"), Param(TYPE_INTEGER, "row"),
                                      Param(TYPE_COLOR, "color"), IntParam("colCount", "1", 1),
                                      IntParam("rowCount", "1", 1)};
const PMemberParam kCellName[] = {Param(TYPE_INTEGER, "col"), Param(TYPE_INTEGER, "row"),
                                  Param(TYPE_STRING, "name")};
const PMemberParam kColName[] = {Param(TYPE_INTEGER, "col"), Param(TYPE_STRING, "name")};
const PMemberParam kRowName[] = {Param(TYPE_INTEGER, "row"), Param(TYPE_STRING, "name")};
const PMemberParam kSelIndex[] = {IntParam("index", "-1", -1)};
const PMemberParam kInsertCol[] = {IntParam("col", "-1", -1), TextParam(TYPE_STRING, "title", ""),
                                   IntParam("width", "0", 0)};
const PMemberParam kInsertRow[] = {IntParam("row", "-1", -1)};
// The load and save lists differ in argument 0 and in the name of the flag. The flag must stay at
// 1 and the separator at 2, because LoadStream and SaveStream read them by those numbers whichever
// member was called.
const PMemberParam kLoadFile[] = {Param(TYPE_FILE, "file"), IntParam("loadData", "true", 1, "bool"),
                                  TextParam(TYPE_STRING, "sepChar", "")};
const PMemberParam kLoadPath[] = {Param(TYPE_STRING, "path"), IntParam("loadData", "true", 1, "bool"),
                                  TextParam(TYPE_STRING, "sepChar", "")};
const PMemberParam kLoadResource[] = {Param(TYPE_STRING, "name", "@table"), IntParam("loadData", "true", 1, "bool"),
                                      TextParam(TYPE_STRING, "sepChar", "")};
const PMemberParam kSaveFile[] = {Param(TYPE_FILE, "file"), IntParam("saveData", "true", 1, "bool"),
                                  TextParam(TYPE_STRING, "sepChar", "")};
const PMemberParam kSavePath[] = {Param(TYPE_STRING, "path"), IntParam("saveData", "true", 1, "bool"),
                                  TextParam(TYPE_STRING, "sepChar", "")};
const PMemberParam kCellData[] = {Param(TYPE_INTEGER, "col"), Param(TYPE_INTEGER, "row"),
                                  TextParam(TYPE_STRING, "data", ""), IntParam("colCount", "1", 1),
                                  IntParam("rowCount", "1", 1)};
const PMemberParam kCellValue[] = {Param(TYPE_INTEGER, "col"), Param(TYPE_INTEGER, "row"),
                                   TextParam(TYPE_STRING, "value", ""), IntParam("colCount", "1", 1),
                                   IntParam("rowCount", "1", 1)};
const PMemberParam kCellStyle[] = {Param(TYPE_INTEGER, "col"), Param(TYPE_INTEGER, "row"),
                                   Param(TYPE_STRING, "name"), Param(TYPE_STRING, "value")};
const PMemberParam kColData[] = {Param(TYPE_INTEGER, "col"), Param(TYPE_STRING, "data")};
const PMemberParam kColStyle[] = {Param(TYPE_INTEGER, "col"), Param(TYPE_STRING, "name"),
                                  Param(TYPE_STRING, "value")};
const PMemberParam kColTitle[] = {Param(TYPE_INTEGER, "col"), Param(TYPE_STRING, "title")};
const PMemberParam kColWidth[] = {Param(TYPE_INTEGER, "col"), IntParam("width", "0", 0)};
const PMemberParam kRowData[] = {Param(TYPE_INTEGER, "row"), Param(TYPE_STRING, "data")};
const PMemberParam kRowHeight[] = {Param(TYPE_INTEGER, "row"), IntParam("height", "0", 0)};
const PMemberParam kRowStyle[] = {Param(TYPE_INTEGER, "row"), Param(TYPE_STRING, "name"),
                                  Param(TYPE_STRING, "value")};
const PMemberParam kData[] = {Param(TYPE_STRING, "data")};
const PMemberParam kValue[] = {Param(TYPE_STRING, "value")};

// A row's position is its member number: it must equal the value in the class's enum, and for
// methods also the slot in kHandlers. The methods come first and the events last, so that
// P::ON_BUTTON is both the first event and the number of methods. A new method therefore goes
// before kOnButtonRow, in the rows, the enum and the handlers alike.
const PMemberRow kRows[] = {
    Method("AddRangeSel", TYPE_VOID, nullptr, kRange),
    Method("AddSel", TYPE_VOID, nullptr, kCell),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("DeleteCol", TYPE_VOID, nullptr, kCol),
    Method("DeleteRow", TYPE_VOID, nullptr, kDeleteRow),
    Method("GetCellBackColor", TYPE_INTEGER, "bool", kGetCellColor),
    Method("GetCellCount", TYPE_INTEGER),
    Method("GetCellTextColor", TYPE_INTEGER, "bool", kGetCellColor),
    Method("GetCellData", TYPE_STRING, nullptr, kCell),
    Method("GetCellStyle", TYPE_STRING, nullptr, kCellName),
    Method("GetCellValue", TYPE_STRING, nullptr, kCell),
    Method("GetColCount", TYPE_INTEGER),
    Method("GetColData", TYPE_STRING, nullptr, kCol),
    Method("GetColStyle", TYPE_STRING, nullptr, kColName),
    Method("GetColTitle", TYPE_STRING, nullptr, kCol),
    Method("GetColWidth", TYPE_INTEGER, nullptr, kCol),
    Method("GetGridWidth", TYPE_INTEGER),
    Method("GetHeaderWidth", TYPE_INTEGER),
    Method("GetRowCount", TYPE_INTEGER),
    Method("GetRowData", TYPE_STRING, nullptr, kRow),
    Method("GetRowHeight", TYPE_INTEGER, nullptr, kRow),
    Method("GetRowStyle", TYPE_STRING, nullptr, kRowName),
    Method("GetSelCol", TYPE_INTEGER, nullptr, kSelIndex),
    Method("GetSelCount", TYPE_INTEGER),
    Method("GetSelRow", TYPE_INTEGER, nullptr, kSelIndex),
    Method("InsertCol", TYPE_INTEGER, nullptr, kInsertCol),
    Method("InsertRow", TYPE_INTEGER, nullptr, kInsertRow),
    Method("IsSel", TYPE_INTEGER, nullptr, kCell),
    Method("LoadFile", TYPE_INTEGER, "bool", kLoadFile),
    Method("LoadPath", TYPE_INTEGER, "bool", kLoadPath),
    Method("LoadResource", TYPE_INTEGER, "bool", kLoadResource),
    Method("New", TYPE_VOID),
    Method("ResetRows", TYPE_VOID),
    Method("SaveFile", TYPE_INTEGER, "bool", kSaveFile),
    Method("SavePath", TYPE_INTEGER, "bool", kSavePath),
    Method("SetCellBackColor", TYPE_INTEGER, "bool", kSetCellColor),
    Method("SetCellTextColor", TYPE_INTEGER, "bool", kSetCellColor),
    Method("SetCellData", TYPE_VOID, nullptr, kCellData),
    Method("SetCellStyle", TYPE_VOID, nullptr, kCellStyle),
    Method("SetCellValue", TYPE_VOID, nullptr, kCellValue),
    Method("SetColData", TYPE_VOID, nullptr, kColData),
    Method("SetColStyle", TYPE_VOID, nullptr, kColStyle),
    Method("SetColTitle", TYPE_VOID, nullptr, kColTitle),
    Method("SetColWidth", TYPE_VOID, nullptr, kColWidth),
    Method("SetRangeSel", TYPE_VOID, nullptr, kRange),
    Method("SetRowData", TYPE_VOID, nullptr, kRowData),
    Method("SetRowHeight", TYPE_VOID, nullptr, kRowHeight),
    Method("SetRowStyle", TYPE_VOID, nullptr, kRowStyle),
    Method("SetSel", TYPE_VOID, nullptr, kCell),
    Method("SetSelCellData", TYPE_VOID, nullptr, kData),
    Method("SetSelCellValue", TYPE_VOID, nullptr, kValue),
    Method("SubSel", TYPE_VOID, nullptr, kCell),
    Method("SubRangeSel", TYPE_VOID, nullptr, kRange),
    kOnButtonRow,
    Event("OnChange", TYPE_VOID),
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
};
// 54 methods and 6 events make 60 rows. The check catches a missing or extra row, but two rows in
// swapped places still compile.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// The separator of the separated-text form; 0 for the native format.
char Separator(const ArgCell* args, int i)
{
    // Only the first character counts: a script that passes "||" gets '|' as its separator.
    return TextArg(args, i)[0];
}

// Whether the rectangle the range members would cover stays within the
// limit. A start outside the grid makes the member do nothing anyway.
bool RangeWithinLimit(const SSpreadCtrl& grid, const ArgCell* args)
{
    // The count is taken from the same four arguments the selection call will get, so both speak
    // of the same rectangle. The limit itself is allowed: 1000 columns by 1000 rows is 1000000
    // cells and passes, while 1001 by 1000 is 1001000 and is refused. Asking for the count first
    // keeps an enormous range from reaching the selection code at all.
    return grid.GetRangeCellCount(ArgLow32(args, 0), ArgLow32(args, 1), ArgLow32(args, 2), ArgLow32(args, 3)) <=
           P::kMaxRangeCells;
}

bool AddRangeSel(P& self, ArgCell* args, void** result)
{
    // An oversized range is skipped as a whole, not cut down to the limit. The handler still
    // returns true, so the script runs on, and as the member is void the only sign of a refusal is
    // an unchanged selection.
    if (RangeWithinLimit(self.Ctrl(), args))
        self.Ctrl().AddRangeSel(ArgLow32(args, 0), ArgLow32(args, 1), ArgLow32(args, 2), ArgLow32(args, 3));
    return true;
}

bool SetRangeSel(P& self, ArgCell* args, void** result)
{
    // The limit is tested before the grid is touched, so a refused range leaves the earlier
    // selection standing instead of clearing it.
    if (RangeWithinLimit(self.Ctrl(), args))
        self.Ctrl().SetRangeSel(ArgLow32(args, 0), ArgLow32(args, 1), ArgLow32(args, 2), ArgLow32(args, 3));
    return true;
}

bool SubRangeSel(P& self, ArgCell* args, void** result)
{
    // Removing is limited like adding. A larger area has to be taken out in several calls, each
    // within the limit.
    if (RangeWithinLimit(self.Ctrl(), args))
        self.Ctrl().SubRangeSel(ArgLow32(args, 0), ArgLow32(args, 1), ArgLow32(args, 2), ArgLow32(args, 3));
    return true;
}

// A cell already selected stays as it is, and the current cell with it.
bool AddSel(P& self, ArgCell* args, void** result)
{
    if (self.Ctrl().IsSel(ArgLow32(args, 0), ArgLow32(args, 1)))
        return true;
    self.Ctrl().AddSel(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetSel(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SubSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SubSel(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool DeleteCol(P& self, ArgCell* args, void** result)
{
    self.Ctrl().DeleteColumn(ArgLow32(args, 0));
    return true;
}

bool DeleteRow(P& self, ArgCell* args, void** result)
{
    // The count is 1 when omitted: DeleteRow(5) passes 5 and 1, DeleteRow(5, 3) passes 5 and 3.
    self.Ctrl().DeleteRows(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool GetCellBackColor(P& self, ArgCell* args, void** result)
{
    // The colour travels back through argument 0, which leaves the function result free for the
    // bool the row promises.
    return ColorRefToArg(self, args, 0, self.Ctrl().GetCellBackColor(ArgLow32(args, 1), ArgLow32(args, 2)), result);
}

bool GetCellTextColor(P& self, ArgCell* args, void** result)
{
    return ColorRefToArg(self, args, 0, self.Ctrl().GetCellTextColor(ArgLow32(args, 1), ArgLow32(args, 2)), result);
}

// Common part of the two colour setters, which differ only in key, the name of the cell attribute
// that receives the colour.
bool SetCellColor(P& self, ArgCell* args, void** result, const char* key)
{
    COLORREF color;
    bool ok = true;
    // When no usable colour comes back, ok already holds what the handler must return. Leaving
    // here also keeps the uninitialised color from being read.
    if (!RequiredColorRef(self, args, 2, &color, &ok))
        return ok;
    // Colours are kept as attribute text, hence the conversion. The temporary string lives until
    // the end of this statement, so its buffer may be used inside the call but must not be stored
    // in a pointer for later.
    self.Ctrl().SetCellsAttribute(ArgLow32(args, 0), ArgLow32(args, 1), key, ColorToText(color).GetBuffer(), ArgLow32(args, 3),
                                  ArgLow32(args, 4));
    // The answer confirms that a colour was accepted and passed on. It does not report how many
    // cells the block reached.
    return PObject::ReturnBool(result, true);
}

bool SetCellBackColor(P& self, ArgCell* args, void** result)
{
    // SetCellStyle writes through the same grid call, so a script that sets the style name
    // "backcolor" there addresses the same attribute.
    return SetCellColor(self, args, result, "backcolor");
}

bool SetCellTextColor(P& self, ArgCell* args, void** result)
{
    return SetCellColor(self, args, result, "textcolor");
}

bool GetCellCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetCellCount());
}

bool GetCellData(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetCellData(ArgLow32(args, 0), ArgLow32(args, 1)));
}

bool GetCellStyle(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetCellAttribute(ArgLow32(args, 0), ArgLow32(args, 1), TextArg(args, 2)));
}

bool GetCellValue(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetCellValue(ArgLow32(args, 0), ArgLow32(args, 1)));
}

bool GetColCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetColumnCount());
}

bool GetColData(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetColumnData(ArgLow32(args, 0)));
}

bool GetColStyle(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetColumnStyle(ArgLow32(args, 0), TextArg(args, 1)));
}

// The stored title only: the letters the grid shows without one are not
// the column's.
bool GetColTitle(P& self, ArgCell* args, void** result)
{
    // The same lookup as GetColStyle with the name "title", so both members give the same text for
    // a column.
    return ReturnText(result, self.Ctrl().GetColumnStyle(ArgLow32(args, 0), "title"));
}

bool GetColWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetColumnWidth(ArgLow32(args, 0)));
}

bool GetGridWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetGridWidth());
}

bool GetHeaderWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetHeaderWidth());
}

bool GetRowCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetRowCount());
}

bool GetRowData(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetRowData(ArgLow32(args, 0)));
}

bool GetRowHeight(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetRowHeight(ArgLow32(args, 0)));
}

bool GetRowStyle(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetRowStyle(ArgLow32(args, 0), TextArg(args, 1)));
}

bool GetSelCol(P& self, ArgCell* args, void** result)
{
    // An omitted index arrives as -1 and is handed on as it is; GetSelRow does the same. A script
    // walking the selection should pass the same index to both to get the two halves of one cell.
    return PObject::ReturnInt(result, self.Ctrl().GetSelCol(ArgLow32(args, 0)));
}

bool GetSelCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetSelCount());
}

bool GetSelRow(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetSelRow(ArgLow32(args, 0)));
}

bool InsertCol(P& self, ArgCell* args, void** result)
{
    // The grid's own answer is returned unchanged. Omitted arguments reach it as column -1 and
    // width 0, and no default is worked out here.
    return PObject::ReturnInt(result, self.Ctrl().InsertColumn(ArgLow32(args, 0), TextArg(args, 1), ArgLow32(args, 2)));
}

bool InsertRow(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().InsertRow(ArgLow32(args, 0)));
}

bool IsSel(P& self, ArgCell* args, void** result)
{
    // The row declares a plain integer rather than a "bool" answer, so the state is turned into 1
    // or 0 and returned with ReturnInt.
    return PObject::ReturnInt(result, self.Ctrl().IsSel(ArgLow32(args, 0), ArgLow32(args, 1)) ? 1 : 0);
}

// The grid replaces its cells only once the whole stream has been read.
bool LoadStream(P& self, ArgCell* args, void** result, SFile* stream)
{
    // Argument 0 is not read here, because by now the caller has turned it into a stream. The
    // stream stays the caller's and is neither closed nor kept by this function.
    bool loaded = self.Ctrl().LoadFile(stream, PObject::GetArgBool(args, 1), true, Separator(args, 2));
    return PObject::ReturnBool(result, loaded);
}

bool LoadFile(P& self, ArgCell* args, void** result)
{
    // The stream is borrowed from the script's File object, so the object goes on owning it after
    // the load.
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    bool answer;
    // With no open stream, FileGuard supplies the handler's return value in answer, and the grid
    // is not touched.
    if (!FileGuard(&self, stream != nullptr, &answer))
        return answer;
    return LoadStream(self, args, result, stream);
}

bool LoadPath(P& self, ArgCell* args, void** result)
{
    SFilePath stream;
    // A path that cannot be opened is an ordinary false for the script, not a failed call, and the
    // grid keeps its content. The stream is a local object and outlives the load, which finishes
    // before this function returns.
    if (!stream.Open(TextArg(args, 0), false, false, true, false))
        return PObject::ReturnBool(result, false);
    return LoadStream(self, args, result, &stream);
}

bool LoadResource(P& self, ArgCell* args, void** result)
{
    SFileMem bytes;
    bool answer;
    // The resource is read into memory first, so the grid can load it through the same stream
    // helper as a file. On failure answer is the handler's return value, and the result is left to
    // the guard.
    if (!LoadResourceGuarded(&self, TextArg(args, 0), RESOURCE_TABLE, &bytes, &answer))
        return answer;
    return LoadStream(self, args, result, &bytes);
}

bool New(P& self, ArgCell* args, void** result)
{
    self.Ctrl().New();
    return true;
}

bool ResetRows(P& self, ArgCell* args, void** result)
{
    self.Ctrl().ResetRows();
    return true;
}

// Returns the plain outcome instead of filling result as LoadStream does, because SavePath has to
// choose between Discard and Commit before it can answer the script.
bool SaveStream(P& self, ArgCell* args, SFile* stream)
{
    return self.Ctrl().SaveFile(stream, PObject::GetArgBool(args, 1), true, Separator(args, 2));
}

bool SaveFile(P& self, ArgCell* args, void** result)
{
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    bool answer;
    if (!FileGuard(&self, stream != nullptr, &answer))
        return answer;
    // This writes straight into the script's open file. Unlike SavePath it has no discard step, so
    // a failed save can leave part of the output there.
    return PObject::ReturnBool(result, SaveStream(self, args, stream));
}

// The old file is replaced only by a complete new one.
bool SavePath(P& self, ArgCell* args, void** result)
{
    SFileSave save;
    // The order is Begin, write, then exactly one of Discard or Commit. If Begin fails nothing has
    // been written, and there is nothing to discard.
    if (!save.Begin(TextArg(args, 0)))
        return PObject::ReturnBool(result, false);
    // A failed write must not reach Commit, or an incomplete file would take the place of the old
    // one.
    if (!SaveStream(self, args, &save)) {
        save.Discard();
        return PObject::ReturnBool(result, false);
    }
    // Commit can fail too, so its outcome is the answer: a script sees true only when the writing
    // and the replacement both succeeded.
    return PObject::ReturnBool(result, save.Commit());
}

bool SetCellData(P& self, ArgCell* args, void** result)
{
    // The text precedes the block size in the argument list. For column 2, row 3 and counts 2 and
    // 4, one call addresses a block of 2 by 4, that is 8 cells, with the same text.
    self.Ctrl().SetCellsData(ArgLow32(args, 0), ArgLow32(args, 1), TextArg(args, 2), ArgLow32(args, 3), ArgLow32(args, 4));
    return true;
}

bool SetCellStyle(P& self, ArgCell* args, void** result)
{
    // The block size is fixed at 1 by 1 because this member has no count parameters. A script
    // styles a larger block cell by cell, or uses the two colour setters for colours.
    self.Ctrl().SetCellsAttribute(ArgLow32(args, 0), ArgLow32(args, 1), TextArg(args, 2), TextArg(args, 3), 1, 1);
    return true;
}

bool SetCellValue(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetCellsValue(ArgLow32(args, 0), ArgLow32(args, 1), TextArg(args, 2), ArgLow32(args, 3), ArgLow32(args, 4));
    return true;
}

bool SetColData(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetColumnData(ArgLow32(args, 0), TextArg(args, 1));
    return true;
}

bool SetColStyle(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetColumnStyle(ArgLow32(args, 0), TextArg(args, 1), TextArg(args, 2));
    return true;
}

bool SetColTitle(P& self, ArgCell* args, void** result)
{
    // Setting goes through the grid's own title call, while GetColTitle reads the result back as
    // the style named "title".
    self.Ctrl().SetColumnTitle(ArgLow32(args, 0), TextArg(args, 1));
    return true;
}

bool SetColWidth(P& self, ArgCell* args, void** result)
{
    // An omitted width arrives as 0 and is passed on, so its treatment is up to the grid.
    // SetRowHeight handles an omitted height likewise.
    self.Ctrl().SetColumnWidth(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetRowData(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetRowData(ArgLow32(args, 0), TextArg(args, 1));
    return true;
}

bool SetRowHeight(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetRowHeight(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetRowStyle(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetRowStyle(ArgLow32(args, 0), TextArg(args, 1), TextArg(args, 2));
    return true;
}

bool SetSelCellData(P& self, ArgCell* args, void** result)
{
    // No coordinates are given: the target is whatever selection the Sel members have built up so
    // far, so the script must select first.
    self.Ctrl().SetSelCellsData(TextArg(args, 0));
    return true;
}

bool SetSelCellValue(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetSelCellsValue(TextArg(args, 0));
    return true;
}

// Indexed by member number, in the order of kRows. Slots 2 and 3 are null because Create and
// Destroy are not handled here; the class table names them by number instead. Event rows have no
// slot, so the last entry is SubRangeSel at 53.
const PControlMember<P> kHandlers[] = {
    AddRangeSel,     AddSel,          nullptr,          nullptr,        DeleteCol,      DeleteRow,
    GetCellBackColor, GetCellCount,   GetCellTextColor, GetCellData,    GetCellStyle,   GetCellValue,
    GetColCount,     GetColData,      GetColStyle,      GetColTitle,    GetColWidth,    GetGridWidth,
    GetHeaderWidth,  GetRowCount,     GetRowData,       GetRowHeight,   GetRowStyle,    GetSelCol,
    GetSelCount,     GetSelRow,       InsertCol,        InsertRow,      IsSel,          LoadFile,
    LoadPath,        LoadResource,    New,              ResetRows,      SaveFile,       SavePath,
    SetCellBackColor, SetCellTextColor, SetCellData,    SetCellStyle,   SetCellValue,   SetColData,
    SetColStyle,     SetColTitle,     SetColWidth,      SetRangeSel,    SetRowData,     SetRowHeight,
    SetRowStyle,     SetSel,          SetSelCellData,   SetSelCellValue, SubSel,        SubRangeSel,
};
// ON_BUTTON is 54, the number of methods. Only the length is tested, so a handler in the wrong
// slot would compile and answer for another member.
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

// Ties the focus and mouse movement notices of the window to their event rows. The numbers are row
// numbers, so they move along when a method is added before them.
const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

// The cast holds because the class table pairs this function with MakeControlWindow for
// _PSpreadCtrl, which derives from SSpreadCtrl. Used with another window factory it would be
// wrong.
bool CreateSpread(SWnd* window, const PCreateRequest& request)
{
    return static_cast<SSpreadCtrl*>(window)->Create(request.style, request.exStyle, request.rect, request.parent, 0);
}

}  // namespace

// Each grid window gets the same event map, since the rows are the same for the whole class.
PObjSpread::_PSpreadCtrl::_PSpreadCtrl() : PControlWindow(kEvents) {}

// The entries are matched by position. Each array is followed by its length: 60 for the rows, but
// 54 for the handlers, which stop where the events begin. The last two numbers mark Create and
// Destroy, the members whose handler slots are null.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Spread", 0x02535052, CATEGORY_CONTROLS, 27, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PSpreadCtrl>, CreateSpread, P::CREATE, P::DESTROY,
};

// Instantiates the base class for this type here, after the table its members depend on. The
// header only declares that table, so this is its one definition.
template class PControlClass<PObjSpread>;
