/*
 * Binds the script class File to the C++ streams: a script call arrives at a handler with the
 * object, its argument cells and a result slot. Openers such as OpenPath, LoadPath or New free the
 * object first, fill either its disk or its memory stream, and make that stream current only on
 * success. Handlers that work on content fetch the current stream through GetOpenFile, stop at
 * NotInitialized when none is open, and otherwise forward to an SFile call. Member rows, parameter
 * tables and handlers are tied together by position alone, so they have to change together.
 */
#include "PObjFile.h"

#include <limits.h>

#include "PApp.h"
#include "SFileSave.h"
#include "PObjValue.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjFile P;

// Some parameter tables serve several rows: this one is used by Add, Set and Sub, kText by Find,
// Write, WriteLine and WriteString. A change made here for one member changes the others too.
const PMemberParam kPosition[] = {Param(TYPE_INTEGER, "position")};
// IntParam states a default twice, as text and as a number, and the two have to agree: "-1" goes
// with -1, "true" with 1. The order of the entries fixes the cell numbers that Scramble reads: key
// in 0, count in 1, target in 2.
const PMemberParam kScramble[] = {
    Param(TYPE_FILE, "key"), IntParam("count", "-1", -1), NullParam(TYPE_FILE, "target"),
};
const PMemberParam kText[] = {Param(TYPE_STRING, "text")};
const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "name", "@text")};
const PMemberParam kNew[] = {IntParam("size", "0", 0)};
const PMemberParam kOpenPath[] = {
    Param(TYPE_STRING, "path"), IntParam("isWriting", "false", 0, "bool"),
    IntParam("isErasing", "true", 1, "bool"),
};
const PMemberParam kLength[] = {Param(TYPE_INTEGER, "len")};
const PMemberParam kReadLine[] = {
    IntParam("keepSpaceTab", "true", 1, "bool"), IntParam("maxReadCount", "-1", -1),
    NullParam(TYPE_VALUE, "outHasChariot"),
};
const PMemberParam kReadString[] = {IntParam("read", "true", 1, "bool")};
const PMemberParam kTarget[] = {Param(TYPE_STRING, "trg")};
const PMemberParam kSize[] = {Param(TYPE_INTEGER, "size")};
const PMemberParam kSplit[] = {Param(TYPE_STRINGARRAY, "files"), Param(TYPE_INTEGER, "fileSize")};
const PMemberParam kUnzip[] = {Param(TYPE_FILE, "target")};
const PMemberParam kByte[] = {Param(TYPE_INTEGER, "byte")};
const PMemberParam kWriteFile[] = {Param(TYPE_FILE, "file"), Param(TYPE_INTEGER, "size")};
const PMemberParam kWide[] = {Param(TYPE_UNISTRING, "text")};
const PMemberParam kZip[] = {Param(TYPE_FILE, "target"), IntParam("size", "-1", -1)};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Add", TYPE_INTEGER, nullptr, kPosition),                 // 0
    Method("Begin", TYPE_INTEGER),                                   // 1
    Method("CalculateCRC32", TYPE_INTEGER),                          // 2
    Method("CalculateMD5", TYPE_STRING),                             // 3
    Method("CalculateSHA1", TYPE_STRING),                            // 4
    Method("Close", TYPE_VOID),                                      // 5
    Method("Decrypt", TYPE_INTEGER, "bool", kScramble),              // 6
    Method("Encrypt", TYPE_INTEGER, "bool", kScramble),              // 7
    Method("End", TYPE_INTEGER),                                     // 8
    Method("Find", TYPE_INTEGER, nullptr, kText),                    // 9
    Method("FromBase128", TYPE_VOID),                                // 10
    Method("Get", TYPE_INTEGER),                                     // 11
    Method("GetPath", TYPE_STRING),                                  // 12
    Method("GetRemainingSize", TYPE_INTEGER),                        // 13
    Method("GetSize", TYPE_INTEGER),                                 // 14
    Method("IsEnd", TYPE_INTEGER, "bool"),                           // 15
    Method("IsMemory", TYPE_INTEGER, "bool"),                        // 16
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),                 // 17
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),                 // 18
    Method("LoadResource", TYPE_INTEGER, "bool", kResource),         // 19
    Method("New", TYPE_VOID, nullptr, kNew),                         // 20
    Method("OpenPath", TYPE_INTEGER, "bool", kOpenPath),             // 21
    Method("OpenTemp", TYPE_INTEGER, "bool"),                        // 22
    Method("Read", TYPE_STRING, nullptr, kLength),                   // 23
    Method("ReadByte", TYPE_INTEGER),                                // 24
    Method("ReadLine", TYPE_STRING, nullptr, kReadLine),             // 25
    Method("ReadString", TYPE_STRING, nullptr, kReadString),         // 26
    Method("ReadU", TYPE_UNISTRING, nullptr, kLength),               // 27
    Method("SavePath", TYPE_INTEGER, nullptr, kTarget),              // 28
    Method("Set", TYPE_INTEGER, nullptr, kPosition),                 // 29
    Method("SetSize", TYPE_INTEGER, "bool", kSize),                  // 30
    Method("Split", TYPE_INTEGER, nullptr, kSplit),                  // 31
    Method("Sub", TYPE_INTEGER, nullptr, kPosition),                 // 32
    Method("ToBase128", TYPE_VOID),                                  // 33
    Method("Unzip", TYPE_INTEGER, nullptr, kUnzip),                  // 34
    Method("Write", TYPE_INTEGER, nullptr, kText),                   // 35
    Method("WriteByte", TYPE_INTEGER, nullptr, kByte),               // 36
    Method("WriteFile", TYPE_INTEGER, nullptr, kWriteFile),          // 37
    Method("WriteLine", TYPE_INTEGER, nullptr, kText),               // 38
    Method("WriteString", TYPE_INTEGER, nullptr, kText),             // 39
    Method("WriteU", TYPE_INTEGER, nullptr, kWide),                  // 40
    Method("Zip", TYPE_INTEGER, nullptr, kZip),                      // 41
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// A position the stream's Seek understands: outside 0..INT_MAX it moves to
// the end, as any position beyond the size does.
int SeekTarget(int64_t position)
{
    // The range is tested before the cast, because a cast alone would cut off high bits:
    // 4294967306 would become position 10. With the test it becomes -1, as -5 does, while
    // 2147483647 still passes unchanged.
    return position < 0 || position > INT_MAX ? -1 : (int)position;
}

