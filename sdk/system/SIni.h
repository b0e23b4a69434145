// SIni: sections and keys of INI-style text, on a disk file (every operation
// reads the whole file, every change writes it back) or on a text in memory.
//
// Text rules: only CR LF ends a line. A section header is a line of two or
// more characters that begins with '[' and ends with ']'; headers are looked
// up as they stand, not trimmed. Key lines are looked up trimmed; the key is
// the text before the first '=', the blanks around the '=' belonging to the
// key and the value. Section names and keys are compared without regard to
// case; the first match wins.
#pragma once

#include "SDisk.h"
#include "SFileMem.h"
#include "SString.h"

class SFile;

class SIni {
public:
    enum Mode { CLOSED = 0, DISK = 1, MEMORY = 2 };

    SIni();
    virtual ~SIni();

    bool CreateInMemory();
    bool OpenPath(bool createIfMissing, const char* path);
    bool LoadFile(SFile* stream);
    bool SetText(const char* text);
    bool SaveAs(const char* path);
    bool SaveFile(SFile* stream);
    void Close();

    int GetMode() const { return mode; }
    SString GetPath() const { return path; }

    SString GetString(const char* section, const char* key);
    bool SetString(const char* section, const char* key, const char* value);
    bool RemoveSection(const char* section);
    bool ClearSection(const char* section);
    bool RemoveKey(const char* section, const char* key);

    // Positions of the header line and of the key line in a text stream, -1
    // when missing. The stream's position is left behind the line read last.
    static int FindSection(SFile* text, const char* section);
    static int FindKey(SFile* text, const char* section, const char* key);

private:
    SIni(const SIni&) = delete;
    SIni& operator=(const SIni&) = delete;

    // The text an operation works on: the memory text itself, or the file
    // loaded into scratch. Null when closed or when the file cannot be read.
    SFileMem* WorkingText(SFileMem& scratch);
    // Ends a change: in disk mode the whole text replaces the file.
    bool Commit(SFileMem* text);

    SDisk disk;
    int mode;
    SString path;
    SFileMem memory;
};
