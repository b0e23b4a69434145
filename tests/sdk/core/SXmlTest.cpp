/*
 * Checks SXml through two ways of reaching a tree: element numbers, with the root as 1, and
 * SXmlItem pointers. Text enters through SetText or LoadFile and leaves through GetText or
 * SaveFile. The tests compare that text byte for byte, or flatten the tree with Dump so that one
 * string comparison covers names, attributes, content and nesting. Tests build their own SXml
 * objects and share no tree; the last one leaves a file for a program that runs afterwards.
 */
#include "SXml.h"

#include <gtest/gtest.h>

#include <string>

#include "SFileMem.h"
#include "SFileSave.h"

namespace {

// GetBuffer may give null, from which a std::string must not be built, so null becomes the empty
// string. Comparisons through this helper therefore cannot tell null from empty.
std::string Str(const SString& s)
{
    return s.GetBuffer() ? s.GetBuffer() : "";
}

// A compact picture of a tree: name, attributes, content, children.
std::string Dump(SXmlItem* item)
{
    std::string out = Str(item->GetName());
    for (int i = 0; i < item->GetAttributeCount(); ++i) {
        SString name = item->GetAttributeName(i);
        out += " " + Str(name) + "=" + Str(item->GetAttribute(name.GetBuffer()));
    }
    if (item->GetContent().GetLength() > 0)
        out += " '" + Str(item->GetContent()) + "'";
    if (item->GetChildCount() > 0) {
        out += " {";
        for (int i = 0; i < item->GetChildCount(); ++i)
            out += (i ? ", " : "") + Dump(item->GetChildAt(i));
        out += "}";
    }
    return out;
}

}  // namespace

TEST(SXml, ParsesTheSubset)
{
    // The tree is compared for refused texts too, because what was read before the error stays. In
    // "<r><c a/></r>" c is already in the tree when its attribute fails, giving "r {c}", while
    // "<r><c" ends inside the tag and is accepted without c. Later text replaces earlier content,
    // so "one" gives way to "two".
    struct Case {
        const char* text;
        bool ok;
        const char* tree;
    } cases[] = {
        {"", true, "xml"},
        {"<?xml version=\"1.0\"?>\r\n<!-- note -->\r\n<root a=\"1\">\r\n\t<c>hi there </c>\r\n"
         "\t<d/>\r\n</root>",
         true, "root a=1 {c 'hi there ', d}"},
        {"<root x = \"a b\" y=\"\"/><ignored>", true, "root x=a b y="},
        {"<my-root><child/></my-root>", true, "my-root {child}"},
        {"<r><my-item/></r>", false, "r"},
        {"<r><c a/></r>", false, "r {c}"},
        {"<r><c a=b/></r>", false, "r {c}"},
        {"<r><c></C></r>", false, "r {c}"},
        {"text<r/>", false, "xml"},
        {"<!-- a > b --><r/>", false, "xml"},
        {"<r a=\"1\" a=\"2\"/>", false, "r a=1"},
        {"<r><a><b>x</b>", true, "r {a {b 'x'}}"},
        {"<r>one<c/>two</r>", true, "r 'two' {c}"},
        {"<r a=\"&lt;&amp;&gt;&quot;&apos;\">&lt;b&gt;</r>", true, "r a=<&>\"&apos; '<b>'"},
        {"<r><c", true, "r"},
        {"<>", false, "xml"},
        {"</r>", false, "xml"},
    };
    for (const Case& c : cases) {
        // A new document already has a root named xml, which is what remains when the text is
        // empty or fails before its first element.
        SXml xml;
        EXPECT_EQ(xml.SetText(c.text), c.ok) << c.text;
        EXPECT_EQ(Dump(xml.GetRoot()), c.tree) << c.text;
    }
}

TEST(SXml, WritesTheDocumentLayout)
{
    SXml xml("project", "", "");
    xml.GetRoot()->InsertAttribute("version", "2");
    SXmlItem* child = xml.GetRoot()->InsertChild("name");
    child->SetContent("demo");
    xml.GetRoot()->InsertChild("empty");
    // Each level adds one tab and lines end in CR LF. An element with content stays on one line,
    // and one with neither content nor children closes itself.
    EXPECT_EQ(Str(xml.GetText()),
              "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
              "<project version=\"2\">\r\n"
              "\t<name>demo</name>\r\n"
              "\t<empty/>\r\n"
              "</project>\r\n");
}

