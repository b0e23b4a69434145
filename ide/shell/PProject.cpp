/*
 * Keeps one project in memory and carries it to and from its file. Load reads the XML layout and
 * turns to LoadIni when the file does not parse as XML; Save writes XML only. Versions and
 * resources are heap objects owned by the project through its two pointer arrays, and versions are
 * looked up by name. The list of open documents is not kept here: Save takes it from the caller
 * and ReadOpenDocuments reads it back from the file.
 */
#include "PProject.h"

#include <stdio.h>
#include <stdlib.h>

#include "NameRules.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SFileSave.h"
#include "SIni.h"
#include "SPath.h"
#include "SStringParser.h"
#include "SXml.h"

namespace {

// Written by Save and compared as exact text by both loaders, so changing it makes existing
// project files unreadable.
const char* const kFormatVersion = "1.0.0.0";

// A non-numeric value reads as 0.
int ToInt(const SString& text)
{
    return atoi(TextOf(text));
}

// The verify mask may use the top bit: 4294967295 is beyond the range of the int that ToInt
// returns.
unsigned ToUnsigned(const SString& text)
{
    return (unsigned)strtoul(TextOf(text), nullptr, 10);
}

// The wide parameter lets an unsigned mask such as 4294967295 come out positive. The longest value
// has 20 characters with its sign, so 24 bytes hold it and the final zero.
SString FromInt(long long value)
{
    char text[24];
    snprintf(text, sizeof text, "%lld", value);
    return SString(text);
}

// Each call inserts a further child, so calls with the same name, such as path, build a list.
void AddValue(SXmlItem* parent, const char* name, const char* value)
{
    SXmlItem* item = parent->InsertChild(name);
    if (item)
        item->SetAttribute("value", value);
}

void AddFlag(SXmlItem* parent, const char* name, bool value)
{
    AddValue(parent, name, value ? "1" : "0");
}

// A null item reads as empty text, which the number helpers turn into 0 and the flags into false.
SString ChildValue(const SXmlItem* item, const char* name)
{
    return item ? item->GetChildValue(name) : SString("");
}

// The name is not read here: Load passes it to AppendVersion, which makes the object filled in
// here.
void ReadVersion(const SXmlItem* item, PProjectVersion* v)
{
    v->type = ToInt(ChildValue(item, "type")) != 0 ? VERSION_MODULE : VERSION_EXECUTABLE;
    v->compress = ToInt(ChildValue(item, "compress")) != 0;
    v->keywords = ChildValue(item, "keywords");
    v->commandLine = ChildValue(item, "commandLine");
    v->verify = ToUnsigned(ChildValue(item, "verify"));
    v->setupFolder = ChildValue(item, "setupFolder");
    v->setupStartMenu = ToInt(ChildValue(item, "setupStartMenu")) != 0;
    v->setupDesktop = ToInt(ChildValue(item, "setupDesktop")) != 0;
    v->pokName = ChildValue(item, "pokName");
    v->pokControl = ToInt(ChildValue(item, "pokControl")) != 0;
}

void WriteVersion(SXmlItem* parent, const PProjectVersion* v)
{
    SXmlItem* item = parent->InsertChild("version");
    if (!item)
        return;
    AddValue(item, "name", TextOf(v->name));
    // Stored as the constant's number but read back only as zero or nonzero, so VERSION_EXECUTABLE
    // must stay 0 and VERSION_MODULE must not become 0.
    AddValue(item, "type", TextOf(FromInt(v->type)));
    AddFlag(item, "compress", v->compress);
    AddValue(item, "keywords", TextOf(v->keywords));
    AddValue(item, "commandLine", TextOf(v->commandLine));
    AddValue(item, "verify", TextOf(FromInt(v->verify)));
    AddValue(item, "setupFolder", TextOf(v->setupFolder));
    AddFlag(item, "setupStartMenu", v->setupStartMenu);
    AddFlag(item, "setupDesktop", v->setupDesktop);
    AddValue(item, "pokName", TextOf(v->pokName));
    AddFlag(item, "pokControl", v->pokControl);
}

// The keywords text split at "|", double quotes grouping.
int SplitKeywords(const SString& text, SStringArray* out)
{
    if (text.IsEmpty())
        return 0;
    SStringParser parser(TextOf(text));
    int count = parser.Parse("|", SPL_QUOTE, '"', out);
    // A negative result of the parser counts as no keywords, so callers can use the return value
    // as a count.
    return count < 0 ? 0 : count;
}

}  // namespace

PProject::PProject() : m_modified(false)
{
    Clear();
}

PProject::~PProject()
{
    ClearVersions();
    ClearResources();
}

