/*
 * Pairs the factory-less rows from GetDirect3DClassRows with the functions that make their
 * objects, then adds them to the built-in catalogue. The source table stays unchanged, because
 * factories are written only into the copy held here.
 */
#include "DxClasses.h"

#include "DxClassRows.h"
#include "DxTypeCodes.h"
#include "PObjDx.h"
#include "PObjDxBlob.h"
#include "PObjDxCamera.h"
#include "PObjDxEntity.h"
#include "PObjDxParticle.h"
#include "PObjDxSprite.h"
#include "PObjDxState.h"
#include "PObjDxText.h"
#include "PObjDxTexture.h"
#include "PObjDxTrigger.h"

namespace {

struct DxFactory {
    ClassTypeCode code;
    PObjectFactory factory;
};

// Entries are matched by type code, so their order need not follow that of the rows.
const DxFactory kFactories[] = {
    {TYPE_DX, PObjDx::NewInstance},
    {TYPE_DXCAMERA, PObjDxCamera::NewInstance},
    {TYPE_DXBLOB, PObjDxBlob::NewInstance},
    {TYPE_DXPARTICLE, PObjDxParticle::NewInstance},
    {TYPE_DXTEXTURE, PObjDxTexture::NewInstance},
    {TYPE_DXSPRITE, PObjDxSprite::NewInstance},
    {TYPE_DXTEXT, PObjDxText::NewInstance},
    {TYPE_DXENTITY, PObjDxEntity::NewInstance},
    {TYPE_DXTRIGGER, PObjDxTrigger::NewInstance},
    {TYPE_DXSTATE, PObjDxState::NewInstance},
};

// Static storage keeps the completed rows alive after registration returns.
PBuiltinClass g_rows[DX_CLASS_COUNT];

}  // namespace

void RegisterDirect3DClasses()
{
    const PBuiltinClass* tables = GetDirect3DClassRows();
    for (int i = 0; i < DX_CLASS_COUNT; i++) {
        g_rows[i] = tables[i];
        // A row whose code matches no entry keeps the factory value it was copied with.
        for (const DxFactory& made : kFactories) {
            if (made.code == g_rows[i].typeCode)
                g_rows[i].factory = made.factory;
        }
    }
    AddBuiltinClasses(g_rows, DX_CLASS_COUNT);
}
