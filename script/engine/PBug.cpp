/*
 * Holds one error as plain fields, fills them for file, compile and run errors, and turns them
 * into bytes and back. A run error may be filled in two steps: SetRunError stores what is known
 * where the error arises, then CompleteRunError adds only what is still unset. The values Reset
 * gives (-1 and empty texts) are what that second step tests for. WriteToBlock and ReadFromBlock
 * share one field order, so a change to either needs the same change in the other. GetMessageText
 * builds the readable text from Code and Name alone.
 */
#include "PBug.h"

#if MIVOKA_DIAGNOSTIC

#include "ErrorMessageTable.h"
#include "PObjectDefinition.h"
#include "SFile.h"
#include "SFileMem.h"
#include "SourcePosition.h"

namespace {

const char* OrEmpty(const char* text)
{
    return text ? text : "";
}

void ReadText(SFile& stream, SString& text)
{
    text = stream.ReadString(true);
}

// The name of the target's member row with that member index; empty for
// index -1 or an index no row has.
SString MemberName(const PObjectDefinition* target, int memberIndex)
{
    // A member index is not a row number, so it is mapped to a row before the name is looked up.
    if (!target || memberIndex == -1)
        return SString("");
    return target->GetFunctionName(target->FindRowByMemberIndex(memberIndex));
}

}  // namespace

PBug::PBug(int kind, int code)
{
    // Reset comes first because it also overwrites Kind and Code.
    Reset();
    Kind = kind;
    Code = code;
}

// A new field has to be added here and in CopyFrom, WriteToBlock and ReadFromBlock, or it is lost
// on one of those ways.
void PBug::Reset()
{
    Kind = KIND_NONE;
    Code = 0;
    File.Set("");
    Line = -1;
    ClassName = "";
    ObjectName = "";
    FunctionName = "";
    Instruction = -1;
    Name = "";
    TargetClass = "";
    TargetMember = "";
    Argument = -1;
    CallerClass = "";
}

// Sets only kind, code and path; the other fields keep what they held, which in a new record are
// Reset's values.
bool PBug::SetFileError(int code, const char* path)
{
    Kind = KIND_FILE;
    Code = code;
    File.Set(OrEmpty(path));
    return false;
}

bool PBug::SetCompileError(int code, const char* path, uint32_t position, const char* name,
                           const char* className, const char* objectName,
                           const char* functionName)
{
    Kind = KIND_COMPILE;
    Code = code;
    File.Set(OrEmpty(path));
    // One 32-bit position carries both the line and the instruction, and each is extracted
    // separately.
    Line = SourcePositionLine(position);
    Instruction = SourcePositionInstruction(position);
    Name = OrEmpty(name);
    ClassName = OrEmpty(className);
    ObjectName = OrEmpty(objectName);
    FunctionName = OrEmpty(functionName);
    return false;
}

bool PBug::SetRunError(int code, const PCodeInfo::_PData* statement,
                       const PObjectDefinition* target, const void* /*unused*/, int memberIndex,
                       int argument)
{
    Kind = KIND_RUN;
    Code = code;
    // Without a statement the location fields stay as they were, so in a new record
    // CompleteRunError can still supply them.
    if (statement)
    {
        File.Set(OrEmpty(statement->File.GetBuffer()));
        Line = statement->Line;
        Instruction = statement->Instruction;
        ClassName = statement->ClassName;
        ObjectName = statement->ObjectName;
        FunctionName = statement->FunctionName;
    }
    // Name is the word of the messages that name the failing object's class.
    Name = target ? target->GetName() : SString("");
    TargetClass = Name;
    TargetMember = MemberName(target, memberIndex);
    Argument = argument;
    CallerClass = "";
    return false;
}

void PBug::CompleteRunError(const PCodeInfo::_PData* statement, const PObjectDefinition* target,
                            int memberIndex, const PObjectDefinition* caller)
{
    if (statement)
    {
        if (!File.IsValid())
            File.Set(OrEmpty(statement->File.GetBuffer()));
        if (Line == -1)
            Line = statement->Line;
        // The three names and the instruction are taken together, decided by FunctionName alone,
        // so that they describe the same statement.
        if (FunctionName.IsEmpty())
        {
            ClassName = statement->ClassName;
            ObjectName = statement->ObjectName;
            FunctionName = statement->FunctionName;
            Instruction = statement->Instruction;
        }
    }
    // A target named by SetRunError is kept whole, and CallerClass then stays as it was.
    if (!TargetClass.IsEmpty())
        return;
    TargetClass = target ? target->GetName() : SString("");
    TargetMember = MemberName(target, memberIndex);
    CallerClass = caller ? caller->GetName() : SString("");
}

