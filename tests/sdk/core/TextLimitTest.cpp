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

TEST(TextLimit, TextPastTheLimitIsRefused)
{
    // One byte past the limit. (A text of 4 GiB + 5 bytes, whose int(strlen)
    // is 5, takes the same path: the scan stops one past the limit.)
    size_t length = size_t(charclass::kMaxTextLength) + 1;
    char* text = static_cast<char*>(
        VirtualAlloc(nullptr, length + 1, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!text)
        GTEST_SKIP() << "no memory for a text of " << length << " bytes";
    memset(text, '7', length);
    text[length] = 0;

    EXPECT_EQ(charclass::TextLength(text), -1);
    EXPECT_EQ(SString(text).GetLength(), 0);
    SString appended("ab");
    appended += text;
    EXPECT_EQ(appended.GetLength(), 2);
    SUniString wide;
    wide = text;
    EXPECT_EQ(wide.GetLength(), 0);
    SFileMem stream;
    EXPECT_EQ(stream.Write(text), 0);
    EXPECT_FALSE(stream.Flush()) << "the refused write is reported";
    SXml xml;
    EXPECT_FALSE(xml.SetText(text));
    EXPECT_EQ(CalculateExpression(text).GetLength(), 0);

    // One byte less fits and is taken whole.
    text[length - 1] = 0;
    EXPECT_EQ(charclass::TextLength(text), charclass::kMaxTextLength);
    VirtualFree(text, 0, MEM_RELEASE);
}
