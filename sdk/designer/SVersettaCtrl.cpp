// SVersettaCtrl: construction, documents, the line store, the selection,
// the editing operations, the per-line marks and the undo list.
#include "SVersettaCtrl.h"

#include <limits.h>
#include <string.h>

#include "FontFunctions.h"
#include "SFile.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SFileSave.h"

namespace {

// Lines are byte strings that may hold NULs: every splice goes by length.
void Splice(SString& line, int at, int remove, const char* text, int length)
{
    // The result is built in a separate buffer and swapped in at the end, so text may point into
    // line itself. The caller must keep at + remove within the line. With "abcdef", at 2, remove 3
    // and text "XY", the new length is 6 - 3 + 2 = 5 and the result is "abXYf".
    int old = line.GetLength();
    SString out;
    out.Resize(old - remove + length, false);
    char* p = out.GetBuffer();
    memcpy(p, line.GetBuffer(), size_t(at));
    if (length > 0)
        memcpy(p + at, text, size_t(length));
    memcpy(p + at + length, line.GetBuffer() + at + remove, size_t(old - at - remove));
    line.SwapText(out);
}

// Turns the callers' length convention into a real count: a negative length means NUL-terminated
// text, and a null pointer counts as empty whatever length came with it.
int TextLength(const char* text, int length)
{
    if (!text)
        return 0;
    return length < 0 ? int(strlen(text)) : length;
}

int DigitCount(int n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        digits++;
    }
    return digits;
}

// The limit lets InsertLineBreak count just the tabs left of the caret; a space ends the count.
int LeadingTabs(const SString& line, int limit)
{
    int n = 0;
    while (n < line.GetLength() && n < limit && line.GetBuffer()[n] == '\t')
        n++;
    return n;
}

}  // namespace

SVersettaCtrl::SVersettaCtrl()
    : m_tabSize(4),
      m_barWidth(20),
      m_barPixels(20),
      m_barGap(2),
      m_indent(true),
      m_showNumbers(false),
      m_comment(false),
      m_strings(false),
      m_upperWords(false),
      m_brTag(false),
      m_readOnly(false),
      m_fontName("courier new"),
      m_fontSize(10),
      m_normalFont(nullptr),
      m_boldFont(nullptr),
      m_numberFont(CreatePointFont(0, nullptr, nullptr, "verdana", 7)),
      m_charWidth(8),
      m_lineHeight(16),
      m_singleLine(false),
      m_vbarShown(true),
      m_hbarShown(true),
      m_loaded(false),
      m_scrollRequest(0),
      m_selStartLine(-1),
      m_selStartCol(-1),
      m_selEndLine(-1),
      m_selEndCol(-1),
      m_caretAtStart(true),
      m_highlighted(-1),
      m_findLocal(false),
      m_findRecord(nullptr),
      m_findDialog(nullptr),
      m_searchDown(true),
      m_matchCase(false),
      m_wrap(true),
      m_goto(nullptr),
      m_panel(nullptr),
      m_panelParent(nullptr),
      m_maxUndo(64),
      m_rangeLines(-1),
      m_rangeColumns(-1),
      m_rangeLinePage(-1),
      m_rangeColumnPage(-1),
      m_maxColumns(0),
      m_maxColumnsDirty(false),
      m_changedFirst(-1),
      m_changedLast(-1),
      m_paintedLine(-1),
      m_paintedColumn(-1),
      m_paintedBar(-1),
      m_clipLeft(0),
      m_clipRight(0x3FFFFFFF),
      m_barsDue(0),
      m_focused(false),
      m_tracking(false),
      m_trackingBar(false),
      m_trackLine(0)
{
    // The brush slots are nulled in the constructor because the destructor deletes every slot that
    // is not null.
    m_controlType = SCT_VERSETTA;
    m_textArea = {0, 0, 0, 0};
    m_barArea = {0, 0, 0, 0};
    m_findText[0] = m_replaceText[0] = 0;
    for (int i = 0; i < ROLE_COUNT; i++)
        m_colors[i] = 0;
    for (int i = 0; i < kBrushCount; i++)
        m_brushes[i] = nullptr;
    InitSharedFind();
    ResetColors();
    SetDefaultLabels();
    CreateFonts();
}

SVersettaCtrl::~SVersettaCtrl()
{
    CloseFindDialog();
    DeletePanel();
    // Reset calls CreateFonts, so DeleteFonts has to come after it, or that last set of fonts
    // would be left over. The line number font is made once in the constructor and Reset does not
    // touch it, hence its own delete.
    Reset();
    DeleteFonts();
    if (m_numberFont)
        DeleteObject(m_numberFont);
    for (int i = 0; i < kBrushCount; i++) {
        if (m_brushes[i])
            DeleteObject(m_brushes[i]);
    }
    m_menu.Destroy();
    if (m_hwnd) {
        ShowWindow(SW_HIDE);
        Destroy();
    }
}

// Puts the options back to the constructor's values and drops the document. Close returns at once
// when nothing is loaded, so the steps that are needed in either case, such as the scroll bars and
// the two dialogs, are repeated here.
void SVersettaCtrl::Reset()
{
    Close(true);
    ResetScrollBars();
    CreateFonts();
    ResetColors();
    SetDefaultLabels();
    m_tabSize = 4;
    m_barWidth = 20;
    m_barGap = 2;
    m_indent = true;
    m_showNumbers = m_comment = m_strings = m_upperWords = m_brTag = m_readOnly = false;
    m_vbarShown = m_hbarShown = true;
    m_singleLine = false;
    ResetKeywords();
    m_findText[0] = m_replaceText[0] = 0;
    m_searchDown = true;
    m_matchCase = false;
    m_wrap = true;
    CloseFindDialog();
    DropGoTo();
    Layout();
}

