#include "SCrc32.h"

#include <cstring>

namespace {

struct Crc32Table {
    uint32_t entry[256];

    Crc32Table()
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entry[i] = c;
        }
    }
};

const Crc32Table& Table()
{
    static const Crc32Table table;
    return table;
}

}  // namespace

const uint32_t* SCrc32::GetTable()
{
    return Table().entry;
}

void SCrc32::Update(const void* data, size_t n)
{
    const uint32_t* table = Table().entry;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    uint32_t c = reg;
    for (size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    reg = c;
}

bool TextCRC32(const char* text, uint32_t& out)
{
    if (!text)
        return false;
    SCrc32 crc;
    crc.Update(text, strlen(text));
    out = crc.GetValue();
    return true;
}
