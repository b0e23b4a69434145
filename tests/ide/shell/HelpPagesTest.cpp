// The help pages: generated member pages compared line by line with what
// they must read (colours, escapes, the built-in mark), and the help pane's
// operations against a browser that records where it was sent: the force
// rules, a file per generated page and none left behind, the class found in
// the re-parser's program, and the help bar's Copy, Save As and Mail to.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CompiledSource.h"
#include "FakeWebBrowser.h"
#include "IdeFolders.h"
#include "MainWindowFixture.h"
#include "PApp.h"
#include "PBug.h"
#include "PHelpPages.h"
#include "PObjectDefinition.h"
#include "PSource.h"
#include "PWndApp.h"
#include "SClipboard.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SMessageBox.h"
#include "SOcxHost.h"
#include "SRegistry.h"
#include "SValue.h"
#include "SdkStartup.h"
#include "SelectorFakes.h"
#include "TestPaths.h"
#include "TestFiles.h"
#include "TestText.h"

namespace {

using testfiles::ReadAll;
using testfiles::WriteAll;

using testtext::Text;

// Copies each wide character into one char, so a value survives only if it fits. That is enough
// for the ASCII paths and addresses the tests compare.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

bool Exists(const std::string& path)
{
    return SDisk().IsFile(path.c_str());
}

// One program for all the page tests. Square declares no function of its own, so looking up Label
// or Clear through it has to climb to Shape. Label's four defaults are a string holding markup
// characters, a named constant, a boolean and a plain number, since each kind is written
// differently in the syntax.
const char* const kShapes =
    "object Application\r\n{\r\nInteger n\r\n}\r\n\r\n"
    "object Shape\r\n{\r\nconstant BIG 2\r\nInteger size\r\n}\r\n\r\n"
    "function Shape.Clear()\r\n{\r\n}\r\n\r\n"
    "function String Shape.Label(String unit = \"a<b & c>\", Integer mode = BIG, Integer flag = true, "
    "Integer count = 12)\r\n{\r\nreturn unit\r\n}\r\n\r\n"
    "object Square from Shape\r\n{\r\nInteger side\r\n}\r\n";

using compiledsource::Compile;

// Splits at CR LF pairs and keeps the piece after the last one, so a text that ends in a line
// break yields a final empty string: "a", CR LF, "b", CR LF gives "a", "b" and "". This lets a
// comparison also catch a missing last line break. An empty text gives one empty string, and a
// lone LF stays inside its line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Holds a space and an ampersand so that the links in a generated page show their escaping. The
// tests here only pass it as text and create no such folder. The closing backslash matters, as
// page names are appended directly.
const char kDocs[] = "C:\\My Docs & Help\\Docs\\";
// The same folder as a link must spell it: backslashes turned into slashes, the space as %20 and
// the ampersand as %26, while the drive's colon stays.
const char kDocsUrl[] = "file:///C:/My%20Docs%20%26%20Help/Docs/";

}  // namespace