void SVersettaCtrl::DropGoTo()
{
    if (!m_goto)
        return;
    // A modal dialog is only told to end, and m_goto keeps pointing at it: its modal call is still
    // running, so deleting the object here would pull it away from under that call.
    if (m_goto->IsModal()) {
        m_goto->EndModal(0);
        return;
    }
    delete m_goto;
    m_goto = nullptr;
}

// ---------------------------------------------------------------- documents

void SVersettaCtrl::Close(bool redraw)
{
    // Nothing is done without a loaded document, so loaders and Reset can call this freely. The
    // load functions pass redraw as false because AfterLoad redraws once the new text is in place.
    if (!m_loaded)
        return;
    CloseFindDialog();
    m_loaded = false;
    m_documentName = "";
    m_highlighted = -1;
    m_scrollRequest = 0;
    ResetScrollBars();
    // The fields are set directly instead of through SetSelection, so closing raises no
    // OnChangeSel.
    m_selStartLine = m_selStartCol = m_selEndLine = m_selEndCol = -1;
    m_caretAtStart = true;
    // The text, the three mark arrays and the line data share one index, so they are emptied
    // together.
    m_lines.DeleteAll();
    m_checked.RemoveAll();
    m_errors.RemoveAll();
    m_marked.RemoveAll();
    m_lineData.RemoveAll();
    DropGoTo();
    ClearUndo();
    m_maxColumns = 0;
    // m_widthCounts still describes the old lines. While the dirty flag is set, ForgetWidth and
    // CountWidth return at once, so a following load does not measure each line as it arrives;
    // CountAllWidths makes the counts anew later.
    m_maxColumnsDirty = true;
    m_paintedLine = -1;
    if (redraw && m_hwnd)
        Redraw();
}

// Shared last step of every load. It guarantees at least one line, because the caret needs a line
// to stand on, and a null name leaves m_documentName as it is.
void SVersettaCtrl::AfterLoad(const char* name)
{
    if (m_lines.GetCount() == 0)
        InsertLineRaw(-1);
    // Set before SetSelection, which calls OnChangeSel only for a loaded document.
    m_loaded = true;
    if (name)
        m_documentName = name;
    m_maxColumnsDirty = true;
    m_changedFirst = m_changedLast = -1;
    Layout();
    SetSelection(0, 0, -1, -1);
    m_rangeLines = m_rangeColumns = -1;
    if (m_hwnd)
        Redraw();
}

void SVersettaCtrl::NewDocument(const char* name)
{
    Close(false);
    AfterLoad(name);
}

void SVersettaCtrl::AppendLoadedLine(const char* text, int length)
{
    if (m_singleLine && m_lines.GetCount() > 0) {
        SetLineText(0, text, length);
        return;
    }
    InsertLineRaw(-1);
    SetLineText(m_lines.GetCount() - 1, text, length);
}

// A line ends at LF; a CR right before it belongs to the line end. Whatever
// follows the last LF is the last line, so a text ending in a line break
// gets a last empty line and every line of an LF-only text survives.
void SVersettaCtrl::LoadBytes(const char* bytes, size_t length)
{
    // For "a\r\n\nb" the loop stores "a" and an empty line, and the call after it stores "b". Zero
    // bytes still give one empty line. A CR that is not followed by LF stays in the text.
    size_t start = 0;
    for (size_t i = 0; i < length; i++) {
        if (bytes[i] != '\n')
            continue;
        size_t end = i;
        // The test against start keeps the look back inside the current line, so an LF as the very
        // first byte does not read before the buffer.
        if (end > start && bytes[end - 1] == '\r')
            end--;
        AppendLoadedLine(bytes + start, int(end - start));
        start = i + 1;
    }
    AppendLoadedLine(bytes + start, int(length - start));
}

bool SVersettaCtrl::LoadFile(SFile* stream, const char* name)
{
    if (!stream)
        return false;
    // Read whole before the old text goes: a read that fails part way would
    // leave a cut text that a save would then write over the file.
    int remaining = stream->GetRemainingSize();
    SString bytes;
    bytes.Resize(remaining > 0 ? remaining : 0, false);
    int got = remaining > 0 ? stream->ReadBytes(bytes.GetBuffer(), remaining) : 0;
    // A short read leaves here before Close, so the old document, its selection and its undo steps
    // are still whole. A stream with nothing remaining is not an error: it loads as one empty
    // line.
    if (got != (remaining > 0 ? remaining : 0))
        return false;
    Close(false);
    LoadBytes(bytes.GetBuffer(), size_t(got));
    AfterLoad(name);
    return true;
}

// Each array element becomes one line as it stands, without a search for line breaks inside it; a
// null element becomes an empty line.
bool SVersettaCtrl::LoadArray(const SStringArray* strings, const char* name)
{
    if (!strings)
        return false;
    Close(false);
    for (int i = 0; i < strings->GetCount(); i++) {
        const SString* text = *strings->ElementAt(i);
        AppendLoadedLine(text ? text->GetBuffer() : "", text ? text->GetLength() : 0);
    }
    AfterLoad(name);
    return true;
}

// Writes CR LF between lines but not after the last one, which mirrors LoadBytes: "x\r\n" loads as
// "x" and an empty line and is written as "x\r\n" again. Text that came with bare LFs is written
// with CR LF.
bool SVersettaCtrl::SaveFile(SFile* stream, const char* name)
{
    if (!stream)
        return false;
    m_documentName = name ? name : "";
    bool ok = true;
    int count = m_lines.GetCount();
    for (int i = 0; i < count && ok; i++) {
        const SString* line = LineAt(i);
        if (line->GetLength() > 0)
            ok = stream->WriteBytes(line->GetBuffer(), line->GetLength()) == line->GetLength();
        if (ok && i + 1 < count)
            ok = stream->WriteBytes("\r\n", 2) == 2;
    }
    // Flush stands first so that it runs even after a failed write; success needs both.
    return stream->Flush() && ok;
}

