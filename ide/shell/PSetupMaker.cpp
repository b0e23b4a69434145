/*
 * Builds an installer as one file: a copy of the stub, a check record, then the payload, which
 * ends with its own offset. MakeProjectSetup checks the texts, names, executables and total size
 * before WriteSetup opens the output. WriteSetup reserves the record with zeros, sends the payload
 * through PayloadOut, which counts and sums it, then seeks back to fill the record in. A failed
 * step ends the work, with the reason left in the outcome's message.
 */
#include "PSetupMaker.h"

#include <windows.h>

#include <limits.h>
#include <string.h>

#include "NameRules.h"
#include "PProject.h"
#include "SCrc32.h"
#include "SDisk.h"
#include "SFile.h"
#include "SFilePath.h"
#include "SFileSave.h"
#include "SStringArray.h"
#include "SetupPaths.h"
#include "SetupPayloadLayout.h"

namespace {

// Takes what follows the last backslash: "C:\app\a.exe" has it at index 6, so the result starts at
// 7 and is "a.exe". A path without a backslash comes back whole.
SString FileOf(const SString& path)
{
    int slash = path.ReverseFind('\\', -1);
    return slash < 0 ? path : path.Mid(slash + 1, -1);
}

// Answers false in every case, so a check can store its reason and fail in one return statement.
bool Refuse(PSetupOutcome* outcome, const SString& message)
{
    outcome->message = message;
    return false;
}

void MoveBar(PSetupProgress* progress, int percent)
{
    if (progress)
        progress->SetBar(percent);
}

struct PackedFile {
    SString path;
    SString name;
    // Read once while listing; CheckSetupSize, the payload's size field and CopyContent all work
    // from this one number.
    uint32_t size = 0;
};

// The texts of the payload in its order, with the rules the stub keeps.
struct SetupTexts {
    SString values[SETUP_TEXT_COUNT];
};

// The length of -1 makes Windows convert the closing zero too, so room must count it.
// MB_ERR_INVALID_CHARS makes invalid bytes fail instead of being silently replaced; a text too
// long for room fails as well.
bool Widen(const SString& text, wchar_t* wide, int room)
{
    wide[0] = 0;
    if (text.IsEmpty())
        return true;
    return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, TextOf(text), -1, wide, room) > 0;
}

// Must pass before CheckNameParts, which converts the same texts again without looking at Widen's
// result.
bool CheckTexts(const SetupTexts& texts, PSetupOutcome* outcome)
{
    for (int i = 0; i < SETUP_TEXT_COUNT; i++) {
        const SetupTextRule& rule = kSetupTextRules[i];
        if (texts.values[i].GetLength() > rule.limit)
            return Refuse(outcome, SString("The ") + rule.label + " is longer than " +
                                       TextOf(IntToString(rule.limit)) + " characters.");
        wchar_t wide[kSetupTextRoom];
        if (!Widen(texts.values[i], wide, kSetupTextRoom))
            return Refuse(outcome, SString("The ") + rule.label + " is not valid text.");
    }
    if (texts.values[SETUP_NAME].IsEmpty())
        return Refuse(outcome, "The application name is empty.");
    return true;
}

// The stub makes folder and file names of these texts; one that cannot be
// such a name would make the setup refuse itself.
bool CheckNameParts(const SetupTexts& texts, PSetupOutcome* outcome)
{
    const SetupText parts[] = {SETUP_AUTHOR, SETUP_NAME, SETUP_PROGRAM};
    for (SetupText part : parts) {
        wchar_t wide[kSetupTextRoom], made[kSetupTextRoom];
        Widen(texts.values[part], wide, kSetupTextRoom);
        // MakeSetupPathPart may succeed and still leave an empty name. That is accepted for the
        // author alone, not for the application or the program.
        bool usable = MakeSetupPathPart(wide, made, kSetupTextRoom) &&
                      (made[0] || part == SETUP_AUTHOR);
        if (!usable)
            return Refuse(outcome, SString("The ") + kSetupTextRules[part].label + " \"" +
                                       TextOf(texts.values[part]) +
                                       "\" cannot name a folder or file.");
    }
    wchar_t folder[kSetupTextRoom];
    Widen(texts.values[SETUP_FOLDER], folder, kSetupTextRoom);
    if (!IsPlainSetupFolder(folder))
        return Refuse(outcome, SString("The setup folder \"") + TextOf(texts.values[SETUP_FOLDER]) +
                                   "\" is not a folder below Program Files.");
    return true;
}

