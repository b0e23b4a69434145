// The type codes of the Direct3D script classes and of the classes their
// members take, by name.
#pragma once

#include "ClassTypeCode.h"

const ClassTypeCode TYPE_DX = 0x02334458;          // 3DX
const ClassTypeCode TYPE_DXCAMERA = 0x02334341;    // 3CA
const ClassTypeCode TYPE_DXENTITY = 0x0233454E;    // 3EN
const ClassTypeCode TYPE_DXBLOB = 0x02334242;      // 3BB
const ClassTypeCode TYPE_DXTEXTURE = 0x02335458;   // 3TX
const ClassTypeCode TYPE_DXSPRITE = 0x02335350;    // 3SP
const ClassTypeCode TYPE_DXTEXT = 0x02335454;      // 3TT
const ClassTypeCode TYPE_DXPARTICLE = 0x02335041;  // 3PA
const ClassTypeCode TYPE_DXTRIGGER = 0x02335452;   // 3TR
const ClassTypeCode TYPE_DXSTATE = 0x02335354;     // 3ST

const ClassTypeCode TYPE_DX_DIALOG = 0x02444C47;        // DLG
const ClassTypeCode TYPE_DX_FILE = 0x0246494C;          // FIL
const ClassTypeCode TYPE_DX_COLOR = 0x02434C52;         // CLR
const ClassTypeCode TYPE_DX_VECTOR3D = 0x02564533;      // VE3
const ClassTypeCode TYPE_DX_INTEGERARRAY = 0x02415249;  // ARI
const ClassTypeCode TYPE_DX_STRINGARRAY = 0x02415253;   // ARS
const ClassTypeCode TYPE_DX_TRIANGLE2D = 0x02545232;    // TR2
const ClassTypeCode TYPE_DX_TRIANGLE3D = 0x02545233;    // TR3
const ClassTypeCode TYPE_DX_IMAGE = 0x02494D47;         // IMG
