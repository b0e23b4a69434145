// The command panel's exports of the model (the class reference with its
// support files, the application page) and the purge of unused locals
// with its report.
#include "PVisual.h"

#include "PApp.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SFileSave.h"
#include "VisualHost.h"

namespace {

// The reference page's style sheet, script and pictures, kept in the
// IDE's resources under these numbers.
struct SupportFile
{
    int resource;
    const char* name;
};
const SupportFile kSupportFiles[] = {
    {130, "help.css"},  {131, "help.js"},   {132, "icon.gif"}, {133, "icon2.gif"},
    {134, "icon3.gif"}, {135, "icon4.gif"}, {136, "icon5.gif"}};

}  // namespace

bool PVisual::SaveExport(const SString& path, SFileMem* source, bool (PVisual::*write)(SFile*))
{
    SFileSave save;
    bool written = save.Begin(TextOf(path));
    if (written && source) {
        const int size = source->GetSize();
        written = save.WriteBytes(source->GetData(), size) == size;
    }
    if (written && write)
        written = (this->*write)(&save);
    if (written)
        written = save.Commit();
    else
        save.Discard();
    if (!written) {
        SString text("The file ");
        text += path;
        text += " could not be written.";
        Refuse("Error", TextOf(text));
    }
    return written;
}

bool PVisual::WriteReferencePage(SFile* out)
{
    return EnsureApp()->WriteHtmlReference(out, true);
}

bool PVisual::ExportReferences(const char* projectFolder)
{
    if (!projectFolder || !projectFolder[0])
        return false;
    const SString folder = SString(projectFolder) + "references\\";
    SDisk disk;
    if (!disk.IsFolder(TextOf(folder)) && !disk.CreateFolder(TextOf(folder), true)) {
        Refuse("Error", TextOf(SString("The folder ") + folder + " could not be created."));
        return false;
    }
    for (const SupportFile& file : kSupportFiles) {
        SFileMem data;
        // A page without its style sheet and script would show every
        // class's members at once and fail its clicks: the export stops.
        if (!data.LoadResource("BINARY", file.resource, nullptr)) {
            Refuse("Error", TextOf(SString("The file ") + folder + file.name + " could not be written."));
            return false;
        }
        if (!SaveExport(folder + file.name, &data, nullptr))
            return false;
    }
    const SString page = folder + "index.htm";
    if (!SaveExport(page, nullptr, &PVisual::WriteReferencePage))
        return false;
    m_host->OpenDocument(TextOf(page));
    return true;
}

bool PVisual::ExportApplicationPage(const char* projectFolder)
{
    if (!projectFolder || !projectFolder[0])
        return false;
    const SString page = SString(projectFolder) + "application.htm";
    if (!SaveExport(page, nullptr, &PVisual::WriteApplicationPage))
        return false;
    m_host->OpenDocument(TextOf(page));
    return true;
}

int PVisual::PurgeLocalsAndReport()
{
    const int purged = PurgeLocals();
    if (purged == 1) {
        m_host->Message("Purge", "One unused local object was deleted.");
    } else if (purged > 1) {
        SString text;
        text.Format("%d unused local objects were deleted.", purged);
        m_host->Message("Purge", TextOf(text));
    }
    return purged;
}