bool SizeOf(const SString& path, uint32_t* size, PSetupOutcome* outcome)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(TextOf(path), GetFileExInfoStandard, &data))
        return Refuse(outcome, SString("The file ") + TextOf(path) + " cannot be read.");
    // The high half is nonzero from 4,294,967,296 bytes on, more than the 32-bit size can hold.
    if (data.nFileSizeHigh != 0)
        return Refuse(outcome, SString("The file ") + TextOf(path) +
                                   " is too large for a setup (4 GB or more).");
    *size = data.nFileSizeLow;
    return true;
}

// The executables directly in the release folder, in the listing's order.
bool ListFiles(const SString& folder, const SString& program, SArray<PackedFile*>* files,
               PSetupOutcome* outcome)
{
    SDisk disk;
    SStringArray found;
    disk.Find(&found, TextOf(folder + "*.exe"), SDisk::FILES);
    if (found.GetCount() == 0)
        return Refuse(outcome, SString("There is no executable in ") + TextOf(folder) +
                                   ": build the version first.");
    bool hasProgram = false;
    for (int i = 0; i < found.GetCount(); i++) {
        PackedFile* file = new PackedFile;
        file->path = found.Get(i);
        file->name = FileOf(file->path);
        // The list takes the file before the checks, so DeleteFiles in MakeProjectSetup frees it
        // even when one of them refuses.
        files->Add(file);
        wchar_t wide[kSetupTextRoom];
        if (!Widen(file->name, wide, kSetupTextRoom) || !IsPlainRelativePath(wide))
            return Refuse(outcome, SString("The file name ") + TextOf(file->name) +
                                       " cannot be installed.");
        if (!SizeOf(file->path, &file->size, outcome))
            return false;
        if (file->name.CompareNoCase(TextOf(program)) == 0)
            hasProgram = true;
    }
    if (!hasProgram)
        return Refuse(outcome, SString("The main program ") + TextOf(folder + program) +
                                   " is missing: build the version first.");
    return true;
}

// The payload's bytes pass through here: written, counted and summed for
// the check record.
class PayloadOut {
public:
    explicit PayloadOut(SFile& out) : m_out(out), m_count(0) {}

    // Payload bytes must go through here; any written straight to the file would be missing from
    // the count and the sum.
    bool Write(const char* bytes, int n)
    {
        m_crc.Update(bytes, size_t(n));
        m_count += uint32_t(n);
        return m_out.WriteBytes(bytes, n) == n;
    }
    // Lowest byte first, whatever the processor: 0x01020304 is written as 04 03 02 01.
    bool WriteU32(uint32_t value)
    {
        char bytes[4];
        for (int i = 0; i < 4; i++)
            bytes[i] = char(value >> (8 * i));
        return Write(bytes, 4);
    }
    // The literal "" supplies the closing zero: "App" takes four bytes, an empty text just one.
    bool WriteText(const SString& text)
    {
        int length = text.GetLength();
        return (length == 0 || Write(TextOf(text), length)) && Write("", 1);
    }
    uint32_t GetCrc() const { return m_crc.GetValue(); }
    uint32_t GetCount() const { return m_count; }

private:
    SFile& m_out;
    SCrc32 m_crc;
    uint32_t m_count;
};

// The size goes at offset 4 and the sum at offset 8, lowest byte first. WriteSetup calls this
// twice: with zeros to hold the place, so the payload starts at its final offset, then with the
// real values.
bool WriteRecord(SFile& out, uint32_t setupSize, uint32_t crc)
{
    char record[kSetupCheckRecord];
    memcpy(record, kSetupCheckTag, sizeof kSetupCheckTag);
    for (int i = 0; i < 4; i++) {
        record[4 + i] = char(setupSize >> (8 * i));
        record[8 + i] = char(crc >> (8 * i));
    }
    return out.WriteBytes(record, kSetupCheckRecord) == kSetupCheckRecord;
}

enum StubCopy { STUB_COPIED, STUB_UNREADABLE, STUB_UNWRITTEN };

