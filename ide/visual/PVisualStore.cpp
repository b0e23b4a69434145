// The storage files of the visual model: vcg.gen, vcg\source.dat and
// vcg\dialog.dat in the project's resource folder, with the previous data
// files kept as .bak.
#include "PVisual.h"

#include "PVisualDlg.h"
#include "SDisk.h"
#include "SFile.h"
#include "SFileSave.h"
#include "VisualHost.h"

namespace {

// An empty buffer counts as written without a call to the file. Otherwise the byte count must
// match in full, so a short write, as on a full disk, is a failure.
bool WriteAll(SFile* out, SFileMem& bytes)
{
    const int size = bytes.GetSize();
    return size == 0 || out->WriteBytes(bytes.GetData(), size) == size;
}

// Commit is reached only after the whole buffer went out, so a partly written copy does not take
// the place of the file at path.
bool SaveWhole(const SString& path, SFileMem& bytes)
{
    SFileSave out(TextOf(path));
    if (!out.IsOpen() || !WriteAll(&out, bytes))
        return false;
    return out.Commit();
}

// An existing file read whole; false when it exists but cannot be read.
bool ReadIfThere(const SString& path, SFileMem* into, bool* exists)
{
    SDisk disk;
    // A missing file is a success too: the buffer stays as New(0) left it, and *exists tells the
    // caller that there is nothing to back up.
    into->New(0);
    *exists = disk.IsFile(TextOf(path));
    return !*exists || into->LoadPath(TextOf(path));
}

}  // namespace

// Each block is a name line, the dialog text as it stands and a line with a single dot, the form
// ReadDialogData expects. The text has to end with its own line break, so that the dot stands
// alone on its line.
bool PVisual::WriteDialogData(SFile* out)
{
    if (!out)
        return false;
    for (int i = 0; i < m_classes.GetCount(); ++i) {
        PVisualDlg* dlg = m_classes.Get(i);
        out->WriteLine(TextOf(dlg->GetName()));
        SFileMem& text = dlg->GetDialogText();
        WriteAll(out, text);
        out->WriteLine(".");
    }
    for (int i = 0; i < m_extraDialogs.GetCount(); ++i) {
        const DialogBlock* block = m_extraDialogs.Get(i);
        out->WriteLine(TextOf(block->name));
        out->Write(TextOf(block->text), block->text.GetLength());
        out->WriteLine(".");
    }
    return true;
}

bool PVisual::Store(SFile* document)
{
    if (!document || m_loadRefused)
        return false;
    // Runs before the two buffers are filled, since both are built from the model as it stands at
    // that moment.
    StoreDesignedDialog();
    SDisk disk;
    const SString folder = m_host->GetResourceFolder() + "vcg\\";
    if (!disk.IsFolder(TextOf(folder)) && !disk.CreateFolder(TextOf(folder), true))
        return false;
    const SString sourcePath = folder + "source.dat";
    const SString dialogPath = folder + "dialog.dat";

    SFileMem source;
    SFileMem dialogs;
    source.New(0);
    dialogs.New(0);
    GenerateSource(&source, nullptr);
    WriteDialogData(&dialogs);
    if (!source.Flush() || !dialogs.Flush())
        return false;

    // The old contents are held in memory for the .bak copies and for putting dialog.dat back. An
    // old file that exists but cannot be read stops the save, as it could not be kept.
    SFileMem oldSource;
    SFileMem oldDialogs;
    bool hadSource = false;
    bool hadDialogs = false;
    if (!ReadIfThere(sourcePath, &oldSource, &hadSource) ||
        !ReadIfThere(dialogPath, &oldDialogs, &hadDialogs))
        return false;

    // Both new files are written beside the old ones first; the old ones are
    // kept as backups and replaced only once both new ones are complete.
    SFileSave newDialogs(TextOf(dialogPath));
    SFileSave newSource(TextOf(sourcePath));
    if (!newDialogs.IsOpen() || !newSource.IsOpen())
        return false;
    if (!WriteAll(&newDialogs, dialogs) || !WriteAll(&newSource, source))
        return false;
    // Flushing both here brings write errors out while the old pair is still in place.
    if (!newDialogs.Flush() || !newSource.Flush())
        return false;
    if (hadSource && !SaveWhole(folder + "source.bak", oldSource))
        return false;
    if (hadDialogs && !SaveWhole(folder + "dialog.bak", oldDialogs))
        return false;
    // A failure here leaves both old files standing; once this commit is through, a failure of the
    // next one means that dialog.dat has to be undone.
    if (!newDialogs.Commit())
        return false;
    if (!newSource.Commit()) {
        // The pair must stay a pair: the old dialog texts go back.
        if (hadDialogs)
            SaveWhole(dialogPath, oldDialogs);
        else
            disk.DeleteFile(TextOf(dialogPath));
        return false;
    }
    const char* const lines[] = {"[main]", "version=1.0.0.0"};
    for (const char* line : lines) {
        if (document->WriteLine(line) != (int)strlen(line) + 2)
            return false;
    }
    return document->Flush();
}

// ---------------------------------------------------------------- reading

bool PVisual::ReadDocument(SFile* document)
{
    if (!document || !document->IsOpen())
        return false;
    document->Begin();
    SString section;
    bool versionFound = false;
    // The cap bounds the work on a long foreign file; a version line after the first 1000 lines is
    // not seen.
    for (int lines = 0; !document->IsEnd() && lines < 1000; ++lines) {
        SString line = document->ReadLine(true, 4096);
        line.Trim(-1, -1, false);
        if (line.GetAt(0) == '[') {
            section = line;
            continue;
        }
        if (section.CompareNoCase("[main]") != 0)
            continue;
        const int equals = line.FindChar('=');
        if (equals < 0)
            continue;
        SString key = line.Left(equals);
        key.Trim(-1, -1, false);
        if (key.CompareNoCase("version") != 0)
            continue;
        SString value = line.Mid(equals + 1);
        value.Trim(-1, -1, false);
        // The last version line in [main] decides, so a later one with another value turns an
        // earlier match back to false.
        versionFound = value == "1.0.0.0";
    }
    return versionFound;
}

bool PVisual::ReadDialogData(const SString& path)
{
    m_readDialogs.DeleteAll();
    SFileMem data;
    bool exists = false;
    if (!ReadIfThere(path, &data, &exists))
        return false;
    const char* bytes = data.GetData();
    const int size = data.GetSize();
    DialogBlock* open = nullptr;
    int start = 0;
    for (int p = 0; p < size;) {
        int end = p;
        while (end < size && bytes[end] != '\n')
            ++end;
        // Both kinds of line end are accepted. For "A\r\n.\r\n" the first line has end 2, textEnd
        // 1 and next 3; the dot line starts at 3, so the text of A is empty.
        int textEnd = end > p && bytes[end - 1] == '\r' ? end - 1 : end;
        const int next = end < size ? end + 1 : size;
        SString line;
        line.Set(bytes + p, textEnd - p);
        if (!open) {
            open = new DialogBlock();
            open->name = line;
            start = next;
        } else if (line == ".") {
            // The text stops where the dot's line begins, so it keeps its last line break and
            // comes back byte for byte. The list takes the block over, hence the reset of open.
            open->text.Set(bytes + start, p - start);
            m_readDialogs.Add(open);
            open = nullptr;
        }
        p = next;
    }
    // A name without its end line is a cut file's tail: it has no text.
    delete open;
    return true;
}
