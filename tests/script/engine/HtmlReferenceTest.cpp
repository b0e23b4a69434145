// The HTML reference page of a class whose members skip a kind: the kinds
// it has are written and the page is finished.
#include <gtest/gtest.h>

#include <string>

#include "EngineTestSupport.h"
#include "SFileMem.h"

#if MIVOKA_DIAGNOSTIC

using namespace enginetest;

namespace {

class HtmlReferenceTest : public EngineTest {};

// Methods and message handlers without events: the handlers follow the
// methods after one break, and the page ends with its foot.
TEST_F(HtmlReferenceTest, AClassWithoutEventsStillGetsAFinishedPage)
{
    PObjectDefinition* worker = AddSourceClass("Worker");
    ASSERT_TRUE(AddUserRow(worker, ROW_FUNCTION, "Run", TYPE_VOID, {}));
    ASSERT_TRUE(AddUserRow(worker, ROW_MESSAGE, "Timer.OnTick", TYPE_VOID, {TYPE_INTEGER}));
    ASSERT_TRUE(AddUserRow(worker, ROW_MESSAGE, "Button.OnClick", TYPE_VOID, {}));

    SFileMem page;
    ASSERT_TRUE(app->WriteHtmlReference(&page, true));
    std::string html(page.GetData(), page.GetSize());
    size_t run = html.find("<a href=\"Worker-Run.htm\"><img src=\"icon3.gif\"> Run()</a><br>\r\n");
    size_t click = html.find("<br><a href=\"Worker-Button.OnClick.htm\"><img src=\"icon4.gif\"> Button.OnClick()");
    size_t tick = html.find("<a href=\"Worker-Timer.OnTick.htm\"><img src=\"icon4.gif\"> Timer.OnTick(");
    ASSERT_NE(std::string::npos, run) << html;
    ASSERT_NE(std::string::npos, click) << html;
    ASSERT_NE(std::string::npos, tick) << html;
    EXPECT_LT(run, click);
    EXPECT_LT(click, tick) << "handlers in name order";
    EXPECT_EQ(std::string::npos, html.find("<br><a href=\"Worker-Timer")) << "one break between the kinds";
    EXPECT_NE(std::string::npos, html.find("<div class=\"foot\">"));
    EXPECT_EQ(html.size() - 18, html.rfind("</body>\r\n</html>\r\n")) << html;
}

}  // namespace

#endif