bool ReturnText(void** result, const SString& text)
{
    return PObject::ReturnString(result, text.GetBuffer());
}

// Every member but the openers works on the open stream; on a closed File
// it does nothing (or reports the object check).
bool Add(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    // The sum is formed in 64 bits so that it cannot wrap as an int would: position 2000000000
    // plus 2000000000 gives 4000000000, which SeekTarget turns into -1, the end of the stream.
    int64_t target = (int64_t)f->GetPosition() + PObject::GetArgInt(args, 0);
    return PObject::ReturnInt(result, f->Seek(SeekTarget(target)));
}

bool Begin(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return PObject::ReturnInt(result, f->Begin());
}

bool CalculateCRC32(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    uint32_t crc = 0;
    // On failure the result slot stays unwritten instead of receiving the 0 that crc started with,
    // since 0 is also a possible checksum.
    if (!f->CalculateCRC32(crc))
        return true;
    // Widening from the unsigned type keeps high checksums positive: 0xFFFFFFFF is returned as
    // 4294967295, not as -1.
    return PObject::ReturnInt(result, (int64_t)crc);
}

bool CalculateMD5(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return ReturnText(result, f->CalculateMD5());
}

bool CalculateSHA1(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return ReturnText(result, f->CalculateSHA1());
}

bool Close(P& self, ArgCell* args, void** result)
{
    self.Free();
    return true;
}