// Compiles the shapes, then checks each member twice: its syntax alone, then the whole page with
// that syntax embedded. A failure in the first comparison thus points at the syntax and one only
// in the second at the frame around it.
TEST(HelpPagesTest, MemberPagesReadAsTheyMust)
{
    PApp app;
    std::string errors;
    ASSERT_TRUE(Compile(&app, kShapes, &errors)) << errors;
    PObjectDefinition* shape = app.FindDefinitionByName("Shape");
    PObjectDefinition* square = app.FindDefinitionByName("Square");
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(square, nullptr);
    const std::string red = "<font color=#C00000>", orange = "<font color=#C06000>", end = "</font>";
    const std::string shapeName = orange + "Shape" + end;
    const std::string br = "<br>&nbsp;&nbsp;&nbsp;&nbsp;";

    struct Case {
        const char* member;
        std::string syntax;
    };
    const Case cases[] = {
        {"Clear", shapeName + ".Clear()"},
        {"Label", red + "String" + end + " " + shapeName + ".Label(" + br + red + "String" + end +
                      " unit = <font color=#808080>&quot;a&lt;b &amp; c&gt;&quot;</font>," + br + red + "Integer" +
                      end + " mode = <font color=#800080>BIG</font>," + br + red + "Integer" + end +
                      " flag = <font color=#0000FF>true</font>," + br + red + "Integer" + end + " count = 12)"},
    };
    for (const Case& c : cases) {
        // Filled in by the lookup. The row it returns counts in the holder's functions, not in
        // those of Square, so the two must be passed on together.
        PObjectDefinition* holder = nullptr;
        // Found through the derived class: the page names the class that holds it.
        int row = square->FindInheritedFunction(&holder, c.member, 0);
        ASSERT_GE(row, 0) << c.member;
        ASSERT_EQ(holder, shape) << c.member;
        EXPECT_EQ(Text(HelpMemberSyntax(holder, row)), c.syntax) << c.member;
        std::vector<std::string> want = {
            "<html>",
            "<head>",
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
            std::string("<link href=\"") + kDocsUrl + "help.css\" REL=\"stylesheet\" TYPE=\"text/css\">",
            "</head>",
            "<body class=\"functionPage\">",
            "<div class=\"head\">",
            std::string("<div class=\"navigator\"><a href=\"") + kDocsUrl + "index.htm\">Index</a> &gt; <a href=\"" +
                kDocsUrl + "Shape.htm\">Shape</a></div>",
            std::string("<h1>") + c.member + "&nbsp;&nbsp;<span style=\"color:#C0C0C0\">Shape</span></h1>",
            "</div>",
            "<div class=\"content\">",
            "<h2>Syntax</h2>",
            "<div class=\"indent code\">" + c.syntax + "</div>",
            "<div class=\"cleaner\"></div>",
            "</div>",
            "<div class=\"foot\">MIVOKA Documentation - generated from the class description</div>",
            "</body>",
            "</html>",
            "",
        };
        // The expected list ends in an empty string because the page ends in a line break, which
        // Lines turns into one more entry.
        EXPECT_EQ(Lines(Text(HelpMemberPage(holder, row, kDocs))), want) << c.member;
    }

    // A built-in class's member carries the mark that its page is missing.
    PObjectDefinition* text = app.FindDefinitionByName("String");
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetOrigin(), 2);
    PObjectDefinition* holder = nullptr;
    // With no functions the row becomes -1, so the next assertion stops the test before a name is
    // read from a row that does not exist.
    int row = text->GetFunctionCount() > 0 ? 0 : -1;
    ASSERT_GE(row, 0);
    std::string name = Text(text->GetFunctionName(row));
    // Besides confirming the row, this lookup sets the holder that the page and syntax calls below
    // use.
    ASSERT_EQ(text->FindInheritedFunction(&holder, name.c_str(), 0), row);
    std::vector<std::string> page = Lines(Text(HelpMemberPage(holder, row, kDocs)));
    // The heading is the ninth line, index 8, at the same place as in the full list above, so at
    // least nine lines must exist before it is read.
    ASSERT_GT(page.size(), 8u);
    EXPECT_EQ(page[8], "<h1>" + name +
                           "&nbsp;&nbsp;<span style=\"color:#C0C0C0\">String</span>&nbsp;&nbsp;"
                           "<span style=\"color:#d0b1b1\">TODO</span></h1>");
    // Only the start is searched for, up to the opening bracket, because the parameters depend on
    // whichever function the built-in class has first. Its class name is expected in red here,
    // where Shape's was orange.
    EXPECT_NE(Text(HelpMemberSyntax(holder, row)).find(red + "String" + end + "." + name + "("), std::string::npos);
}

