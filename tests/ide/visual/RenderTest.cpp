// The text renderings of loaded routines, breakpoint offsets and the names
// that the model refuses or makes.
#include <gtest/gtest.h>

#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "SFileMem.h"
#include "TestPaths.h"
#include "VisualTestSupport.h"
#include "VisualText.h"

using namespace visualtest;

namespace {

// Turns a null buffer into an empty string, because constructing std::string from a null pointer
// is undefined. The result is a copy and outlives the local SString.
std::string Text(PVisualRou* routine, int mode)
{
    SString text = routine->GetText(false, 1, mode, false, false, nullptr);
    return text.GetBuffer() ? text.GetBuffer() : "";
}

}  // namespace

// Renders one routine in three modes. It holds a disabled else inside an enabled if, and a
// disabled while with its own end, so that both a branch and a whole block have to vanish from the
// plain and HTML texts.
TEST(VisualRender, ModesLeaveOutDisabledLinesAndEscapeHtml)
{
    LoadedModel model("render", Fixture("oneclass.src") +
                      "function Main.Run(Integer pA)\r\n{\r\n\tString s new\r\n\t// User\r\n"
                      "\tif pA<2\r\n\t\ts=\"a <b>\"\r\n\t//-else\r\n\t\t//+s=\"c\"\r\n\tend\r\n"
                      "\tpA=Global.OK\r\n\t//-while pA>0\r\n\t\t//+pA--\r\n\t//-end\r\n"
                      "\tbreak\r\n}\r\n");
    ASSERT_TRUE(model.loaded);
    PVisualRou* routine = model.Routine("Run");
    ASSERT_NE(routine, nullptr);
    // A break outside any loop or case writes nothing, the source included;
    // the end of a chain follows its head's flag.
    EXPECT_EQ(Text(routine, VTM_SOURCE),
              "\tif pA<2\r\n\t\ts=\"a <b>\"\r\n\t//-else\r\n\t\t//+s=\"c\"\r\n\tend\r\n"
              "\tpA=Global.OK\r\n\t//-while pA>0\r\n\t\t//+pA--\r\n\t//-end");
    // The "//+" lines go too although they are not disabled themselves, since their parent is.
    // Assignments gain blanks around the sign, the condition does not, and Global.OK shortens to
    // OK.
    EXPECT_EQ(Text(routine, VTM_PLAIN), "\tif pA<2\r\n\t\ts = \"a <b>\"\r\n\tend\r\n\tpA = OK");
    // A tab becomes four &nbsp;, and <br> stands between lines but not after the last.
    EXPECT_EQ(Text(routine, VTM_HTML),
              "&nbsp;&nbsp;&nbsp;&nbsp;<font color=#0000FF>if</font> pA&lt;2<br>\r\n"
              "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;s&nbsp;=&nbsp;"
              "<font color=#808080>\"a&nbsp;&lt;b&gt;\"</font><br>\r\n"
              "&nbsp;&nbsp;&nbsp;&nbsp;<font color=#0000FF>end</font><br>\r\n"
              "&nbsp;&nbsp;&nbsp;&nbsp;pA&nbsp;=&nbsp;<font color=#800080>OK</font>");
}

