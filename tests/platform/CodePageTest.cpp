// The system's text is 8-bit ANSI: every test run must see code page 1252,
// whatever the host's locale.
#include <gtest/gtest.h>
#include <windows.h>

TEST(CodePage, AnsiCodePageIs1252)
{
    EXPECT_EQ(GetACP(), 1252u);
}

TEST(CodePage, AnsiToWideMapsTheWindows1252Specials)
{
    struct Case { unsigned char ansi; wchar_t wide; };
    const Case cases[] = {
        {0x80, 0x20AC},  // euro sign
        {0x8A, 0x0160},  // S with caron
        {0x99, 0x2122},  // trade mark
        {0xE9, 0x00E9},  // e acute: Latin-1 range maps to itself
    };
    for (const Case& c : cases) {
        char in[2] = {static_cast<char>(c.ansi), 0};
        wchar_t out[2] = {};
        ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, in, 1, out, 2), 1) << "byte " << int(c.ansi);
        EXPECT_EQ(out[0], c.wide) << "byte " << int(c.ansi);
    }
}