// The array holds bare pointers, so the objects are deleted before it is emptied. Pointers
// obtained from GetVersion or AppendVersion are invalid afterwards.
void PProject::ClearVersions()
{
    for (int i = 0; i < m_versions.GetCount(); i++)
        delete m_versions.Get(i);
    m_versions.RemoveAll();
}

void PProject::ClearResources()
{
    for (int i = 0; i < m_resources.GetCount(); i++)
        delete m_resources.Get(i);
    m_resources.RemoveAll();
}

// Both loaders start with this, so a failed load leaves an empty project and not the one that was
// open before.
void PProject::Clear()
{
    name = version = author = copyright = "";
    includes.DeleteAll();
    defaultVersion = "";
    ClearVersions();
    ClearResources();
    m_path = m_folder = m_fileName = "";
    m_modified = false;
}

void PProject::SetPaths(const char* path)
{
    SPath full(path);
    m_path = full.Get();
    // GetResFolder appends its subfolder directly to this text and so relies on the final
    // backslash.
    m_folder = full.GetRootAndFolder();
    m_fileName = full.GetFile();
}

// Cuts at the first dot, not at the extension: a file named Shop.old.prj has the title Shop. A
// name without a dot is used whole.
SString PProject::GetTitle() const
{
    int dot = m_fileName.Find(".");
    return dot < 0 ? m_fileName : m_fileName.Left(dot);
}

SString PProject::GetResFolder() const
{
    return IsOpen() ? m_folder + "res\\" : SString("");
}

// False means that nothing was loaded and the project is empty. Beyond the format version nothing
// is required: a missing application, versions or resources part just leaves its fields empty.
bool PProject::Load(const char* path)
{
    Clear();
    if (!path || !*path)
        return false;
    SXml xml;
    bool parsed = false;
    {
        // The inner block ends the file object's life before LoadIni opens the same path.
        SFilePath file;
        if (file.Open(path, false, false, true, true))
            parsed = xml.LoadFile(&file);
    }
    if (!parsed)
        return LoadIni(path);
    SXmlItem* root = xml.GetRoot();
    SXmlItem* general = root->GetChild("general");
    // A file that parses as XML but has another format version is refused here; the INI layout is
    // not tried for it.
    if (!general || !(general->GetChildValue("version") == kFormatVersion))
        return false;
    // Set only after the version check, so that a refused file does not leave its path behind.
    SetPaths(path);

    if (SXmlItem* application = root->GetChild("application")) {
        name = application->GetChildValue("name");
        version = application->GetChildValue("version");
        author = application->GetChildValue("author");
        copyright = application->GetChildValue("copyright");
        application->ReadValues("includes", &includes, "path", "value");
    }
    if (SXmlItem* versions = root->GetChild("versions")) {
        defaultVersion = versions->GetChildValue("default");
        for (int i = 0; i < versions->GetChildCount(); i++) {
            SXmlItem* item = versions->GetChildAt(i);
            // The versions element also holds the default child, so children are chosen by name:
            // default followed by two version items gives two versions.
            if (item->GetName().CompareNoCase("version") != 0)
                continue;
            ReadVersion(item, AppendVersion(TextOf(item->GetChildValue("name"))));
        }
    }
    if (SXmlItem* resources = root->GetChild("resources")) {
        for (int i = 0; i < resources->GetChildCount(); i++) {
            SXmlItem* item = resources->GetChildAt(i);
            if (item->GetName().CompareNoCase("resource") != 0)
                continue;
            PProjectResource* resource = new PProjectResource;
            resource->name = item->GetChildValue("name");
            resource->keys = item->GetChildValue("keys");
            resource->notKeys = item->GetChildValue("notkeys");
            // Added without the duplicate check of AddResource, so the project keeps as many
            // entries as the file has, in the same order.
            m_resources.Add(resource);
        }
    }
    return true;
}