// Replaces the contents of the array. With skipBlank, lines that are empty or hold just spaces and
// tabs are left out, so array indices then no longer match line numbers.
bool SVersettaCtrl::SaveArray(SStringArray* strings, const char* name, bool skipBlank)
{
    if (!strings)
        return false;
    strings->DeleteAll();
    for (int i = 0; i < m_lines.GetCount(); i++) {
        const SString* line = LineAt(i);
        if (skipBlank && line->FindFirstNotOf(" \t") < 0)
            continue;
        strings->Add(*line);
    }
    m_documentName = name ? name : "";
    return true;
}

bool SVersettaCtrl::SavePath(const char* path)
{
    if (!path)
        return false;
    SFileSave out(path);
    if (!out.IsOpen())
        return false;
    // Commit is reached only when every line was written and flushed; any failure before that ends
    // in Discard.
    if (!SaveFile(&out, path)) {
        out.Discard();
        return false;
    }
    return out.Commit();
}

bool SVersettaCtrl::LoadPath(const char* path)
{
    SFilePath in;
    if (!path || !in.Open(path, false, false, true, true))
        return false;
    bool ok = LoadFile(&in, path);
    in.Close();
    return ok;
}

// One empty line counts as no text, since AfterLoad gives an empty document that line.
bool SVersettaCtrl::HasText() const
{
    return m_loaded && (m_lines.GetCount() > 1 || (m_lines.GetCount() == 1 && LineAt(0)->GetLength() > 0));
}

SString* SVersettaCtrl::GetLine(int index) const
{
    return index >= 0 && index < m_lines.GetCount() ? LineAt(index) : nullptr;
}

// Counts two bytes for each break between lines, as the text would be with CR LF: "ab" and "c"
// give 2 + 3 = 5. The sum runs in 64 bits and is capped at the largest int, so it cannot wrap to a
// negative length.
int SVersettaCtrl::GetTextLength() const
{
    if (!m_loaded || m_lines.GetCount() == 0)
        return 0;
    long long total = 2LL * (m_lines.GetCount() - 1);
    for (int i = 0; i < m_lines.GetCount(); i++)
        total += LineAt(i)->GetLength();
    return total > 0x7FFFFFFF ? 0x7FFFFFFF : int(total);
}

SString SVersettaCtrl::GetAllText() const
{
    SString text;
    int length = GetTextLength();
    if (length <= 0)
        return text;
    // The buffer is sized once from GetTextLength, so the loop must write exactly what that method
    // counts: the line bytes, and CR LF before each line but the first. Change the two together.
    text.Resize(length, false);
    char* p = text.GetBuffer();
    for (int i = 0; i < m_lines.GetCount(); i++) {
        const SString* line = LineAt(i);
        if (i > 0) {
            *p++ = '\r';
            *p++ = '\n';
        }
        memcpy(p, line->GetBuffer(), size_t(line->GetLength()));
        p += line->GetLength();
    }
    return text;
}

// ---------------------------------------------------------------- options

void SVersettaCtrl::SetBarWidth(int width)
{
    m_barWidth = width;
    Layout();
}

void SVersettaCtrl::ShowNumbers(bool on)
{
    m_showNumbers = on;
    Layout();
}

// Turning the mode on keeps just the first line. Turning it off only clears the flag: neither the
// removed lines nor the scroll bars come back.
void SVersettaCtrl::SetSingleLine(bool on)
{
    m_singleLine = on;
    if (!on)
        return;
    bool removed = false;
    while (m_lines.GetCount() > 1) {
        RemoveLineRaw(m_lines.GetCount() - 1);
        removed = true;
    }
    // Undo steps refer to lines by number, and those lines may be gone now.
    if (removed)
        ClearUndo();
    m_vbarShown = m_hbarShown = false;
    ClampSelection();
    m_rangeLines = m_rangeColumns = -1;
    if (m_hwnd)
        Redraw();
}

void SVersettaCtrl::SetMaxUndoCount(int count)
{
    // The list is emptied rather than trimmed, so a new limit starts with no steps.
    ClearUndo();
    m_maxUndo = count < 0 ? 0 : count;
}

// ---------------------------------------------------------------- line store

void SVersettaCtrl::InsertLineRaw(int index)
{
    // An index outside the text, such as the -1 the loaders pass, means append. Unlike InsertLine,
    // this leaves the undo list and the selection alone, so the caller has to look after both.
    int count = m_lines.GetCount();
    if (index < 0 || index > count)
        index = count;
    InsertLines(index, 1);
}

void SVersettaCtrl::RemoveLineRaw(int index)
{
    if (index < 0 || index >= m_lines.GetCount())
        return;
    RemoveLines(index, 1);
}

// Every change of a line's text runs in this order: take the old width out of the counts while the
// old text is still there, change the text, then count the new width. A length of zero or less
// empties the line.
void SVersettaCtrl::SetLineText(int index, const char* text, int length)
{
    ForgetWidth(index);
    LineAt(index)->Set(length > 0 ? text : "", length > 0 ? length : 0);
    CountWidth(index);
    LinesChanged(index, index);
}

void SVersettaCtrl::SpliceLine(int index, int at, int remove, const char* text, int length)
{
    ForgetWidth(index);
    Splice(*LineAt(index), at, remove, text, length);
    CountWidth(index);
    LinesChanged(index, index);
}

