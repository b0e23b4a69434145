/*
 * Keeps a list of named resources in one of three forms: files in a folder, a package file, or a
 * package unpacked in memory. m_form tells which, and SetFolder, OpenPackage and LoadPackage each
 * begin with Close. In the package forms m_names, m_offsets and m_sizes run in parallel by index;
 * a folder fills the names alone. ReadEntry serves all three forms, while WritePackage turns a
 * folder into a package: magic, flags, then size, name and bytes of each entry, and an end marker.
 */
#include "SResource.h"

#include <cstring>

#include "SFilePath.h"

namespace {

const char kMagic[4] = {'S', 'R', 'E', 'S'};
// It stands where the next entry's size would be, so no entry can have this size.
const uint32_t kEndMarker = 0xFFFFFFFFu;

bool HasPrefix(const SString& name, const char* prefix)
{
    size_t length = strlen(prefix);
    return static_cast<size_t>(name.GetLength()) >= length &&
           _strnicmp(TextOf(name), prefix, length) == 0;
}

bool WriteU32(SFile* target, uint32_t value)
{
    return target->WriteInt(static_cast<int>(value)) == 4;
}

// False when fewer than four bytes remain.
bool ReadU32(SFile* source, uint32_t& value)
{
    if (source->GetRemainingSize() < 4)
        return false;
    value = static_cast<uint32_t>(source->ReadInt());
    return true;
}

// The package head; compressed receives the flags' low byte.
bool ReadHead(SFile* source, bool& compressed)
{
    char magic[4];
    if (source->ReadData(magic, 4) != 4 || memcmp(magic, kMagic, 4) != 0)
        return false;
    uint32_t flags = 0;
    if (!ReadU32(source, flags))
        return false;
    compressed = (flags & 0xFF) != 0;
    return true;
}

// An entry's name; false when the stream ends inside it.
bool ReadName(SFile* source, SString& name)
{
    name = source->ReadString(true);
    // After a name at least the end marker must follow, so a stream that ends here has been cut
    // short.
    return !source->IsEnd();
}

// An entry name that reaches outside the package's folder: a drive or any
// colon, a root, or a ".." step. The names come from a project's resource
// list, which may come from someone else.
bool LeavesFolder(const char* name)
{
    if (strchr(name, ':') || name[0] == '\\' || name[0] == '/')
        return true;
    const char* part = name;
    for (;;) {
        // Parts end at either kind of slash. "a/../b" is caught at its second part, while "a/..b"
        // passes because that part has three characters.
        size_t length = strcspn(part, "\\/");
        if (length == 2 && part[0] == '.' && part[1] == '.')
            return true;
        if (!part[length])
            return false;
        part += length + 1;
    }
}

// An empty file is stored with size 0. Older packages hold it as a
// BlockStream of nothing, its block count 0 alone; Unzip reports both that
// and a failure as 0 bytes, so the empty cases are told apart first.
bool UnzipWhole(SFile* packed, SFile* target)
{
    packed->Begin();
    if (packed->GetSize() == 0)
        return true;
    if (packed->GetSize() == 4 && packed->ReadInt() == 0)
        return true;
    // The test above may have read the block count, so unpacking has to start from the front
    // again.
    packed->Begin();
    return packed->Unzip(target) > 0;
}

}  // namespace

SResource::SResource()
    : m_path(""), m_form(FORM_CLOSED), m_memory(nullptr), m_compressed(false)
{
    // Names are matched without regard to case, as Windows does with file names.
    m_names.SetCompareMode(CMP_INSENSITIVE);
}

SResource::~SResource()
{
    Close();
}

bool SResource::SetKey(SFile* key)
{
    // The old key is dropped first, so a null key leaves none set and still answers false. The new
    // one is copied from its current position on, which the caller has to set.
    m_key.Close();
    m_key.New(0);
    if (!key)
        return false;
    int remaining = key->GetRemainingSize();
    if (remaining > 0 && m_key.WriteFile(key, remaining) != remaining)
        return false;
    m_key.Begin();
    return true;
}

