// The dialog text format: a header line, a line the reader skips, then one
// record per block of lines (a "[KIND]" line, "KEY=value" lines, an empty
// line). The first record is the dialog, every further one a control.
#include <cstring>

#include "ColorValue.h"
#include "DialogNameIndex.h"
#include "SDialogEditor.h"
#include "SFile.h"
#include "SFileSave.h"
#include "SStringParser.h"
#include "StyleText.h"

namespace {

const char kHeader[] = "MIVOKA DIALOG 1.0.0.0";

// A parser over a value whose parts the caller reads; the double quote has
// no meaning in these values.
int SplitValue(SStringParser& parser, const SString& value, const char* separator, int mode)
{
    return parser.SetAndParse(value.GetBuffer() ? value.GetBuffer() : "", separator, mode, 0);
}

short ToShort(const SString& text) { return short(text.ToInt64()); }

void ReadFont(SDialogEditor::_SCtrl* record, const SString& value)
{
    SStringParser parts;
    if (SplitValue(parts, value, ",", SPL_NOSPACE) != 3)
        return;
    record->FontName = parts.Get(0);
    record->FontSize = ToShort(parts.Get(1));
    record->FontStyle = uint32_t(parts.Get(2).ToInt64());
}

void ReadPosition(SDialogEditor::_SCtrl* record, const SString& value)
{
    SStringParser parts;
    if (SplitValue(parts, value, " ", 0) != 4)
        return;
    record->X = ToShort(parts.Get(0));
    record->Y = ToShort(parts.Get(1));
    record->Width = ToShort(parts.Get(2));
    record->Height = ToShort(parts.Get(3));
}

// One key line into the record: a fixed key sets its field, any other key
// becomes a property line.
void ReadKeyLine(SDialogEditor::_SCtrl* record, const SString& key, const SString& value)
{
    if (key == "ID")
        record->Id = ToShort(value);
    else if (key == "NAME")
        record->Name = value;
    else if (key == "CAPTION")
        record->Caption = value;
    else if (key == "FONT")
        ReadFont(record, value);
    else if (key == "POSITION")
        ReadPosition(record, value);
    else if (key == "STYLE")
        record->Style = TextToStyle(record->Kind, value.GetBuffer());
    else if (key == "EXSTYLE")
        record->ExStyle = TextToExStyle(record->Kind, value.GetBuffer());
    else if (key == "BACKCOLOR")
        record->BackColor = TextToColorValue(value);
    else if (key == "TEXTCOLOR")
        record->TextColor = TextToColorValue(value);
    else if (key == "TRANSPARENT")
        record->Transparent = value.ToInt64() != 0;
    else if (key == "ISLOCKED")
        record->IsLocked = value.ToInt64() != 0;
    else if (!key.IsEmpty()) {
        record->Properties += key;
        record->Properties += "=";
        record->Properties += value;
        record->Properties += "\r\n";
    }
}

// The kind named by a header line: its first and last characters dropped
// unseen, the rest compared with the type keys ignoring case.
const ControlKindEntry* KindOfHeader(const SString& line)
{
    if (line.GetLength() < 2)
        return nullptr;
    SString key = line.Mid(1, line.GetLength() - 2);
    // A NUL inside the text would cut the comparison short.
    if (int(strlen(key.GetBuffer())) != key.GetLength())
        return nullptr;
    return FindControlKindByKey(key.GetBuffer());
}

int WriteLine(SFile* stream, const SString& text, int& written)
{
    int n = stream->Write(text.GetBuffer() ? text.GetBuffer() : "", text.GetLength());
    n += stream->Write("\r\n", 2);
    written += n;
    return n;
}

}  // namespace