TEST(SXml, RootAttributeFromTheConstructor)
{
    SXml xml("settings", "version", "3");
    EXPECT_EQ(Str(xml.GetText()),
              "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<settings version=\"3\"/>\r\n");
    // A name that starts with a digit is refused and the root falls back to xml; the value is
    // dropped along with its empty attribute name.
    SXml plain("1bad", "", "ignored");
    EXPECT_EQ(Str(plain.GetName(1)), "xml");
    EXPECT_EQ(plain.GetAttributeCount(1), 0);
}

TEST(SXml, ReadsBackWhatItWrote)
{
    SXml xml;
    SXmlItem* root = xml.GetRoot();
    SXmlItem* files = root->InsertChild("files");
    files->InsertChildWithAttributes("path", 2, "value", "C:\\a \"b\" & <c>.txt", "kind", "1");
    files->InsertChildWithAttributes("path", 1, "value", "x=y > z");
    SXmlItem* note = root->InsertChild("note");
    note->SetContent("a < b && c > \"d\"");
    SXmlItem* both = root->InsertChild("both");
    // Content of an element that also has children is not written, so this text is missing from
    // the tree read back.
    both->SetContent("lost");
    both->InsertChild("inner");

    SFileMem memory;
    ASSERT_TRUE(xml.SaveFile(&memory));
    memory.Begin();
    SXml back;
    ASSERT_TRUE(back.LoadFile(&memory));
    EXPECT_EQ(Dump(back.GetRoot()),
              "xml {files {path value=C:\\a \"b\" & <c>.txt kind=1, path value=x=y > z}, "
              "note 'a < b && c > \"d\"', both {inner}}");
    // Reading numbers the elements from the top: xml 1, files 2, its two paths 3 and 4, note 5,
    // both 6, inner 7. The name lookup ignores case.
    EXPECT_EQ(back.GetChild(1, "FILES"), 2) << "ids are numbered in document order";
    EXPECT_EQ(back.GetNext(3), 4);
    EXPECT_EQ(back.GetPrevious(4), 3);
    EXPECT_EQ(back.GetPrevious(3), 0);
}