// Encrypt and Decrypt: the key is the whole of the key File; an open target
// receives the bytes, else they are written back in place.
bool Scramble(P& self, ArgCell* args, void** result, bool add)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    // Without an open key File nothing is scrambled and the result stays unwritten. A missing
    // target is no such obstacle: its null pointer is passed on and selects the in-place case.
    SFile* key = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!key)
        return true;
    int count = ArgStreamInt(args, 1);
    SFile* target = PObject::GetOpenFileStream(PObject::GetArgObject(args, 2));
    // The flag picks only the direction. Encrypt passes true and Decrypt false, so argument
    // handling and the early exits are the same for both.
    bool done = add ? f->Encrypt(key, count, target) : f->Decrypt(key, count, target);
    return PObject::ReturnBool(result, done);
}

bool Decrypt(P& self, ArgCell* args, void** result)
{
    return Scramble(self, args, result, false);
}

bool Encrypt(P& self, ArgCell* args, void** result)
{
    return Scramble(self, args, result, true);
}

bool End(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return PObject::ReturnInt(result, f->SeekEnd());
}

bool Find(P& self, ArgCell* args, void** result)
{
    // The result is set to -1 before any check, so each early exit below already carries the "not
    // found" answer.
    PObject::ReturnInt(result, -1);
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    const char* text = PObject::GetArgString(args, 0);
    // A null or empty search text, or a stream already at its end, cannot give a match, so the
    // stream is not searched and -1 stands.
    if (!text || !*text || f->IsEnd())
        return true;
    return PObject::ReturnInt(result, f->Find(text, false));
}

// ToBase128 and FromBase128: the whole content, converted, replaces it.
bool Convert(P& self, bool toBase128)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    // The source is also the destination, so the converted bytes need a buffer of their own until
    // the old content has been read. The whole converted content is held in memory for that time.
    SFileMem converted;
    f->Begin();
    if (toBase128)
        f->ToBase128(&converted);
    else
        f->FromBase128(&converted);
    // The old content is dropped before the new is written. Otherwise a shorter result would leave
    // the old tail behind it: 80 new bytes over 100 old ones would keep the last 20.
    f->SetSize(0);
    f->Begin();
    // Writing left the buffer's position behind its last byte. It has to go back to the start, or
    // the copy that follows would find nothing left to read.
    converted.Begin();
    f->WriteFile(&converted, -1);
    // The script gets the stream back at its start, whatever its position was before the
    // conversion.
    f->Begin();
    return true;
}

bool FromBase128(P& self, ArgCell* args, void** result)
{
    return Convert(self, false);
}

bool Get(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return PObject::ReturnInt(result, f->GetPosition());
}

bool GetPath(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    // A memory stream has no path, so the result stays unwritten. Past this test the current
    // stream can only be the disk one, as UseDisk and UseMemory are the two ways to set it, and
    // that is why Disk() can be asked directly.
    if (f->IsMemory())
        return true;
    return ReturnText(result, self.Disk().GetPath());
}

bool GetRemainingSize(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return PObject::ReturnInt(result, f->GetRemainingSize());
}

bool GetSize(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return PObject::ReturnInt(result, f->GetSize());
}

bool IsEnd(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return PObject::ReturnBool(result, f->IsEnd());
}

bool IsMemory(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return PObject::ReturnBool(result, f->IsMemory());
}

bool LoadFile(P& self, ArgCell* args, void** result)
{
    // The old streams are closed before the source is looked up, so the previous content is gone
    // even when the source proves invalid and the call ends in the file check.
    self.Free();
    SFile* source = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!source)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    self.Memory().WriteFile(source, -1);
    // The copy leaves the position at the end of the buffer. Rewinding lets the script's first
    // read start with the first byte.
    self.Memory().Begin();
    self.UseMemory();
    return PObject::ReturnBool(result, true);
}

bool LoadPath(P& self, ArgCell* args, void** result)
{
    self.Free();
    // The memory stream becomes current only after a complete load. After a failure m_current is
    // still null from Free, so later calls on this File end in NotInitialized.
    if (!self.Memory().LoadPath(PObject::GetArgString(args, 0)))
        return true;
    self.UseMemory();
    return PObject::ReturnBool(result, true);
}