// New lines are empty: width 0.
void SVersettaCtrl::InsertLines(int index, int count)
{
    // All five arrays must grow at the same index, or marks and data would slide onto other lines.
    // m_widthCounts holds at index w the number of lines that are w columns wide, so the new empty
    // lines are added to entry 0.
    m_lines.Insert("", index, count);
    m_checked.Insert(false, index, count);
    m_errors.Insert(false, index, count);
    m_marked.Insert(false, index, count);
    m_lineData.Insert(0, index, count);
    if (!m_maxColumnsDirty) {
        if (m_widthCounts.GetCount() == 0)
            m_widthCounts.Add(0);
        m_widthCounts.Set(0, m_widthCounts.Get(0) + count);
    }
    // Every line below moves, so the changed range is left open to the end.
    LinesChanged(index, INT_MAX);
}

void SVersettaCtrl::RemoveLines(int index, int count)
{
    // The widths are measured from the text, so this must run before the lines are deleted.
    for (int i = index; i < index + count; i++)
        ForgetWidth(i);
    m_lines.DeleteAt(index, count);
    m_checked.Remove(index, count);
    m_errors.Remove(index, count);
    m_marked.Remove(index, count);
    m_lineData.Remove(index, count);
    LinesChanged(index, INT_MAX);
}

// A line changed behind the store's back (through GetLine) may leave a
// count that does not add up: the counts are then made again when next
// asked for.
void SVersettaCtrl::ForgetWidth(int line)
{
    if (m_maxColumnsDirty)
        return;
    // A width beyond the table, or one whose count is already zero, shows that the counts no
    // longer match the text. m_maxColumns is not lowered here, so once the widest line is gone it
    // may be larger than any line's width.
    int width = GetLineColumns(line, false);
    if (width >= m_widthCounts.GetCount() || m_widthCounts.Get(width) <= 0) {
        m_maxColumnsDirty = true;
        return;
    }
    m_widthCounts.Set(width, m_widthCounts.Get(width) - 1);
}

void SVersettaCtrl::CountWidth(int line)
{
    if (m_maxColumnsDirty)
        return;
    int width = GetLineColumns(line, false);
    // Grows the table with zeros until the width is a valid index: for width 5 and 3 entries it
    // adds 5 + 1 - 3 = 3, which makes 6.
    if (width >= m_widthCounts.GetCount())
        m_widthCounts.Insert(0, -1, width + 1 - m_widthCounts.GetCount());
    m_widthCounts.Set(width, m_widthCounts.Get(width) + 1);
    if (width > m_maxColumns)
        m_maxColumns = width;
}

void SVersettaCtrl::CountAllWidths()
{
    m_widthCounts.RemoveAll();
    m_maxColumns = 0;
    // Has to be cleared before the loop, because CountWidth does nothing while the flag is set.
    m_maxColumnsDirty = false;
    for (int i = 0; i < m_lines.GetCount(); i++)
        CountWidth(i);
}

void SVersettaCtrl::LinesChanged(int first, int last)
{
    if (m_changedFirst < 0 || first < m_changedFirst)
        m_changedFirst = first;
    if (last > m_changedLast)
        m_changedLast = last;
}

void SVersettaCtrl::InsertLine(int index)
{
    if (m_singleLine && m_lines.GetCount() > 0)
        return;
    // This change is not recorded, and it shifts the line numbers that the stored undo steps rely
    // on, so the steps are dropped.
    ClearUndo();
    InsertLineRaw(index);
    ClampSelection();
}

void SVersettaCtrl::RemoveLine(int index)
{
    if (index < 0 || index >= m_lines.GetCount())
        return;
    ClearUndo();
    // The last remaining line is emptied instead of removed, which keeps the rule that a loaded
    // document has at least one line.
    if (m_lines.GetCount() == 1) {
        SetLineText(0, "", 0);
    } else {
        RemoveLineRaw(index);
    }
    ClampSelection();
}

// Callers pass the line count from before their edit. A new layout is needed only when the widest
// line number gains or loses a digit, as from 9 to 10 lines, but not from 10 to 11.
void SVersettaCtrl::CheckDigits(int oldCount)
{
    if (m_showNumbers && DigitCount(oldCount) != DigitCount(m_lines.GetCount()))
        Layout();
}

// ---------------------------------------------------------------- selection

void SVersettaCtrl::ClampSelection()
{
    // Feeds the present caret and anchor back into SetSelection, which pulls them inside the text.
    // The caret has to go first and the opposite end second, or the two would change roles.
    SetSelection(GetCaretLine(), GetCaretColumn(), HasSelection() ? (m_caretAtStart ? m_selEndLine : m_selStartLine) : -1,
                 HasSelection() ? (m_caretAtStart ? m_selEndCol : m_selStartCol) : -1);
}

// Returns whether the caret is at the start of the range. A caret alone is reported as an empty
// range with both ends equal, and no caret at all as four times -1 with true.
bool SVersettaCtrl::GetSelection(int* startLine, int* startCol, int* endLine, int* endCol) const
{
    *startLine = m_selStartLine;
    *startCol = m_selStartCol;
    bool range = HasSelection();
    *endLine = range ? m_selEndLine : m_selStartLine;
    *endCol = range ? m_selEndCol : m_selStartCol;
    if (m_selStartLine < 0 || m_selStartCol < 0) {
        *startLine = *startCol = *endLine = *endCol = -1;
        return true;
    }
    return m_caretAtStart;
}