// The stub is rewound first, since its position on entry is not known; an empty one counts as
// unreadable. The separate results let WriteSetup name either the stub or the setup file as the
// cause.
StubCopy CopyStub(SFile* stub, SFile& out, uint32_t* size)
{
    static char buffer[kSetupCopyBuffer];
    int total = stub->GetSize();
    if (total <= 0 || stub->Begin() != 0)
        return STUB_UNREADABLE;
    *size = uint32_t(total);
    for (int left = total; left > 0;) {
        int piece = left < int(sizeof buffer) ? left : int(sizeof buffer);
        if (stub->ReadBytes(buffer, piece) != piece)
            return STUB_UNREADABLE;
        if (out.WriteBytes(buffer, piece) != piece)
            return STUB_UNWRITTEN;
        left -= piece;
    }
    return STUB_COPIED;
}

// Copies exactly size bytes; a file that changed or cannot be read fails.
bool CopyContent(const PackedFile& file, PayloadOut& out, PSetupOutcome* outcome)
{
    SFilePath in;
    if (!in.Open(TextOf(file.path), false, false, true, true))
        return Refuse(outcome, SString("The file ") + TextOf(file.path) + " cannot be read.");
    static char buffer[kSetupCopyBuffer];
    uint32_t left = file.size;
    while (left > 0) {
        int piece = left < uint32_t(sizeof buffer) ? int(left) : int(sizeof buffer);
        if (in.ReadBytes(buffer, piece) != piece)
            return Refuse(outcome, SString("The file ") + TextOf(file.path) + " cannot be read.");
        // A failed write sets no message here; WriteSetup finds it empty and reports the setup
        // file instead.
        if (!out.Write(buffer, piece))
            return false;
        left -= uint32_t(piece);
    }
    return true;
}

// The order of the writes is the payload's format: texts, two flag bytes, file count, then size,
// name and content of each file. CheckSetupSize adds up the same fields, so a change here must be
// made there too.
bool WritePayload(const SetupTexts& texts, bool startMenu, bool desktop,
                  const SArray<PackedFile*>& files, PayloadOut& out, PSetupProgress* progress,
                  PSetupOutcome* outcome)
{
    bool written = true;
    for (int i = 0; i < SETUP_TEXT_COUNT; i++)
        written = written && out.WriteText(texts.values[i]);
    char flags[2] = {char(startMenu ? 1 : 0), char(desktop ? 1 : 0)};
    written = written && out.Write(flags, 2) && out.WriteU32(uint32_t(files.GetCount()));
    int count = files.GetCount();
    for (int i = 0; i < count && written; i++) {
        // Spreads the files over 40 to 100: three files give 40, 60 and 80. Inside the loop count
        // is at least 1, so the division holds.
        MoveBar(progress, 40 + i * 60 / count);
        const PackedFile& file = *files.Get(i);
        written = out.WriteU32(file.size) && out.WriteText(file.name) &&
                  CopyContent(file, out, outcome);
    }
    MoveBar(progress, 100);
    return written;
}

// The setup's whole size; the record is written last by seeking back,
// which the streams do within 2 GB.
bool CheckSetupSize(const SetupTexts& texts, const SArray<PackedFile*>& files, SFile* stub,
                    PSetupOutcome* outcome)
{
    // The constants are the two flag bytes, the file count and the payload offset at the end. The
    // sum is 64 bits wide so that several large files cannot wrap it.
    uint64_t total = uint64_t(stub->GetSize()) + kSetupCheckRecord + 2 + 4 + 4;
    for (int i = 0; i < SETUP_TEXT_COUNT; i++)
        total += uint64_t(texts.values[i].GetLength()) + 1;
    // A file "App.exe" of 1000 bytes adds 4 + 7 + 1 + 1000 = 1012: size field, name, closing zero
    // and content.
    for (int i = 0; i < files.GetCount(); i++)
        total += 4 + uint64_t(files.Get(i)->name.GetLength()) + 1 + files.Get(i)->size;
    if (total > uint64_t(INT_MAX))
        return Refuse(outcome, "The files are too large for one setup (2 GB or more together).");
    return true;
}

