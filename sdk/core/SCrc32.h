// CRC-32 of ISO 3309 / ITU-T V.42, the one zlib, PNG and ZIP use.
#pragma once

#include <cstddef>
#include <cstdint>

class SString;

class SCrc32 {
public:
    // The 256-entry lookup table of the reflected polynomial 0xEDB88320; every
    // stream points at it (the table is constant, so any thread may read it).
    static const uint32_t* GetTable();

    SCrc32() : reg(0xFFFFFFFFu) {}

    void Update(const void* data, size_t n);
    uint32_t GetValue() const { return ~reg; }

private:
    uint32_t reg;
};

// The CRC-32 of a text's bytes up to its NUL into out; false for a null text
// (out is then left as it was).
bool TextCRC32(const char* text, uint32_t& out);
