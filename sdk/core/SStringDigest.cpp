// The digests of an SString: the text forms of CRC-32, MD5 and SHA-1.
#include "SCrc32.h"
#include "SMd5.h"
#include "SSha1.h"
#include "SString.h"

bool SString::CalculateCRC32(unsigned int& crc) const
{
    return GetBuffer() && TextCRC32(GetBuffer(), crc);
}

SString SString::CalculateMD5() const
{
    return TextMD5(GetBuffer());
}

SString SString::CalculateSHA1() const
{
    return TextSHA1(GetBuffer());
}
