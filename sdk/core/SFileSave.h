// SFileSave: the one way the SDK saves a whole disk file.
//
// The stream writes into a new temporary file in the target's own folder.
// Commit checks that every byte reached the disk (each write, the final
// flush, the close) and only then puts the new file in place of the old one,
// in one rename. A save that fails, or that is dropped without Commit (the
// destructor, Discard), deletes the temporary file: the old file stays
// exactly as it was and no half-written file is left behind.
//
//     SFileSave out(path);
//     if (!out.IsOpen())
//         return false;
//     xml.SaveFile(&out);
//     return out.Commit();
//
// Code that cannot write through a stream (a library that saves by name)
// writes to GetPath() after Begin and then calls Commit, which closes the
// stream first.
//
// The new file keeps the hidden, system and archive marks of the file it
// replaces; a read-only target is not replaced (the save fails), as Windows
// refuses to rename over one.
//
// A target that exists and is not a disk file (a device such as NUL) has
// nothing to replace: it is written directly, with the same checks.
#pragma once

#include "SFilePath.h"

class SFileSave : public SFilePath {
public:
    SFileSave();
    // Begin(target); the caller tests IsOpen.
    explicit SFileSave(const char* target);
    // Discards an uncommitted save.
    ~SFileSave() override;

    // Opens the temporary file beside target for writing (and reading, for
    // a writer that reads back what it wrote); false when the folder does
    // not exist or refuses a new file, or the target is read-only. Discards
    // an earlier save.
    bool Begin(const char* target, bool readBack = false);
    // Writes the new file out and closes it beside the target, which stays
    // as it was: files that belong together are each completed before the
    // first is committed. false when a write, the flush or the close failed.
    bool Complete();
    // Closes the stream (unless completed) and replaces the target with what
    // was written; false (target untouched, temporary file gone) when any
    // write, the flush, the close or the replacement failed, or when nothing
    // was begun.
    bool Commit();
    // Drops the save: closes and deletes the temporary file.
    void Discard();
    // Closing a save commits it.
    bool Close() override { return Commit(); }

    SString GetTarget() const { return target; }

private:
    // Only Begin opens this stream.
    using SFilePath::Open;
    using SFilePath::OpenTemp;

    bool OpenDirect(const char* target, bool readBack);

    SString target;
    SString temporary;
    bool direct;
    bool completed;
};
