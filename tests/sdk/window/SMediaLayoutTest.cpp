/*
 * Checks how tagged text becomes lines of styled runs, and how these are measured, aligned and
 * given pictures. Most tests go through one helper, which sets colours and area width before the
 * text and then parses it; a second helper turns the result back into a short string, so that
 * whole layouts can be compared in a table. Text that is only measured as plain takes another path
 * and produces no lines. The remaining tests look at line heights, run positions, the picture
 * cache and the time that very large or broken input takes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ImageFixtures.h"
#include "MemoryPackage.h"
#include "SMediaLayout.h"

namespace {

// The two colours differ from each other and from those in the tagged texts, so that Describe can
// tell a tag's colour from a default one.
const Gdiplus::ARGB kText = 0xFE010203u;
const Gdiplus::ARGB kLink = 0xFE040506u;

// The runs of a laid-out text, one line per "|", each run written as its
// text with flags: b bold, i italic, u underline, k link, and #AARRGGBB when
// its colour is not the text colour; e.g. "a b:b|#FEFF0000:x".
std::string Describe(const SMediaLayout& layout)
{
    std::string out;
    for (int l = 0; l < layout.GetLineCount(); ++l) {
        if (l > 0)
            out += "|";
        const SMediaLayout::Line* line = layout.GetLine(l);
        for (size_t r = 0; r < line->runs.size(); ++r) {
            const SMediaLayout::Run& run = *line->runs[r];
            // Runs are parted by one space, which adds to any space in the text itself: a run "
            // end" after another run shows two spaces.
            if (r > 0)
                out += " ";
            std::string flags;
            if (run.font.lfWeight == 700)
                flags += "b";
            if (run.font.lfItalic)
                flags += "i";
            if (run.font.lfUnderline)
                flags += "u";
            if (run.link)
                flags += "k";
            if (run.image)
                flags += "g";
            // A link in its default colour shows only k; its colour is written out just when a tag
            // changed it.
            if (run.color != kText && run.color != kLink) {
                char color[16];
                snprintf(color, sizeof color, "#%08X", unsigned(run.color));
                flags += color;
            }
            // A picture run still covers the file name in the text, so the name is printed and
            // only the g shows that a picture was found.
            out += layout.GetText().Mid(run.start, run.length).GetBuffer();
            if (!flags.empty())
                out += ":" + flags;
        }
    }
    return out;
}

// Expects an alignment or a package to be set by the caller beforehand. The width of 400 is what
// the placement test calculates with.
void Lay(SMediaLayout& layout, const char* text)
{
    layout.SetTextColor(kText);
    layout.SetLinkColor(kLink);
    layout.SetAreaWidth(400);
    layout.SetText(text);
    layout.Parse();
}

// Styles nest by count: in "<b><B>a</b>b</B>c" the first closing tag leaves b bold, and a closing
// tag too many does nothing. A colour has its alpha last, so 00FF0080 becomes #8000FF00; without
// alpha, or with FF, it gets FE. Colours that cannot be read turn black, and each closing tag
// returns to the colour before. A tag cut by a line break stays text. One break at the end adds no
// line, while two give "A||", three lines in all.
TEST(SMediaLayout, TaggedTextsParseIntoStyledRuns)
{
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"x<B>y</B></B>z", "x y:b z"},
        {"<b><B>a</b>b</B>c", "a:b b:b c"},
        {"<I>it</I><U>un</U>", "it:i un:u"},
        {"<#FF0000>red</#>back", "red:#FEFF0000 back"},
        {"<#00FF0080>half", "half:#8000FF00"},
        {"<#0000FFFF>full", "full:#FE0000FF"},
        {"<#GG0000>bad", "bad:#FE000000"},
        {"<#F>short", "short:#FE000000"},
        {"</#>stays", "stays"},
        {"<#FF0000><#00FF00>g</#>r</#></#>t", "g:#FE00FF00 r:#FEFF0000 t"},
        {"<LINK>go</LINK>", "go:uk"},
        {"<link><b>x</link>y", "x:buk y:b"},
        {"a <tag> b", "a <tag> b"},
        {"a > b <B>c", "a > b <B>c"},
        {"a<\r\n>b", "a<|>b"},
        {"A\r\n\r\nB", "A||B"},
        {"A\r\n", "A"},
        {"A\r\n\r\n", "A||"},
        {"A\n\rB\rC", "A||B|C"},
        {"<B>two\r\nlines</B> end", "two:b|lines:b  end"},
        {"<IMG>pic.png</IMG>", "pic.png"},
        {"<<B>>", "<<B>>"},
        {"<<B>x>", "<<B>x>"},
    };
    for (const Case& c : cases) {
        SMediaLayout layout;
        Lay(layout, c.text);
        EXPECT_EQ(Describe(layout), c.want) << "text: " << c.text;
    }
}

TEST(SMediaLayout, EmptyLinesKeepTheFontHeight)
{
    SMediaLayout layout;
    Lay(layout, "");
    ASSERT_EQ(layout.GetLineCount(), 1);
    int fontHeight = layout.GetLineHeight(0);
    EXPECT_GT(fontHeight, 0);
    EXPECT_EQ(layout.GetTextWidth(), 0);
    EXPECT_EQ(layout.GetTextHeight(), fontHeight);
    // The same layout is parsed again; 3 lines and not 4 show that the line of the earlier text is
    // gone.
    Lay(layout, "A\r\n\r\nB");
    ASSERT_EQ(layout.GetLineCount(), 3);
    EXPECT_EQ(layout.GetLineHeight(1), fontHeight);
    EXPECT_EQ(layout.GetLineWidth(1), 0);
    EXPECT_GT(layout.GetLineWidth(0), 0);
    EXPECT_EQ(layout.GetTextHeight(),
              layout.GetLineHeight(0) + fontHeight + layout.GetLineHeight(2));
    // An index past the last line gives 0.
    EXPECT_EQ(layout.GetLineHeight(7), 0);
}

// Alignment is 0 for left, 1 for centre and 2 for right, and the highest found on a line wins. A
// line without any such tag keeps -1 even when the control's own flags are 2. Tags span line
// breaks, but each line is judged by its own runs.
TEST(SMediaLayout, LinesTakeTheStrongestAlignment)
{
    struct Case {
        const char* text;
        int flags;
        int align;  // of line 0
    } cases[] = {
        {"<CENTER>mid</CENTER> tail", 0, 1}, {"a <R>b</R> <C>c</C>", 0, 2},
        {"<L>left</L>", 2, 0},               {"none", 2, -1},
        {"<c>x\r\ny</c>", 0, 1},
    };
    for (const Case& c : cases) {
        SMediaLayout layout;
        layout.SetAlign(c.flags);
        Lay(layout, c.text);
        EXPECT_EQ(layout.GetLine(0)->align, c.align) << "text: " << c.text;
    }
}

TEST(SMediaLayout, RunsArePlacedByTheLineAlignment)
{
    SMediaLayout layout;
    Lay(layout, "<C>ab</C>cd\r\n<R>ef</R>gh\r\nij");
    const SMediaLayout::Line* centred = layout.GetLine(0);
    ASSERT_EQ(centred->runs.size(), 2u);
    // Compared as whole pixels, so rounding in the fractions does not matter.
    EXPECT_EQ(int(centred->runs[0]->rect.X), int(400 / 2.0 - centred->width / 2.0));
    EXPECT_FLOAT_EQ(centred->runs[1]->rect.X, centred->runs[0]->rect.X + centred->runs[0]->rect.Width);
    const SMediaLayout::Line* right = layout.GetLine(1);
    // The untagged "gh" moves with its line: the last run ends at the area width of 400, and "ef"
    // ends where "gh" begins.
    EXPECT_FLOAT_EQ(right->runs[1]->rect.X + right->runs[1]->rect.Width, 400);
    EXPECT_FLOAT_EQ(right->runs[0]->rect.X + right->runs[0]->rect.Width, right->runs[1]->rect.X);
    EXPECT_EQ(right->runs[0]->align, 2);
    EXPECT_FLOAT_EQ(layout.GetLine(2)->runs[0]->rect.X, 0);
    EXPECT_EQ(layout.GetTextWidth(), centred->width > right->width ? centred->width : right->width);
}

TEST(SMediaLayout, ImagesComeFromThePackage)
{
    // Declared before the layout, so that it is destroyed after the layout that points to it.
    MemoryPackage package;
    package.Put("image\\dot.png", SolidPng(7, 30, 0xFF00FF00u));
    package.Put("image\\broken.png", "not a picture");
    SMediaLayout layout;
    layout.SetResource(&package);
    // The tag names the bare file, while the package holds it under "image\". A broken or missing
    // picture leaves its name as plain text.
    Lay(layout, "<IMG>dot.png</IMG> <IMG>DOT.png</IMG><IMG>broken.png</IMG><IMG>none</IMG>");
    EXPECT_EQ(Describe(layout), "dot.png:g   DOT.png:g broken.png none");
    const SMediaLayout::Line* line = layout.GetLine(0);
    EXPECT_EQ(line->runs[0]->image, line->runs[2]->image) << "one cached picture, names without case";
    EXPECT_FLOAT_EQ(line->runs[0]->rect.Width, 7);
    EXPECT_GE(line->height, 30);
}

TEST(SMediaLayout, ManyTagsAndBrokenTextStayFast)
{
    std::string many;
    for (int i = 0; i < 10000; ++i)
        many += (i % 3 == 0) ? "<B>x" : (i % 3 == 1 ? "</B><#12345678>" : "<zz>");
    // Looking for the end of the tag anew from every '<' would cost about 20000 * 20000 = 400
    // million steps. The text before it leaves thousands of colour tags open, and the last one is
    // a line break per byte.
    std::string unbalanced(20000, '<');
    unbalanced += std::string(20000, '>');
    for (const std::string& text : {many, unbalanced, std::string(50000, '\n')}) {
        // The steady clock is not moved by changes of the system time.
        auto start = std::chrono::steady_clock::now();
        SMediaLayout layout;
        Lay(layout, text.c_str());
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(layout.GetLineCount(), 1);
        EXPECT_LT(seconds, 20.0) << text.size() << " bytes";
    }
}

TEST(SMediaLayout, PlainTextMeasuresAsOneBlock)
{
    SMediaLayout layout;
    layout.SetText("one line");
    layout.MeasurePlain();
    int single = layout.GetTextHeight();
    EXPECT_GT(layout.GetTextWidth(), 1);
    layout.SetText("one line\r\ntwo lines");
    layout.MeasurePlain();
    EXPECT_GT(layout.GetTextHeight(), single);
    EXPECT_EQ(layout.GetLineCount(), 0);
    layout.SetText("a long line of words that wraps");
    layout.SetWrapping(true);
    layout.SetAreaWidth(40);
    layout.MeasurePlain();
    EXPECT_GT(layout.GetTextHeight(), single);
    // One pixel above the area width of 40 is allowed.
    EXPECT_LE(layout.GetTextWidth(), 41);
}

}  // namespace
