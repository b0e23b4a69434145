/*
 * Turns a text into one normalised path and a kind, and works out root, folder and file from that
 * path on each call. Set decides the kind, trying URL first, then UNC, then local. GetParts
 * combines GetRoot, GetFolder and GetFile into the list that comparing and joining rely on. The
 * setters build a new text from a temporary copy, run it through Set and take the result over only
 * if it is valid, so a refused edit changes nothing. The slash flag decides whether folder results
 * end in a separator.
 */
#include "SPath.h"

#include <windows.h>

#include <cstring>

namespace {

const int kFullPathBufferSize = 1024;

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The text of a string, never null (a string without a buffer is empty).
const char* Text(const SString& s)
{
    return s.GetBuffer() ? s.GetBuffer() : "";
}

}  // namespace

SPath::SPath() = default;

SPath::SPath(const char* text)
{
    Set(text);
}

SPath::~SPath() = default;

bool SPath::HasRefusedChar(const char* text)
{
    // Bytes are read unsigned so that those from 0x80 up pass; as negative chars they would fall
    // below 0x20.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < 0x20 || std::strchr("\"*<>?", *p))
            return true;
    }
    return false;
}

int SPath::Set(const char* text)
{
    if (!text || !*text) {
        kind = INVALID;
        source = "";
        path = "";
        return 0;
    }
    // Invalid until a branch below succeeds, so an early return cannot leave the old kind on a
    // half-changed path.
    kind = INVALID;
    if (HasRefusedChar(text))
        return 0;
    source = text;

    int url = source.Find("://", 0, -1, false);
    if (url >= 1) {
        path = source;
        path.ReplaceChar('\\', '/', 0, -1);
        int colon = path.FindChar(':', 0, -1);
        if (path.GetAt(colon + 1) != '/' || path.GetAt(colon + 2) != '/')
            return 0;
        kind = INTERNET;
        return kind;
    }

    if (source.GetAt(0) == '\\' && source.GetAt(1) == '\\') {
        path = source;
        path.ReplaceChar('/', '\\', 0, -1);
        kind = NETWORK;
        return kind;
    }

    char full[kFullPathBufferSize];
    // Relative texts resolve against the current directory. If the buffer is too small the call
    // returns the size it needs, not 0, so both results are failures.
    DWORD length = GetFullPathNameA(text, kFullPathBufferSize, full, nullptr);
    if (length == 0 || length >= kFullPathBufferSize)
        return 0;
    path = full;
    path.ReplaceChar('/', '\\', 0, -1);
    // A dot resolves to a directory without a closing separator, whose last name would then read
    // as a file. A drive root already ends in one.
    if (source == "." || source == "..") {
        if (path.GetAt(path.GetLength() - 1) != '\\')
            path += '\\';
    }
    kind = LOCAL;
    return kind;
}

int SPath::SetAsFolder(const char* text)
{
    if (!text || !*text)
        return Set(text);
    if (HasRefusedChar(text)) {
        kind = INVALID;
        return 0;
    }
    SString folder(text);
    if (!IsSeparator(folder.GetAt(folder.GetLength() - 1)))
        folder += '\\';
    return Set(Text(folder));
}

SPath& SPath::Assign(const char* text)
{
    Set(text);
    return *this;
}

// Hands over the path as Get shows it. The slash flag is not copied, so the target keeps its own.
void SPath::CopyTo(SPath& target) const
{
    target.source = "";
    target.path = Get();
    target.kind = kind;
}

// Returns the old slash flag, not the old disable value: to restore it, pass the negated result.
bool SPath::DisableSlash(bool disable)
{
    bool previous = slash;
    slash = !disable;
    return previous;
}

int SPath::LastSeparator() const
{
    return path.ReverseFind(Separator(), -1);
}

bool SPath::IsRoot() const
{
    return IsValid() && GetFolder().GetLength() == 0 && GetFile().GetLength() == 0;
}

bool SPath::IsFolder() const
{
    return IsValid() && GetFolder().GetLength() > 0 && GetFile().GetLength() == 0;
}

bool SPath::IsFile() const
{
    return IsValid() && GetFile().GetLength() > 0;
}

// Compares part by part, ignoring case. GetParts ends folder names with a separator whatever the
// slash flag, so differing flags do not matter.
bool SPath::IsSame(const SPath& other) const
{
    if (!IsValid() || !other.IsValid() || kind != other.kind)
        return false;
    SStringArray mine, theirs;
    int n = GetParts(&mine);
    if (n != other.GetParts(&theirs))
        return false;
    for (int i = 0; i < n; ++i) {
        if (mine.Get(i).CompareNoCase(Text(theirs.Get(i))) != 0)
            return false;
    }
    return true;
}