// Names no source can give (a generated row, a parameter and a default
// holding markup) come out escaped, and read back as the same texts.
TEST(HelpPagesTest, InsertedNamesAndDefaultsAreEscaped)
{
    PApp app;
    std::string errors;
    ASSERT_TRUE(Compile(&app, kShapes, &errors)) << errors;
    PObjectDefinition* shape = app.FindDefinitionByName("Shape");
    ASSERT_NE(shape, nullptr);
    // The three arrays run in parallel: entry 0 describes the function itself (its name, a void
    // result, no default) and entry 1 its single parameter. That is why the defaults begin with a
    // null.
    SStringArray names;
    names.Add("Odd");
    names.Add("a<b&\"c\"");
    SArray<ClassTypeCode> types;
    types.Add(TYPE_VOID);
    types.Add(app.FindDefinitionByName("String")->GetTypeCode());
    SValue given;
    // The value and its name differ on purpose. The syntax checked below shows the name, quotes
    // included, and never the "x", so a default appears as it was written and not as it evaluates.
    given.SetString("x");
    given.SetName("\"<i>&amp;\"");
    SArray<SValue*> defaults;
    defaults.Add(nullptr);
    defaults.Add(&given);
    ASSERT_TRUE(shape->AddUserFunction(ROW_FUNCTION, 500, names, types, nullptr, &defaults, false));
    // The row has to be found while the function still bears its plain name; the markup is put
    // into the name afterwards through that row.
    int row = shape->FindFunction("Odd");
    ASSERT_GE(row, 0);
    shape->SetFunctionName(row, "O<d>d&\"");
    std::string syntax = Text(HelpMemberSyntax(shape, row));
    // The default already contains an escaped ampersand. Its ampersand must be escaped once more,
    // or the reader would see a bare ampersand instead of the text that was given.
    EXPECT_EQ(syntax, "<font color=#C06000>Shape</font>.O&lt;d&gt;d&amp;&quot;(<br>&nbsp;&nbsp;&nbsp;&nbsp;"
                      "<font color=#C00000>String</font> a&lt;b&amp;&quot;c&quot; = "
                      "<font color=#808080>&quot;&lt;i&gt;&amp;amp;&quot;</font>)");
    // Python's HTML parser reads this page back (ide_shell_help_page_html).
    WriteAll(testpaths::TempDir() + "escaped-member.htm", Text(HelpMemberPage(shape, row, kDocs)));
    std::vector<std::string> page = Lines(Text(HelpMemberPage(shape, row, kDocs)));
    ASSERT_GT(page.size(), 8u);
    EXPECT_EQ(page[8], "<h1>O&lt;d&gt;d&amp;&quot;&nbsp;&nbsp;<span style=\"color:#C0C0C0\">Shape</span></h1>");
    // Cuts the member name out of the heading: it starts after the four characters of the opening
    // tag and ends at the first non-breaking space, which separates it from the class name.
    // Decoding it must give back the name set above.
    SString back(page[8].substr(4, page[8].find("&nbsp;") - 4).c_str());
    EXPECT_EQ(Text(back.FromHtml(true, false)), "O<d>d&\"");

    // The percent sign has to become %25, or it would be read as the start of an escape, and the
    // hash %23, or the rest of the path would be taken for an anchor. The next check turns the
    // address back into the very same path.
    EXPECT_EQ(Text(HelpFolderUrl("C:\\a b\\100%#x\\")), "file:///C:/a%20b/100%25%23x/");
    EXPECT_EQ(Text(BrowserLocalPath(Text(HelpFolderUrl("C:\\a b\\100%#x\\")).c_str())), "C:\\a b\\100%#x\\");
    // The text goes in as HTML, with its tags left alone, unlike the names and defaults of member
    // pages. One empty line follows it, and the last empty entry is the page's closing line break.
    EXPECT_EQ(Lines(Text(HelpTextPage("<b>bold</b>"))),
              (std::vector<std::string>{"<html>", "<head>",
                                        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
                                        "</head>", "<body>", "<b>bold</b>", "", "</body>", "</html>", ""}));
}