TEST(VisualRender, BreakpointOffsetsAreTheLinesOfTheGeneratedFile)
{
    LoadedModel model("breakpoints", Fixture("oneclass.src") +
                      "function Main.Run(Integer pA)\r\n{\r\n\t// User\r\n\tpA=1\r\n\tif pA>0\r\n"
                      "\t\tpA=2\r\n\tend\r\n\tpA=3\r\n}\r\n");
    ASSERT_TRUE(model.loaded);
    PVisualRou* routine = model.Routine("Run");
    ASSERT_NE(routine, nullptr);
    // Three top-level nodes: pA=1, the if and pA=3. The line pA=2 is not counted, being child 0 of
    // the if.
    ASSERT_EQ(routine->GetCodeCount(), 3);
    routine->GetCodeAt(1)->GetChild(0)->SetBreakpoint(true);
    routine->GetCodeAt(2)->SetBreakpoint(true);
    SFileMem out;
    out.New(0);
    SArray<int> offsets;
    // The list begins with this 0, so the two breakpoints land at indexes 1 and 2 and the count is
    // 3.
    offsets.Add(0);
    model.Visual().GenerateSource(&out, &offsets);
    ASSERT_EQ(offsets.GetCount(), 3);
    const std::string text(out.GetData(), size_t(out.GetSize()));
    // An offset points at the start of the line, before its tabs; the 6 characters are two tabs
    // and "pA=2".
    EXPECT_EQ(text.compare(size_t(offsets.Get(1)), 6, "\t\tpA=2"), 0);
    EXPECT_EQ(text.compare(size_t(offsets.Get(2)), 5, "\tpA=3"), 0);
    SArray<int> lines;
    PVisual::OffsetsToLines(out, offsets, &lines);
    // The leading 0 yields no line, so here the breakpoints are at indexes 0 and 1.
    ASSERT_EQ(lines.GetCount(), 2);
    std::string second;
    size_t at = 0;
    for (int line = 1; line < lines.Get(1); ++line)
        at = text.find('\n', at) + 1;
    EXPECT_EQ(text.compare(at, 5, "\tpA=3"), 0);
    // The "end" line lies between pA=2 and pA=3, hence a distance of two.
    EXPECT_EQ(lines.Get(1), lines.Get(0) + 2);
}

TEST(VisualRender, NamesAreNormalisedOrRefused)
{
    LoadedModel model("names", Fixture("oneclass.src") + "");
    ASSERT_TRUE(model.loaded);
    PVisual& visual = model.Visual();
    PVisualDlg* dlg = visual.GetClass(0);
    struct Case
    {
        SString got;
        const char* want;  // empty: refused
    };
    // Constant names are trimmed, put in capitals and lose the underscore; function names keep one
    // leading capital, so "AB" gives "Ab". Event names get the prefix "On" corrected but keep the
    // rest, so "ONCLICK" gives "OnCLICK". The flag of NormalizeObjectName matters: m_cButton is a
    // valid result with true and refused with false.
    const Case cases[] = {
        {dlg->NormalizeObjectName(" x ", false), "m_x"},
        {dlg->NormalizeObjectName("cButton", true), "m_cButton"},
        {dlg->NormalizeObjectName("m_cButton", false), ""},
        {dlg->NormalizeConstantName(" max "), "MAX"},
        {dlg->NormalizeConstantName("id_max"), "IDMAX"},
        {dlg->NormalizeConstantName("1A"), ""},
        {dlg->NormalizeFunctionName("AB"), "Ab"},
        {dlg->NormalizeFunctionName("sum"), "Sum"},
        {dlg->NormalizeFunctionName("StrToInt"), ""},
        {dlg->NormalizeEventName("ONCLICK"), "OnCLICK"},
        {dlg->NormalizeEventName("Click"), "OnClick"},
        {dlg->MakeConstantName(), "CONSTANT"},
        {dlg->MakeFunctionName(), "Function1"},
        {dlg->MakeEventName(), "OnEvent1"},
    };
    // A refused name may arrive as a null buffer, which is compared as an empty string.
    for (const Case& c : cases)
        EXPECT_STREQ(c.got.GetBuffer() ? c.got.GetBuffer() : "", c.want) << c.want;
    EXPECT_TRUE(visual.IsReservedName("Constructor"));
    EXPECT_TRUE(visual.IsReservedName("m_dlg"));
    EXPECT_TRUE(visual.IsReservedName("_x"));
    EXPECT_TRUE(visual.IsReservedName("Button"));
    EXPECT_TRUE(visual.IsReservedName("Main"));
    // The check respects case: "Constructor" is reserved, "constructor" is free.
    EXPECT_FALSE(visual.IsReservedName("constructor"));
    EXPECT_EQ(dlg->GetFreeNumber(), 2u);
    // 65534 is FFFE in hexadecimal, padded to eight digits; the identifier uses small letters, the
    // value capitals.
    EXPECT_EQ(NumberIdentifier(65534), "_0000fffe");
    EXPECT_EQ(NumberValue(65534), "0x0000FFFE");
}