void SResource::Close()
{
    // The key is left alone, so that SetKey may come before SetFolder or OpenPackage, which both
    // pass through here.
    m_path = "";
    m_form = FORM_CLOSED;
    delete m_memory;
    m_memory = nullptr;
    m_compressed = false;
    m_names.DeleteAll();
    m_offsets.RemoveAll();
    m_sizes.RemoveAll();
}

// ---------------------------------------------------------------- folder

void SResource::SetFolder(const char* path)
{
    Close();
    m_path = path ? path : "";
    if (m_path.IsEmpty())
        return;
    char last = m_path.GetAt(m_path.GetLength() - 1);
    // Entry names are appended straight to m_path, so it has to end in a slash.
    if (last != '\\' && last != '/')
        m_path += "\\";
    m_form = FORM_FOLDER;
}

bool SResource::AddEntry(const char* name)
{
    // Only the folder form can be edited, since names in a package are tied to offsets. The file
    // itself is not looked for until the entry is read or packed.
    if (m_form != FORM_FOLDER || !name || !*name || LeavesFolder(name) || m_names.Find(name) >= 0)
        return false;
    m_names.Add(name);
    return true;
}

bool SResource::RemoveEntry(const char* name)
{
    if (m_form != FORM_FOLDER || !name)
        return false;
    int index = m_names.Find(name);
    if (index < 0)
        return false;
    m_names.DeleteAt(index, 1);
    return true;
}

int SResource::RemoveEntries(const char* prefix)
{
    if (m_form != FORM_FOLDER || !prefix)
        return 0;
    int removed = 0;
    // Runs from the end, so that a deletion does not shift the entries still to be visited.
    for (int i = m_names.GetCount() - 1; i >= 0; --i) {
        if (!HasPrefix(m_names.Get(i), prefix))
            continue;
        m_names.DeleteAt(i, 1);
        ++removed;
    }
    return removed;
}

bool SResource::RenameEntry(const char* newName, const char* oldName)
{
    if (m_form != FORM_FOLDER || !newName || !*newName || LeavesFolder(newName) || !oldName)
        return false;
    // Only the listed name changes; the file on disk is not renamed here.
    int index = m_names.Find(oldName);
    if (index < 0 || m_names.Find(newName) >= 0)
        return false;
    *m_names.SArray<SString*>::Get(index) = newName;
    return true;
}

bool SResource::HasEntry(const char* name) const
{
    return m_form != FORM_CLOSED && name && m_names.Find(name) >= 0;
}

// ---------------------------------------------------------------- reading

bool SResource::ReadEntry(SFile* target, const char* name, bool rewind)
{
    if (!target || m_form == FORM_CLOSED || !name)
        return false;
    int index = m_names.Find(name);
    if (index < 0)
        return false;
    bool ok = false;
    if (m_form == FORM_MEMORY) {
        // LoadEntry has already unpacked what lies in memory, so the bytes are copied as they are.
        int size = m_sizes.Get(index);
        m_memory->Seek(m_offsets.Get(index));
        ok = size == 0 || target->WriteFile(m_memory, size) == size;
    } else {
        // The file is opened for this one read, so no handle stays open between calls.
        SFilePath file;
        if (m_form == FORM_FOLDER) {
            SString path = m_path + TextOf(m_names.Get(index));
            ok = file.Open(TextOf(path), false, false, true, true);
            int size = ok ? file.GetSize() : 0;
            ok = ok && (size == 0 || target->WriteFile(&file, size) == size);
        } else {
            ok = file.Open(TextOf(m_path), false, false, true, true) &&
                 ReadPackedEntry(&file, index, target);
        }
    }
    if (ok && rewind)
        target->Begin();
    return ok;
}

