// C texts longer than a string may hold are refused, never taken at a
// length that wrapped around.
#include <gtest/gtest.h>

#include <cstring>
#include <windows.h>

#include "CharClass.h"
#include "SFileMem.h"
#include "SMath.h"
#include "SString.h"
#include "SUniString.h"
#include "SXml.h"

namespace {

// A NUL-terminated text of length bytes, or null when the memory is not
// there; freed by the caller with VirtualFree.
char* HugeText(size_t length)
{
    char* text = static_cast<char*>(
        VirtualAlloc(nullptr, length + 1, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!text)
        return nullptr;
    memset(text, '7', length);
    text[length] = 0;
    return text;
}

void ExpectRefused(const char* text, const char* what)
{
    SString s(text);
    EXPECT_EQ(s.GetLength(), 0) << what;
    SString appended("ab");
    appended += text;
    EXPECT_EQ(appended.GetLength(), 2) << what;
    EXPECT_EQ(SString("xyz").Find(text), -1) << what;
    SUniString wide;
    wide = text;
    EXPECT_EQ(wide.GetLength(), 0) << what;

    SFileMem stream;
    EXPECT_EQ(stream.Write(text), 0) << what;
    EXPECT_EQ(stream.WriteCString(text), 0) << what;
    EXPECT_FALSE(stream.Flush()) << what << ": the refused write is reported";
    EXPECT_EQ(stream.GetSize(), 0) << what;

    SXml xml;
    EXPECT_FALSE(xml.SetText(text)) << what;
    EXPECT_EQ(CalculateExpression(text).GetLength(), 0) << what;
}

}  // namespace

TEST(TextLimit, TextJustPastTheLimitIsRefused)
{
    size_t length = size_t(charclass::kMaxTextLength) + 1;
    char* text = HugeText(length);
    if (!text)
        GTEST_SKIP() << "no memory for a text of " << length << " bytes";
    EXPECT_EQ(charclass::TextLength(text), -1);
    ExpectRefused(text, "limit + 1");
    // One byte less fits: the same text is taken whole.
    text[length - 1] = 0;
    EXPECT_EQ(charclass::TextLength(text), charclass::kMaxTextLength);
    VirtualFree(text, 0, MEM_RELEASE);
}

TEST(TextLimit, TextOfFourGigabytesAndFiveIsNotFiveBytesLong)
{
    // int(strlen) of this text is 5.
    size_t length = (size_t(1) << 32) + 5;
    if (sizeof(size_t) < 8)
        GTEST_SKIP() << "32-bit process";
    char* text = HugeText(length);
    if (!text)
        GTEST_SKIP() << "no memory for a text of " << length << " bytes";
    EXPECT_EQ(charclass::TextLength(text), -1);
    EXPECT_EQ(SString(text).GetLength(), 0);
    SFileMem stream;
    EXPECT_EQ(stream.Write(text), 0);
    EXPECT_FALSE(stream.Flush());
    VirtualFree(text, 0, MEM_RELEASE);
}
