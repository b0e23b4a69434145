// Copying source as HTML, forum markup and an image, and the insert-message
// dialog, with the fake host.
#include "EditorFixture.h"

#include <algorithm>
#include <fstream>

#include "PDlgCodeMessage.h"
#include "SImage.h"
#include "SListCtrl.h"
#include "SdkMessages.h"
#include "TestPaths.h"

using namespace editortest;

namespace {

// The text a browser shows for the HTML: tags dropped, entities decoded,
// line breaks only where a <br> stands; a no-break space reads as a space.
std::string HtmlText(const std::string& html)
{
    // A decoded sign is not read again, so &amp;lt; gives &lt; and not a bare <.
    static const struct {
        const char* entity;
        const char* text;
    } kEntities[] = {{"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    std::string text;
    // The loop has no step of its own: each branch moves i past the tag, line end, entity or
    // character it handled.
    for (size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            size_t close = html.find('>', i);
            if (html.compare(i, 4, "<br>") == 0)
                text += "\n";
            // A tag without a closing > swallows the rest of the text.
            i = close == std::string::npos ? html.size() : close + 1;
            continue;
        }
        // The exporter writes CR LF after its <br>, so counting both would double the line breaks.
        if (html[i] == '\r' || html[i] == '\n') {
            i++;
            continue;
        }
        bool decoded = false;
        for (const auto& e : kEntities) {
            size_t n = strlen(e.entity);
            // An entity cut short by the end of the text does not match, as compare takes no more
            // than what is left.
            if (html.compare(i, n, e.entity) == 0) {
                text += e.text;
                i += n;
                decoded = true;
                break;
            }
        }
        if (!decoded)
            text += html[i++];
    }
    return text;
}

// The tags of forum markup: a "[" with a "]" after it and no "[" between.
std::vector<std::string> ForumTags(const std::string& post)
{
    std::vector<std::string> tags;
    for (size_t i = 0; i < post.size(); i++) {
        if (post[i] != '[')
            continue;
        size_t close = post.find(']', i);
        // Without a ] further on, no later [ can be closed either.
        if (close == std::string::npos)
            break;
        std::string inside = post.substr(i + 1, close - i - 1);
        // In [[b]] the first [ gives "[b" and is passed over; the scan goes on one character later
        // and finds the tag b.
        if (inside.find('[') != std::string::npos)
            continue;
        tags.push_back(inside);
        // Goes on after the closing bracket, so the inside of a tag is not searched again.
        i = close;
    }
    return tags;
}

// Only the exporter's own tags, each closed in order.
bool OnlyOwnTagsBalanced(const std::string& post, std::string* why)
{
    // Names of the tags still open, the innermost last.
    std::vector<std::string> open;
    for (const std::string& tag : ForumTags(post)) {
        // Cuts off a value: color=#C00000 gives color. Without an = the whole tag is the name.
        std::string name = tag.substr(0, tag.find('='));
        // The empty check guards name[0] for a bare [], which then fails as a foreign tag.
        bool closing = !name.empty() && name[0] == '/';
        if (closing)
            name.erase(0, 1);
        if (name != "quote" && name != "color" && name != "b") {
            *why = "foreign tag [" + tag + "]";
            return false;
        }
        if (!closing) {
            open.push_back(name);
            continue;
        }
        // A closing tag must match the innermost open one: [b][quote][/b] fails at [/b], because
        // quote is still open.
        if (open.empty() || open.back() != name) {
            *why = "unbalanced [/" + name + "]";
            return false;
        }
        open.pop_back();
    }
    *why = open.empty() ? "" : "unclosed [" + open.back() + "]";
    return open.empty();
}

}  // namespace

TEST_F(EditorTest, HtmlCopyColoursWordsAndEscapesEveryPiece)
{
    // Words inside strings and comments keep out of the keyword colours: the quoted "if" stays
    // plain and the one in the comment takes the comment's green. A leading tab becomes four
    // &nbsp;, and the last line's <br> stands after the closing font tag.
    struct Case {
        const char* source;
        const char* want;
    } cases[] = {
        {"Ticker t = \"if [b]\" // if",
         "<font face=\"courier new\" style=\"font-size: 10pt\">\r\n"
         "<font color=#C00000>Ticker</font>&nbsp;t&nbsp;=&nbsp;&quot;if&nbsp;[b]&quot;&nbsp;"
         "<font color=#008000>//&nbsp;if</font>\r\n</font><br>\r\n"},
        {"if a<b & c\r\n\treturn nbsp\r\n",
         "<font face=\"courier new\" style=\"font-size: 10pt\">\r\n"
         "<font color=#0000FF>if</font>&nbsp;a&lt;b&nbsp;&amp;&nbsp;c<br>\r\n"
         "&nbsp;&nbsp;&nbsp;&nbsp;<font color=#0000FF>return</font>&nbsp;nbsp\r\n</font><br>\r\n"},
        {"", ""},
    };
    // The buffer is tested for null first, because a std::string must not be built from a null
    // pointer; null counts as empty text.
    for (const Case& c : cases)
        EXPECT_EQ(c.want, std::string(editor->ExportText(c.source, true).GetBuffer() ? editor->ExportText(c.source, true).GetBuffer() : ""))
            << c.source;
}

TEST_F(EditorTest, HtmlCopyReadsBackAsTheSourceText)
{
    const char* sources[] = {
        "a = \"<b>x</b>\" & b // <i>\"quoted\"</i>",
        "x = y > 3 && z < 4\r\nTicker t new\r\nname = \"&nbsp;\" // &lt;",
        "s = \"unterminated // not a comment",
    };
    for (const char* source : sources) {
        std::string html = editor->ExportText(source, true).GetBuffer();
        std::string want = source;
        // HtmlText gives one LF for a <br>, so CR LF in the source is reduced to LF too. The
        // search starts over each round and ends when no pair is left.
        for (size_t at; (at = want.find("\r\n")) != std::string::npos;)
            want.replace(at, 2, "\n");
        // The fragment ends with a line break of its own.
        EXPECT_EQ(want + "\n", HtmlText(html)) << source;
    }
}

// The HTML of sources with every sign that HTML treats specially, written
// beside their sources for Python's HTML parser (check_html.py), which must
// read back exactly the source text.
TEST_F(EditorTest, HtmlCopyIsWrittenForThePythonReader)
{
    const char* sources[] = {
        "a = \"<b>x</b>\" & b // <i>\"quoted\"</i>",
        "x = y > 3 && z < 4\r\n\tTicker t new\r\nname = \"&nbsp;\" // &lt; &amp;",
        "if a\r\n\t\tb = \"\x80 \xE9\" // caf\xE9 \xA0",
        "s = \"unterminated // not a comment\r\n\r\n  two  spaces  ",
    };
    for (size_t i = 0; i < sizeof sources / sizeof sources[0]; i++) {
        // A source and its HTML share a number, such as html-0.src and html-0.html, so the reader
        // can pair them.
        std::string base = testpaths::TempDir() + "html-" + std::to_string(i);
        SString html = editor->ExportText(sources[i], true);
        std::ofstream(base + ".html", std::ios::binary) << (html.GetBuffer() ? html.GetBuffer() : "");
        // Binary mode, or Windows would write each LF as CR LF and the file would no longer hold
        // the exact source.
        std::ofstream(base + ".src", std::ios::binary) << sources[i];
    }
}

TEST_F(EditorTest, ForumCopyHoldsOnlyItsOwnBalancedTags)
{
    // A [ from the source gets an empty [b][/b] pair behind it, so the source's [/quote] cannot
    // close the exporter's own tag. Of two blanks the first becomes a no-break space.
    EXPECT_EQ("[quote]x = \"[[b][/b]/quote]\"\xA0 [[b][/b]url=x]\xA0 [color=#008000]// [[b][/b]b][/color][/quote]\r\n",
              std::string(editor->ExportText("x = \"[/quote]\"  [url=x]  // [b]", false).GetBuffer()));
    // Three blanks become one no-break space and two blanks. The tab fills four columns, as two
    // pairs of no-break space and blank.
    EXPECT_EQ("[quote][color=#0000FF]if[/color] a\xA0  b\r\n\xA0 \xA0 [color=#C00000]Integer[/color] n[/quote]\r\n",
              std::string(editor->ExportText("if a   b\r\n\tInteger n", false).GetBuffer()));
    const char* sources[] = {
        "[/quote][url=http://x]click[/url]",
        "a = \"[/color]\" // [/quote] [quote]",
        "[[[b]]] [/b] [color=red]",
    };
    for (const char* source : sources) {
        std::string post = editor->ExportText(source, false).GetBuffer();
        std::string why;
        EXPECT_TRUE(OnlyOwnTagsBalanced(post, &why)) << source << ": " << why << " in " << post;
    }
}

TEST_F(EditorTest, ImageCopyCoversWholeLinesWithTabsExpanded)
{
    Load(*editor, {"\tab", "x", "y"});
    // The range reaches past the three lines; the height checked below shows that it is cut to
    // them.
    SImage* image = editor->RenderLinesToImage(0, 5);
    ASSERT_NE(nullptr, image);
    // The tabbed line is the longest: a tab at column 0 fills a whole tab width and two letters
    // follow. At a tab size of 4 that makes 6 characters, plus 4 fixed pixels.
    EXPECT_EQ(4 + editor->GetCharWidth() * (editor->GetTabSize() + 2), image->GetWidth());
    EXPECT_EQ(4 + editor->GetCharHeight() * 3, image->GetHeight());
    // The image belongs to the caller.
    delete image;
    // Neither range holds a line of the text, so there is no image. Null for 0, 0 shows that the
    // second number is not an included last line.
    EXPECT_EQ(nullptr, editor->RenderLinesToImage(3, 1));
    EXPECT_EQ(nullptr, editor->RenderLinesToImage(0, 0));

    EXPECT_FALSE(editor->CopyAsImage()) << "no selection";
    editor->SetSelection(1, 1, 0, 2);
    EXPECT_TRUE(editor->CopyAsImage());
}

TEST_F(EditorTest, ImageCopyRefusesAPictureTooLarge)
{
    Load(*editor, {std::string(40000, 'x')});
    // Only five characters are selected, but the copy takes whole lines, so all 40000 set the
    // picture's width.
    editor->SetSelection(0, 5, 0, 0);
    // Cleared so that the status text found below must come from this copy.
    host.calls.clear();
    EXPECT_FALSE(editor->CopyAsImage());
    EXPECT_NE(std::string::npos, host.Calls().find("SetStatusText(The selection is too large"));
}

// ---------------------------------------------------------------- insert message

TEST_F(EditorTest, MessageHandlerTextFollowsTheEventsReturnType)
{
    PObjectDefinition* ticker = app.FindDefinitionByName("Ticker");
    ASSERT_NE(nullptr, ticker);
    // The entry is what the event list shows, the text what goes into the source. An event without
    // a return type gets an empty body; the others return 0, an empty string or null to suit their
    // type.
    struct Case {
        const char* event;
        const char* entry;
        const char* text;
    } cases[] = {
        {"OnTick", "OnTick(Integer n, String s)", "message Main.Ticker.OnTick(Integer n, String s)\r\n{\r\n}\r\n"},
        {"OnCount", "Integer OnCount()", "message Integer Main.Ticker.OnCount()\r\n{\r\n\treturn 0\r\n}\r\n"},
        {"OnName", "String OnName()", "message String Main.Ticker.OnName()\r\n{\r\n\treturn \"\"\r\n}\r\n"},
        {"OnSelf", "Ticker OnSelf()", "message Ticker Main.Ticker.OnSelf()\r\n{\r\n\treturn null\r\n}\r\n"},
    };
    for (const Case& c : cases) {
        // Negative when there is no such event, so the row is checked before both calls use it.
        int row = ticker->FindFunction(c.event);
        ASSERT_GE(row, 0) << c.event;
        EXPECT_EQ(c.entry, std::string(PDlgCodeMessage::EventEntry(ticker, row).GetBuffer())) << c.event;
        EXPECT_EQ(c.text, std::string(PDlgCodeMessage::HandlerText("Main", ticker, row).GetBuffer())) << c.event;
    }
}

namespace {

// A timer callback has no parameter for the caller's own data, so the dialog and the class names
// found pass through globals.
PDlgCodeMessage* g_dialog = nullptr;
std::vector<std::string> g_classes;

// Runs inside the dialog's modal loop: picks the class Ticker, then
// double-clicks its event OnCount.
void CALLBACK PickEvent(HWND, UINT, UINT_PTR id, DWORD)
{
    // Stopped first, since the timer would otherwise fire again every 200 ms while the dialog's
    // loop runs.
    KillTimer(nullptr, id);
    SListCtrl& classes = g_dialog->GetClassList();
    for (int i = 0; i < classes.GetCount(); i++)
        g_classes.push_back(classes.GetItemText(i).GetBuffer());
    int ticker = classes.FindStringExact(-1, "Ticker");
    classes.SetSelection(ticker);
    // SendMessage returns once the dialog has handled this, so the events of Ticker can be looked
    // up right after it.
    g_dialog->SendMessage(SCM_LIST + 2, reinterpret_cast<WPARAM>(&classes), 0);
    SListCtrl& events = g_dialog->GetEventList();
    int index = events.FindStringExact(-1, "Integer OnCount()");
    events.SetSelection(index);
    RECT item = {};
    events.GetItemRect(index, &item);
    // The click point is packed into the LPARAM, 5 pixels right of and 2 below the item's corner,
    // so it falls inside the item.
    events.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(item.left + 5, item.top + 2));
}

}  // namespace