TEST(SXml, ElementsById)
{
    SXml xml;
    EXPECT_EQ(xml.Insert(1, "a"), 2);
    EXPECT_EQ(xml.Insert(1, "b"), 3);
    EXPECT_EQ(xml.Insert(1, "1bad"), 0);
    EXPECT_EQ(xml.GetCount(1), 2);
    EXPECT_TRUE(xml.Remove(2));
    // The refused "1bad" used up no number and the removed 2 stays retired, so after 2 and 3 comes
    // 4.
    EXPECT_EQ(xml.Insert(1, "c"), 4) << "ids are not reused";
    EXPECT_FALSE(xml.Remove(1));
    EXPECT_FALSE(xml.Remove(2));
    EXPECT_EQ(xml.GetParent(4), 1);
    EXPECT_EQ(xml.GetParent(1), 0);
    EXPECT_EQ(xml.GetParent(99), 0);
    // Pairs are taken in order: x is stored, "_" is no valid name and the second x is a duplicate.
    // Both are skipped without failing the insert, which leaves one attribute with the value 1.
    EXPECT_EQ(xml.InsertWithAttributes(4, "d", 3, "x", "1", "_", "skipped", "x", "dup"), 5);
    EXPECT_EQ(xml.GetAttributeCount(5), 1);
    EXPECT_EQ(Str(xml.GetAttributeValue(5, "x")), "1");

    struct Found {
        int id;
        SXmlItem* item;
        SXmlItem* parent;
    } found[] = {
        {5, xml.FindItem(5), xml.FindItem(4)},
        {4, xml.FindItem(4), xml.GetRoot()},
        {1, xml.GetRoot(), nullptr},
        {2, nullptr, nullptr},
        {99, nullptr, nullptr},
    };
    for (const Found& f : found) {
        // The variable starts as the root so that the null expected for the root itself and for
        // unknown ids shows that FindById really writes it.
        SXmlItem* parent = xml.GetRoot();
        EXPECT_EQ(xml.GetRoot()->FindById(f.id, &parent), f.item) << f.id;
        EXPECT_EQ(parent, f.parent) << f.id;
    }
    EXPECT_EQ(xml.GetNext(1), 0);
    EXPECT_EQ(xml.GetPrevious(1), 0);

    EXPECT_EQ(xml.InsertAttribute(3, "k", "v"), 0);
    EXPECT_EQ(xml.InsertAttribute(3, "k", "w"), -1);
    EXPECT_EQ(xml.InsertAttribute(3, "K", "w"), 1) << "attribute names are case-sensitive";
    EXPECT_TRUE(xml.SetAttributeName(3, "K", "k")) << "a rename may repeat a name";
    EXPECT_FALSE(xml.SetAttributeName(3, "missing", "z"));
    EXPECT_FALSE(xml.SetAttributeName(3, "k", "9z"));
    EXPECT_TRUE(xml.SetAttributeValue(3, "new", "n"));
    // The rename left two attributes named k at 0 and 1, so setting the absent name appended at 2.
    EXPECT_EQ(xml.GetAttributeIndex(3, "new"), 2);
    EXPECT_TRUE(xml.RemoveAttribute(3, "new"));
    EXPECT_FALSE(xml.RemoveAttribute(3, "new"));
    EXPECT_EQ(Str(xml.GetAttributeName(3, 5)), "");

    EXPECT_TRUE(xml.SetContent(3, "text"));
    EXPECT_EQ(Str(xml.GetContent(3)), "text");
    EXPECT_FALSE(xml.SetName(3, "my-name"));
    EXPECT_TRUE(xml.SetName(3, "renamed"));
    EXPECT_EQ(Str(xml.GetName(3)), "renamed");
    EXPECT_TRUE(xml.RemoveAll(1));
    EXPECT_EQ(xml.GetCount(1), 0);
    EXPECT_EQ(xml.FindItem(3), nullptr);
    EXPECT_EQ(xml.FindItem(0), nullptr);

    xml.New("again");
    EXPECT_EQ(Str(xml.GetName(1)), "again");
    EXPECT_EQ(xml.Insert(1, "a"), 2);
    xml.New("no good");
    EXPECT_EQ(Str(xml.GetName(1)), "xml");
}

TEST(SXml, ValueListsAndTypedAttributes)
{
    SXml xml;
    SXmlItem* root = xml.GetRoot();
    SStringArray values;
    values.Add("C:\\one.src");
    values.Add("two");
    EXPECT_TRUE(root->WriteValues("files", &values, "path", "value"));
    EXPECT_FALSE(root->WriteValues("", &values, "bad-name", "value"));
    SStringArray back;
    root->ReadValues("FILES", &back, "Path", "value");
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(Str(back.Get(0)), "C:\\one.src");
    EXPECT_EQ(Str(back.Get(1)), "two");
    // An absent list element leaves the array as it was instead of clearing it.
    root->ReadValues("missing", &back, "path", "value");
    EXPECT_EQ(back.GetCount(), 2);

    SXmlItem* setting = root->InsertChildWithAttributes("width", 1, "value", " -42px");
    EXPECT_EQ(Str(root->GetChildValue("WIDTH")), " -42px");
    EXPECT_EQ(Str(root->GetChildValue("height")), "");
    int number = 7;
    // Leading blanks are passed over and reading stops at the first character that is no digit, so
    // " -42px" gives -42. An absent attribute leaves the variable alone, which lets callers preset
    // a default.
    setting->GetAttributeInt("value", number);
    EXPECT_EQ(number, -42);
    setting->GetAttributeInt("absent", number);
    EXPECT_EQ(number, -42);
    bool flag = false;
    setting->GetAttributeBool("value", flag);
    EXPECT_TRUE(flag);
}

// A chain of elements levels deep (the root is level 1) as text.
static std::string Chain(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    text += "bottom";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}

