/*
 * Turns each kind of source into an SFile and passes it to the caller's PStreamUse, whose bool
 * becomes the script's result. The path and resource loaders keep their stream on the stack, so a
 * use callback must finish with it before it returns and must not store the pointer.
 */
#include "StreamSourceMembers.h"

#include "PApp.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SystemClassSupport.h"
#include "SWnd.h"

bool ShowStreamText(SWnd& window, SFile* stream)
{
    SString text = stream->Read(-1);
    return window.SetText(text.GetBuffer() ? text.GetBuffer() : "");
}

bool LoadFileMember(PObject& self, SWnd& window, ArgCell* args, void** result, PStreamUse use)
{
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return PObject::ReturnBool(result, use(window, stream));
}

bool LoadPathMember(PObject& self, SWnd& window, ArgCell* args, void** result, PStreamUse use)
{
    SFilePath stream;
    if (!stream.Open(PObject::GetArgString(args, 0), false, false, true, false))
        return true;
    return PObject::ReturnBool(result, use(window, &stream));
}

bool LoadResourceMember(PObject& self, SWnd& window, ArgCell* args, void** result, PStreamUse use)
{
    return LoadResourceOfKind(self, window, args, result, use, RESOURCE_TEXT);
}

bool LoadResourceOfKind(PObject& self, SWnd& window, ArgCell* args, void** result, PStreamUse use, int kind)
{
    const char* name = PObject::GetArgString(args, 0);
    if (!self.GetApp()->HasResource(name, kind))
        return CheckFailed(&self, CHECK_RESOURCE, RUN_ERROR_NO_RESOURCE, 0);
    SFileMem stream;
    if (!self.GetApp()->LoadResource(&stream, name, kind))
        return true;
    // Rewinds first, because the use callback reads from the current position and loading may
    // leave that at the end: ShowStreamText would then find no text.
    stream.Begin();
    return PObject::ReturnBool(result, use(window, &stream));
}