bool LoadResource(P& self, ArgCell* args, void** result)
{
    self.Free();
    const char* name = PObject::GetArgString(args, 0);
    // Two failures are kept apart: an unknown resource name raises the resource check, while a
    // known resource that does not load just leaves the result unwritten.
    if (!self.GetApp()->HasResource(name, -1))
        return CheckFailed(&self, CHECK_RESOURCE, RUN_ERROR_NO_RESOURCE, 0);
    if (!self.GetApp()->LoadResource(&self.Memory(), name, -1))
        return true;
    self.UseMemory();
    return PObject::ReturnBool(result, true);
}

bool New(P& self, ArgCell* args, void** result)
{
    self.Free();
    int size = ArgStreamInt(args, 0);
    // A negative size counts as 0, so New(-5) gives the same empty, open buffer as New().
    self.Memory().New(size < 0 ? 0 : size);
    self.UseMemory();
    return true;
}

bool OpenPath(P& self, ArgCell* args, void** result)
{
    // Free runs before the path is examined, so even a call with an empty path closes what was
    // open before.
    self.Free();
    const char* path = PObject::GetArgString(args, 0);
    if (!path || !*path)
        return true;
    if (!self.Disk().Open(path, PObject::GetArgBool(args, 1), PObject::GetArgBool(args, 2), true, false))
        return true;
    // Reached only with an open disk stream. Selecting it earlier would make GetFile hand other
    // classes a stream that failed to open.
    self.UseDisk();
    return PObject::ReturnBool(result, true);
}

bool OpenTemp(P& self, ArgCell* args, void** result)
{
    // Closing first matters here as well, because both kinds of disk file share the single m_disk:
    // a file opened by OpenPath has to be let go before the temporary one takes its place.
    self.Free();
    if (!self.Disk().OpenTemp())
        return true;
    self.UseDisk();
    return PObject::ReturnBool(result, true);
}

bool Read(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return ReturnText(result, f->Read(ArgStreamInt(args, 0)));
}

bool ReadByte(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return PObject::ReturnInt(result, f->ReadByte());
}

bool ReadLine(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    bool hasBreak = false;
    SString line = f->ReadLine(PObject::GetArgBool(args, 0), ArgStreamInt(args, 1), &hasBreak);
    // The third argument is optional. When a Value is given it receives 1 if ReadLine reported a
    // line break and 0 if not, which lets a script tell a finished line from one that ended
    // without a break, such as a last line.
    PObjValue* flag = ArgAs<PObjValue>(args, 2, TYPE_VALUE);
    if (flag)
        flag->GetValue()->SetInt(hasBreak ? 1 : 0);
    return ReturnText(result, line);
}

bool ReadString(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return ReturnText(result, f->ReadString(PObject::GetArgBool(args, 0)));
}

bool ReadU(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    SUniString text = f->ReadU(ArgStreamInt(args, 0));
    // The buffer pointer of a wide string can be null, so an empty literal takes its place and the
    // script gets an empty string.
    return PObject::ReturnUniString(result, text.GetBuffer() ? text.GetBuffer() : L"");
}

// The copy goes through a checked save: a target that cannot be written
// completely stays as it was.
bool SavePath(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    // The target is opened before the source is touched, so a path that cannot be opened leaves
    // the script's position alone.
    SFileSave out(PObject::GetArgString(args, 0));
    if (!out.IsOpen())
        return true;
    // The whole content is saved, not just the part after the current position, so the stream is
    // rewound for the copy. With the position at 40 of 100 bytes, 100 bytes are copied and the
    // position returns to 40.
    int position = f->GetPosition();
    f->Begin();
    out.WriteFile(f, -1);
    // The position is put back before Commit is tested, so the script finds it unchanged whether
    // or not the save succeeds.
    f->Seek(position);
    if (!out.Commit())
        return true;
    return PObject::ReturnInt(result, 1);
}

bool Set(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return PObject::ReturnInt(result, f->Seek(SeekTarget(PObject::GetArgInt(args, 0))));
}

bool SetSize(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    int64_t size = PObject::GetArgInt(args, 0);
    // Sizes an int cannot hold are refused before the cast. Without this test 4294967296 would be
    // cut down to 0 and empty the stream.
    if (size < 0 || size > INT_MAX)
        return true;
    return PObject::ReturnBool(result, f->SetSize((int)size));
}

