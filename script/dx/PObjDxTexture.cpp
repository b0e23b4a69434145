/*
 * Gives scripts the sizes of a texture and three ways to load its picture: an open script file, a
 * path or a program resource. The three loaders differ in how they get a stream and in how they
 * report a bad source; each then ends in Load, which passes the stream to the linked engine
 * texture and returns its success to the script. A source that cannot be opened or found is turned
 * away before Load, so the engine texture is not touched.
 */
#include "PObjDxTexture.h"

#include "DxTypeCodes.h"
#include "ObjectArguments.h"
#include "PApp.h"
#include "SDxTexture.h"
#include "SFileMem.h"
#include "SFilePath.h"

namespace {

typedef PObjDxTexture P;

bool Load(P& self, SFile& stream, void** result)
{
    return PObject::ReturnBool(result, self.GetTexture()->Load(stream, -1, ""));
}

bool GetHeight(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetTexture()->GetHeight());
}

bool GetImageHeight(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetTexture()->GetImageHeight());
}

bool GetImageRatio(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetTexture()->GetImageRatio());
}

bool GetImageWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetTexture()->GetImageWidth());
}

bool GetWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetTexture()->GetWidth());
}

bool LoadFile(P& self, ArgCell* args, void** result)
{
    PObject* file = PObject::GetArgObject(args, 0);
    // This test has to come first, because the stream pointer is dereferenced below without
    // another check. With CHECK_FILE on, a closed file raises an error on argument 0; with it off,
    // the script just gets false.
    if (PObject::IsFileClosed(file)) {
        if (IsCheckOn(&self, CHECK_FILE))
            return RaiseCallError(&self, ERROR_FILE_NOT_VALID, 0);
        return PObject::ReturnBool(result, false);
    }
    // The script's own stream is used, and it is neither rewound nor closed here.
    return Load(self, *PObject::GetOpenFileStream(file), result);
}

// A path that cannot be opened leaves the texture as it was.
bool LoadPath(P& self, ArgCell* args, void** result)
{
    SFilePath file;
    if (!file.Open(PObject::GetArgString(args, 0), false, false, true, true))
        return PObject::ReturnBool(result, false);
    return Load(self, file, result);
}

bool LoadResource(P& self, ArgCell* args, void** result)
{
    const char* name = PObject::GetArgString(args, 0);
    PApp* app = self.GetApp();
    // Asking first separates a name that does not exist, which can raise an error, from a resource
    // that fails to load, which just answers false.
    if (!app->HasResource(name, RESOURCE_IMAGE)) {
        if (IsCheckOn(&self, CHECK_RESOURCE))
            return RaiseCallError(&self, ERROR_RESOURCE_MISSING, 0);
        return PObject::ReturnBool(result, false);
    }
    // This buffer dies when the handler returns, so the engine must be done with the stream by the
    // end of Load.
    SFileMem bytes;
    if (!app->LoadResource(&bytes, name, RESOURCE_IMAGE))
        return PObject::ReturnBool(result, false);
    // Filling the buffer can leave its position at the end, and Load has to read from the first
    // byte.
    bytes.Seek(0);
    return Load(self, bytes, result);
}

// Rows are fixed by stored programs: keep this order in step with the class's member table.
const PDxMember<P> kHandlers[] = {
    GetHeight, GetImageHeight, GetImageRatio, GetImageWidth, GetWidth, LoadFile, LoadPath, LoadResource,
};

}  // namespace

PObjDxTexture::~PObjDxTexture()
{
    // Leaves the engine texture with link word 0, which DxSprite's GetTexture reads as having no
    // script object to return.
    Unlink();
}

void PObjDxTexture::Unlink()
{
    if (m_object)
        m_object->SetLinkWord(0);
    m_object = nullptr;
}

PObject* PObjDxTexture::NewInstance(PObjectDefinition* definition)
{
    return new PObjDxTexture(definition);
}

void PObjDxTexture::Link(SDxTexture* object)
{
    // Expects a non-null texture. The address stored in the link word is what DxSprite's
    // GetTexture later hands back to scripts.
    m_object = object;
    object->SetLinkWord((intptr_t)this);
}

bool PObjDxTexture::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    return DispatchDxMember(*this, kHandlers, memberIndex, args, result, caller);
}
