#include "SCrc32.h"

#include <zlib.h>

#include <climits>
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

// zlib computes the same checksum several times faster than a byte table.
// It takes and answers the finished value (the register inverted) and at
// most a uInt of bytes per call.
void SCrc32::Update(const void* data, size_t n)
{
    const Bytef* p = static_cast<const Bytef*>(data);
    uLong c = ~reg;
    while (n > 0) {
        uInt piece = n > UINT_MAX ? UINT_MAX : static_cast<uInt>(n);
        c = crc32(c, p, piece);
        p += piece;
        n -= piece;
    }
    reg = ~static_cast<uint32_t>(c);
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