bool SPath::IsSub(const SPath& other, bool onlyFolder) const
{
    if (!IsValid() || !other.IsValid() || kind != other.kind)
        return false;
    SStringArray mine, theirs;
    int n = GetParts(&mine);
    int m = other.GetParts(&theirs);
    if (onlyFolder ? m <= n : m < n)
        return false;
    for (int i = 0; i < n - 1; ++i) {
        if (mine.Get(i).CompareNoCase(Text(theirs.Get(i))) != 0)
            return false;
    }
    return true;
}

SString SPath::Get() const
{
    if (!IsValid())
        return SString("");
    if (!slash && GetFile().GetLength() == 0)
        return GetRoot() + Text(GetFolder());
    return path;
}

SString SPath::GetProtocol() const
{
    if (kind != INTERNET)
        return SString("");
    return path.Left(path.Find("://", 0, -1, false) + 3);
}

SString SPath::GetRoot() const
{
    switch (kind) {
    case INTERNET: {
        int from = path.Find("://", 0, -1, false) + 3;
        int end = path.FindChar('/', from, -1);
        return end < 0 ? path + "/" : path.Left(end + 1);
    }
    case NETWORK: {
        int from = path.Find("\\\\", 0, -1, false) + 2;
        int end = path.FindChar('\\', from, -1);
        return end < 0 ? path + "\\" : path.Left(end + 1);
    }
    case LOCAL:
        return path.Left(3);
    default:
        return SString("");
    }
}

SString SPath::GetFolder() const
{
    if (!IsValid())
        return SString("");
    int r = GetRoot().GetLength();
    int p = LastSeparator();
    // A path that ends inside its root (a URL without a slash after the
    // server) has no folder either.
    if (p + 1 <= r)
        return SString("");
    // For C:\a\b\f.txt, r is 3 and p is 6: four characters give a\b\, or three give a\b with the
    // flag off.
    return path.Mid(r, p - r + (slash ? 1 : 0));
}

SString SPath::GetRootAndFolder() const
{
    return GetRoot() + Text(GetFolder());
}

SString SPath::GetFile() const
{
    if (!IsValid())
        return SString("");
    return path.Mid(LastSeparator() + 1, -1);
}

SString SPath::GetFileName() const
{
    SString file = GetFile();
    // The last dot divides name and extension: archive.tar.gz has the name archive.tar.
    int dot = file.ReverseFind('.', -1);
    return dot < 0 ? file : file.Left(dot);
}

SString SPath::GetFileExtension(bool withDot, bool lowerCase) const
{
    SString file = GetFile();
    int dot = file.ReverseFind('.', -1);
    if (dot < 0)
        return SString("");
    SString extension = file.Mid(withDot ? dot : dot + 1, -1);
    return lowerCase ? extension.GetLower() : extension;
}

SString SPath::GetLastSubFolder(bool forceNoSlash) const
{
    SString s = GetFolder();
    if (s.GetLength() == 0)
        return s;
    // The closing separator has to go first, or the search below would find it instead of the one
    // before the last name.
    if (slash)
        s.Delete(s.GetLength() - 1, 1);
    SString name = s.Mid(s.ReverseFind(Separator(), -1) + 1, -1);
    if (slash && !forceNoSlash)
        name += Separator();
    return name;
}

SString SPath::GetSubFolder(int index, bool forceNoSlash) const
{
    SStringArray parts;
    int n = GetParts(&parts);
    if (n == 0 || index < 0 || index >= n - 2)
        return SString("");
    SString part = parts.Get(index + 1);
    if (forceNoSlash && slash)
        part.Delete(part.GetLength() - 1, 1);
    return part;
}

int SPath::GetSubFolderCount() const
{
    int n = GetPartCount();
    return n == 0 ? 0 : n - 2;
}