// Takes a caret and an anchor in either order and stores them as start and end, with
// m_caretAtStart telling which end the caret is. Missing anchor values give a caret alone; missing
// caret values clear the selection. Returns true, after OnChangeSel for a loaded document, only if
// something really changed.
bool SVersettaCtrl::SetSelection(int caretLine, int caretCol, int anchorLine, int anchorCol, int caretSide)
{
    int values[4] = {caretLine, caretCol, anchorLine, anchorCol};
    int last = m_lines.GetCount() - 1;
    for (int i = 0; i < 4; i++) {
        if (values[i] < 0)
            values[i] = -1;
    }
    for (int i = 0; i < 4; i += 2) {
        // With no lines last is -1, so both line values become unset and no caret is stored.
        if (values[i] > last)
            values[i] = last;
    }
    int sl = -1, sc = -1, el = -1, ec = -1;
    bool atStart = true;
    bool anyUnset = values[0] < 0 || values[1] < 0 || values[2] < 0 || values[3] < 0;
    bool equal = values[0] == values[2] && values[1] == values[3];
    if (anyUnset || equal) {
        if (values[0] >= 0 && values[1] >= 0) {
            sl = values[0];
            sc = values[1];
        }
    } else {
        // Caret (5,2) with anchor (3,1) is stored as start (3,1) and end (5,2), with the caret at
        // the end. A caretSide of 0 or 1 then overrides which end holds the caret; other values
        // keep the computed side.
        bool caretFirst = values[0] < values[2] || (values[0] == values[2] && values[1] < values[3]);
        int first = caretFirst ? 0 : 2;
        int second = caretFirst ? 2 : 0;
        sl = values[first];
        sc = values[first + 1];
        el = values[second];
        ec = values[second + 1];
        atStart = caretFirst;
        if (caretSide == 0)
            atStart = true;
        else if (caretSide == 1)
            atStart = false;
    }
    if (sl >= 0 && sc > LineAt(sl)->GetLength())
        sc = LineAt(sl)->GetLength();
    if (el >= 0 && ec > LineAt(el)->GetLength())
        ec = LineAt(el)->GetLength();
    // Clamping may make the two ends meet: that is a caret only.
    if (el >= 0 && el == sl && ec == sc) {
        if (!atStart) {
            sl = el;
            sc = ec;
        }
        el = ec = -1;
        atStart = true;
    }
    bool changed = sl != m_selStartLine || sc != m_selStartCol || el != m_selEndLine || ec != m_selEndCol ||
                   atStart != m_caretAtStart;
    if (!changed)
        return false;
    m_selStartLine = sl;
    m_selStartCol = sc;
    m_selEndLine = el;
    m_selEndCol = ec;
    m_caretAtStart = atStart;
    if (m_loaded)
        OnChangeSel();
    return true;
}

bool SVersettaCtrl::HasSelection() const
{
    return m_selStartLine >= 0 && m_selStartCol >= 0 && m_selEndLine >= 0 && m_selEndCol >= 0;
}

int SVersettaCtrl::GetCaretLine() const
{
    if (m_selStartLine < 0 || m_selStartCol < 0)
        return -1;
    return m_caretAtStart || !HasSelection() ? m_selStartLine : m_selEndLine;
}

int SVersettaCtrl::GetCaretColumn() const
{
    if (m_selStartLine < 0 || m_selStartCol < 0)
        return -1;
    return m_caretAtStart || !HasSelection() ? m_selStartCol : m_selEndCol;
}

void SVersettaCtrl::GetCaretPosition(int* line, int* col, bool anchor) const
{
    // Asking for the anchor flips the choice of end: with the caret at the start, anchor true
    // gives the end. Without a range both questions give the caret.
    bool start = m_caretAtStart != anchor || !HasSelection();
    *line = start ? m_selStartLine : m_selEndLine;
    *col = start ? m_selStartCol : m_selEndCol;
    if (m_selStartLine < 0 || m_selStartCol < 0)
        *line = *col = -1;
}

void SVersettaCtrl::SetCaret(int line, int col)
{
    SetSelection(line, col, -1, -1);
}

// Reports the caret even while a range is selected; the result tells only whether there is a
// caret. The editing methods call it after DeleteSelection, when no range is left.
bool SVersettaCtrl::CaretOnly(int* line, int* col) const
{
    *line = GetCaretLine();
    *col = GetCaretColumn();
    return *line >= 0;
}

void SVersettaCtrl::CancelSelection()
{
    if (HasSelection())
        SetCaret(GetCaretLine(), GetCaretColumn());
}

void SVersettaCtrl::SelectAll()
{
    int last = m_lines.GetCount() - 1;
    if (last < 0)
        return;
    // The caret goes to the end of the text and the anchor to its beginning. For a single empty
    // line the two are equal, so only a caret remains.
    SetSelection(last, LineAt(last)->GetLength(), 0, 0);
}

void SVersettaCtrl::SetEndSel()
{
    int last = m_lines.GetCount() - 1;
    SetSelection(last, last >= 0 ? LineAt(last)->GetLength() : 0, -1, -1);
}

// Tests the stored positions against the present text without changing them. An empty store or a
// missing caret counts as inside, as there is nothing that could be out of range.
bool SVersettaCtrl::IsSelectionInText() const
{
    int count = m_lines.GetCount();
    if (count == 0 || m_selStartLine < 0 || m_selStartCol < 0)
        return true;
    int sl, sc, el, ec;
    GetSelection(&sl, &sc, &el, &ec);
    if (sl >= count || el >= count)
        return false;
    return sc <= LineAt(sl)->GetLength() && ec <= LineAt(el)->GetLength();
}

bool SVersettaCtrl::IsInSelection(int line, int col) const
{
    if (m_selStartLine < 0 || m_selStartCol < 0)
        return false;
    // A line or column of -1 asks only whether there is a caret or selection. Otherwise both ends
    // are inclusive, so a caret alone matches exactly its own position.
    if (line == -1 || col == -1)
        return true;
    int sl, sc, el, ec;
    GetSelection(&sl, &sc, &el, &ec);
    bool afterStart = line > sl || (line == sl && col >= sc);
    bool beforeEnd = line < el || (line == el && col <= ec);
    return afterStart && beforeEnd;
}

