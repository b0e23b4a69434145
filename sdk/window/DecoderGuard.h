// Picture headers that the platform's decoders are known not to survive.
// Under Wine, a GIF with a zero-sized screen or frame and a JPEG whose frame
// header is missing or zero-sized end the process inside the decoder instead
// of failing the decode; such bytes are refused before they reach GDI+. Other
// formats and other damage are left to the decoders.
#pragma once

#include <cstddef>
#include <cstdint>

// False when the bytes start like a GIF or a JPEG whose header takes one of
// the refused forms; true for everything else.
bool PassesDecoderGuard(const uint8_t* bytes, size_t count);
