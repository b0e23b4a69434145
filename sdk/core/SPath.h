// One path as a value: a local file or folder, a network (UNC) path or an
// internet URL, kept in a normalised form and read as a root, folder names
// and a file part. Only the resolution of local paths asks the system.
#pragma once

#include "SString.h"
#include "SStringArray.h"

class SPath {
public:
    enum Kind { INVALID = 0, LOCAL = 1, NETWORK = 2, INTERNET = 3 };

    SPath();
    explicit SPath(const char* text);
    virtual ~SPath();

    int Set(const char* text);
    int SetAsFolder(const char* text);
    SPath& Assign(const char* text);
    void CopyTo(SPath& target) const;
    bool DisableSlash(bool disable);
    bool HasSlash() const { return slash; }

    int GetType() const { return kind; }
    bool IsValid() const { return kind != INVALID; }
    bool IsLocal() const { return kind == LOCAL; }
    bool IsNetwork() const { return kind == NETWORK; }
    bool IsInternet() const { return kind == INTERNET; }
    bool IsLocalOrNetwork() const { return kind == LOCAL || kind == NETWORK; }
    bool IsRoot() const;
    bool IsFolder() const;
    bool IsFile() const;
    bool IsSame(const SPath& other) const;
    bool IsSub(const SPath& other, bool onlyFolder) const;

    SString Get() const;
    SString GetProtocol() const;
    SString GetRoot() const;
    SString GetFolder() const;
    SString GetRootAndFolder() const;
    SString GetFile() const;
    SString GetFileName() const;
    SString GetFileExtension(bool withDot, bool lowerCase) const;
    SString GetLastSubFolder(bool forceNoSlash) const;
    SString GetSubFolder(int index, bool forceNoSlash) const;
    int GetSubFolderCount() const;
    int GetParts(SStringArray* list) const;
    int GetPartCount() const;
    SString JoinParts(int count, int from, bool excludeFile, char separator) const;
    SString GetParent() const;

    bool SetRoot(const char* root);
    bool SetFolder(const char* folder);
    bool SetFile(const char* file);
    bool SetFileName(const char* name);
    bool SetFileExtension(const char* extension);
    bool RemoveFileExtension() { return SetFileExtension(""); }

    // True when the text holds a byte that no path may hold.
    static bool HasRefusedChar(const char* text);

private:
    char Separator() const { return kind == INTERNET ? '/' : '\\'; }
    int LastSeparator() const;
    bool CanEdit(const char* text) const;
    bool Commit(SPath& copy, int kindOfSet);

    bool slash = true;
    SString source;
    SString path;
    int kind = INVALID;
};