bool SResource::ReadPackedEntry(SFile* file, int index, SFile* target)
{
    int offset = m_offsets.Get(index);
    int size = m_sizes.Get(index);
    // Checked again although OpenPackage did so, because the file is opened anew and may have
    // changed since.
    if (file->Seek(offset) != offset || size > file->GetRemainingSize())
        return false;
    if (!HasKey() && !m_compressed)
        return size == 0 || target->WriteFile(file, size) == size;

    // An empty entry is an empty file in every form: nothing to unscramble
    // or unpack.
    if (size == 0)
        return true;
    SFileMem stored;
    stored.New(0);
    if (stored.WriteFile(file, size) != size)
        return false;
    stored.Begin();
    // Decryption comes before unpacking, the reverse of WriteEntry, which compresses first. With
    // no target given, the result is taken from stored itself.
    if (HasKey() && !stored.Decrypt(&m_key, -1, nullptr))
        return false;
    stored.Begin();
    if (m_compressed)
        return UnzipWhole(&stored, target);
    return size == 0 || target->WriteFile(&stored, size) == size;
}

bool SResource::OpenPackage(const char* path, int offset)
{
    Close();
    m_path = path ? path : "";
    // A path that ends in a slash names a folder and is refused.
    int slash = m_path.ReverseFindOneOf("\\/");
    if (m_path.IsEmpty() || slash == m_path.GetLength() - 1)
        return false;
    m_form = FORM_FILE;
    SFilePath file;
    if (!file.Open(TextOf(m_path), false, false, true, true)) {
        Close();
        return false;
    }
    // An offset lets the package lie behind other data in the same file.
    if (offset > 0 && (offset > file.GetSize() || file.Seek(offset) != offset))
        return false;
    // A false from here on does not close the object: the form stays FORM_FILE and the entries
    // listed so far remain.
    if (!ReadHead(&file, m_compressed))
        return false;
    for (;;) {
        uint32_t size = 0;
        if (!ReadU32(&file, size))
            return false;
        if (size == kEndMarker)
            return true;
        SString name;
        if (!ReadName(&file, name))
            return false;
        // An entry that runs past the file's end belongs to a damaged file.
        if (size > static_cast<uint32_t>(file.GetRemainingSize()))
            return false;
        // Only the directory is built here. The position just after the name is recorded as the
        // start of the data, which is then skipped until ReadEntry wants it.
        AppendEntry(name, file.GetPosition(), static_cast<int>(size));
        file.SeekForward(static_cast<int>(size));
    }
}

bool SResource::LoadPackage(SFile* source)
{
    Close();
    m_memory = new SFileMem;
    m_memory->New(0);
    m_form = FORM_MEMORY;
    // Without a source this is an empty package in memory, ready for AddStream.
    if (!source)
        return true;
    if (!ReadHead(source, m_compressed) || source->IsEnd())
        return false;
    for (;;) {
        uint32_t size = 0;
        if (!ReadU32(source, size))
            return false;
        if (size == kEndMarker)
            return true;
        SString name;
        if (!ReadName(source, name) || size > static_cast<uint32_t>(source->GetRemainingSize()))
            return false;
        if (!LoadEntry(source, name, static_cast<int>(size)))
            return false;
    }
}

bool SResource::LoadEntry(SFile* source, const SString& name, int size)
{
    int offset = m_memory->GetSize();
    m_memory->Seek(offset);
    if (!m_compressed) {
        if (size > 0 && m_memory->WriteFile(source, size) != size)
            return false;
        AppendEntry(name, offset, size);
        return true;
    }
    // The packed bytes are first gathered in a stream of their own, since UnzipWhole judges
    // emptiness by the size of the whole stream.
    SFileMem packed;
    packed.New(0);
    if (size > 0 && packed.WriteFile(source, size) != size)
        return false;
    if (!UnzipWhole(&packed, m_memory))
        return false;
    // The unpacked size shows only in the growth of m_memory: from 1000 bytes to 1600 makes an
    // entry at offset 1000 with size 600.
    AppendEntry(name, offset, m_memory->GetSize() - offset);
    return true;
}