bool Split(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    SStringArray* files = StringListArg(args, 0);
    if (!files)
        return MissingObject(&self, 0);
    return PObject::ReturnInt(result, f->Split(files, ArgStreamInt(args, 1), 0));
}

bool Sub(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    // Going back past the start does not stop at 0: from position 10, Sub(20) gives -10, which
    // SeekTarget turns into -1, so the stream moves to its end.
    int64_t target = (int64_t)f->GetPosition() - PObject::GetArgInt(args, 0);
    return PObject::ReturnInt(result, f->Seek(SeekTarget(target)));
}

bool ToBase128(P& self, ArgCell* args, void** result)
{
    return Convert(self, true);
}

bool Unzip(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    SFile* target = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    // A missing target leaves the result unwritten here, whereas Zip reports the file check for
    // the same case.
    if (!target)
        return true;
    return PObject::ReturnInt(result, f->Unzip(target));
}

bool Write(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return PObject::ReturnInt(result, f->Write(PObject::GetArgString(args, 0)));
}

bool WriteByte(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    // Only the low 8 bits are written: 300 is stored as 44 and -1 as 255.
    char byte = (char)(PObject::GetArgInt(args, 0) & 0xFF);
    return PObject::ReturnInt(result, f->WriteBytes(&byte, 1));
}

bool WriteFile(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    SFile* source = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!source)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return PObject::ReturnInt(result, f->WriteFile(source, ArgStreamInt(args, 1)));
}

bool WriteLine(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return PObject::ReturnInt(result, f->WriteLine(PObject::GetArgString(args, 0)));
}

bool WriteString(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return PObject::ReturnInt(result, f->WriteCString(PObject::GetArgString(args, 0)));
}

bool WriteU(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    return PObject::ReturnInt(result, f->WriteU(PObject::GetArgUniString(args, 0)));
}

bool Zip(P& self, ArgCell* args, void** result)
{
    SFile* f = self.GetOpenFile();
    if (!f)
        return NotInitialized(&self);
    SFile* target = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!target)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    // The call runs on the target, with this File's stream as the source. Unzip is the other way
    // round: it runs on this stream and is handed the target.
    return PObject::ReturnInt(result, target->Zip(f, ArgStreamInt(args, 1)));
}

// Entry n serves row n of kMembers, for example entry 5 is Close and row 5 is "Close". The
// functions share one signature, so two swapped entries still compile and scripts would then run
// the wrong member.
const PMemberFunction<P> kHandlers[] = {
    Add, Begin, CalculateCRC32, CalculateMD5, CalculateSHA1, Close, Decrypt, Encrypt, End,
    Find, FromBase128, Get, GetPath, GetRemainingSize, GetSize, IsEnd, IsMemory, LoadFile,
    LoadPath, LoadResource, New, OpenPath, OpenTemp, Read, ReadByte, ReadLine, ReadString,
    ReadU, SavePath, Set, SetSize, Split, Sub, ToBase128, Unzip, Write, WriteByte, WriteFile,
    WriteLine, WriteString, WriteU, Zip,
};

// Catches a row added without its handler, or the reverse. It compares the counts only, not the
// order.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

// The null third field is where Font passes its DefineConstants; File has no constants to define.
template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "File", TYPE_FILE, nullptr, kMembers, kMemberCount, kHandlers,
};

// Generates the base template's members for PObjFile in this file, after kTable has been defined
// for them.
template class PValueClass<P>;

// Both streams are closed, not just the current one, because a failed opener may have touched a
// stream that never became current. The constructor calls this too, so closing a stream that was
// never opened has to be harmless, and repeated calls are normal.
void PObjFile::Free()
{
    m_disk.Close();
    m_memory.Close();
    m_current = nullptr;
}

bool PObjFile::Release()
{
    // The streams are closed before the base class takes its turn, so no file is held open
    // whatever the base then does with the object.
    Free();
    return PValueClass::Release();
}