TEST(SXml, NoTreeGrowsDeeperThanTheWriterWrites)
{
    // The deepest tree has 1000 levels: the insert that would make level
    // 1001 gives 0 and changes nothing, the reader refuses a text that deep,
    // and the deepest tree's whole text reads back into the same tree.
    for (int levels : {999, 1000, 1001}) {
        bool fits = levels <= SXml::kMaxDepth;
        SXml xml("a");
        // Each insert goes under the one before, so ids equal levels. When level 1001 is refused,
        // last becomes 0 but id stays on the deepest element, 1000.
        int id = 1, last = 1;
        for (int level = 2; level <= levels && last != 0; ++level) {
            last = xml.Insert(id, "a");
            id = last ? last : id;
        }
        EXPECT_EQ(last != 0, fits) << levels;
        SXmlItem* deepest = xml.FindItem(id);
        ASSERT_NE(deepest, nullptr) << levels;
        if (!fits) {
            EXPECT_EQ(deepest->InsertChild("a"), nullptr) << levels;
            EXPECT_EQ(xml.InsertWithAttributes(id, "a", 1, "k", "v"), 0) << levels;
            EXPECT_EQ(xml.GetCount(id), 0) << levels;
            // Ids 1 to 1000 are taken, so 1001 comes next. In the text b follows the whole chain,
            // so the deepest element still gets id 1000 when read back.
            EXPECT_EQ(xml.Insert(1, "b"), SXml::kMaxDepth + 1) << "no id was spent, " << levels;
        }
        xml.SetContent(id, "bottom");
        std::string text = Str(xml.GetText());
        ASSERT_FALSE(text.empty()) << levels;
        SXml back;
        ASSERT_TRUE(back.SetText(text.c_str())) << levels;
        EXPECT_EQ(Str(back.GetText()), text) << levels;
        EXPECT_EQ(Str(back.GetContent(id)), "bottom") << levels;

        SXml read;
        EXPECT_EQ(read.SetText(Chain(levels).c_str()), fits) << levels;
    }
}

TEST(SXml, DeclaresTheCodePageItWrites)
{
    SXml xml("doc");
    xml.SetContent(xml.Insert(1, "name"), "caf\xE9");
    EXPECT_EQ(Str(xml.GetText()),
              "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
              "<doc>\r\n\t<name>caf\xE9</name>\r\n</doc>\r\n");

    // A document from elsewhere in UTF-8 comes in the code page, characters
    // outside it as '?'; what the system wrote before (declared UTF-8 but
    // holding code-page bytes, which are no UTF-8) reads byte for byte.
    struct Case {
        const char* name;
        std::string text;
        const char* content;
    };
    // Conversion needs both a UTF-8 declaration and bytes that are valid UTF-8. C3 A9 becomes E9,
    // while CE A9 has no place in the code page and becomes '?'. Under another declaration, or
    // none, C3 A9 stays two characters.
    const Case cases[] = {
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><d>caf\xC3\xA9 \xCE\xA9</d>", "caf\xE9 ?"},
        {"UTF-8 with a mark", "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?><d>\xC3\xA9</d>", "\xE9"},
        {"older file", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><d>caf\xE9</d>", "caf\xE9"},
        {"code page", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><d>caf\xC3\xA9</d>", "caf\xC3\xA9"},
        {"no declaration", "<d>caf\xC3\xA9</d>", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SXml read;
        EXPECT_TRUE(read.SetText(c.text.c_str())) << c.name;
        EXPECT_EQ(Str(read.GetRoot()->GetContent()), c.content) << c.name;
    }
}

// Written for the peer check that runs after this program (see
// CMakeLists.txt): another XML reader must take what the system writes.
TEST(SXml, DocumentForThePeerReader)
{
    SXml xml("project");
    xml.GetRoot()->InsertAttribute("title", "Caf\xE9 & \"Bar\" <1>");
    int files = xml.Insert(1, "files");
    for (int i = 0; i < 3; ++i)
        xml.InsertWithAttributes(files, "path", 1, "value", i == 1 ? "C:\\d\xE9j\xE0\\a.txt" : "b.txt");
    int deep = files;
    for (int i = 0; i < 20; ++i)
        deep = xml.Insert(deep, "level");
    // Byte 80 is the euro sign in windows-1252 but a control character in Latin-1, so a reader
    // that ignores the declared encoding gets it wrong.
    xml.SetContent(deep, "na\xEFve <tag> & \"quoted\" \x80");
    SFileSave out("sdk_core_peer.xml");
    ASSERT_TRUE(out.IsOpen());
    EXPECT_TRUE(xml.SaveFile(&out));
    EXPECT_TRUE(out.Commit());
}