SString SVersettaCtrl::GetSelectedText() const
{
    SString text;
    if (!HasSelection())
        return text;
    // Lines are joined with CR LF whatever the loaded text used. Lines "abc" and "de", selected
    // from (0,1) to (1,1), give "bc", CR LF and "d".
    for (int l = m_selStartLine; l <= m_selEndLine; l++) {
        const SString* line = LineAt(l);
        int from = l == m_selStartLine ? m_selStartCol : 0;
        int to = l == m_selEndLine ? m_selEndCol : line->GetLength();
        if (l > m_selStartLine)
            Splice(text, text.GetLength(), 0, "\r\n", 2);
        Splice(text, text.GetLength(), 0, line->GetBuffer() + from, to - from);
    }
    return text;
}

void SVersettaCtrl::SetSel(int line, int col, int line2, int col2, int caretSide, bool centre)
{
    SetSelection(line, col, line2, col2, caretSide);
    m_scrollRequest = centre ? 3 : 1;
    if (m_hwnd)
        Redraw();
}

// A caret alone counts as one line, so the undo step of an insertion holds the line it changes.
// Without a caret first is -1 and count 0.
void SVersettaCtrl::SelectionLineRange(int* first, int* count) const
{
    int sl, sc, el, ec;
    GetSelection(&sl, &sc, &el, &ec);
    *first = sl;
    *count = sl < 0 ? 0 : el - sl + 1;
}

// ---------------------------------------------------------------- editing primitives

bool SVersettaCtrl::DeleteSelection()
{
    // The editing primitives from here to DeleteForward change text and caret but record no undo
    // step. A false result means that nothing was selected, and Backspace and DeleteForward then
    // go on with a single byte or a line break.
    if (!HasSelection())
        return false;
    int oldCount = m_lines.GetCount();
    int sl = m_selStartLine, sc = m_selStartCol, el = m_selEndLine, ec = m_selEndCol;
    if (sl == el) {
        SpliceLine(sl, sc, ec - sc, "", 0);
    } else {
        // The rest of the last line replaces the rest of the first one, and the lines after the
        // first are then removed. Lines "abcd", "ef" and "ghij", selected from (0,2) to (2,1),
        // become "abhij". The splice must come first, as it reads from a line that RemoveLines
        // deletes.
        const SString* end = LineAt(el);
        SpliceLine(sl, sc, LineAt(sl)->GetLength() - sc, end->GetBuffer() + ec, end->GetLength() - ec);
        RemoveLines(sl + 1, el - sl);
    }
    SetCaret(sl, sc);
    CheckDigits(oldCount);
    return true;
}

int SVersettaCtrl::CountLineBreaks(const char* text, int length) const
{
    int breaks = 0;
    for (int i = 0; i < length; i++)
        breaks += text[i] == '\n';
    return breaks;
}

bool SVersettaCtrl::PutText(const char* text, int length)
{
    length = TextLength(text, length);
    int breaks = CountLineBreaks(text, length);
    // Refused before the selection goes, so that nothing is lost.
    if (breaks > 0 && m_singleLine)
        return false;
    DeleteSelection();
    int line, col;
    if (!CaretOnly(&line, &col))
        return false;
    int oldCount = m_lines.GetCount();
    SString* caretLine = LineAt(line);
    if (breaks == 0) {
        SpliceLine(line, col, 0, text, length);
        SetCaret(line, col + length);
        return true;
    }
    SString tail;
    // The text right of the caret is copied now, because storing the first piece cuts it off the
    // line. Inserting "x\r\ny" into "abcd" at column 2 keeps "cd" as the tail, makes the first
    // line "abx" and the second "y", and the tail then turns that into "ycd".
    tail.Set(caretLine->GetBuffer() + col, caretLine->GetLength() - col);
    InsertLines(line + 1, breaks);
    int pieceStart = 0;
    int target = line;
    int lastLength = 0;
    // Runs one step past the text so that the piece after the last LF, possibly empty, is stored
    // too. A CR is dropped only in front of an LF, not at the end of the text.
    for (int i = 0; i <= length; i++) {
        if (i < length && text[i] != '\n')
            continue;
        int end = i;
        if (i < length && end > pieceStart && text[end - 1] == '\r')
            end--;
        if (target == line)
            SpliceLine(target, col, LineAt(target)->GetLength() - col, text + pieceStart, end - pieceStart);
        else
            SetLineText(target, text + pieceStart, end - pieceStart);
        lastLength = end - pieceStart;
        target++;
        pieceStart = i + 1;
    }
    SpliceLine(line + breaks, LineAt(line + breaks)->GetLength(), 0, tail.GetBuffer(), tail.GetLength());
    // The caret lands behind the inserted text and before the tail: column 1 in the example above.
    SetCaret(line + breaks, lastLength);
    CheckDigits(oldCount);
    return true;
}

bool SVersettaCtrl::Backspace()
{
    if (DeleteSelection())
        return true;
    int line, col;
    if (!CaretOnly(&line, &col))
        return false;
    if (col > 0) {
        SpliceLine(line, col - 1, 1, "", 0);
        SetCaret(line, col - 1);
        return true;
    }
    if (line == 0)
        return false;
    int oldCount = m_lines.GetCount();
    // The old length of the previous line is where the two lines meet, and the caret goes there.
    // The text is appended before the current line is removed, since the splice reads from it.
    int joint = LineAt(line - 1)->GetLength();
    const SString* current = LineAt(line);
    SpliceLine(line - 1, joint, 0, current->GetBuffer(), current->GetLength());
    RemoveLineRaw(line);
    SetCaret(line - 1, joint);
    CheckDigits(oldCount);
    return true;
}

