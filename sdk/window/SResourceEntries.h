// What the picture readers need of a program's resource package: reading a
// named entry into a stream. The package class implements it.
#pragma once

class SFile;

class SResourceEntries {
public:
    virtual ~SResourceEntries() {}
    // Appends the entry's bytes at the target's position; false when the
    // package has no such entry or it cannot be read.
    virtual bool ReadEntry(const char* name, SFile* target) = 0;
};
