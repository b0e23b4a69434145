// A script source compiled as the IDE's re-parser compiles it, for tests
// that read class descriptors: the load's records come back as text.
#pragma once

#include <cstring>
#include <string>

#include "PApp.h"
#include "PBug.h"
#include "PSource.h"
#include "SFileMem.h"

namespace compiledsource {

inline bool Compile(PApp* app, const char* program, std::string* errors)
{
    SFileMem stream;
    stream.New(0);
    stream.Write(program, int(strlen(program)));
    stream.Begin();
    PSource source;
    SArray<PBug*> bugs;
    bool loaded = source.LoadSourceStream(&stream, nullptr, &bugs, "main.src", false) &&
                  app->LoadProgram(nullptr, &source, nullptr, false, false, false, &bugs);
    for (int i = 0; i < bugs.GetCount(); ++i) {
        SString text = bugs.Get(i)->GetMessageText();
        *errors += std::to_string(bugs.Get(i)->Code) + " " + (text.GetBuffer() ? text.GetBuffer() : "") + "\n";
    }
    bugs.DeleteAll();
    return loaded;
}

}  // namespace compiledsource
