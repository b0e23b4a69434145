// update_keygen: the publisher's tool that makes a signing key pair.
//
//     update_keygen <private key file> <public key file>
//
// The private file ("MVKUPD1 P256 PRIVATE " X Y d) stays with the publisher
// and signs packages in the make window; the public file ("MVKUPD1 P256 "
// X Y) goes beside Update.exe as Update.key. Neither file is overwritten.
#include <algorithm>
#include <cstdio>
#include <string>

#include "SDisk.h"
#include "SFileSave.h"
#include "SSignature.h"
#include "UpdateKey.h"

namespace {

std::string Hex(const unsigned char* bytes, size_t count)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

bool WriteLine(const char* path, const std::string& line)
{
    SFileSave out(path);
    if (!out.IsOpen())
        return false;
    std::string text = line + "\r\n";
    if (out.Write(text.c_str(), int(text.size())) != int(text.size())) {
        out.Discard();
        return false;
    }
    return out.Commit();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: update_keygen <private key file> <public key file>\n");
        return 2;
    }
    SDisk disk;
    if (disk.IsExist(argv[1]) || disk.IsExist(argv[2])) {
        fprintf(stderr, "update_keygen: a key file exists already\n");
        return 1;
    }
    unsigned char key[SSignature::kPrivateKeySize];
    if (!SSignature::GenerateKey(key)) {
        fprintf(stderr, "update_keygen: no key could be made\n");
        return 1;
    }
    std::string secret = "MVKUPD1 P256 PRIVATE " + Hex(key, SSignature::kPrivateKeySize);
    std::string open = "MVKUPD1 P256 " + Hex(key, SSignature::kPublicKeySize);
    bool ok = WriteLine(argv[1], secret) && WriteLine(argv[2], open);
    WipeKey(key, sizeof key);
    std::fill(secret.begin(), secret.end(), '\0');
    if (!ok) {
        fprintf(stderr, "update_keygen: the key files could not be written\n");
        return 1;
    }
    return 0;
}
