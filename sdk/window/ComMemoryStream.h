// A read-only COM stream over bytes of its own, handed to GDI+ to decode a
// picture. Unlike the system's global-memory stream it answers a read at any
// position past the end with no bytes (a damaged file's offsets may point
// anywhere).
#pragma once

#include <windows.h>
#include <objidl.h>

#include <vector>

// A new stream holding a copy of the bytes, with one reference; null when
// there are none.
IStream* CreateComMemoryStream(const void* bytes, size_t length);
