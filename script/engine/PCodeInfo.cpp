/*
 * Owns the storage of one compiled function: its texts, breakpoints, token records and item lists.
 * The records and lists are held as raw pointers, so clearing the object deletes them, and the
 * destructor takes the same path. The class and function index survive a clear, so one object can
 * be compiled again. Token records keep parallel lists in step and hand their interpolation data
 * from one record to another without copying it.
 */
#include "PCodeInfo.h"

#include "PApp.h"
#include "PCodeOps.h"
#include "PCompileError.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"

// ------------------------------------------------------------------ items

PCodeInfo::_PData::_PData(int opcode)
{
    // Must come first, because Reset also sets Opcode to 0 and would wipe the value passed in.
    Reset();
    Opcode = opcode;
}

void PCodeInfo::_PData::Reset()
{
    Opcode = 0;
    // Item and line indexes start at 0, so -1 marks a jump that has not been filled.
    Jump = -1;
    Jump2 = -1;
    Value.Reset();
    Value.SetInt(0);
    Class = nullptr;
    Member = nullptr;
    BasePart = nullptr;
    MemberKind = 0;
    FunctionIndex = -1;
    MemberId = 0;
    ParamCount = 0;
    ReturnType = 0;
    Virtual = true;
#if MIVOKA_DIAGNOSTIC
    File = "";
    Line = -1;
    Instruction = -1;
    ClassName = "";
    ObjectName = "";
    FunctionName = "";
#endif
}

// ---------------------------------------------------------- token records

PCodeInfo::_PCompLine::~_PCompLine()
{
    for (int i = 0; i < Interpolations.GetCount(); ++i)
        delete Interpolations.Get(i);
}

void PCodeInfo::_PCompLine::AddToken(const char* text)
{
    // The five lists grow together, so one token index is valid in each of them.
    Tokens.Add(text);
    Classes.Add(nullptr);
    Functions.Add(-1);
    Variables.Add(nullptr);
    Interpolations.Add(nullptr);
}

void PCodeInfo::_PCompLine::TakeTokens(_PCompLine& other)
{
    // other must be a different record: a list that grows while it is being counted would never
    // reach its end.
    for (int i = 0; i < other.Tokens.GetCount(); ++i)
    {
        Tokens.Add(other.Tokens.Get(i).GetBuffer());
        Classes.Add(other.Classes.Get(i));
        Functions.Add(other.Functions.Get(i));
        Variables.Add(other.Variables.Get(i));
        Interpolations.Add(other.Interpolations.Get(i));
    }
    // The interpolation records changed hands.
    other.Tokens.DeleteAll();
    other.Classes.RemoveAll();
    other.Functions.RemoveAll();
    other.Variables.RemoveAll();
    // Emptied without deleting, because the destructor of other would otherwise free the records
    // this one now owns.
    other.Interpolations.RemoveAll();
}

PCodeInfo::_PCompLineVar* PCodeInfo::_PCompLine::GetInterpolation(int token)
{
    if (token < 0 || token >= Interpolations.GetCount())
        return nullptr;
    // Asking for a valid token is enough to create its record, which then belongs to this line and
    // is freed by the destructor.
    if (!Interpolations.Get(token))
        Interpolations.Set(token, new _PCompLineVar);
    return Interpolations.Get(token);
}

// ------------------------------------------------------------- the function

PCodeInfo::PCodeInfo(PObjectDefinition* definition, int functionIndex)
    : m_class(definition),
      m_functionIndex(functionIndex),
      m_maxOperands(0),
      m_maxParams(0),
      m_maxIntParams(0),
      m_maxFloatParams(0),
      m_maxStringParams(0),
      m_maxUniStringParams(0),
      m_currentRecord(nullptr),
      m_depth(0)
{
}

PCodeInfo::~PCodeInfo()
{
    Reset();
}

void PCodeInfo::Reset()
{
    m_lineTexts.DeleteAll();
    m_breakpoints.RemoveAll();
    for (int i = 0; i < m_lineRecords.GetCount(); ++i)
        delete m_lineRecords.Get(i);
    m_lineRecords.RemoveAll();
    for (int i = 0; i < m_lines.GetCount(); ++i)
        delete m_lines.Get(i);
    m_lines.RemoveAll();
    m_maxOperands = 0;
    m_maxParams = 0;
    m_maxIntParams = 0;
    m_maxFloatParams = 0;
    m_maxStringParams = 0;
    m_maxUniStringParams = 0;
    m_statementCodes.RemoveAll();
    // The slots point into the items deleted above, so they must not outlive them.
    m_jumpSlots.RemoveAll();
    m_jump2Slots.RemoveAll();
    m_linePositions.RemoveAll();
    m_currentRecord = nullptr;
    m_depth = 0;
}

PApp* PCodeInfo::GetApp() const
{
    return m_class ? m_class->GetApp() : nullptr;
}

bool PCodeInfo::UsesClass(int typeCode) const
{
    // A fresh item has ReturnType 0, so without this test code 0 would match items that name no
    // class.
    if (typeCode == 0)
        return false;
    const ClassTypeCode code = static_cast<ClassTypeCode>(typeCode);
    if (m_class && m_class->GetTypeCode() == code)
        return true;
    for (int i = 0; i < m_lines.GetCount(); ++i)
    {
        const _PDataList* items = m_lines.Get(i);
        for (int j = 0; j < items->GetCount(); ++j)
        {
            const _PData* item = items->Get(j);
            if (item->Class && item->Class->GetTypeCode() == code)
                return true;
            if (item->BasePart && item->BasePart->GetTypeCode() == code)
                return true;
            if (item->Member && item->Member->GetTypeCode() == code)
                return true;
            if (item->ReturnType == typeCode)
                return true;
        }
    }
    return false;
}
