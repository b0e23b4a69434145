// SResource: name-based access to a program's resource files, kept in one of
// three forms: a folder on disk with registered entry names, an "SRES"
// package stored inside another file at an offset, or an "SRES" package
// held in memory. It also writes the folder form as a package.
//
// "SRES" (integers u32 little-endian): the magic "SRES", a flags word (low
// byte 1: entries compressed), then per entry its stored size, its name
// with a NUL and its stored bytes, and 0xFFFFFFFF in place of a size at the
// end. A compressed entry is a BlockStream; with a key, the stored bytes
// pass through the additive key transform.
#pragma once

#include "SArray.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SString.h"
#include "SStringArray.h"

class SFile;

class SResource {
public:
    SResource();
    virtual ~SResource();

    SResource(const SResource&) = delete;
    SResource& operator=(const SResource&) = delete;

    // The stream's remaining bytes become the key; an empty key means none.
    bool SetKey(SFile* key);
    void Close();

    // Folder form.
    void SetFolder(const char* path);
    bool AddEntry(const char* name);
    bool RemoveEntry(const char* name);
    int RemoveEntries(const char* prefix);
    bool RenameEntry(const char* newName, const char* oldName);

    bool HasEntry(const char* name) const;
    bool ReadEntry(SFile* target, const char* name, bool rewind);

    // Writes the folder's entries as a package at the target's position.
    // A failure cuts the target back to where the package began.
    bool WritePackage(SFile* target, bool compress, const char* excludedPrefix);
    bool LoadPackage(SFile* source);
    bool AddStream(SFile* source, const char* name);
    bool OpenPackage(const char* path, int offset);

    // Writes every entry of an opened package below folder (an existing
    // full path), all or nothing: the entries are first written into a
    // staging folder inside it, then each target is set aside and the new
    // file moved in; any failure puts every set-aside file back and removes
    // what was added. A name that could leave the folder fails it before
    // anything is written. failed receives the full target paths (or the
    // refused names) that stopped it.
    bool ExtractAll(const char* folder, SStringArray* failed);
    // The staging folder's name inside the folder; one left by an
    // interrupted extraction is removed by the next.
    static const char* StagingName() { return "~update.staging"; }

    int GetEntryCount() const { return m_names.GetCount(); }
    SString GetEntryName(int index) const { return m_names.Get(index); }
    bool IsCompressed() const { return m_compressed; }
    bool IsFolder() const { return m_form == FORM_FOLDER; }

private:
    enum Form { FORM_CLOSED, FORM_FOLDER, FORM_FILE, FORM_MEMORY };

    bool HasKey() { return m_key.GetSize() > 0; }
    bool WriteEntries(SFile* target, bool compress, const char* excludedPrefix);
    bool WriteEntry(SFile* target, const SString& name, bool compress);
    bool ReadPackedEntry(SFile* file, int index, SFile* target);
    bool LoadEntry(SFile* source, const SString& name, int size);
    bool PlanTargets(const SString& prefix, SStringArray* targets, SStringArray* failed);
    bool StageEntries(const SString& staging, const SStringArray& targets, SStringArray* failed);
    void AppendEntry(const SString& name, int offset, int size);

    SDisk m_disk;
    SFileMem m_key;
    SString m_path;
    Form m_form;
    SFileMem* m_memory;
    bool m_compressed;
    SStringArray m_names;
    SArray<int> m_offsets;
    SArray<int> m_sizes;
};
