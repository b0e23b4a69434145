// PProject: the open project (application identity, included sources,
// build versions, per-resource keywords, its paths and modified flag) and
// the reader and writer of the project file. The file is XML; the older INI
// form is still read but never written. Projects are shared, so both
// readers treat the file as outside input: a missing or damaged value takes
// its default.
#pragma once

#include "SArray.h"
#include "SString.h"
#include "SStringArray.h"

// Run-time checks of a test run, one bit per check.
enum PVerifyBits {
    CHECK_VERIFYTHIS = 0x01,
    CHECK_VERIFYOBJ = 0x02,
    CHECK_VERIFYFILE = 0x04,
    CHECK_VERIFYRES = 0x08,
    CHECK_VERIFYINDEX = 0x10,
    CHECK_VERIFYALL = 0x1F
};

enum PVersionType { VERSION_EXECUTABLE = 0, VERSION_MODULE = 1 };

// One build version; a record per version keeps its settings together.
struct PProjectVersion {
    SString name;
    int type = VERSION_EXECUTABLE;
    bool compress = false;
    SString keywords;       // "|"-separated
    SString commandLine;
    unsigned verify = 0;
    SString setupFolder;
    bool setupStartMenu = false;
    bool setupDesktop = false;
    SString pokName;
    bool pokControl = false;
};

// The version keywords a resource file is included or excluded under.
struct PProjectResource {
    SString name;           // kind folder, backslash, file name
    SString keys;
    SString notKeys;
};

class PProject {
public:
    PProject();
    virtual ~PProject();

    PProject(const PProject&) = delete;
    PProject& operator=(const PProject&) = delete;

    void Clear();
    bool Load(const char* path);
    bool LoadIni(const char* path);
    // Writes the XML form through a temporary file that replaces the old
    // one; the modified flag is cleared only once the new file is in place.
    // The open documents are paths relative to the res folder.
    bool Save(const SStringArray* openDocuments = nullptr, int selectedDocument = -1);

    // The document tabs the file keeps (element gui): entries relative to
    // the res folder and the selected index; false when the file has none.
    bool ReadOpenDocuments(SStringArray* entries, int* selected) const;

    bool IsOpen() const { return !m_path.IsEmpty(); }
    SString GetPath() const { return m_path; }
    SString GetFolder() const { return m_folder; }
    SString GetFileName() const { return m_fileName; }
    SString GetTitle() const;
    SString GetResFolder() const;
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // Application identity and includes.
    SString name, version, author, copyright;
    SStringArray includes;
    SString defaultVersion;

    int GetVersionCount() const { return m_versions.GetCount(); }
    PProjectVersion* GetVersion(int index) const;
    int FindVersion(const char* name) const;
    int GetVersionType(const char* name) const;
    SString AddVersion(const char* suggestion);
    void RemoveVersion(const char* name);
    int GetVersionKeywords(const char* name, SStringArray* out) const;
    int GetAllKeywords(const char* name, SStringArray* out) const;

    int GetResourceCount() const { return m_resources.GetCount(); }
    PProjectResource* GetResource(int index) const;
    int AddResource(const char* name);

private:
    void SetPaths(const char* path);
    PProjectVersion* AppendVersion(const char* name);
    void ClearVersions();
    void ClearResources();

    SArray<PProjectVersion*> m_versions;
    SArray<PProjectResource*> m_resources;
    SString m_path;
    SString m_folder;
    SString m_fileName;
    bool m_modified;
};
