// The path rules of a setup. A setup runs on other people's machines: its
// payload is outside input, and no name in it may lead a write outside the
// folder the user chose. Plain Win32 with wide texts, shared by the stub and
// the IDE's setup maker.
#pragma once

#include <wchar.h>

// One name of a path: not empty, not "." or "..", no control character, no
// character Windows refuses in a name (\ / : * ? " < > |), no trailing dot
// or blank, no device name (CON, NUL, COM1 ... with or without extension).
bool IsPlainName(const wchar_t* name, int length);

// Plain names joined by single backslashes, within the path limit: no
// drive, no leading or trailing backslash, no "." or ".." part.
bool IsPlainRelativePath(const wchar_t* path);

// The setup folder below Program Files: empty, or a plain relative path
// that may end with one backslash.
bool IsPlainSetupFolder(const wchar_t* folder);

// Makes one path part of an author, application or program name: the
// characters Windows refuses and control characters become "_", trailing
// dots and blanks go. False when the result cannot name a folder or file
// ("." or "..", a device name); an empty result is true and left empty.
bool MakeSetupPathPart(const wchar_t* text, wchar_t* part, int room);

// A full folder path: a drive ("C:\") or a UNC share ("\\server\share").
bool IsFullFolderPath(const wchar_t* path);

// Normalises a full folder path and ends it with one backslash; false when
// the path is not full or does not fit the path limit with room for a name.
bool NormaliseFolder(const wchar_t* path, wchar_t* folder, int room);

// folder (normalised, ending with a backslash) followed by relative; true
// only when the normalised result still starts with folder and fits the
// path limit.
bool JoinInsideFolder(const wchar_t* folder, const wchar_t* relative, wchar_t* joined, int room);

// Appends text to the NUL-ended buffer; false (buffer unchanged) when it
// would not fit.
bool AppendText(wchar_t* buffer, int room, const wchar_t* text);
