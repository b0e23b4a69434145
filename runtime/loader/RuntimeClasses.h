// The class set of the plain runtimes (runtime, poklet): the engine's own
// classes with the value, system and control classes, 94 in all. The
// Direct3D programs add theirs with RegisterDirect3DClasses (script/dx).
#pragma once

// Enters the set into the built-in class catalogue; call once at program
// start, before the first program context is made. Calling it again is
// harmless.
void RegisterRuntimeClasses();
