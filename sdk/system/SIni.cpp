#include "SIni.h"

#include <windows.h>

#include "SFile.h"

namespace {

const char* TextOf(const char* text)
{
    return text ? text : "";
}

// One line of a text: where it starts, where its content ends (before the
// CR LF) and where the next line starts.
struct LineSpan {
    int start = -1;
    int contentEnd = -1;
    int next = -1;
    bool hasBreak = false;
};

SString ReadSpan(SFile* text, LineSpan& span)
{
    span.start = text->GetPosition();
    SString line = text->ReadLine(true, -1, &span.hasBreak);
    span.contentEnd = span.start + line.GetLength();
    span.next = text->GetPosition();
    return line;
}

bool IsHeader(const SString& line)
{
    int n = line.GetLength();
    return n > 1 && line.GetAt(0) == '[' && line.GetAt(n - 1) == ']';
}

SString Trimmed(SString line)
{
    line.Trim(-1, -1, false);
    return line;
}

// The header line of a section, looked up from the start of the text.
bool FindHeader(SFile* text, const char* section, LineSpan& header)
{
    text->Begin();
    while (!text->IsEnd()) {
        SString line = ReadSpan(text, header);
        if (IsHeader(line) && line.Mid(1, line.GetLength() - 2).CompareNoCase(TextOf(section)) == 0)
            return true;
    }
    return false;
}

// Where the section whose header ends at `from` ends: the start of the next
// line that reads as a header once trimmed, or the end of the text. The
// position is left there.
int FindSectionEnd(SFile* text, int from)
{
    text->Seek(from);
    while (!text->IsEnd()) {
        LineSpan span;
        if (IsHeader(Trimmed(ReadSpan(text, span)))) {
            text->Seek(span.start);
            return span.start;
        }
    }
    return text->GetSize();
}

// The first line of the section whose key matches; trimmed receives the
// line as the lookup saw it.
bool FindKeyLine(SFile* text, const char* section, const char* key, LineSpan& span,
                 SString& trimmed)
{
    LineSpan header;
    if (!FindHeader(text, section, header)) return false;
    while (!text->IsEnd()) {
        trimmed = Trimmed(ReadSpan(text, span));
        if (IsHeader(trimmed)) return false;
        int equals = trimmed.FindChar('=');
        if (equals >= 0 && trimmed.Left(equals).CompareNoCase(TextOf(key)) == 0) return true;
    }
    return false;
}

// Replaces count bytes at `at` by the bytes of insert.
void Splice(SFileMem& text, int at, int count, const SString& insert)
{
    int length = insert.GetLength();
    text.Seek(at);
    if (length > count) text.InsertBytes(length - count);
    if (length < count) text.DeleteBytes(count - length);
    if (length > 0) text.WriteBytes(insert.GetBuffer(), length);
}

// Replaces the file with the whole text (SavePath writes a temporary file
// and replaces the old one only once it is complete). A read-only file is
// not written over: moving a new file onto it gets round the attribute on
// some systems.
bool ReplaceFileWith(const char* target, SFileMem& text)
{
    DWORD attributes = GetFileAttributesA(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    return text.SavePath(target);
}

}  // namespace

SIni::SIni() : mode(CLOSED) {}

SIni::~SIni() {}

bool SIni::CreateInMemory()
{
    Close();
    mode = MEMORY;
    return true;
}

bool SIni::OpenPath(bool createIfMissing, const char* filePath)
{
    if (!filePath || !*filePath) return false;
    if (!disk.IsFile(filePath)) {
        if (!createIfMissing) return false;
        SFileMem empty;
        if (!empty.SavePath(filePath)) return false;
    }
    Close();
    mode = DISK;
    path = filePath;
    return true;
}

bool SIni::LoadFile(SFile* stream)
{
    if (!stream) return false;
    SFileMem text;
    text.WriteFile(stream, -1);
    Close();
    memory.SetData(text.GetData(), text.GetSize());
    mode = MEMORY;
    return true;
}

bool SIni::SetText(const char* text)
{
    Close();
    memory.SetData(TextOf(text), int(strlen(TextOf(text))));
    mode = MEMORY;
    return true;
}

bool SIni::SaveAs(const char* target)
{
    if (!target || !*target) return false;
    SFileMem scratch;
    SFileMem* text = WorkingText(scratch);
    return text && ReplaceFileWith(target, *text);
}

bool SIni::SaveFile(SFile* stream)
{
    if (!stream) return false;
    SFileMem scratch;
    SFileMem* text = WorkingText(scratch);
    if (!text) return false;
    int size = text->GetSize();
    return size == 0 || stream->WriteBytes(text->GetData(), size) == size;
}

void SIni::Close()
{
    mode = CLOSED;
    path = "";
    memory.SetData(nullptr, 0);
}

SFileMem* SIni::WorkingText(SFileMem& scratch)
{
    if (mode == MEMORY) return &memory;
    if (mode == DISK && scratch.LoadPath(path.GetBuffer())) return &scratch;
    return nullptr;
}

bool SIni::Commit(SFileMem* text)
{
    return mode != DISK || ReplaceFileWith(path.GetBuffer(), *text);
}

SString SIni::GetString(const char* section, const char* key)
{
    SString value("");
    SFileMem scratch;
    SFileMem* text = WorkingText(scratch);
    LineSpan span;
    SString line;
    if (!text || !FindKeyLine(text, section, key, span, line)) return value;
    return line.Mid(line.FindChar('=') + 1);
}

bool SIni::SetString(const char* section, const char* key, const char* value)
{
    SFileMem scratch;
    SFileMem* text = WorkingText(scratch);
    if (!text) return false;
    SString keyLine = SString(TextOf(key)) + "=" + TextOf(value);
    LineSpan span;
    SString line;
    if (FindKeyLine(text, section, key, span, line)) {
        // The whole line goes, leading and trailing blanks included; its
        // CR LF stays.
        Splice(*text, span.start, span.contentEnd - span.start, keyLine);
        return Commit(text);
    }
    LineSpan header;
    if (FindHeader(text, section, header)) {
        // A header that ends the text without a line break gets one first:
        // the key must not be glued to it.
        SString insert = header.hasBreak ? SString("") : SString("\r\n");
        Splice(*text, header.next, 0, insert + keyLine + "\r\n");
        return Commit(text);
    }
    int size = text->GetSize();
    SString tail("");
    if (size > 0) {
        if (text->GetData()[size - 1] != '\n') tail += "\r\n";
        tail += "\r\n";
    }
    tail = tail + "[" + TextOf(section) + "]\r\n" + keyLine + "\r\n";
    Splice(*text, size, 0, tail);
    return Commit(text);
}

bool SIni::RemoveSection(const char* section)
{
    SFileMem scratch;
    SFileMem* text = WorkingText(scratch);
    LineSpan header;
    if (!text || !FindHeader(text, section, header)) return false;
    int end = FindSectionEnd(text, header.next);
    Splice(*text, header.start, end - header.start, SString(""));
    return Commit(text);
}

bool SIni::ClearSection(const char* section)
{
    SFileMem scratch;
    SFileMem* text = WorkingText(scratch);
    LineSpan header;
    if (!text || !FindHeader(text, section, header)) return false;
    int end = FindSectionEnd(text, header.next);
    // Before a following header the CR LF of the section's last line stays.
    if (end < text->GetSize()) end -= 2;
    if (end > header.next) Splice(*text, header.next, end - header.next, SString(""));
    return Commit(text);
}

bool SIni::RemoveKey(const char* section, const char* key)
{
    SFileMem scratch;
    SFileMem* text = WorkingText(scratch);
    LineSpan span;
    SString line;
    if (!text || !FindKeyLine(text, section, key, span, line)) return false;
    Splice(*text, span.start, span.next - span.start, SString(""));
    return Commit(text);
}

int SIni::FindSection(SFile* text, const char* section)
{
    LineSpan header;
    if (!text || !FindHeader(text, section, header)) return -1;
    return header.start;
}

int SIni::FindKey(SFile* text, const char* section, const char* key)
{
    LineSpan span;
    SString line;
    if (!text || !FindKeyLine(text, section, key, span, line)) return -1;
    return span.start;
}
