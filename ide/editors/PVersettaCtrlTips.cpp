// PVersettaCtrl: the member list and the call tip, fed by the text around
// the caret and the class registry of the newest compilation.
#include "PVersettaCtrl.h"
#include "PVersettaCtrlPopups.h"

#include <algorithm>
#include <vector>

#include "DeclarationHeader.h"
#include "IdeHost.h"
#include "NameRules.h"
#include "PApp.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "SMillisecondClock.h"
#include "SValue.h"
#include "SystemFunctions.h"
#include "SdkMessages.h"

namespace {

// Reads the line around the caret or mouse, works out which class, member or constant an
// expression names, and shows the result as a member list, a tip or a help page.
// GetExpressionBounds cuts out the expression, ResolveExpression follows its dotted words through
// the source text and the compiled program, and GetTipText turns the outcome into text for both
// tips and for help. Most of this needs a program and gives up quietly without one. At most one
// list, one call tip and one hover tip are open; each is closed before its successor is created.
const int kMaxListRows = 10;
const int kMaxTipWidth = 500;
const int kMaxTipBytes = 65535;
const int kMaxWatchChars = 1000;
const UINT_PTR kHoverTimer = 50;
const DWORD kHoverDelay = 500;
// Application's type code: the item data of the project's identifiers.
const ClassTypeCode kApplicationCode = 0x03415050;

// The code is the declaring class for constants and functions but the variable's own class for
// variables. ShowHelpOnListEntry uses it with the image to choose a page.
struct Entry {
    SString name;
    int image;
    ClassTypeCode code;
};

// Searches from the start of the current kind only, so a constant and a function may share a name
// while an inherited member hidden by a nearer one is listed once.
bool HasEntry(const std::vector<Entry>& entries, size_t from, const SString& name)
{
    for (size_t i = from; i < entries.size(); i++) {
        if (entries[i].name == name)
            return true;
    }
    return false;
}

bool IsSpecialRow(const SString& name)
{
    return name == "Constructor" || name == "Destructor" || name == "Loop";
}

// The words of a line split at blanks.
SStringArray WordsOf(const SString& line)
{
    // Unlike the splitter used for syntax marks, this one also splits inside strings; its callers
    // look only at the first two words.
    SStringArray words;
    int i = 0, n = line.GetLength();
    while (i < n) {
        while (i < n && (line.GetAt(i) == ' ' || line.GetAt(i) == '\t'))
            i++;
        int start = i;
        while (i < n && line.GetAt(i) != ' ' && line.GetAt(i) != '\t')
            i++;
        if (i > start)
            words.Add(line.Mid(start, i - start));
    }
    return words;
}

char FirstNonBlankOf(const SString& line)
{
    for (int i = 0; i < line.GetLength(); i++) {
        if (line.GetAt(i) != ' ' && line.GetAt(i) != '\t')
            return line.GetAt(i);
    }
    return 0;
}

// Where a "//" outside strings begins, -1 when none.
int CommentAt(const SString& line)
{
    bool inString = false;
    for (int i = 0; i + 1 < line.GetLength(); i++) {
        if (line.GetAt(i) == '"')
            inString = !inString;
        else if (!inString && line.GetAt(i) == '/' && line.GetAt(i + 1) == '/')
            return i;
    }
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- text around the caret

bool PVersettaCtrl::GetExpressionBounds(int line, int col, bool extend, bool allowBefore, int* start,
                                        int* end) const
{
    if (line < 0 || col < 0 || line >= GetLineCount())
        return false;
    const SString& text = *GetLine(line);
    int comment = CommentAt(text);
    // A position behind the start of a comment names nothing.
    if (comment >= 0 && comment < col)
        return false;
    int n = text.GetLength();
    bool here = col < n && IsIdentifierChar(text.GetAt(col));
    if (!here) {
        // With allowBefore a caret just behind a word counts as being on its last character.
        if (!allowBefore || col == 0 || col > n || !IsIdentifierChar(text.GetAt(col - 1)))
            return false;
        col--;
    }
    int s = col;
    // The start runs left over dots as well, so the objects in front of a member are taken in.
    while (s > 0 && (IsIdentifierChar(text.GetAt(s - 1)) || text.GetAt(s - 1) == '.'))
        s--;
    int e = col + 1;
    // Extending takes the rest of the word and an opening bracket, which later marks a call. In
    // a.Run(1) column 3 gives a.Run( from 0 to 6, and without extending a.Ru from 0 to 4.
    if (extend) {
        e = col;
        while (e < n && IsIdentifierChar(text.GetAt(e)))
            e++;
        if (e < n && text.GetAt(e) == '(')
            e++;
    }
    *start = s < 0 ? 0 : s;
    *end = e > n ? n : e;
    return true;
}

int PVersettaCtrl::FindEnclosingDeclaration(int line, DeclarationHeader* header) const
{
    for (int i = line < GetLineCount() ? line : GetLineCount() - 1; i >= 0; i--) {
        const SString* text = GetLine(i);
        // A closing brace ends the search, so a line between two blocks, or the brace itself, is
        // enclosed by nothing.
        if (FirstNonBlankOf(*text) == '}')
            break;
        if (ParseDeclaration(text->GetBuffer() ? text->GetBuffer() : "", *header))
            return i;
    }
    // Failed parses may have left parts in the header; the caller gets it empty.
    header->Reset();
    return -1;
}

PObjectDefinition* PVersettaCtrl::GetClassAtLine(int line) const
{
    DeclarationHeader header;
    if (!m_program || FindEnclosingDeclaration(line, &header) < 0)
        return nullptr;
    return m_program->FindDefinitionByName(header.ObjectName.GetBuffer());
}

PObjectDefinition* PVersettaCtrl::FindDeclaredVariable(const char* name, int declarationLine) const
{
    if (!m_program)
        return nullptr;
    // Reads the lines below a declaration down to the closing brace, for a routine's locals and an
    // object's members alike. A line counts when its second word is the name and its first a known
    // class.
    for (int i = declarationLine + 1; i < GetLineCount(); i++) {
        const SString* text = GetLine(i);
        if (FirstNonBlankOf(*text) == '}')
            return nullptr;
        SStringArray words = WordsOf(*text);
        if (words.GetCount() < 2 || !(**words.ElementAt(1) == name))
            continue;
        const char* type = (*words.ElementAt(0))->GetBuffer();
        if (IsIdentifier(type))
            if (PObjectDefinition* cls = m_program->FindDefinitionByName(type))
                return cls;
    }
    return nullptr;
}

// ---------------------------------------------------------------- resolution

bool PVersettaCtrl::FindConstantText(PObjectDefinition* cls, const char* name, Resolution* result) const
{
    PObjectDefinition* holder = nullptr;
    // The search includes base classes, and holder becomes the class that declares the constant.
    SValue* value = cls ? cls->FindConstantInherited(&holder, name) : nullptr;
    if (!value || !holder)
        return false;
    SString text = value->GetText().IsEmpty() ? value->GetString() : value->GetText();
    // A result without a class but with value text is how callers recognise a constant.
    result->cls = nullptr;
    result->valueText = SString(name) + " = " + text;
    result->holderText = holder->GetName();
    return true;
}

// Tries the nearest scope first: this and caller, parameters, the routine's locals, the object's
// block, class names, and last the compiled program. The source text goes before the program
// because it may have been edited since the last compilation.
bool PVersettaCtrl::ResolveRoot(const SString& root, const DeclarationHeader& header, int declaration,
                                Resolution* result) const
{
    const char* name = root.GetBuffer();
    if (root == "this") {
        result->cls = m_program->FindDefinitionByName(header.ObjectName.GetBuffer());
        result->isThis = true;
        return result->cls != nullptr;
    }
    if (root == "caller") {
        // A message names the class it handles before the event.
        SString caller = header.SecondName.IsEmpty() ? header.FunctionName.LeftTo('.') : header.SecondName;
        result->cls = m_program->FindDefinitionByName(caller.GetBuffer());
        result->isCaller = true;
        return result->cls != nullptr;
    }
    for (int i = 0; i < header.ParamNames.GetCount(); i++) {
        if (**header.ParamNames.ElementAt(i) == root) {
            // A parameter whose type is no known class does not end the search; the later scopes
            // are still tried.
            result->cls = m_program->FindDefinitionByName((*header.ParamTypes.ElementAt(i))->GetBuffer());
            if (result->cls)
                return true;
        }
    }
    if ((result->cls = FindDeclaredVariable(name, declaration)) != nullptr)
        return true;
    int objectLine = FindObjectLine(header.ObjectName.GetBuffer());
    if (objectLine >= 0) {
        // The object's own block is read with the same helper as the locals, and holderText then
        // lets the tip show the object's name before the member.
        if ((result->cls = FindDeclaredVariable(name, objectLine)) != nullptr) {
            result->holderText = header.ObjectName;
            return true;
        }
        SString value = FindDeclaredConstant(name, objectLine);
        if (!value.IsEmpty()) {
            result->valueText = root + " = " + value;
            result->holderText = header.ObjectName;
            return true;
        }
    }
    // Class names come after variables, so a variable named like a class is taken as the variable.
    if ((result->cls = m_program->FindDefinitionByName(name)) != nullptr) {
        result->isClassName = true;
        return true;
    }
    // The compiled program: the routine's locals and parameters, the
    // object's member variables, then the constants in reach.
    PObjectDefinition* object = m_program->FindDefinitionByName(header.ObjectName.GetBuffer());
    // From here on the compiled routine is needed; one that is not in the program yet cannot be
    // resolved further.
    int row = object ? object->FindFunction(header.FunctionName.GetBuffer()) : -1;
    if (row < 0)
        return false;
    PObjectInfo* info = object->FindLocal(row, name, true, true);
    PObjectDefinition* holder = nullptr;
    if (!info)
        info = object->FindVariableInherited(&holder, name, -1);
    // A variable without a class falls through to the constants.
    if (info && info->GetDefinition()) {
        result->cls = info->GetDefinition();
        return true;
    }
    // The order decides between equal names: the object with its bases, then Global, then
    // Application.
    return FindConstantText(object, name, result) || FindConstantText(m_program->GetGlobalDefinition(), name, result) ||
           FindConstantText(m_program->GetApplicationDefinition(), name, result);
}

bool PVersettaCtrl::ResolveExpression(int line, int col, Resolution* result) const
{
    *result = Resolution();
    if (!m_program || line < 0 || line >= GetLineCount() || col <= 0)
        return false;
    const SString& text = *GetLine(line);
    // The column is the one just behind the expression, so its last character is at col - 1, and
    // the next test makes sure the word really ends there.
    if (col > text.GetLength() || !IsIdentifierChar(text.GetAt(col - 1)))
        return false;
    if (col < text.GetLength() && IsIdentifierChar(text.GetAt(col)))
        return false;
    int comment = CommentAt(text);
    if (comment >= 0 && comment < col)
        return false;
    // An odd number of quotes before the column means it lies inside a string.
    int quotes = 0;
    for (int i = 0; i < col; i++)
        quotes += text.GetAt(i) == '"' ? 1 : 0;
    if (quotes % 2)
        return false;
    DeclarationHeader header;
    int declaration = FindEnclosingDeclaration(line, &header);
    // An object's own block names classes and members too (its member
    // declarations), though no routine encloses them.
    if (declaration < 0 || (header.FunctionName.IsEmpty() && header.ObjectName.IsEmpty()))
        return false;

    // The chain of identifiers, rightmost first.
    SStringArray chain;
    int end = col;
    while (true) {
        int start = end;
        while (start > 0 && IsIdentifierChar(text.GetAt(start - 1)))
            start--;
        if (start == end)
            break;
        // Each word goes in at the front, so the chain ends up in reading order: a.b.c is read as
        // c, b, a and stored as a, b, c.
        chain.Insert(text.Mid(start, end - start).GetBuffer(), 0, 1);
        if (start == 0 || text.GetAt(start - 1) != '.')
            break;
        end = start - 1;
    }
    if (chain.GetCount() == 0 || !ResolveRoot(**chain.ElementAt(0), header, declaration, result))
        return false;
    // Each further word is looked up in the class of the one before it, and its own class takes
    // over for the next round.
    for (int i = 1; i < chain.GetCount(); i++) {
        // A constant ends the chain; anything after it is unknown.
        if (!result->cls)
            return false;
        const char* name = (*chain.ElementAt(i))->GetBuffer();
        PObjectDefinition* holder = nullptr;
        PObjectInfo* info = result->cls->FindVariableInherited(&holder, name, -1);
        result->isClassName = false;
        if (info && info->GetDefinition()) {
            result->cls = info->GetDefinition();
            result->holderText = holder ? holder->GetName() : SString();
            continue;
        }
        if (!FindConstantText(result->cls, name, result))
            return false;
        // A constant has no members, so it is accepted only as the last word.
        if (i + 1 < chain.GetCount())
            return false;
    }
    return result->cls != nullptr || !result->valueText.IsEmpty();
}

// ---------------------------------------------------------------- member list

bool PVersettaCtrl::OpenMemberList(bool afterDot, PObjectDefinition* globalClass)
{
    int line = GetCaretLine(), col = GetCaretColumn();
    if (line < 0 || !m_program)
        return false;
    PObjectDefinition* cls = nullptr;
    bool showHidden = false, events = false;
    if (afterDot) {
        Resolution resolved;
        if (!ResolveExpression(line, col, &resolved) || !resolved.cls)
            return false;
        cls = resolved.cls;
        // Hidden members are offered on this but not on another object.
        showHidden = resolved.isThis;
    } else if (globalClass) {
        cls = globalClass;
    } else {
        DeclarationHeader header;
        if (FindEnclosingDeclaration(line, &header) < 0 || header.FunctionName.IsEmpty())
            return false;
        cls = m_program->FindDefinitionByName(header.ObjectName.GetBuffer());
        // Inside a routine without a dot the object's own members are meant, so hidden ones and
        // events are listed too.
        showHidden = events = true;
    }
    if (!cls)
        return false;

    std::vector<Entry> entries;
    // The project's identifiers are offered along with the Global members, prefixed as they are
    // written in source.
    if (globalClass) {
        SStringArray& ids = m_program->GetIdentifiers();
        for (int i = 0; i < ids.GetCount(); i++)
            entries.push_back({SString("ID_") + **ids.ElementAt(i), 0, kApplicationCode});
    }
    // Marks where the current kind begins for HasEntry, and is moved on before each of the next
    // two loops.
    size_t group = entries.size();
    // Goes from the class to its bases, so on equal names the nearest declaration is the one kept.
    // Image 0 marks its own constants and 1 inherited ones.
    for (PObjectDefinition* c = cls; c; c = c->GetBaseDefinition()) {
        for (int i = 0; i < c->GetConstantCount(); i++) {
            SValue* value = c->GetConstant(i);
            SString name = c->GetConstantName(i);
            if ((value && value->GetHidden() && !showHidden) || HasEntry(entries, group, name))
                continue;
            entries.push_back({name, c == cls ? 0 : 1, c->GetTypeCode()});
        }
    }
    group = entries.size();
    for (PObjectDefinition* c = cls; c; c = c->GetBaseDefinition()) {
        for (int i = 0; i < c->GetVariableCount(); i++) {
            PObjectInfo* info = c->GetVariable(i);
            SString name = c->GetVariableName(i);
            if (!info || (info->IsHidden() && !showHidden) || HasEntry(entries, group, name))
                continue;
            PObjectDefinition* type = info->GetDefinition();
            int category = type ? type->GetCategory() : 0;
            // Images from 5 are the class's own variables and from 19 inherited ones, by category:
            // category 3 shows 8 or 22.
            entries.push_back({name, (c == cls ? 5 : 19) + category, type ? type->GetTypeCode() : 0});
        }
    }
    group = entries.size();
    for (PObjectDefinition* c = cls; c; c = c->GetBaseDefinition()) {
        for (int row = 0; row < c->GetFunctionCount(); row++) {
            SString name = c->GetFunctionName(row);
            int kind = c->GetFunctionKind(row);
            // Events are taken from the class itself only, and the special rows are left out since
            // they are not called by name.
            bool wanted = (kind == ROW_FUNCTION && !IsSpecialRow(name)) || (kind == ROW_EVENT && events && c == cls);
            if (!wanted || (c->IsHidden(row) && !showHidden) || HasEntry(entries, group, name))
                continue;
            entries.push_back({name, kind == ROW_EVENT ? 4 : (c == cls ? 2 : 3), c->GetTypeCode()});
        }
    }
    if (entries.empty())
        return false;
    // Being stable, the sort keeps constants before variables before functions where names differ
    // only in case or not at all.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.name.CompareNoCase(b.name.GetBuffer()) < 0; });

    // The old list goes only once there is something new to show, so the failures above leave it
    // open.
    CloseMemberList();
    m_memberList = new _PListCtrl(this);
    m_memberList->shortcut = !afterDot;
    POINT at = PositionToPoint(line, col);
    at.y += GetCharHeight();
    ClientToScreen(&at);
    RECT box = {at.x, at.y, at.x + 100, at.y + 100};
    if (!m_memberList->Create("", WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_DISABLENOSCROLL, WS_EX_TOOLWINDOW, &box,
                              GetHandle(), 0)) {
        CloseMemberList();
        return false;
    }
    m_memberList->SetImageList(m_listImages.GetHandle());
    for (const Entry& entry : entries)
        m_memberList->InsertItem(-1, entry.name.GetBuffer(), entry.image, -1, INT_PTR(entry.code));
    int rows = int(entries.size()) < kMaxListRows ? int(entries.size()) : kMaxListRows;
    // The size depends on the items and the row height, so it is set after filling. Up to ten rows
    // show without scrolling.
    m_memberList->SetClientSize(m_memberList->GetIdealWidth(), m_memberList->GetItemHeight() * rows);
    RECT placed;
    m_memberList->GetScreenRect(&placed);
    RECT work = GetMonitorWorkArea(nullptr);
    int top = at.y;
    // A list that would pass the bottom goes above the line. With the line's bottom at 1000, a
    // height of 160 and 16 pixel lines the top is 824, and the list ends at 984, where the line
    // begins.
    if (placed.bottom > work.bottom)
        top = at.y - (placed.bottom - placed.top) - GetCharHeight();
    // Shown without activation, so typing continues in the editor.
    m_memberList->SetWindowPos(HWND_TOPMOST, at.x, top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return true;
}

void PVersettaCtrl::CloseMemberList()
{
    // Deletes at once and so must not be reached from the list's own message handler, where
    // RetireMemberList is used.
    delete m_memberList;
    m_memberList = nullptr;
}

void PVersettaCtrl::ClosePopups()
{
    CloseMemberList();
    CloseTips(true, true);
}

void PVersettaCtrl::RetireMemberList()
{
    // The list may be inside its own message handler (Enter, a double
    // click): it is hidden now and deleted at the next focus gain.
    delete m_retiredList;
    // The earlier retired list is already gone, so no more than one waits for deletion.
    m_retiredList = m_memberList;
    m_memberList = nullptr;
    if (m_retiredList)
        m_retiredList->ShowWindow(SW_HIDE);
}

void PVersettaCtrl::SelectMemberByPrefix()
{
    if (!m_memberList)
        return;
    int line = GetCaretLine(), col = GetCaretColumn();
    const SString* text = GetLine(line);
    if (!text)
        return;
    // The prefix is the part of the word left of the caret, so right after a dot it is empty and
    // nothing is selected.
    int start = col;
    while (start > 0 && IsIdentifierChar(text->GetAt(start - 1)))
        start--;
    SString prefix = text->Mid(start, col - start);
    if (prefix.IsEmpty()) {
        m_memberList->SetSelection(-1);
        return;
    }
    // The list is sorted, so the first match, found without regard to case, is the alphabetically
    // first one.
    for (int i = 0; i < m_memberList->GetCount(); i++) {
        SString item = m_memberList->GetItemText(i);
        if (item.GetLength() >= prefix.GetLength() &&
            item.Left(prefix.GetLength()).CompareNoCase(prefix.GetBuffer()) == 0) {
            m_memberList->SetSelection(i);
            return;
        }
    }
    // With no match the selection is cleared, which makes AcceptMember refuse instead of inserting
    // an entry that does not fit.
    m_memberList->SetSelection(-1);
}

bool PVersettaCtrl::AcceptMember()
{
    if (!m_memberList || m_memberList->GetSelection() < 0)
        return false;
    SString entry = m_memberList->GetItemText(m_memberList->GetSelection());
    // Deleting a selection moves the caret, so its position is read only afterwards.
    if (HasSelection())
        DeleteSelection();
    int line = GetCaretLine(), col = GetCaretColumn();
    const SString* text = GetLine(line);
    if (!text)
        return false;
    int start = col;
    while (start > 0 && IsIdentifierChar(text->GetAt(start - 1)))
        start--;
    // The typed beginning is selected so that the entry takes its place: in a.ge with the caret at
    // 4, columns 2 to 4 become the full name in the entry's own spelling.
    SetSelection(line, col, line, start);
    return InsertText(entry.GetBuffer(), entry.GetLength());
}

// ---------------------------------------------------------------- tip texts

bool PVersettaCtrl::FindCalledFunction(int line, const SString& word, const Resolution* object,
                                       PObjectDefinition** holder, int* row) const
{
    // With an object given, only its class and bases are searched; the Global class is a fallback
    // for plain calls, so a wrong member name never shows a Global function.
    PObjectDefinition* cls = object ? object->cls : GetClassAtLine(line);
    if (!cls)
        return false;
    *holder = cls;
    *row = cls->FindFunction(word.GetBuffer());
    if (*row < 0)
        *row = cls->FindInheritedFunction(holder, word.GetBuffer(), ROW_FUNCTION);
    if (*row < 0 && !object) {
        *holder = m_program->GetGlobalDefinition();
        *row = *holder ? (*holder)->FindFunction(word.GetBuffer()) : -1;
    }
    return *row >= 0 && *holder;
}

bool PVersettaCtrl::GetTipText(int line, int start, int end, bool forceCall, TipText* tip) const
{
    *tip = TipText();
    if (!m_program || line < 0 || line >= GetLineCount() || start < 0 || end <= start)
        return false;
    SString expression = GetLine(line)->Mid(start, end - start);
    if (expression.IsEmpty())
        return false;
    // A trailing bracket marks a call. The call tip forces this form because its expression is cut
    // before the bracket.
    tip->callForm = forceCall || expression.GetAt(expression.GetLength() - 1) == '(';
    if (expression.GetAt(expression.GetLength() - 1) == '(')
        expression = expression.Left(expression.GetLength() - 1);
    // Splits at the last dot: a.b.Run leaves Run as the word and resolves a.b, whose end is the
    // column start + dot.
    int dot = expression.ReverseFind('.');
    SString word = dot < 0 ? expression : expression.Mid(dot + 1);
    Resolution object;
    if (dot >= 0 && (!ResolveExpression(line, start + dot, &object) || !object.cls))
        return false;

    if (tip->callForm) {
        PObjectDefinition* holder = nullptr;
        int row = -1;
        if (!IsIdentifier(word.GetBuffer() ? word.GetBuffer() : "") ||
            !FindCalledFunction(line, word, dot >= 0 ? &object : nullptr, &holder, &row))
            return false;
        SArray<uint32_t> positions;
        // GetSignature also reports where each part of the text lies, and the parameters' share of
        // that is kept for the bold mark.
        tip->text = holder->GetSignature(row, &positions);
        // The first three ranges cover the return type, the class and the name.
        for (int i = 3; i < positions.GetCount(); i++)
            tip->ranges.Add(positions.Get(i));
        tip->className = holder->GetName();
        tip->functionName = holder->GetFunctionName(row);
        return !tip->text.IsEmpty();
    }

    Resolution resolved;
    if (!ResolveExpression(line, start + expression.GetLength(), &resolved))
        return false;
    // Value text without a class is a constant. It is shown behind its holder's name when there is
    // one.
    if (!resolved.cls) {
        tip->text = resolved.holderText.IsEmpty() ? resolved.valueText
                                                  : resolved.holderText + "." + resolved.valueText;
        PObjectDefinition* named = m_program->FindDefinitionByName(resolved.holderText.GetBuffer());
        // A holder that is no class in the program leads help to the Global class.
        tip->className = named ? named->GetName() : SString("Global");
        tip->word = word;
        tip->constantText = resolved.valueText;
        return !tip->text.IsEmpty();
    }
    if (resolved.isClassName) {
        tip->text = SString("object ") + word;
        if (PObjectDefinition* base = resolved.cls->GetBaseDefinition())
            tip->text += SString(" from ") + base->GetName();
        tip->className = word;
        return true;
    }
    // What remains is a variable, shown as its class, then the holder if known, then the word.
    tip->text = resolved.cls->GetName() + " ";
    if (!resolved.holderText.IsEmpty())
        tip->text += resolved.holderText + ".";
    tip->text += word;
    tip->className = resolved.cls->GetName();
    tip->word = word;
    return true;
}

// ---------------------------------------------------------------- call tip

bool PVersettaCtrl::CanMarkUp(const SString& text)
{
    // The tip's tag language has no escape for either sign: a "<" would
    // start a tag, a ">" would end the reading of tags on its line.
    for (int i = 0; i < text.GetLength(); i++) {
        if (text.GetAt(i) == '<' || text.GetAt(i) == '>')
            return false;
    }
    return true;
}

SString PVersettaCtrl::GetCallTipMarkup(const SString& text, const SArray<uint32_t>& ranges, int parameter)
{
    if (parameter < 0 || parameter >= ranges.GetCount() || !CanMarkUp(text))
        return text;
    uint32_t range = ranges.Get(parameter);
    // A range packs the start in the low and the end in the high 16 bits: 0x000A0005 covers
    // columns 5 up to but not including 10.
    int start = int(range & 0xFFFF), end = int(range >> 16);
    // A range that does not fit the text leaves it without bold rather than cutting it wrongly.
    if (start > end || end > text.GetLength())
        return text;
    return text.Left(start) + "<b>" + text.Mid(start, end - start) + "</b>" + text.Mid(end);
}

bool PVersettaCtrl::ShowCallTip()
{
    int line = GetCaretLine(), col = GetCaretColumn();
    int start, end;
    // Looks at the character left of the caret, since the caret stands directly behind the
    // function's name.
    if (line < 0 || col < 1 || !GetExpressionBounds(line, col - 1, false, false, &start, &end))
        return false;
    TipText tip;
    // The length limit is also the largest column that fits the 16-bit halves of a range.
    if (!GetTipText(line, start, end, true, &tip) || tip.text.GetLength() > kMaxTipBytes)
        return false;
    CloseTips(true, false);
    m_callTip = new _PTooltipCtrl(this);
    m_callTip->text = tip.text;
    m_callTip->line = line;
    // UpdateCallTip takes this as the column of the opening bracket and reads the arguments from
    // the next one.
    m_callTip->column = col;
    for (int i = 0; i < tip.ranges.GetCount(); i++)
        m_callTip->ranges.Add(tip.ranges.Get(i));
    POINT at = PositionToPoint(line, col);
    at.x += GetCharWidth();
    at.y += GetCharHeight();
    ClientToScreen(&at);
    RECT box = {at.x, at.y, at.x + 10, at.y + 10};
    SString markup = GetCallTipMarkup(tip.text, m_callTip->ranges, 0);
    if (!m_callTip->Create(WS_POPUP | WS_BORDER, "", WS_EX_TOOLWINDOW, &box, GetHandle(), nullptr, 0, nullptr)) {
        CloseTips(true, false);
        return false;
    }
    // Tags are set to match this text before it is handed over, because a text with angle brackets
    // must not be read as markup.
    m_callTip->EnableTags(CanMarkUp(tip.text));
    m_callTip->SetText(markup.GetBuffer());
    // Placed while still hidden, then fitted, and only then shown, so no wrongly sized window
    // appears.
    m_callTip->SetWindowPos(HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    FitTip(m_callTip, 0);
    m_callTip->SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return true;
}

void PVersettaCtrl::UpdateCallTip(int pending, int offset)
{
    int line = GetCaretLine();
    if (!m_callTip || line < 0)
        return;
    // The offset stands for a caret move that has not happened yet: -1 for left and backspace, 1
    // for right.
    int col = GetCaretColumn() + offset;
    SString text = *GetLine(line);
    // Leaving the line or moving back to the bracket ends the call, and the tip with it.
    if (col > text.GetLength() || line != m_callTip->line || col <= m_callTip->column) {
        CloseTips(true, false);
        return;
    }
    // A character about to be typed is added to this copy of the line, so the count already
    // includes it.
    if (pending) {
        text.InsertChar(char(pending), col);
        col++;
    }
    bool inString = false;
    int level = 0, parameter = 0;
    // The parameter is the number of commas outside strings and inner brackets. After Run(a, f(b,
    // c), the comma inside f is passed over and the result is 2, the third parameter.
    for (int i = m_callTip->column + 1; i < col && i < text.GetLength(); i++) {
        char ch = text.GetAt(i);
        if (ch == '"') {
            inString = !inString;
        } else if (inString) {
            continue;
        } else if (ch == '(') {
            level++;
        } else if (ch == ')') {
            // A closing bracket with no inner one open ends the call itself.
            if (level == 0) {
                CloseTips(true, false);
                return;
            }
            level--;
        } else if (ch == ',' && level == 0) {
            parameter++;
        }
    }
    // With more arguments than parameters the text is shown without bold.
    SString markup = GetCallTipMarkup(m_callTip->text, m_callTip->ranges, parameter);
    if (markup.IsEmpty()) {
        CloseTips(true, false);
        return;
    }
    m_callTip->EnableTags(CanMarkUp(m_callTip->text));
    m_callTip->SetText(markup.GetBuffer());
    FitTip(m_callTip, 0);
}

// The tip takes the text's own width on one row; laid out in the window's
// current width instead, a tip made small would keep one letter per row.
// Only a text wider than the tip may be wraps, and the window then grows
// by whole rows.
void PVersettaCtrl::FitTip(_PTooltipCtrl* tip, int extraHeight)
{
    // Wrapping has to be off for the text's full width to be measured.
    tip->EnableWrapping(false);
    // The view wraps a marked-up text only within each of its pieces, so a
    // row could run past the tip's edge: a text that must wrap shows plain.
    if (tip->IsTagsEnabled() && tip->GetTextWidth() + 1 > kMaxTipWidth) {
        tip->EnableTags(false);
        tip->SetText(tip->text.GetBuffer());
    }
    tip->SetClientTextSize(tip->GetTextWidth() + 1, tip->GetTextHeight() + extraHeight);
    tip->EnableWrapping(true);
    tip->FitInWorkArea(nullptr, nullptr, kMaxTipWidth, tip->GetTextHeight());
    // Wrapping again within the limited width may have changed the number of rows, so the height
    // is taken once more.
    if (tip->GetTextHeight() + extraHeight != tip->GetClientTextHeight())
        tip->SetClientTextSize(tip->GetClientTextWidth(), tip->GetTextHeight() + extraHeight);
}

SListCtrl* PVersettaCtrl::GetMemberList() const
{
    return m_memberList;
}

SMediaCtrl* PVersettaCtrl::GetTipWindow(bool callTip) const
{
    return callTip ? m_callTip : m_hoverTip;
}

SString PVersettaCtrl::GetCallTipShown() const
{
    if (!m_callTip || !m_callTip->GetHandle())
        return SString();
    return m_callTip->GetText();
}

void PVersettaCtrl::CloseTips(bool callTip, bool hoverTip)
{
    if (callTip) {
        delete m_callTip;
        m_callTip = nullptr;
    }
    if (!hoverTip)
        return;
    delete m_hoverTip;
    m_hoverTip = nullptr;
    // A nonzero start means the hover timer is running, so closing the hover tip also cancels one
    // that is still waiting.
    if (m_hoverStart != 0 && GetHandle())
        KillTimer(kHoverTimer);
    m_hoverStart = 0;
}

// ---------------------------------------------------------------- hover tip

SString PVersettaCtrl::FindDeclaredConstant(const char* name, int objectLine) const
{
    // The lower bound makes an object line of -1 yield nothing instead of searching from the top
    // of the text.
    for (int i = objectLine + 1; i >= 1 && i < GetLineCount(); i++) {
        const SString& text = *GetLine(i);
        if (FirstNonBlankOf(text) == '}')
            break;
        SStringArray words = WordsOf(text);
        if (words.GetCount() < 2 || !(**words.ElementAt(0) == "constant") || !(**words.ElementAt(1) == name))
            continue;
        // The search for the name starts behind the 8 letters of the keyword. In constant a 5 it
        // would otherwise find the a of constant; this way the value 5 is what remains.
        int at = text.Find(name, text.Find("constant") + 8) + int(strlen(name));
        SString value = text.Mid(at);
        value.Trim();
        int comment = CommentAt(value);
        if (comment >= 0)
            value = value.Left(comment);
        value.Trim();
        return value;
    }
    return SString();
}

bool PVersettaCtrl::ShowHoverTip(int x, int y)
{
    // The hover tip gives way to a list or call tip that is already open.
    if (m_memberList || m_callTip)
        return false;
    int line = -1, col = -1;
    PointToPosition(x, y, false, &line, &col);
    int start, end;
    if (!GetExpressionBounds(line, col, true, false, &start, &end))
        return false;
    TipText tip;
    // The result is not needed, since a failure is judged below by the empty text.
    GetTipText(line, start, end, false, &tip);
    SString text = tip.text;
    if (m_host && m_host->GetDebugWindow()) {
        // During a test run only the values the program reported are shown.
        SString value;
        // Calls, and words the program has no value for, show nothing here.
        if (text.IsEmpty() || tip.callForm || !m_host->GetWatchValue(tip.word.GetBuffer(), &value))
            return false;
        text = tip.word + " = " + (value.GetLength() > kMaxWatchChars ? value.Left(kMaxWatchChars) : value);
    }
    if (text.IsEmpty())
        return false;
    if (text.GetLength() > kMaxTipBytes)
        text = text.Left(kMaxTipBytes);
    CloseTips(false, true);
    m_hoverTip = new _PTooltipCtrl(this);
    m_hoverTip->text = text;
    m_hoverTip->line = line;
    m_hoverTip->column = end;
    POINT at = PositionToPoint(line, col);
    at.x += GetCharWidth();
    at.y += GetCharHeight();
    ClientToScreen(&at);
    RECT box = {at.x, at.y, at.x + 10, at.y + 10};
    if (!m_hoverTip->Create(WS_POPUP | WS_BORDER, "", WS_EX_TOOLWINDOW, &box, GetHandle(), nullptr, 0, nullptr)) {
        CloseTips(false, true);
        return false;
    }
    // A hover tip has no markup of its own and the tag language no escape:
    // source text and program values show as they are.
    m_hoverTip->EnableTags(false);
    m_hoverTip->SetText(text.GetBuffer());
    m_hoverTip->SetWindowPos(HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    // The two extra rows of pixels are added to the text height by FitTip.
    FitTip(m_hoverTip, 2);
    m_hoverTip->SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return true;
}

SString PVersettaCtrl::GetHoverTipShown() const
{
    if (!m_hoverTip || !m_hoverTip->GetHandle())
        return SString();
    return m_hoverTip->GetText();
}

void PVersettaCtrl::OnHoverMove(int x, int y)
{
    // No tips for the mouse passing over while another program is in use.
    if (!m_autoList || ::GetForegroundWindow() != GetRootOwner())
        return;
    if (x != m_hoverX || y != m_hoverY) {
        // Must come before the new start time is stored, because closing the hover tip resets it
        // to 0.
        CloseTips(false, true);
        m_hoverX = x;
        m_hoverY = y;
        m_hoverStart = ReadMillisecondClock(nullptr);
        // Zero stands for no wait in progress, so a clock that reads 0 is stored as 1.
        if (m_hoverStart == 0)
            m_hoverStart = 1;
        SetTimer(10, kHoverTimer);
    } else if (m_hoverStart != 0) {
        // Another message at the same point while waiting starts the delay afresh.
        m_hoverStart = ReadMillisecondClock(nullptr);
    }
}

bool PVersettaCtrl::OnHoverTick()
{
    if (m_hoverStart == 0)
        return false;
    // The wait lasts until more than 500 milliseconds have passed; earlier ticks do nothing.
    if (ReadMillisecondClock(nullptr) - m_hoverStart <= kHoverDelay)
        return false;
    // Cleared before the tip is shown, so the CloseTips call inside ShowHoverTip finds no timer to
    // stop.
    m_hoverStart = 0;
    KillTimer(kHoverTimer);
    POINT cursor;
    if (IsVisible() && GetCursorPos(&cursor) && cursor.x == m_hoverX &&
        cursor.y == m_hoverY)
        ShowHoverTip(m_hoverX, m_hoverY);
    return true;
}

// ---------------------------------------------------------------- key hooks of the list and the tip

bool PVersettaCtrl::ListKeyDown(int key, bool shift, bool ctrl, bool* letControl)
{
    *letControl = true;
    // The result says whether the key was dealt with here, and letControl whether the editor
    // should still act on it.
    if (!m_memberList)
        return false;
    int line = GetCaretLine(), col = GetCaretColumn();
    const SString* text = GetLine(line);
    switch (key) {
    case VK_BACK:
    case VK_LEFT:
        // The key has not acted yet, so the character left of the caret is the one about to be
        // crossed or deleted. Leaving the word closes the list.
        if (text && col > 0 && !IsIdentifierChar(text->GetAt(col - 1)))
            CloseMemberList();
        return true;
    case VK_RIGHT:
        if (text && col >= text->GetLength())
            CloseMemberList();
        return true;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        // Movement keys are passed on to the list because the focus stays in the editor, whose
        // caret must not move.
        m_memberList->SendMessage(WM_KEYDOWN, WPARAM(key), 0);
        *letControl = false;
        return true;
    case VK_F1:
        // Help reads the selected entry and so has to come before the list is closed.
        if (!ctrl && !shift)
            ShowHelpOnListEntry();
        CloseMemberList();
        *letControl = false;
        return true;
    case VK_ESCAPE:
    case VK_END:
    case VK_HOME:
        CloseMemberList();
        *letControl = false;
        return true;
    default:
        if (key >= VK_F2 && key <= VK_F16) {
            CloseMemberList();
            *letControl = false;
            return true;
        }
        // Other keys leave the list open and are left to the caller.
        return false;
    }
}

void PVersettaCtrl::TipKeyDown(int key)
{
    if (!m_callTip)
        return;
    switch (key) {
    case VK_CANCEL:
    case VK_CLEAR:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
        // These keys take the caret away from the arguments or cancel, so the tip closes without a
        // recount.
        CloseTips(true, false);
        return;
    case VK_BACK:
    case VK_LEFT:
        // The caret moves only after this call, hence the offset of one column.
        UpdateCallTip(0, -1);
        return;
    case VK_RIGHT:
        UpdateCallTip(0, 1);
        return;
    default:
        if (key >= VK_F1 && key <= VK_F16)
            CloseTips(true, false);
        return;
    }
}

// ---------------------------------------------------------------- help

void PVersettaCtrl::ShowHelpOnListEntry()
{
    if (!m_memberList || !m_program || !m_host)
        return;
    int index = m_memberList->GetSelection();
    if (index < 0)
        return;
    PObjectDefinition* cls = m_program->FindDefinitionByTypeCode(ClassTypeCode(m_memberList->GetItemData(index)));
    if (!cls)
        return;
    // The image tells the kind. Above 4 is a variable, which leads to the page of its class; 0 and
    // 1 are constants, found by name on the class page; 2 to 4 are functions and events with a
    // page of their own.
    int image = m_memberList->GetItemImage(index);
    SString text = m_memberList->GetItemText(index);
    if (image > 4)
        m_host->ShowClassHelp(nullptr, cls, "", true);
    else if (image <= 1)
        m_host->ShowClassHelp(nullptr, cls, text.GetBuffer(), true);
    else
        m_host->ShowMemberHelp(nullptr, cls, text.GetBuffer(), true);
}

void PVersettaCtrl::ShowHelpAtCaret()
{
    int line = GetCaretLine(), col = GetCaretColumn();
    int start, end;
    TipText tip;
    // A caret just behind a word counts as well. Once GetTipText has succeeded the program is
    // known to be set, so it is used below without another test.
    if (!m_host || !GetExpressionBounds(line, col, true, true, &start, &end) ||
        !GetTipText(line, start, end, false, &tip))
        return;
    PObjectDefinition* cls = m_program->FindDefinitionByName(tip.className.GetBuffer());
    if (!cls)
        return;
    // A call leads to the function's own page, using the holder's class, which may be a base of
    // the object's class.
    if (tip.callForm) {
        m_host->ShowMemberHelp(nullptr, cls, tip.functionName.GetBuffer(), true);
        return;
    }
    // The help pages name a constant's anchor by the constant's name alone.
    SString anchor = tip.constantText.IsEmpty() ? SString("") : tip.word;
    m_host->ShowClassHelp(nullptr, cls, anchor.GetBuffer(), true);
}