bool SResource::AddStream(SFile* source, const char* name)
{
    if (m_form != FORM_MEMORY || !source || !name || !*name || m_names.Find(name) >= 0)
        return false;
    int offset = m_memory->GetSize();
    int size = source->GetSize();
    // The whole source is taken, whatever its position was.
    source->Begin();
    // ReadEntry moves the position in m_memory, so it is put back at the end before anything is
    // appended.
    m_memory->Seek(offset);
    if (size > 0 && m_memory->WriteFile(source, size) != size) {
        // Cuts off a partial copy, so that the next entry starts where this one would have.
        m_memory->SetSize(offset);
        return false;
    }
    AppendEntry(SString(name), offset, size);
    return true;
}

void SResource::AppendEntry(const SString& name, int offset, int size)
{
    // The three lists must grow together, because one index serves them all.
    m_names.Add(TextOf(name));
    m_offsets.Add(offset);
    m_sizes.Add(size);
}

// ---------------------------------------------------------------- writing

bool SResource::WritePackage(SFile* target, bool compress, const char* excludedPrefix)
{
    if (!target || m_form != FORM_FOLDER || !m_disk.IsFolder(TextOf(m_path)))
        return false;
    // The package begins at the target's current position, so whatever lies before it survives a
    // failure.
    int start = target->GetPosition();
    if (WriteEntries(target, compress, excludedPrefix))
        return true;
    // No half-written package stays behind for a reader to trip over.
    target->SetSize(start);
    target->Seek(start);
    return false;
}

bool SResource::WriteEntries(SFile* target, bool compress, const char* excludedPrefix)
{
    // The flags record compression but not encryption, so a reader has to set the key by itself.
    if (target->WriteData(kMagic, 4) != 4 || !WriteU32(target, compress ? 1 : 0))
        return false;
    for (int i = 0; i < m_names.GetCount(); ++i) {
        SString name = m_names.Get(i);
        if (excludedPrefix && *excludedPrefix && HasPrefix(name, excludedPrefix))
            continue;
        if (LeavesFolder(TextOf(name)))
            return false;
        if (!WriteEntry(target, name, compress))
            return false;
    }
    return WriteU32(target, kEndMarker);
}

// A missing or unreadable file fails the package: a built program without
// one of its resources would only fail later, far from the cause.
bool SResource::WriteEntry(SFile* target, const SString& name, bool compress)
{
    SFilePath file;
    SString path = m_path + TextOf(name);
    if (!file.Open(TextOf(path), false, false, true, true))
        return false;
    int rawSize = file.GetSize();
    // The entry is gathered in memory first because its stored size has to be written ahead of its
    // bytes.
    SFileMem stored;
    stored.New(0);
    if (compress) {
        SFileMem raw;
        raw.New(0);
        if (rawSize > 0 && raw.WriteFile(&file, rawSize) != rawSize)
            return false;
        raw.Begin();
        // Zip is skipped for an empty file, which leaves stored empty and the size 0, the form
        // UnzipWhole and ReadPackedEntry accept as an empty entry.
        if (rawSize > 0 && stored.Zip(&raw) <= 0)
            return false;
    } else if (rawSize > 0 && stored.WriteFile(&file, rawSize) != rawSize) {
        return false;
    }
    // The size is taken before encryption, so Encrypt has to write exactly as many bytes as it
    // reads. Otherwise a reader would look for the next entry in the wrong place.
    int size = stored.GetSize();
    stored.Begin();
    if (!WriteU32(target, static_cast<uint32_t>(size)) ||
        target->WriteCString(TextOf(name)) != name.GetLength() + 1)
        return false;
    if (size == 0)
        return true;
    if (HasKey())
        return stored.Encrypt(&m_key, -1, target);
    return target->WriteFile(&stored, size) == size;
}