// The numbered keys lead to the sections: with count 1 and 0 set to Main, the version is read from
// the section version:Main. Resources are found the same way, through resource: sections.
bool PProject::LoadIni(const char* path)
{
    Clear();
    if (!path || !*path)
        return false;
    SIni ini;
    if (!ini.OpenPath(false, path))
        return false;
    if (!(ini.GetString("main", "version") == kFormatVersion))
        return false;
    name = ini.GetString("application", "name");
    version = ini.GetString("application", "version");
    author = ini.GetString("application", "author");
    copyright = ini.GetString("application", "copyright");
    SplitKeywords(ini.GetString("application", "includes"), &includes);
    defaultVersion = ini.GetString("version", "default");

    int count = ToInt(ini.GetString("version", "count"));
    for (int i = 0; i < count; i++) {
        SString key = ini.GetString("version", TextOf(FromInt(i)));
        // A number whose key is no identifier is passed over, so fewer versions than the count may
        // result.
        if (!IsIdentifier(TextOf(key)))
            continue;
        SString section = SString("version:") + TextOf(key);
        // This points into section's own text, so section must stay unchanged until the last read
        // of the pass.
        const char* s = TextOf(section);
        PProjectVersion* v = AppendVersion(TextOf(ini.GetString(s, "name")));
        v->type = ToInt(ini.GetString(s, "type")) != 0 ? VERSION_MODULE : VERSION_EXECUTABLE;
        // The flags here are true for exactly 1, whereas ReadVersion accepts any nonzero number.
        v->compress = ini.GetString(s, "compress") == "1";
        v->keywords = ini.GetString(s, "keywords");
        v->commandLine = ini.GetString(s, "cmdline");
        v->verify = ToUnsigned(ini.GetString(s, "verify"));
        v->setupFolder = ini.GetString(s, "setupFolder");
        v->setupStartMenu = ini.GetString(s, "setupStartMenu") == "1";
        v->setupDesktop = ini.GetString(s, "setupDesktop") == "1";
        v->pokName = ini.GetString(s, "pokName");
    }
    count = ToInt(ini.GetString("resource", "count"));
    for (int i = 0; i < count; i++) {
        SString section = SString("resource:") + TextOf(ini.GetString("resource", TextOf(FromInt(i))));
        const char* s = TextOf(section);
        PProjectResource* resource = new PProjectResource;
        resource->name = ini.GetString(s, "name");
        resource->keys = ini.GetString(s, "keys");
        resource->notKeys = ini.GetString(s, "nkeys");
        m_resources.Add(resource);
    }
    // The path stays that of the INI file, so the next Save replaces its content with the XML
    // layout.
    SetPaths(path);
    return true;
}

// Parses the project file again, so the answer is the state of the last save and not of the
// current session. A project still stored as INI gives false, because its file is not XML.
bool PProject::ReadOpenDocuments(SStringArray* entries, int* selected) const
{
    if (!entries || !selected || !IsOpen())
        return false;
    *selected = -1;
    SXml xml;
    SFilePath file;
    if (!file.Open(TextOf(m_path), false, false, true, true) || !xml.LoadFile(&file))
        return false;
    SXmlItem* gui = xml.GetRoot() ? xml.GetRoot()->GetChild("gui") : nullptr;
    if (!gui)
        return false;
    gui->ReadValues("files", entries, "path", "value");
    // A missing index must be told apart from 0: ToInt would turn the empty text into 0 and so
    // select the first document.
    SString index = gui->GetChildValue("selectedFile");
    *selected = index.IsEmpty() ? -1 : ToInt(index);
    return true;
}

// Builds the whole tree anew from the fields, so elements of the old file that are not written
// here are lost. A null openDocuments writes an empty file list.
bool PProject::Save(const SStringArray* openDocuments, int selectedDocument)
{
    if (!IsOpen())
        return false;
    SXml xml("xml");
    SXmlItem* root = xml.GetRoot();
    SXmlItem* general = root->InsertChild("general");
    AddValue(general, "version", kFormatVersion);

    SXmlItem* gui = root->InsertChild("gui");
    SXmlItem* files = gui->InsertChild("files");
    for (int i = 0; openDocuments && i < openDocuments->GetCount(); i++)
        AddValue(files, "path", TextOf(openDocuments->Get(i)));
    AddValue(gui, "selectedFile", TextOf(FromInt(selectedDocument)));

    SXmlItem* application = root->InsertChild("application");
    AddValue(application, "name", TextOf(name));
    AddValue(application, "version", TextOf(version));
    AddValue(application, "author", TextOf(author));
    AddValue(application, "copyright", TextOf(copyright));
    SXmlItem* included = application->InsertChild("includes");
    for (int i = 0; i < includes.GetCount(); i++)
        AddValue(included, "path", TextOf(includes.Get(i)));

    SXmlItem* versions = root->InsertChild("versions");
    AddValue(versions, "default", TextOf(defaultVersion));
    for (int i = 0; i < m_versions.GetCount(); i++)
        WriteVersion(versions, m_versions.Get(i));

    SXmlItem* resources = root->InsertChild("resources");
    for (int i = 0; i < m_resources.GetCount(); i++) {
        const PProjectResource* r = m_resources.Get(i);
        SXmlItem* item = resources->InsertChild("resource");
        AddValue(item, "name", TextOf(r->name));
        AddValue(item, "keys", TextOf(r->keys));
        AddValue(item, "notkeys", TextOf(r->notKeys));
    }

    SFileSave out(TextOf(m_path));
    // The order counts: Commit runs only after the whole tree has been written. On any failure
    // m_modified keeps its value, so unsaved changes stay marked.
    if (!out.IsOpen() || !xml.SaveFile(&out) || !out.Commit())
        return false;
    m_modified = false;
    return true;
}