// Works on what lies right of the caret, so the caret position stays valid and is not set again.
// At the end of a line the next line is joined on; at the end of the text nothing happens and the
// result is false.
bool SVersettaCtrl::DeleteForward()
{
    if (DeleteSelection())
        return true;
    int line, col;
    if (!CaretOnly(&line, &col))
        return false;
    if (col < LineAt(line)->GetLength()) {
        SpliceLine(line, col, 1, "", 0);
        return true;
    }
    if (line + 1 >= m_lines.GetCount())
        return false;
    int oldCount = m_lines.GetCount();
    const SString* next = LineAt(line + 1);
    SpliceLine(line, col, 0, next->GetBuffer(), next->GetLength());
    RemoveLineRaw(line + 1);
    CheckDigits(oldCount);
    return true;
}

// ---------------------------------------------------------------- recorded edits

void SVersettaCtrl::NotifyChange()
{
    // Without a window nobody is told. Otherwise the parent hears of a change in two ways, by a
    // message and by NotifyParent.
    if (!m_hwnd)
        return;
    SendToParent(SVM_CHANGED, reinterpret_cast<WPARAM>(this), 0);
    NotifyParent(0, this);
}

bool SVersettaCtrl::InsertText(const char* text, int length)
{
    length = TextLength(text, length);
    if (m_singleLine && CountLineBreaks(text, length) > 0)
        return false;
    int first, count;
    SelectionLineRange(&first, &count);
    if (first < 0)
        return false;
    // The step must be taken before PutText, while the old lines are still there. The edit leaves
    // one line more than there are breaks in the text, which is how Undo knows how many lines to
    // replace. If PutText refuses, the step is taken off again.
    RecordUndo(first, count, CountLineBreaks(text, length));
    if (!PutText(text, length)) {
        DropLastUndo();
        return false;
    }
    NotifyChange();
    m_scrollRequest = 1;
    if (m_hwnd)
        Redraw();
    return true;
}

bool SVersettaCtrl::InsertLineBreak()
{
    if (m_singleLine)
        return false;
    int first, count;
    SelectionLineRange(&first, &count);
    if (first < 0)
        return false;
    int sl, sc, el, ec;
    GetSelection(&sl, &sc, &el, &ec);
    char text[2 + 256];
    int length = 0;
    text[length++] = '\r';
    text[length++] = '\n';
    // The new line repeats the leading tabs of the line where the selection starts, but only those
    // left of that position: in a line with two tabs and the caret at column 1, one tab is copied.
    // Leading spaces are not copied, and the buffer limits the tabs to 256.
    if (m_indent) {
        int tabs = LeadingTabs(*LineAt(sl), sc);
        for (int i = 0; i < tabs && length < int(sizeof text); i++)
            text[length++] = '\t';
    }
    RecordUndo(first, count, 1);
    if (!PutText(text, length)) {
        DropLastUndo();
        return false;
    }
    OnEndChar(13);
    return true;
}

void SVersettaCtrl::EditLines(bool comment)
{
    if (m_readOnly)
        return;
    int sl, sc, el, ec;
    GetSelection(&sl, &sc, &el, &ec);
    if (sl < 0)
        return;
    int lastLine = (el > sl && ec == 0) ? el - 1 : el;
    int lines = lastLine - sl + 1;
    // The number of lines does not change, so the edit leaves the same lines it started with,
    // which the step expresses as lines - 1 added.
    RecordUndo(sl, lines, lines - 1);
    bool changed = false;
    for (int l = sl; l <= lastLine; l++) {
        SString* line = LineAt(l);
        int indent = line->FindFirstNotOf(" \t");
        if (indent < 0)
            continue;
        if (comment) {
            // The slashes go in after the leading tabs, while uncommenting looks for them after
            // tabs and spaces alike. Blank lines are skipped both ways.
            int at = LeadingTabs(*line, line->GetLength());
            SpliceLine(l, at, 0, "//", 2);
            // The selection ends move with their text. A column exactly at the insertion point
            // stays, so the new slashes fall inside a selection that starts there.
            if (l == sl && sc > at)
                sc += 2;
            if (l == el && ec > at)
                ec += 2;
            changed = true;
        } else if (line->GetLength() - indent >= 2 && line->GetBuffer()[indent] == '/' &&
                   line->GetBuffer()[indent + 1] == '/') {
            SpliceLine(l, indent, 2, "", 0);
            if (l == sl && sc > indent && sc > 1)
                sc -= 2;
            if (l == el && ec > indent && ec > 1)
                ec -= 2;
            changed = true;
        }
    }
    // With only blank or uncommented lines nothing was touched, so the step is removed and the
    // parent is not told.
    if (!changed) {
        DropLastUndo();
        return;
    }
    if (el >= 0 && (el != sl || ec != sc))
        SetSelection(sl, sc, el, ec);
    else
        SetCaret(sl, sc);
    NotifyChange();
    if (m_hwnd)
        Redraw();
}

void SVersettaCtrl::CommentLines()
{
    EditLines(true);
}

void SVersettaCtrl::UncommentLines()
{
    EditLines(false);
}

void SVersettaCtrl::BlockIndent(bool unindent)
{
    int sl, sc, el, ec;
    GetSelection(&sl, &sc, &el, &ec);
    // As in EditLines, a range that ends at column 0 leaves out that last line.
    int lastLine = ec == 0 ? el - 1 : el;
    int lines = lastLine - sl + 1;
    RecordUndo(sl, lines, lines - 1);
    for (int l = sl; l <= lastLine; l++) {
        const SString* line = LineAt(l);
        if (!unindent)
            SpliceLine(l, 0, 0, "\t", 1);
        else if (line->GetLength() > 0 && line->GetBuffer()[0] == '\t')
            SpliceLine(l, 0, 1, "", 0);
    }
    int last = m_lines.GetCount() - 1;
    if (lastLine + 1 <= last)
        SetSelection(sl, 0, lastLine + 1, 0);
    else
        SetSelection(sl, 0, last, LineAt(last)->GetLength());
    NotifyChange();
    m_scrollRequest = 1;
}

