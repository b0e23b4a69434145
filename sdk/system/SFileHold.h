// SFileHold: keeps a file open for reading so that nobody can write,
// rename or delete it meanwhile; others may still read it. A file that is
// checked and then used by name stays the file that was checked.
#pragma once

class SFileHold {
public:
    SFileHold();
    ~SFileHold();

    SFileHold(const SFileHold&) = delete;
    SFileHold& operator=(const SFileHold&) = delete;

    // False when the file is missing or someone else writes to it.
    bool Open(const char* path);
    void Close();
    bool IsOpen() const;

private:
    void* handle;
};
