/*
 * Writes values below a scratch key of the current user and reads them back as text or as
 * integers, then checks which writes and deletions are refused. The fixture removes the whole
 * scratch tree before and after each test, so the first write in a test also has to create the
 * key. kKey lies one level below that tree's root, which gives the deletion test a parent key with
 * a subkey.
 */
#include "SRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kKey = "Software\\MivokaTests\\Registry";

// Copies by length rather than up to the first zero byte, so surplus bytes in a result would show
// in the comparison.
std::string Str(const SString& s)
{
    return s.GetBuffer() ? std::string(s.GetBuffer(), s.GetLength()) : "";
}

class SRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\MivokaTests"); }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\MivokaTests"); }
};

}  // namespace

TEST_F(SRegistryTest, TextsRoundTripAtAnyLength)
{
    // The lengths lie around 256 and go past 65,535, where a fixed buffer or a 16-bit size would
    // cut the text.
    const std::string texts[] = {
        "", "plain", std::string(255, 'a'), std::string(256, 'b'), std::string(300, 'c'),
        std::string(70000, 'd'), "accents \xe9\xe8 and tabs\t",
    };
    int index = 0;
    for (const std::string& text : texts) {
        std::string name = "text" + std::to_string(index++);
        ASSERT_TRUE(SRegistry::WriteString(HKEY_CURRENT_USER, kKey, name.c_str(), text.c_str()))
            << text.size();
        EXPECT_EQ(Str(SRegistry::ReadString(HKEY_CURRENT_USER, kKey, name.c_str())), text)
            << "length " << text.size();
    }
    // The default value is addressed by a null or empty name.
    ASSERT_TRUE(SRegistry::WriteString(HKEY_CURRENT_USER, kKey, nullptr, "default"));
    EXPECT_EQ(Str(SRegistry::ReadString(HKEY_CURRENT_USER, kKey, "")), "default");
}

TEST_F(SRegistryTest, IntegersAndOtherTypes)
{
    ASSERT_TRUE(SRegistry::WriteInt(HKEY_CURRENT_USER, kKey, "negative", -7));
    EXPECT_EQ(SRegistry::ReadInt(HKEY_CURRENT_USER, kKey, "negative"), -7);
    // Any type: the first four bytes of a text, padded when shorter.
    ASSERT_TRUE(SRegistry::WriteString(HKEY_CURRENT_USER, kKey, "text", "ABCDEF"));
    // The bytes 41 42 43 44 read as a little-endian number give 0x44434241; "EF" is ignored.
    EXPECT_EQ(SRegistry::ReadInt(HKEY_CURRENT_USER, kKey, "text"), 0x44434241);
    ASSERT_TRUE(SRegistry::WriteString(HKEY_CURRENT_USER, kKey, "short", "A"));
    EXPECT_EQ(SRegistry::ReadInt(HKEY_CURRENT_USER, kKey, "short"), 0x41);
    EXPECT_EQ(SRegistry::ReadInt(HKEY_CURRENT_USER, kKey, "missing"), 0);
    EXPECT_EQ(SRegistry::ReadInt(HKEY_CURRENT_USER, "Software\\MivokaTests\\None", "x"), 0);
    // A number read as text stops at its first zero byte.
    EXPECT_EQ(Str(SRegistry::ReadString(HKEY_CURRENT_USER, kKey, "negative")), "\xf9\xff\xff\xff");
}

TEST_F(SRegistryTest, RefusalsAndDeletion)
{
    EXPECT_FALSE(SRegistry::WriteString(HKEY_CURRENT_USER, "", "v", "x"));
    EXPECT_FALSE(SRegistry::WriteString(HKEY_CURRENT_USER, nullptr, "v", "x"));
    EXPECT_FALSE(SRegistry::WriteInt(HKEY_CURRENT_USER, "", "v", 1));
    EXPECT_EQ(Str(SRegistry::ReadString(HKEY_CURRENT_USER, kKey, "missing")), "");

    ASSERT_TRUE(SRegistry::WriteString(HKEY_CURRENT_USER, kKey, "v", "x"));
    ASSERT_TRUE(SRegistry::WriteString(HKEY_CURRENT_USER, kKey, nullptr, "default"));
    // An empty or null name addresses the default value when writing, but DeleteValue refuses it;
    // the last read below shows that the value survived.
    EXPECT_FALSE(SRegistry::DeleteValue(HKEY_CURRENT_USER, kKey, ""));
    EXPECT_FALSE(SRegistry::DeleteValue(HKEY_CURRENT_USER, kKey, nullptr));
    EXPECT_FALSE(SRegistry::DeleteValue(HKEY_CURRENT_USER, "", "v"));
    EXPECT_FALSE(SRegistry::DeleteValue(HKEY_CURRENT_USER, kKey, "missing"));
    EXPECT_TRUE(SRegistry::DeleteValue(HKEY_CURRENT_USER, kKey, "v"));
    EXPECT_EQ(Str(SRegistry::ReadString(HKEY_CURRENT_USER, kKey, "v")), "");
    EXPECT_EQ(Str(SRegistry::ReadString(HKEY_CURRENT_USER, kKey, nullptr)), "default");

    // A key with subkeys stays; once they are gone it can be deleted.
    EXPECT_FALSE(SRegistry::DeleteKey(HKEY_CURRENT_USER, ""));
    EXPECT_FALSE(SRegistry::DeleteKey(HKEY_CURRENT_USER, "Software\\MivokaTests"));
    // The key still holds its default value here: only subkeys block a deletion, so the child has
    // to go before its parent.
    EXPECT_TRUE(SRegistry::DeleteKey(HKEY_CURRENT_USER, kKey));
    EXPECT_TRUE(SRegistry::DeleteKey(HKEY_CURRENT_USER, "Software\\MivokaTests"));
    EXPECT_FALSE(SRegistry::DeleteKey(HKEY_CURRENT_USER, kKey));
}
