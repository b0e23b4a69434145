// Shared helpers of the source loader's tests.
#pragma once

#include <string>

#include "PSource.h"

#if MIVOKA_DIAGNOSTIC

#include "PBug.h"
#include "SFileMem.h"

namespace sourcetest {

// Script sources end their lines with CR LF; tests write them with "\n".
inline std::string Crlf(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// An error list that deletes its records.
class ErrorList : public SArray<PBug*>
{
public:
    ~ErrorList()
    {
        for (int i = 0; i < GetCount(); ++i)
            delete Get(i);
    }
};

inline std::string Describe(const SArray<PBug*>& errors)
{
    std::string text;
    for (int i = 0; i < errors.GetCount(); ++i)
    {
        const PBug* bug = errors.Get(i);
        text += std::to_string(bug->Code) + "@" + std::to_string(bug->Line) + "[" +
                bug->Name.GetBuffer() + "] ";
    }
    return text;
}

inline bool ParseText(PSource& source, const std::string& text, SArray<PBug*>* errors,
                      const char* fileName = "C:\\proj\\res\\source\\a.src")
{
    SFileMem stream;
    stream.SetData(text.data(), static_cast<int>(text.size()));
    return source.ParseSourceFile(&stream, fileName, errors);
}

inline std::string JoinLines(const SStringArray& lines)
{
    std::string text;
    for (int i = 0; i < lines.GetCount(); ++i)
    {
        if (i > 0)
            text += '|';
        text += lines.Get(i).GetBuffer();
    }
    return text;
}

}  // namespace sourcetest

#endif
