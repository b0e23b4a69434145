// The browser host's title and content readers against the HTTP peer: the
// title comes from the page's first 1,000 bytes only, and the reader stops
// the transfer once those are in.
// Winsock must come before windows.h.
#include <winsock2.h>

#include "SBrowserCtrl.h"

#include <gtest/gtest.h>

#include <string>

#include "NetworkPeers.h"

using netpeers::HttpPeer;

namespace {

class BrowserTitle : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        peer = new HttpPeer;
        ASSERT_TRUE(peer->Start());
    }
    static void TearDownTestSuite()
    {
        delete peer;
        peer = nullptr;
    }

    static std::string Title(const std::string& url)
    {
        SString title = SBrowserCtrl::GetTitleOf(url.c_str());
        return title.GetBuffer() ? title.GetBuffer() : "";
    }

    static HttpPeer* peer;
};

HttpPeer* BrowserTitle::peer = nullptr;

}  // namespace

TEST_F(BrowserTitle, ComesFromTheFirstThousandBytes)
{
    std::string large = "<html><head><Title>\tA large page </TITLE></head><body>" + std::string(2 * 1024 * 1024, 'x');
    struct Case {
        const char* name;
        std::string page;
        const char* want;
    } cases[] = {
        {"large.htm", large, "A large page"},
        {"backwards.htm", "<p></title> early</p><title>Second</title>", "Second"},
        {"late.htm", std::string(1001, ' ') + "<title>Too late</title>", ""},
        {"cut.htm", std::string(990, ' ') + "<title>Cut</title>", ""},
        {"none.htm", "<html>no title</html>", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(peer->Put(c.name, c.page));
        DWORD start = GetTickCount();
        EXPECT_EQ(Title(peer->Url(std::string("/file/") + c.name)), c.want) << c.name;
        EXPECT_LT(GetTickCount() - start, 10000u) << c.name;
    }
    EXPECT_EQ(Title(peer->Url("/status/404")), "");
    EXPECT_EQ(Title(""), "");
}
