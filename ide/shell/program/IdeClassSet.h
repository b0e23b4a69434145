// The classes the IDE knows: the plain runtimes' set and the Direct3D
// classes. The IDE program and the documentation generator register the
// same set, so that every class a program may use has its help pages.
#pragma once

void RegisterIdeClasses();