namespace {

// The browser that the next created control receives. Tests point it at another fake before
// creating a second control and back afterwards; while it is null, creation fails.
FakeWebBrowser* g_browser = nullptr;

// Replaces the creation of the browser control. A request for another interface, or one made with
// no fake set, fails as if the class were not registered. The fakes belong to the test and not to
// the control, so they must outlive the windows that use them.
HRESULT FakeCreate(REFCLSID clsid, REFIID iid, HWND window, void** control)
{
    if (!IsEqualIID(iid, IID_IWebBrowser2) || !g_browser)
        return REGDB_E_CLASSNOTREG;
    return g_browser->QueryInterface(iid, control);
}

std::vector<std::string> g_boxes;
// Records the text, with null kept as an empty string, and answers No to whatever is asked.
int FakeBox(HWND, const char* text, const char*, UINT)
{
    g_boxes.push_back(text ? text : "");
    return IDNO;
}

std::vector<std::string> g_started;
// The bar is written even when there are no arguments, so a plain start of a page is recorded as
// its path followed by "|".
bool FakeStart(const char* path, const char* arguments)
{
    g_started.push_back(std::string(path ? path : "") + "|" + (arguments ? arguments : ""));
    return true;
}

std::vector<std::string> g_mails;
// What the fake mail program reports back; false plays a system on which no mail could be sent.
bool g_mailAnswer = false;
// Both texts must be non-null, as they go straight into strings.
bool FakeMail(const char* subject, const char* attachment)
{
    g_mails.push_back(std::string(subject) + "|" + attachment);
    return g_mailAnswer;
}

class HelpPaneTest : public mainwindow::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The replacements and the current fake have to be in place before OpenWindow, because the
        // help pane gets its browser while the window is being opened. The assertion after it
        // confirms that the pane has one.
        SetOcxCreateFunction(FakeCreate);
        SetSdkMessageBoxFunction(FakeBox);
        SetShellStartFunction(FakeStart);
        SetMailFunction(FakeMail);
        g_browser = &pane;
        g_boxes.clear();
        g_started.clear();
        g_mails.clear();
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        ASSERT_TRUE(app->GetHelpBrowser()->HasBrowser());
        // With a browser present each button of the help bar must be enabled. Expectations are
        // used so that one disabled button is reported by its number and the rest are still
        // checked.
        for (int id = 5451; id <= 5457; id++)
            EXPECT_TRUE(app->GetHelpToolBar()->IsButtonEnabled(id)) << id;
        docs = Text(app->GetDocsFolder());
    }
    void TearDown() override
    {
        // The window goes first, while the fake its pane points to is still in place. Only then
        // are the pages removed, so that the next test does not find them, and the replaced
        // functions reset.
        CloseWindow();
        SDisk().DeleteFile((docs + "index.htm").c_str());
        SDisk().DeleteFile((docs + "Shape.htm").c_str());
        SetMailFunction(nullptr);
        SetOcxCreateFunction(nullptr);
        g_browser = nullptr;
        MainWindowFixture::TearDown();
    }
    size_t Navigations() const { return pane.navigations.size(); }
    std::string LastNavigation() const { return pane.navigations.empty() ? "" : Narrow(pane.navigations.back()); }

    FakeWebBrowser pane;
    std::string docs;
};

}  // namespace