PProjectVersion* PProject::GetVersion(int index) const
{
    return index >= 0 && index < m_versions.GetCount() ? m_versions.Get(index) : nullptr;
}

// Does not check for a name already in use; AddVersion does so before it calls this. The project
// owns the returned object.
PProjectVersion* PProject::AppendVersion(const char* versionName)
{
    PProjectVersion* v = new PProjectVersion;
    v->name = versionName ? versionName : "";
    m_versions.Add(v);
    return v;
}

// With equal names the first version is found; a null name finds none and gives -1.
int PProject::FindVersion(const char* versionName) const
{
    for (int i = 0; versionName && i < m_versions.GetCount(); i++) {
        if (m_versions.Get(i)->name == versionName)
            return i;
    }
    return -1;
}

int PProject::GetVersionType(const char* versionName) const
{
    int index = FindVersion(versionName);
    return index < 0 ? -1 : m_versions.Get(index)->type;
}

// Numbers are tried from 1 up until a name is free: if Version and Version1 exist, the result is
// Version2. A suggestion that is no identifier is replaced by Version. The caller needs the
// returned name, as it may differ from the suggestion.
SString PProject::AddVersion(const char* suggestion)
{
    SString base = suggestion && IsIdentifier(suggestion) ? SString(suggestion) : SString("Version");
    SString candidate = base;
    for (int n = 1; FindVersion(TextOf(candidate)) >= 0; n++)
        candidate = base + TextOf(FromInt(n));
    PProjectVersion* v = AppendVersion(TextOf(candidate));
    // These starting values belong to newly added versions only; loaded ones take theirs from the
    // file, which is why AppendVersion does not set them.
    v->verify = CHECK_VERIFYALL;
    v->setupStartMenu = true;
    v->setupDesktop = true;
    return candidate;
}

void PProject::RemoveVersion(const char* versionName)
{
    int index = FindVersion(versionName);
    if (index < 0)
        return;
    // Must be settled before the deletion, because the compared name belongs to the deleted
    // object.
    bool wasDefault = m_versions.Get(index)->name == defaultVersion;
    delete m_versions.Get(index);
    m_versions.Remove(index, 1);
    // The first remaining version takes over as default, so the default does not name a version
    // that is gone.
    if (wasDefault)
        defaultVersion = m_versions.GetCount() > 0 ? m_versions.Get(0)->name : SString("");
}

int PProject::GetVersionKeywords(const char* versionName, SStringArray* out) const
{
    int index = FindVersion(versionName);
    if (index < 0 || !out)
        return 0;
    return SplitKeywords(m_versions.Get(index)->keywords, out);
}

// The version's own keywords come first and the result is their number, so a caller with an empty
// list can tell them from the rest. With A|B of its own and B|C in another version, the list is A,
// B, C and the result 2.
int PProject::GetAllKeywords(const char* versionName, SStringArray* out) const
{
    if (!out)
        return 0;
    int index = FindVersion(versionName);
    int own = GetVersionKeywords(versionName, out);
    for (int i = 0; i < m_versions.GetCount(); i++) {
        // For an unknown version index is -1 and matches no pass, so the keywords of all versions
        // are collected and the result is 0.
        if (i == index)
            continue;
        SStringArray others;
        SplitKeywords(m_versions.Get(i)->keywords, &others);
        for (int k = 0; k < others.GetCount(); k++) {
            // Searches the whole list so far, so a keyword shared by several other versions is
            // added once too.
            if (out->Find(TextOf(others.Get(k))) < 0)
                out->Add(others.Get(k));
        }
    }
    return own;
}

PProjectResource* PProject::GetResource(int index) const
{
    return index >= 0 && index < m_resources.GetCount() ? m_resources.Get(index) : nullptr;
}

// Gives the new entry's index, or -1 when the name is taken. A null name is treated as an empty
// one, so only one such resource can be added here.
int PProject::AddResource(const char* resourceName)
{
    for (int i = 0; i < m_resources.GetCount(); i++) {
        if (m_resources.Get(i)->name == (resourceName ? resourceName : ""))
            return -1;
    }
    PProjectResource* resource = new PProjectResource;
    resource->name = resourceName ? resourceName : "";
    m_resources.Add(resource);
    return m_resources.GetCount() - 1;
}
