// A line's source position as it travels through the compiler: one 32-bit
// word with the line number in the low 16 bits and, in the high 16 bits, the
// number of the visual-programming instruction that generated the line (0 for
// code written by hand). Each half reads back as a signed 16-bit number, so
// 0xFFFF is -1 and a line above 32767 reads back negative.
#pragma once

#include <cstdint>

inline uint32_t MakeSourcePosition(int line, int instruction)
{
    return (static_cast<uint32_t>(instruction) << 16) | (static_cast<uint32_t>(line) & 0xFFFFu);
}

inline int SourcePositionLine(uint32_t position)
{
    return static_cast<int16_t>(position & 0xFFFFu);
}

inline int SourcePositionInstruction(uint32_t position)
{
    return static_cast<int16_t>(position >> 16);
}