TEST_F(HelpPaneTest, TheForceRulesDecideWhetherThePaneIsUsedAndShown)
{
    WriteAll(docs + "index.htm", "<html>index</html>");
    FakeWebBrowser other;
    // Creation takes whatever fake is current, so the caller's control is bound to the second one
    // here and the switch back follows right after. From then on the two navigation lists tell
    // which browser was used.
    g_browser = &other;
    SBrowserCtrl given;
    RECT rect = {0, 0, 100, 100};
    ASSERT_TRUE(given.Create(WS_CHILD, 0, &rect, app->GetHandle(), 77));
    g_browser = &pane;

    struct Case {
        const char* name;
        bool givenBrowser, force, paneShown, windowShown;
        bool paneNavigates, otherNavigates, paneShownAfter;
    };
    // A browser given by the caller is used whatever the other settings are, and the pane stays as
    // it was. Otherwise the pane navigates if it is shown, if force is set or if the main window
    // is hidden, and only force makes it visible. In the fourth row, for example, nothing is shown
    // or forced, yet the pane navigates because the window is hidden, and it stays hidden itself.
    const Case cases[] = {
        {"hidden pane, no force", false, false, false, true, false, false, false},
        {"hidden pane, force", false, true, false, true, true, false, true},
        {"shown pane, no force", false, false, true, true, true, false, true},
        {"hidden window, no force", false, false, false, false, true, false, false},
        {"a browser of the caller", true, false, false, true, false, true, false},
        {"a browser of the caller, force", true, true, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        // Both states are set afresh for each row, so a pane opened by a forced row does not carry
        // over into the next.
        app->ShowWindow(c.windowShown ? SW_SHOW : SW_HIDE);
        app->ShowBar(BAR_HELP, c.paneShown, false);
        // The rows lead to the same address, so the last one would not tell whether this row
        // navigated; the growth of the lists does.
        size_t before = pane.navigations.size(), otherBefore = other.navigations.size();
        app->ShowHelpIndex(c.givenBrowser ? &given : nullptr, c.force);
        EXPECT_EQ(pane.navigations.size() > before, c.paneNavigates) << c.name;
        EXPECT_EQ(other.navigations.size() > otherBefore, c.otherNavigates) << c.name;
        EXPECT_EQ(app->IsBarShown(BAR_HELP), c.paneShownAfter) << c.name;
        EXPECT_TRUE(app->GetMenu(MENU_WINDOW)->IsChecked(5352) == c.paneShownAfter) << c.name;
        if (c.paneNavigates) {
            EXPECT_EQ(LastNavigation(), docs + "index.htm") << c.name;
        }
    }
    app->ShowWindow(SW_SHOW);

    // Without the index the pane says so rather than showing a missing file.
    SDisk().DeleteFile((docs + "index.htm").c_str());
    app->ShowHelpIndex(nullptr, true);
    std::string page = Text(app->GetHelpBrowser()->GetPageFile());
    EXPECT_EQ(LastNavigation(), page);
    EXPECT_NE(ReadAll(page).find("The help pages are not installed."), std::string::npos);
    g_browser = &other;
    given.Destroy();
    g_browser = &pane;
}

// Follows the pane from parsed classes to pages: first class pages on disk, then generated member
// pages, then a member page on disk, then the empty page, and last the cleaning up when the window
// closes.
TEST_F(HelpPaneTest, ClassAndMemberPagesComeFromTheParsedProgram)
{
    std::string folder = testpaths::TempDir() + "help-project\\";
    SDisk disk;
    // Clears what an earlier run may have left, so the project holds exactly the one source
    // written here.
    disk.DeleteFolder(folder.c_str(), true);
    disk.CreateFolder((folder + "res\\source").c_str(), true);
    WriteAll(folder + "res\\source\\main.src", kShapes);
    WriteAll(folder + "help.mvk", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xml><general><version value="
                                  "\"1.0.0.0\"/></general><application><name value=\"help\"/></application>"
                                  "<versions><version><name value=\"A\"/></version><default value=\"A\"/>"
                                  "</versions></xml>\r\n");
    ASSERT_TRUE(app->OpenProject((folder + "help.mvk").c_str()));
    ASSERT_NE(app->GetApp(), nullptr);
    app->ShowBar(BAR_HELP, true, false);

    // A class page opens only when it is there, at its anchor.
    size_t before = Navigations();
    app->ShowClassHelpByName(nullptr, "Shape", "size", true);
    // Even with force set, a class without a page must leave the pane where it is; unlike a
    // member, it gets no generated page.
    EXPECT_EQ(Navigations(), before) << "no page, no navigation";
    WriteAll(docs + "Shape.htm", "<html>Shape</html>");
    app->ShowClassHelpByName(nullptr, "Shape", "size", true);
    EXPECT_EQ(LastNavigation(), docs + "Shape.htm#size");
    PObjectDefinition* shape = app->GetApp()->FindDefinitionByName("Shape");
    ASSERT_NE(shape, nullptr);
    app->ShowClassHelpByCode(nullptr, shape->GetTypeCode(), "", true);
    // An empty anchor adds no hash to the path.
    EXPECT_EQ(LastNavigation(), docs + "Shape.htm");

    // Generated member pages: each in a file of its own, the one before gone.
    app->ShowMemberHelpByName(nullptr, "Square", "Label", true);
    std::string first = LastNavigation();
    // The pane must remember the file it wrote, since that is how it can delete the file later.
    EXPECT_EQ(first, Text(app->GetHelpBrowser()->GetPageFile()));
    EXPECT_NE(ReadAll(first).find(">Label&nbsp;&nbsp;"), std::string::npos);
    app->ShowMemberHelpByName(nullptr, "Shape", "Clear", true);
    std::string second = LastNavigation();
    // Compared as names first: had the second page reused the first one's file, the check that the
    // old one is gone could not hold.
    EXPECT_NE(second, first);
    EXPECT_FALSE(Exists(first)) << "a replaced page is deleted";
    EXPECT_TRUE(Exists(second));

    // A member page of the documentation is taken as it is.
    WriteAll(docs + "Shape-Clear.htm", "<html>Clear</html>");
    app->ShowMemberHelpByName(nullptr, "Square", "Clear", true);
    // Asked for through Square, yet the file is named after Shape, the class that holds Clear. A
    // page on disk takes the place of a generated one.
    EXPECT_EQ(LastNavigation(), docs + "Shape-Clear.htm");
    // Removed here because TearDown deletes only the index and the class page.
    SDisk().DeleteFile((docs + "Shape-Clear.htm").c_str());

    // An unknown member or class shows the empty page.
    app->ShowMemberHelpByName(nullptr, "Shape", "Nothing", true);
    EXPECT_EQ(LastNavigation(), "about:blank");
    app->ShowMemberHelpByName(nullptr, "NoClass", "Clear", true);
    EXPECT_EQ(LastNavigation(), "about:blank");

    app->ShowHtmlText(nullptr, "<p>said</p>");
    std::string text = LastNavigation();
    EXPECT_NE(ReadAll(text).find("<p>said</p>"), std::string::npos);
    app->ShowHtmlText(nullptr, "");
    // An empty text leads to the empty page and not to a file with an empty body.
    EXPECT_EQ(LastNavigation(), "about:blank");
    app->ShowHtmlText(nullptr, "<p>last</p>");
    std::string last = LastNavigation();
    // The file must be there before the window closes, or its absence afterwards would prove
    // nothing.
    ASSERT_TRUE(Exists(last));
    CloseWindow();
    EXPECT_FALSE(Exists(last)) << "no page is left after the IDE";
}

TEST_F(HelpPaneTest, TheHelpBarCopiesSavesAndMailsOnlyLocalPages)
{
    WriteAll(docs + "index.htm", "<html>the index</html>");
    // A known text is put in first, so a refused copy shows as the clipboard being unchanged.
    SClipboard::SetText("before");

    // A remote page is not read.
    pane.url = L"http://localhost/index.htm";
    // Copy takes the page from the address the browser reports, which is why the test sets only
    // that address and navigates nowhere.
    app->OnCommand(5454);
    EXPECT_EQ(Text(SClipboard::GetText()), "before");
    // Nor a local file outside the documentation.
    std::string outside = testpaths::TempDir() + "outside.htm";
    WriteAll(outside, "<html>outside</html>");
    pane.url = std::wstring(L"file:///") + std::wstring(outside.begin(), outside.end());
    app->OnCommand(5454);
    EXPECT_EQ(Text(SClipboard::GetText()), "before");

    std::string url = Text(HelpFolderUrl(docs.c_str())) + "index.htm";
    pane.url = std::wstring(url.begin(), url.end());
    app->OnCommand(5454);
    // The clipboard receives the page's source, tags included.
    EXPECT_EQ(Text(SClipboard::GetText()), "<html>the index</html>");

    selectorfakes::Install();
    std::string saved = testpaths::TempDir() + "saved-help.htm";
    SDisk().DeleteFile(saved.c_str());
    // The explicit zero, with the string's own terminator behind it, ends the list of chosen files
    // after this one path.
    selectorfakes::g_fake.fileBuffer = saved + std::string(1, '\0');
    app->OnCommand(5455);
    selectorfakes::Remove();
    EXPECT_EQ(ReadAll(saved), "<html>the index</html>");
    // The length is given because the filter contains zeros, and a plain literal would stop at the
    // first. The 12 characters are "Html" and a zero, "*.htm" and a zero, and the final zero.
    EXPECT_EQ(selectorfakes::g_fake.seenFilter, std::string("Html\0*.htm\0\0", 12));

    g_mailAnswer = false;
    app->OnCommand(5457);
    ASSERT_EQ(g_mails.size(), 1u);
    // The attachment is the local path worked out from the address, not the address itself.
    EXPECT_EQ(g_mails[0], "Mivoka|" + docs + "index.htm");
    // This being the first box also shows that the refused copies and the save put up none.
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "No mail program is available.");

    // A page this IDE wrote may be copied too.
    app->ShowHtmlText(nullptr, "<p>made here</p>");
    std::string page = Text(app->GetHelpBrowser()->GetPageFile());
    // Written with the path's backslashes left in, so the comparison with the pane's own file must
    // work for that spelling as well.
    std::string pageUrl = "file:///" + page;
    pane.url = std::wstring(pageUrl.begin(), pageUrl.end());
    app->OnCommand(5454);
    EXPECT_NE(Text(SClipboard::GetText()).find("<p>made here</p>"), std::string::npos);

    // Help opens the index in the system's browser, or says it is missing.
    app->OnCommand(5401);
    ASSERT_EQ(g_started.size(), 1u);
    // Nothing follows the bar: the page is started without arguments.
    EXPECT_EQ(g_started[0], docs + "index.htm|");
    SDisk().DeleteFile((docs + "index.htm").c_str());
    app->OnCommand(5401);
    // The count stays at one, so a missing index leads to the box alone and no start is attempted.
    EXPECT_EQ(g_started.size(), 1u);
    ASSERT_EQ(g_boxes.size(), 2u);
    EXPECT_EQ(g_boxes[1], "The help pages are not installed.");
}