TEST_F(EditorTest, DoubleClickOnAnEventEndsTheDialogWithItsHandler)
{
    PDlgCodeMessage dialog(&host, "Main");
    g_dialog = &dialog;
    g_classes.clear();
    // Set before Run, which blocks until the dialog ends; the modal loop itself delivers the
    // timer. Without a window Windows picks the id and passes it to PickEvent.
    SetTimer(nullptr, 0, 200, PickEvent);
    EXPECT_EQ(0, dialog.Run(editor->GetHandle()));
    EXPECT_EQ("message Integer Main.Ticker.OnCount()\r\n{\r\n\treturn 0\r\n}\r\n",
              std::string(dialog.GetText().GetBuffer()));
    ASSERT_FALSE(g_classes.empty());
    // The class list offers Ticker, which has events, but not the plain type Integer, and it is in
    // string order.
    EXPECT_NE(g_classes.end(), std::find(g_classes.begin(), g_classes.end(), "Ticker"));
    EXPECT_EQ(g_classes.end(), std::find(g_classes.begin(), g_classes.end(), "Integer"));
    EXPECT_TRUE(std::is_sorted(g_classes.begin(), g_classes.end()));
}

TEST_F(EditorTest, InsertMessageNeedsAnObjectAndBuildTextNeedsASelection)
{
    Load(*editor, {"a = 1"});
    // With no object to take a message for, the lines stay as they were.
    editor->InsertMessage();
    EXPECT_EQ("a = 1", Joined(LinesOf(*editor)));

    PDlgCodeMessage dialog(&host, "Main");
    // The dialog was never run, so no event is selected and there is nothing to build a handler
    // from.
    EXPECT_FALSE(dialog.BuildText());
}
