// The updater's key files: one line, "MVKUPD1 P256 " and the public key's
// X and Y as 128 hex digits (Update.key beside the updater: the publisher
// key that every package must be signed with), or "MVKUPD1 P256 PRIVATE "
// and X, Y and d as 192 hex digits (the publisher's signing key). A line
// break may end the line; nothing else may follow.
#pragma once

#include <cstddef>

#include "SSignature.h"

// The key file's name beside the updater.
const char* const kUpdateKeyFileName = "Update.key";

bool ParsePublicKeyText(const char* text, size_t length, unsigned char key[SSignature::kPublicKeySize]);
bool ParsePrivateKeyText(const char* text, size_t length, unsigned char key[SSignature::kPrivateKeySize]);

// The key files by path; false when missing, too long or malformed.
bool ReadPublicKeyFile(const char* path, unsigned char key[SSignature::kPublicKeySize]);
bool ReadPrivateKeyFile(const char* path, unsigned char key[SSignature::kPrivateKeySize]);

// Overwrites key bytes that are no longer needed.
void WipeKey(unsigned char* key, size_t size);
