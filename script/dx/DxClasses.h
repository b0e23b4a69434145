// The Direct3D programs' class set: the ten Direct3D classes with their
// factories, after the plain runtimes' set (RegisterRuntimeClasses).
// runtimedx's start, pokletdx's attach and the IDE call it.
#pragma once

void RegisterDirect3DClasses();
