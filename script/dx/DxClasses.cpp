#include "DxClasses.h"

#include "DxClassRows.h"
#include "DxTypeCodes.h"
#include "PObjDx.h"
#include "PObjDxBlob.h"
#include "PObjDxCamera.h"
#include "PObjDxParticle.h"
#include "PObjDxSprite.h"
#include "PObjDxText.h"
#include "PObjDxTexture.h"

namespace {

struct DxFactory {
    ClassTypeCode code;
    PObjectFactory factory;
};

// DxEntity, DxTrigger and DxState are not built yet:
// their rows stay without a factory.
const DxFactory kFactories[] = {
    {TYPE_DX, PObjDx::NewInstance},
    {TYPE_DXCAMERA, PObjDxCamera::NewInstance},
    {TYPE_DXBLOB, PObjDxBlob::NewInstance},
    {TYPE_DXPARTICLE, PObjDxParticle::NewInstance},
    {TYPE_DXTEXTURE, PObjDxTexture::NewInstance},
    {TYPE_DXSPRITE, PObjDxSprite::NewInstance},
    {TYPE_DXTEXT, PObjDxText::NewInstance},
};

PBuiltinClass g_rows[DX_CLASS_COUNT];

}  // namespace

void RegisterDirect3DClasses()
{
    const PBuiltinClass* tables = GetDirect3DClassRows();
    for (int i = 0; i < DX_CLASS_COUNT; i++) {
        g_rows[i] = tables[i];
        for (const DxFactory& made : kFactories) {
            if (made.code == g_rows[i].typeCode)
                g_rows[i].factory = made.factory;
        }
    }
    AddBuiltinClasses(g_rows, DX_CLASS_COUNT);
}