// Adds the root, each folder name and the file part, which may be empty, so a valid path has at
// least 2 parts. The list is not cleared first; with null the parts are only counted.
int SPath::GetParts(SStringArray* list) const
{
    if (!IsValid())
        return 0;
    SString s = GetFolder();
    // The loop takes a name only when it meets a separator, so without this one the last folder
    // would be lost.
    if (s.GetLength() > 0 && !slash)
        s += Separator();
    if (list)
        list->Insert(Text(GetRoot()), -1, 1);
    int pieces = 0;
    int start = 0;
    for (int i = 0; i < s.GetLength(); ++i) {
        if (!IsSeparator(s.GetAt(i)))
            continue;
        if (list) {
            SString piece = s.Mid(start, i - start);
            piece += Separator();
            list->Insert(Text(piece), -1, 1);
        }
        ++pieces;
        start = i + 1;
    }
    if (list)
        list->Insert(Text(GetFile()), -1, 1);
    return pieces + 2;
}

int SPath::GetPartCount() const
{
    return GetParts(nullptr);
}

SString SPath::JoinParts(int count, int from, bool excludeFile, char separator) const
{
    if (from < 0 || count == 0)
        return SString("");
    SStringArray parts;
    int n = GetParts(&parts);
    if (n == 0)
        return SString("");
    // A negative count means up to the last part. A from behind the last part makes count zero or
    // less, which ends in the empty result below.
    if (count < 0 || from + count > n)
        count = n - from;
    if (count <= 0)
        return SString("");
    if (excludeFile && from + count == n) {
        if (count == 1)
            return SString("");
        --count;
    }
    SString joined("");
    for (int i = from; i < from + count; ++i)
        joined += Text(parts.Get(i));
    // Both kinds are replaced, so the separators after a URL's protocol change too. A separator of
    // 0 cuts the text at its first separator, as ReplaceChar does.
    if (separator != '/')
        joined.ReplaceChar('/', separator, 0, -1);
    if (separator != '\\')
        joined.ReplaceChar('\\', separator, 0, -1);
    return joined;
}

SString SPath::GetParent() const
{
    if (!IsValid())
        return SString("");
    if (GetFile().GetLength() > 0)
        return GetRootAndFolder();
    SString s = GetFolder();
    if (s.GetLength() == 0)
        return s;
    if (!slash)
        s += Separator();
    int c = s.ReverseFind(Separator(), s.GetLength() - 2);
    if (c < 0)
        return GetRoot();
    return GetRoot() + Text(s.Left(slash ? c + 1 : c));
}

// An empty text is allowed, since RemoveFileExtension relies on it.
bool SPath::CanEdit(const char* text) const
{
    return IsValid() && text && !HasRefusedChar(text);
}

bool SPath::Commit(SPath& copy, int kindOfSet)
{
    if (kindOfSet == INVALID)
        return false;
    copy.CopyTo(*this);
    return true;
}

// The root is joined as given, so it must bring its own closing separator.
bool SPath::SetRoot(const char* root)
{
    if (!CanEdit(root))
        return false;
    SPath copy;
    CopyTo(copy);
    SString text = SString(root) + Text(copy.GetFolder());
    text += Text(copy.GetFile());
    return Commit(copy, copy.Set(Text(text)));
}

bool SPath::SetFolder(const char* folder)
{
    if (!CanEdit(folder))
        return false;
    SPath copy;
    CopyTo(copy);
    SString file = GetFile();
    SString text = copy.GetRoot() + folder;
    // Set as a folder first, so that a separator stands between the new folder and the file put
    // back behind it.
    if (copy.SetAsFolder(Text(text)) == INVALID)
        return false;
    text = copy.Get() + Text(file);
    return Commit(copy, copy.Set(Text(text)));
}

bool SPath::SetFile(const char* file)
{
    if (!CanEdit(file))
        return false;
    SPath copy;
    CopyTo(copy);
    SString text = copy.GetRootAndFolder() + file;
    return Commit(copy, copy.Set(Text(text)));
}

bool SPath::SetFileName(const char* name)
{
    if (!CanEdit(name))
        return false;
    SPath copy;
    CopyTo(copy);
    SString text = copy.GetRootAndFolder() + name;
    // The old extension returns in lower case: Old.TXT renamed to new becomes new.txt.
    text += Text(copy.GetFileExtension(true, true));
    return Commit(copy, copy.Set(Text(text)));
}

bool SPath::SetFileExtension(const char* extension)
{
    if (!CanEdit(extension))
        return false;
    SPath copy;
    CopyTo(copy);
    SString rest(extension);
    // Accepts bak and .bak alike; an empty rest leaves no dot behind.
    if (rest.GetAt(0) == '.')
        rest.Delete(0, 1);
    SString text = copy.GetRootAndFolder() + Text(copy.GetFileName());
    if (rest.GetLength() > 0) {
        text += ".";
        text += Text(rest);
    }
    return Commit(copy, copy.Set(Text(text)));
}
