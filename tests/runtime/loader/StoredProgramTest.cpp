// The program writer's stored program and the HTML reference, both of the
// diagnostic build (the IDE's).
#include <gtest/gtest.h>

#if MIVOKA_DIAGNOSTIC

#include <algorithm>
#include <string>
#include <vector>

#include "PApp.h"
#include "PObjectDefinition.h"
#include "RoundTrip.h"
#include "SFileMem.h"
#include "ScriptHost.h"
#include "TestPaths.h"

using namespace roundtrip;

namespace {

// A block without data may give a null pointer, which std::string must not receive; the empty text
// takes its place.
std::string Bytes(SFileMem& mem)
{
    return std::string(mem.GetData() ? mem.GetData() : "", size_t(mem.GetSize()));
}

// Lays out items as the stored program does, each closed by a zero byte. An empty item is a lone
// zero byte: "0" followed by "" gives three bytes.
std::string Items(std::initializer_list<const char*> items)
{
    std::string text;
    for (const char* item : items)
        text += std::string(item) + '\0';
    return text;
}

// The "stored-" prefix keeps these copies apart from those of the round trip test, which also
// copies a program called "module" into the temporary folder. Failures are recorded with EXPECT,
// so the caller carries on after them.
std::string LoadCopy(scripthost::ScriptHost& host, const char* name, const char* from)
{
    std::string folder = testpaths::TempDir() + "stored-" + name + "\\";
    EXPECT_TRUE(CopyProject(testpaths::DataDir() + "..\\..\\" + from, folder)) << from;
    EXPECT_TRUE(host.Load(folder)) << host.Errors();
    return folder;
}

// The items of a small program with its names replaced: Constructor and
// the first other function, then the variable, parameter and local in turn.
TEST(StoredProgramTest, ASmallProgramGivesItsExactItems)
{
    scripthost::ScriptHost host;
    LoadCopy(host, "small", "runtime\\loader\\programs\\small");
    // The text has exactly 32 characters, the length at which the decoding loop below starts the
    // key again.
    std::string keyText = "key of thirty-two bytes, exactly";
    SFileMem key, block;
    key.Write(keyText.c_str());
    ASSERT_TRUE(host.App().WriteProgram(&block, &key));

    // The numbers 6, 7 and 8 go to the variable, the parameter and the local, and the function
    // bodies must use the same ones, as in _00000008=_00000007*AREA. Constants keep their names,
    // and WIDTH * 2 is stored as an expression, not as 6.
    std::string want = Items({"0", "1", "Application", "", "3", "constant WIDTH 3",
                              "constant AREA WIDTH * 2", "String _00000006 new", "2",
                              "1", "_00000000", "Void", "0", "0", "1", "_00000006=\"w\"",
                              "1", "_00000005", "Integer", "1", "Integer", "_00000007", "1", "2", "2",
                              "1", "Integer _00000008 new", "2", "_00000008=_00000007*AREA",
                              "return _00000008"});
    std::string bytes = Bytes(block);
    // The block starts with the length of the items, low byte first, not encoded and not counting
    // its own four bytes: 2C 01 00 00 would mean 300. The casts to unsigned char keep a byte above
    // 7F from spreading its sign into the higher bits.
    ASSERT_GE(bytes.size(), 4u);
    uint32_t length = uint32_t((unsigned char)bytes[0]) | uint32_t((unsigned char)bytes[1]) << 8 |
                      uint32_t((unsigned char)bytes[2]) << 16 | uint32_t((unsigned char)bytes[3]) << 24;
    EXPECT_EQ(want.size(), length);
    std::string text = bytes.substr(4);
    // The writer adds a key byte to each item byte, modulo 256, starting with the first key byte
    // right after the length. The first item byte "0" (48) plus "k" (107) is stored as 155, and
    // subtracting 107 gives 48 again.
    for (size_t i = 0; i < text.size(); i++)
        text[i] = char((unsigned char)text[i] - (unsigned char)keyText[i % 32]);
    EXPECT_EQ(want, text);
}

TEST(StoredProgramTest, GeneratedNamesFollowTheirRules)
{
    // The counter is raised before it is used, so 4 gives the name with 5 and stays at 5 for the
    // next call.
    int counter = 4;
    EXPECT_STREQ("#00000005", PApp::NextHiddenName(counter).GetBuffer());
    EXPECT_EQ(5, counter);
    // A # at the front of a name, or right after its single dot, becomes an underscore. With two
    // dots, as in a.b.#c, the name stays unchanged.
    struct Case {
        const char* name;
        const char* stored;
    } cases[] = {
        {"#00000005", "_00000005"}, {"Button.#3e03", "Button._3e03"}, {"Button.OnClick", "Button.OnClick"},
        {"Plain", "Plain"}, {"a.b.#c", "a.b.#c"}, {"#a.#b", "_a._b"}, {"#a.b", "_a.b"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.stored, PApp::FinalName(SString(c.name)).GetBuffer()) << c.name;
}

// A module keeps the names of PokApplication's visible functions and of
// source events: they are what the host calls and hears.
TEST(StoredProgramTest, AModuleKeepsItsInterfaceNames)
{
    // The module flag is set before the load, as in the round trip test.
    scripthost::ScriptHost host;
    host.SetModule(true);
    LoadCopy(host, "module", "script\\engine\\programs\\module");
    SFileMem key, block;
    key.Fill(7, 32);
    // WriteProgram replaces names in the loaded classes themselves, so looking up the source names
    // afterwards shows which of them were kept.
    ASSERT_TRUE(host.App().WriteProgram(&block, &key));
    PObjectDefinition* main = host.App().GetPokApplicationDefinition();
    ASSERT_NE(nullptr, main);
    EXPECT_GE(main->FindFunction("Finish"), 0);
    EXPECT_GE(main->FindFunction("OnDone"), 0);
    // Without a target block the writer answers false.
    EXPECT_FALSE(host.App().WriteProgram(nullptr, &key));
}

// The page lists the source classes in name order with their base class,
// constants and members by kind, and escapes what it writes.
TEST(StoredProgramTest, TheHtmlReferenceListsTheSourceClasses)
{
    scripthost::ScriptHost host;
    LoadCopy(host, "html", "runtime\\loader\\programs\\members");
    PApp& app = host.App();
    // The name contains the four characters that HTML needs escaped. The class is added before the
    // page is written and before the names are collected, so it counts in the numbering too.
    PObjectDefinition* odd = new PObjectDefinition(&app, app.GetFreeTypeCode(3), "Odd<&\">", "");
    ASSERT_NE(nullptr, app.AddDefinition(odd));

    SFileMem page;
    ASSERT_TRUE(app.WriteHtmlReference(&page, true));
    std::string html = Bytes(page);
    EXPECT_EQ(0u, html.find("<html>\r\n<head>\r\n"));
    EXPECT_NE(std::string::npos, html.find("</div>\r\n<div class=\"foot\">MIVOKA Documentation - "));
    // The closing text is 18 characters long, so finding it at size minus 18 proves that nothing
    // follows it.
    EXPECT_EQ(html.size() - 18, html.rfind("</body>\r\n</html>\r\n"));

    // N is the class's place in name order among every registered class.
    std::vector<std::string> names;
    // Built-in classes are collected as well: they do not appear on the page but still take up
    // numbers.
    for (int i = 0; i < app.GetDefinitionCount(); i++)
        names.push_back(app.GetDefinition(i)->GetName().GetBuffer());
    std::sort(names.begin(), names.end());
    int dog = int(std::find(names.begin(), names.end(), "Dog") - names.begin());
    // The class number appears three times, in the image id, the toggleDetails call and the
    // details id, and the three must agree for the click to open the right block.
    std::string dogLine = "<img id=\"img_" + std::to_string(dog) + "\" src=\"icon.gif\" alt=\"\" onclick=\"toggleDetails(" +
                          std::to_string(dog) + ")\"><h2><a href=\"Dog.htm\"><strong>Dog</strong></a> "
                          "<span class=\"keyword\">from</span> Animal</h2><div id=\"details_" +
                          std::to_string(dog) + "\" class=\"details\">\r\n\r\n";
    EXPECT_NE(std::string::npos, html.find(dogLine)) << html;
    EXPECT_NE(std::string::npos,
              html.find("<img src=\"icon5.gif\"> <a href=\"Animal.htm#LEGS\"><span class=\"constant\">LEGS</span></a><br><br>\r\n"));
    // Methods first, then a break and the events.
    size_t step = html.find("<a href=\"Ticker-Step.htm\"><img src=\"icon3.gif\"> Step(<span class=\"object\">Integer</span> i)</a><br>");
    // The search text begins with the break that separates the events from the methods, so the
    // event must be the first one after it.
    size_t event = html.find("<br><a href=\"Ticker-OnStep.htm\"><img src=\"icon4.gif\"> OnStep(");
    EXPECT_NE(std::string::npos, step);
    EXPECT_LT(step, event);
    EXPECT_NE(std::string::npos,
              html.find(" <i><span class=\"object\">Integer</span></i></a><br>")) << "return types";
    EXPECT_NE(std::string::npos, html.find("<strong>Odd&lt;&amp;&quot;&gt;</strong>"));
    // Catches a raw copy of the name elsewhere on the page, which the check for the escaped
    // heading would miss.
    EXPECT_EQ(std::string::npos, html.find("Odd<")) << "no name goes out unescaped";
    // Integer does occur as a parameter type in Step, so the test looks for a link to its page and
    // not for the bare name.
    EXPECT_EQ(std::string::npos, html.find("Integer.htm")) << "built-in classes are not listed";
    EXPECT_FALSE(app.WriteHtmlReference(nullptr, true));
}

}  // namespace

#endif