// The stub, the check record and the payload; the record is written last,
// once the payload's size and check sum are known.
bool WriteSetup(const SetupTexts& texts, bool startMenu, bool desktop,
                const SArray<PackedFile*>& files, SFile* stub, PSetupProgress* progress,
                PSetupOutcome* outcome)
{
    SString path = outcome->setupPath;
    SString cannotWrite = SString("The setup ") + TextOf(path) + " cannot be written.";
    SFileSave out(TextOf(path));
    if (!out.IsOpen())
        return Refuse(outcome, cannotWrite);
    uint32_t stubSize = 0;
    StubCopy copied = CopyStub(stub, out, &stubSize);
    if (copied == STUB_UNREADABLE)
        return Refuse(outcome, "The setup stub cannot be read.");
    if (copied == STUB_UNWRITTEN || !WriteRecord(out, 0, 0))
        return Refuse(outcome, cannotWrite);
    PayloadOut payload(out);
    uint32_t payloadOffset = stubSize + kSetupCheckRecord;
    // CopyContent leaves its own message when an input file cannot be read, and that one is kept.
    // This relies on the outcome's message being empty on entry.
    if (!WritePayload(texts, startMenu, desktop, files, payload, progress, outcome))
        return outcome->message.IsEmpty() ? Refuse(outcome, cannotWrite) : false;
    // Written through payload, so the offset is part of both the count and the check sum.
    if (!payload.WriteU32(payloadOffset))
        return Refuse(outcome, cannotWrite);
    uint32_t setupSize = payloadOffset + payload.GetCount();
    // Commit stands last in the chain: when the seek or the record fails it is not reached, and
    // the previous setup stays in place.
    bool ok = out.Seek(int(stubSize)) == int(stubSize) &&
              WriteRecord(out, setupSize, payload.GetCrc()) && out.Commit();
    return ok || Refuse(outcome, cannotWrite);
}

void DeleteFiles(SArray<PackedFile*>& files)
{
    for (int i = 0; i < files.GetCount(); i++)
        delete files.Get(i);
    files.RemoveAll();
}

}  // namespace

SString GetProjectSetupPath(const PProject& project)
{
    return project.GetFolder() + "release\\" + TextOf(project.GetTitle()) + ".exe";
}

bool MakeProjectSetup(const PProject& project, int versionIndex, SFile* stubImage,
                      PSetupProgress* progress, PSetupOutcome* outcome)
{
    if (!outcome)
        return false;
    if (!project.GetVersion(versionIndex))
        versionIndex = project.FindVersion(TextOf(project.defaultVersion));
    const PProjectVersion* version = project.GetVersion(versionIndex);
    if (!version)
        return Refuse(outcome, "The project has no such version.");
    // The version name becomes a folder in the release path below, so it is checked before that
    // path is built.
    if (!IsIdentifier(TextOf(version->name)))
        return Refuse(outcome, SString("\"") + TextOf(version->name) +
                                   "\" is not a valid version name.");
    if (!stubImage)
        return Refuse(outcome, "The setup stub is not available.");
    SetupTexts texts;
    texts.values[SETUP_NAME] = project.name;
    texts.values[SETUP_VERSION] = project.version;
    texts.values[SETUP_AUTHOR] = project.author;
    texts.values[SETUP_COPYRIGHT] = project.copyright;
    texts.values[SETUP_PROGRAM] = project.GetTitle() + ".exe";
    texts.values[SETUP_FOLDER] = version->setupFolder;
    if (!CheckTexts(texts, outcome) || !CheckNameParts(texts, outcome))
        return false;

    SString folder = project.GetFolder() + "release\\" + TextOf(version->name) + "\\";
    SArray<PackedFile*> files;
    bool listed = ListFiles(folder, texts.values[SETUP_PROGRAM], &files, outcome) &&
                  CheckSetupSize(texts, files, stubImage, outcome);
    if (listed) {
        MoveBar(progress, 10);
        // Set once the inputs have passed, because WriteSetup reads its target from here; an
        // earlier refusal leaves setupPath untouched.
        outcome->setupPath = GetProjectSetupPath(project);
        listed = WriteSetup(texts, version->setupStartMenu, version->setupDesktop, files, stubImage,
                            progress, outcome);
    }
    DeleteFiles(files);
    return listed;
}