int SDialogEditor::ReadRecord(_SCtrl* record, SFile* stream, SDialogEditor* designer)
{
    if (!stream || !record)
        return 0;
    record->Properties = "";
    int start = stream->GetPosition();
    const ControlKindEntry* kind = KindOfHeader(stream->ReadLine(true));
    if (!kind)
        return 0;
    record->Kind = kind->kind;
    if (kind->kind == KIND_DIALOG)
        record->IsDialog = 1;
    while (!stream->IsEnd()) {
        SString line = stream->ReadLine(true);
        if (line.IsEmpty())
            break;
        int equals = line.FindChar('=');
        if (equals < 0)
            return -1;
        ReadKeyLine(record, line.Left(equals), line.Mid(equals + 1));
    }
    return stream->GetPosition() - start;
}

int SDialogEditor::WriteRecord(SDialogEditor* designer, const _SCtrl* record, SFile* stream)
{
    const ControlKindEntry* kind = record ? FindControlKind(record->Kind) : nullptr;
    if (!kind || !stream)
        return 0;
    int written = 0;
    SString line;
    WriteLine(stream, line.Format("[%s]", kind->key), written);
    WriteLine(stream, line.Format("ID=%d", record->Id), written);
    WriteLine(stream, SString("NAME=") + record->Name, written);
    WriteLine(stream, SString("CAPTION=") + record->Caption, written);
    WriteLine(stream, SString("FONT=") + record->FontName + line.Format(", %d, %u", record->FontSize,
                                                                       unsigned(record->FontStyle)),
              written);
    WriteLine(stream, line.Format("POSITION=%d %d %d %d", record->X, record->Y, record->Width, record->Height),
              written);
    WriteLine(stream, SString("STYLE=") + StyleToText(record->Kind, record->Style), written);
    WriteLine(stream, SString("EXSTYLE=") + ExStyleToText(record->Kind, record->ExStyle), written);
    WriteLine(stream, SString("BACKCOLOR=") + ColorValueToText(record->BackColor), written);
    WriteLine(stream, SString("TEXTCOLOR=") + ColorValueToText(record->TextColor), written);
    WriteLine(stream, line.Format("TRANSPARENT=%d", int(record->Transparent)), written);
    WriteLine(stream, line.Format("ISLOCKED=%d", int(record->IsLocked)), written);
    // Every stored property line ends with CR LF, so the line ended here is
    // the record's empty line.
    WriteLine(stream, record->Properties, written);
    return written;
}

bool SDialogEditor::Save(SFile* stream)
{
    if (!stream)
        return false;
    int written = 0;
    WriteLine(stream, SString(kHeader), written);
    WriteLine(stream, SString(""), written);
    // A designer without a document has no dialog record to write.
    if (!dialog || WriteRecord(this, dialog, stream) == 0)
        return false;
    for (int i = 0; i < controls.GetCount(); ++i) {
        if (WriteRecord(this, controls.Get(i), stream) == 0)
            return false;
    }
    return stream->Flush();
}

bool SDialogEditor::SaveFile(const char* path)
{
    SFileSave out(path);
    if (!out.IsOpen())
        return false;
    if (!Save(&out)) {
        out.Discard();
        return false;
    }
    return out.Commit();
}

bool SDialogEditor::Load(SFile* stream)
{
    ClearDocument();
    if (!stream)
        return false;
    SString header = stream->ReadLine(true);
    if (header.GetLength() != int(sizeof kHeader - 1) || header != kHeader)
        return false;
    stream->ReadLine(true);
    // Clashing names and identifiers are resolved against one index of the
    // records read so far, so that a file of many clashes loads in linear time.
    DialogNameIndex index;
    nameIndex = &index;
    bool loaded = LoadRecords(stream);
    nameIndex = nullptr;
    if (!loaded) {
        ClearDocument();
        return false;
    }
    FinishOpen();
    return true;
}

bool SDialogEditor::LoadRecords(SFile* stream)
{
    while (!stream->IsEnd()) {
        _SCtrl record;
        if (ReadRecord(&record, stream, this) <= 0)
            return false;
        if (!dialog) {
            SetDialogRecord(&record);
            continue;
        }
        if (!AddControl(&record, false, true, true))
            return false;
    }
    return true;
}