// ---------------------------------------------------------------- per-line marks

void SVersettaCtrl::CheckLine(int index, bool on, bool redraw)
{
    // The setters let an index of -1 through to the array's Set, while the matching getters answer
    // false, or 0 for line data, for any index outside the array.
    if (index < -1 || index >= m_lines.GetCount())
        return;
    m_checked.Set(index, on);
    if (redraw && m_hwnd)
        Redraw();
}

void SVersettaCtrl::MarkLine(int index, bool on, bool redraw)
{
    if (index < -1 || index >= m_lines.GetCount())
        return;
    m_marked.Set(index, on);
    if (redraw && m_hwnd)
        Redraw();
}

void SVersettaCtrl::MarkErrorLine(int index, bool on, bool redraw)
{
    if (index < -1 || index >= m_lines.GetCount())
        return;
    m_errors.Set(index, on);
    if (redraw && m_hwnd)
        Redraw();
}

bool SVersettaCtrl::IsErrorLine(int index) const
{
    return index >= 0 && index < m_errors.GetCount() && m_errors.Get(index);
}

bool SVersettaCtrl::IsLineChecked(int index) const
{
    return index >= 0 && index < m_checked.GetCount() && m_checked.Get(index);
}

bool SVersettaCtrl::IsLineMarked(int index) const
{
    return index >= 0 && index < m_marked.GetCount() && m_marked.Get(index);
}

void SVersettaCtrl::SetLineData(int index, int value)
{
    if (index < -1 || index >= m_lineData.GetCount())
        return;
    m_lineData.Set(index, value);
}

int SVersettaCtrl::GetLineData(int index) const
{
    return index >= 0 && index < m_lineData.GetCount() ? m_lineData.Get(index) : 0;
}

// The search includes fromLine itself, so to find the next match pass the last result plus 1. New
// lines carry 0, so a search for 0 also finds lines that never got a value.
int SVersettaCtrl::FindLineData(int value, int fromLine) const
{
    for (int i = fromLine < 0 ? 0 : fromLine; i < m_lineData.GetCount(); i++) {
        if (m_lineData.Get(i) == value)
            return i;
    }
    return -1;
}

void SVersettaCtrl::SetHighlightedLine(int index)
{
    // Any negative index means no highlighted line; other values are kept without a check against
    // the line count.
    m_highlighted = index < 0 ? -1 : index;
    if (m_hwnd)
        Redraw();
}

// ---------------------------------------------------------------- undo list

void SVersettaCtrl::RecordUndo(int firstLine, int lineCount, int linesAdded)
{
    // Drops the oldest steps until the new one fits. The step is then added whatever the limit, so
    // a caller whose edit fails can rely on DropLastUndo to take off its own step.
    while (m_undo.GetCount() > 0 && m_undo.GetCount() >= m_maxUndo) {
        delete m_undo.Get(0);
        m_undo.Remove(0, 1);
    }
    // A step holds the old text of lineCount lines and the caret. linesAdded is one less than the
    // number of lines the edit will leave in their place. Marks, line data and the selected range
    // are not recorded.
    _SUndo* step = new _SUndo;
    step->firstLine = firstLine;
    step->lineCount = lineCount;
    step->linesAdded = linesAdded;
    GetCaretPosition(&step->caretLine, &step->caretColumn, false);
    for (int i = firstLine; i < firstLine + lineCount && i < m_lines.GetCount(); i++)
        step->Add(*LineAt(i));
    m_undo.Add(step);
}

void SVersettaCtrl::DropLastUndo()
{
    if (m_undo.GetCount() == 0)
        return;
    delete m_undo.GetLast();
    m_undo.RemoveLast();
}

void SVersettaCtrl::ClearUndo()
{
    // The list holds pointers to steps it owns, so each is deleted before the list is emptied.
    for (int i = 0; i < m_undo.GetCount(); i++)
        delete m_undo.Get(i);
    m_undo.RemoveAll();
}

// Takes back the newest step, restoring its lines and caret. It sends no change notice and does
// not redraw.
bool SVersettaCtrl::Undo()
{
    if (m_undo.GetCount() == 0)
        return false;
    _SUndo* step = m_undo.GetLast();
    int f = step->firstLine, c = step->lineCount, a = step->linesAdded;
    // The lines the edit left must all be there; a step that reaches past
    // them would write over the wrong lines.
    bool fits = f >= 0 && c >= 1 && a >= 0 && step->GetCount() == c && f + a < m_lines.GetCount();
    if (!fits) {
        // If this step does not match the text, the older ones cannot be relied on either, since
        // their line numbers build on it.
        ClearUndo();
        return false;
    }
    int oldCount = m_lines.GetCount();
    // The edit left a + 1 lines at f. Adding c - 1 makes c + a; the first c get their old text and
    // the other a are removed. For three lines replaced by two, c is 3 and a is 1: 2 + 2 = 4
    // lines, three rewritten and one removed.
    if (c > 1)
        InsertLines(f, c - 1);
    for (int i = 0; i < c; i++) {
        const SString* text = *step->ElementAt(i);
        SetLineText(f + i, text->GetBuffer(), text->GetLength());
    }
    for (int i = 0; i < a; i++) {
        if (m_lines.GetCount() == 1) {
            SetLineText(0, "", 0);
            break;
        }
        RemoveLineRaw(f + c);
    }
    // Must follow the restored text, because SetSelection clamps the position to the lines as they
    // are at that moment.
    SetCaret(step->caretLine, step->caretColumn);
    delete step;
    m_undo.RemoveLast();
    CheckDigits(oldCount);
    return true;
}