void PBug::CopyFrom(const PBug& other)
{
    Kind = other.Kind;
    Code = other.Code;
    other.File.CopyTo(File);
    Line = other.Line;
    ClassName = other.ClassName;
    ObjectName = other.ObjectName;
    FunctionName = other.FunctionName;
    Instruction = other.Instruction;
    Name = other.Name;
    TargetClass = other.TargetClass;
    TargetMember = other.TargetMember;
    Argument = other.Argument;
    CallerClass = other.CallerClass;
}

bool PBug::ReadFromBlock(const char* block, int blockSize)
{
    Reset();
    if (!block || blockSize < 4)
        return false;
    // The first four bytes hold the length of the fields. With a blockSize of 20 and a stated
    // length of 50, the length is cut to 16.
    SFileMem header;
    header.SetData(block, 4);
    int length = header.ReadInt();
    // The block comes from another process: never read past what arrived.
    if (length < 0 || length > blockSize - 4)
        length = blockSize - 4;
    SFileMem stream;
    stream.SetData(block + 4, length);
    SString text;
    Kind = stream.ReadInt();
    Code = stream.ReadInt();
    ReadText(stream, text);
    File.Set(text.GetBuffer());
    Line = stream.ReadInt();
    ReadText(stream, ClassName);
    ReadText(stream, ObjectName);
    ReadText(stream, FunctionName);
    Instruction = stream.ReadInt();
    ReadText(stream, Name);
    ReadText(stream, TargetClass);
    ReadText(stream, TargetMember);
    Argument = stream.ReadInt();
    ReadText(stream, CallerClass);
    return true;
}

int PBug::WriteToBlock(SFile* stream) const
{
    if (!stream)
        return 0;
    // The fields go to memory first, because their length must precede them and is known only once
    // the texts are written.
    SFileMem body;
    body.WriteInt(Kind);
    body.WriteInt(Code);
    body.WriteCString(OrEmpty(File.Get().GetBuffer()));
    body.WriteInt(Line);
    body.WriteCString(OrEmpty(ClassName.GetBuffer()));
    body.WriteCString(OrEmpty(ObjectName.GetBuffer()));
    body.WriteCString(OrEmpty(FunctionName.GetBuffer()));
    body.WriteInt(Instruction);
    body.WriteCString(OrEmpty(Name.GetBuffer()));
    body.WriteCString(OrEmpty(TargetClass.GetBuffer()));
    body.WriteCString(OrEmpty(TargetMember.GetBuffer()));
    body.WriteInt(Argument);
    body.WriteCString(OrEmpty(CallerClass.GetBuffer()));
    const int length = body.GetSize();
    int written = stream->WriteInt(length);
    // Back to the start of the body, so that the copy takes the fields from the first one on.
    body.Begin();
    written += stream->WriteFile(&body, length);
    return written;
}

SString PBug::GetMessageText() const
{
    SString text = OrEmpty(FindErrorMessage(Code));
    // A Name of Tree becomes [Tree]; an empty one becomes [].
    SString name = "[";
    name += Name.GetBuffer();
    name += "]";
    text.Replace("%p", name.GetBuffer(), 0, -1, true);
    return text;
}

bool PBug::RaiseFileError(SArray<PBug*>* list, int code, const char* path)
{
    if (!list)
        return false;
    // The list receives the pointer before the record is filled, and nothing here deletes the
    // record afterwards.
    PBug* bug = new PBug();
    list->Add(bug);
    return bug->SetFileError(code, path);
}

bool PBug::RaiseCompileError(SArray<PBug*>* list, int code, const char* path, uint32_t position,
                             const char* name, const char* className, const char* objectName,
                             const char* functionName)
{
    if (!list)
        return false;
    PBug* bug = new PBug();
    list->Add(bug);
    return bug->SetCompileError(code, path, position, name, className, objectName,
                                functionName);
}

#endif
