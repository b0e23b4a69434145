// The one-pass INI index of the resource editors answers every lookup as the
// SDK's INI class does, on good and on damaged texts; and the small rules
// the editors share.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ByteMutation.h"
#include "PResourceText.h"
#include "SIni.h"

namespace {

// The text packs in cases where two readers could differ: repeated sections, names that differ
// only in case ([A] and [a], count and COUNT), blanks around headers, keys and values, a value
// that holds "=", and a line ended by a lone LF.
const char kBase[] =
    "[]\r\ncount=2\r\nwidth = 16\r\n  height=24  \r\n\r\n"
    "[0]\r\ncount=1\r\nCOUNT=9\r\n0_name=image\\a.png\r\n"
    " [1] \r\ncount=4\r\n"
    "[1]\r\ncount=3\r\ntext=a=b\r\n\tname\t=x\r\nname=y\r\n"
    "[0:0]\r\ntext= Open \r\nmenu=1\nseparator=1\r\n"
    "[0]\r\ncount=7\r\n"
    "[A]\r\nx=1\r\n[a]\r\nx=2\r\n"
    "stray=1\r\n[]\r\ncount=5\r\n";

// Names that must miss, such as "2", are asked for too, so both readers also have to agree on what
// is absent.
const char* const kSections[] = {"", "0", "1", "0:0", "a", "A", " [1] ", "2"};
const char* const kKeys[] = {"count", "COUNT", "width", "height", "0_name", "text", "name", "menu", "separator",
                             "x", "stray", "width "};

// Both readers take the same text, and withIni picks which one answers all 8 x 12 lookups. A null
// buffer prints as an empty value, so a missing key and an empty one look alike here.
std::string Lookups(const std::string& text, bool withIni)
{
    SIni ini;
    ini.SetText(text.c_str());
    PIniIndex index;
    index.Parse(text.data(), text.size());
    std::string all;
    for (const char* section : kSections) {
        for (const char* key : kKeys) {
            SString value = withIni ? ini.GetString(section, key) : index.GetString(section, key);
            all += std::string("[") + section + "]" + key + "=" + (value.GetBuffer() ? value.GetBuffer() : "") + "\n";
        }
    }
    return all;
}

TEST(PResourceText, TheIndexAnswersAsTheIniClass)
{
    EXPECT_EQ(Lookups(kBase, true), Lookups(kBase, false));
    const char special[] = "[]= \t\r\n0:1aA";
    for (uint32_t seed = 1; seed <= 400; seed++) {
        MutationRandom random(seed);
        std::string text = Mutate(kBase, random, special, int(sizeof special) - 1);
        // The INI class reads C texts; the files never hold a NUL it could see.
        for (char& c : text) {
            // SetText gets no length and would stop at a NUL, while Parse is given the full size.
            // A dot in its place keeps both reading the same text.
            if (c == '\0')
                c = '.';
        }
        ASSERT_EQ(Lookups(text, true), Lookups(text, false)) << "seed " << seed << "\n" << text;
    }
}

TEST(PResourceText, TheIndexCountsFindableSectionsAndKeys)
{
    PIniIndex index;
    std::string text = kBase;
    index.Parse(text.data(), text.size());
    EXPECT_EQ(5u, index.GetSectionCount()) << "\"\", 0, 1, 0:0 and a; \" [1] \" cannot be found";
    EXPECT_EQ(24, index.GetInt("", "height"));
    EXPECT_EQ(0, index.GetInt("", "width")) << "the key is \"width \"";
    EXPECT_EQ("1", index.Get("a", "x")) << "the first section of a name wins";
    EXPECT_EQ("1\nseparator=1", index.Get("0:0", "menu")) << "a lone LF ends no line";
    EXPECT_EQ(" Open", index.Get("0:0", "text")) << "key lines are trimmed, not the value's start";
}

TEST(PResourceText, NumbersFollowAtoiHeldToInt)
{
    struct Case {
        const char* text;
        // 2147483648 is one past INT_MAX and is held to it, while -2147483648 is INT_MIN itself
        // and fits. Text that does not start with a number gives 0.
        int value;
    } cases[] = {{"12abc", 12}, {" -5", -5}, {"+7", 7}, {"", 0},        {"x1", 0},
                 {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"2147483648", INT_MAX}, {"-2147483648", INT_MIN}};
    for (const Case& c : cases)
        EXPECT_EQ(c.value, presourcetext::ToInt(c.text)) << c.text;
}

TEST(PResourceText, ImageNamesStayInTheImageFolder)
{
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {{"image\\a.png", true},    {"IMAGE\\a b.png", true},  {"image\\", false},
                 {"image\\..", false},      {"image\\..\\x.png", false}, {"image\\sub\\x.png", false},
                 {"image\\C:x.png", false}, {"image/x.png", false},    {"C:\\image\\x.png", false},
                 {"\\image\\x.png", false}, {"sound\\x.wav", false},   {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, presourcetext::IsImageName(SString(c.name))) << c.name;
}

}  // namespace
