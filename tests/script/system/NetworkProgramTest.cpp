// AppCom and HttpServer through the engine: a send to itself, and a folder
// served to curl while the thread's loop delivers the socket notices.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../../sdk/system/sockets/PeerProcess.h"
#include "ProgramTestSupport.h"
#include "SdkStartup.h"

using namespace scripthost;

namespace {

class NetworkProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, true, false, false);
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\network")) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
    }

    void TearDown() override
    {
        host.Stop();
        UninitSdk();
    }

    SValue Call(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got;
    }

    scripthost::ScriptHost host;
};

TEST_F(NetworkProgramTest, AppComDeliversToItselfBeforeSendReturns)
{
    EXPECT_STREQ(Call("AppComToItself").GetString().GetBuffer(), "0|1||1|hello:4294967295:1|1|:7:1|1");
    EXPECT_STREQ(Call("AppComSourceIsItself").GetString().GetBuffer(), "x:1:1");
}

// The second AppCom is made on a Thread's worker: a send to it waits until
// the worker's loop has handled it, and the worker's answer reaches the
// sender while that send still waits. Once the worker has ended and deleted
// its AppCom, sends to that id fail.
TEST_F(NetworkProgramTest, AppComBetweenTwoThreads)
{
    ASSERT_EQ(Call("StartWorker").GetInteger(), 1);
    int64_t farId = 0;
    peers::PumpUntil([&] { return (farId = Call("FarId").GetInteger()) != 0; }, 5000);
    ASSERT_NE(farId, 0);
    HWND farWindow = (HWND)(intptr_t)farId;
    DWORD farThread = GetWindowThreadProcessId(farWindow, nullptr);
    EXPECT_NE(farThread, 0u);
    EXPECT_NE(farThread, GetCurrentThreadId()) << "the worker's window";
    EXPECT_STREQ(Call("TalkToWorker").GetString().GetBuffer(), "1|back pong ping:42|ping:41:1|1|back pong :0")
        << host.Errors();
    EXPECT_STREQ(Call("StopWorker").GetString().GetBuffer(), "10") << host.Errors();
    EXPECT_FALSE(IsWindow(farWindow));
}

TEST_F(NetworkProgramTest, HttpServerServesAFolderToCurl)
{
    std::string root = testpaths::TempDir() + "served\\";
    CreateDirectoryA(root.c_str(), nullptr);
    {
        std::ofstream out(root + "index.htm", std::ios::binary);
        out << "<p>served</p>";
    }
    int port = (int)Call("Serve", {Text(root.c_str()), Int(0)}).GetInteger();
    ASSERT_GT(port, 0);
    std::string fetched = testpaths::TempDir() + "served.out";
    DeleteFileA(fetched.c_str());
    peers::Peer curl;
    ASSERT_TRUE(curl.Start("run", {"/usr/bin/curl", "-s", "-o", peers::UnixPath(fetched),
                                   "http://127.0.0.1:" + std::to_string(port) + "/",
                                   "OUT=" + peers::UnixPath(fetched), "OUT=" + peers::UnixPath(root + "index.htm")}));
    std::vector<std::string> log;
    ASSERT_TRUE(curl.WaitLog(&log, 30000));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "0");
    EXPECT_EQ(log[1], log[2]);
    EXPECT_STREQ(Call("Queries").GetString().GetBuffer(), "1|GET / HTTP/1.1");

    // A refusing handler: every request gets the 500 text.
    EXPECT_EQ(Call("StopServing").GetInteger(), 0);
    port = (int)Call("Serve", {Text(root.c_str()), Int(1)}).GetInteger();
    ASSERT_GT(port, 0);
    peers::Peer raw;
    std::string request = "GET / HTTP/1.1\r\n\r\n";
    std::string hex;
    for (unsigned char c : request) {
        static const char digits[] = "0123456789abcdef";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    ASSERT_TRUE(raw.Start("client", {std::to_string(port), "send:" + hex, "recvall"}));
    log.clear();
    ASSERT_TRUE(raw.WaitLog(&log, 20000));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "485454502f312e302035303020536572766572204572726f72");  // HTTP/1.0 500 Server Error
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// The target as sent, decoded once to the file's wide name: what a browser
// asks for reaches the file, and what would leave the folder does not.
TEST_F(NetworkProgramTest, HttpServerDecodesTargetsForCurl)
{
    std::string root = testpaths::TempDir() + "decoded\\";
    CreateDirectoryA(root.c_str(), nullptr);
    CreateDirectoryA((testpaths::TempDir() + "outside").c_str(), nullptr);
    struct File {
        std::wstring name;
        std::string bytes;
    } files[] = {
        {L"index.htm", "<p>home</p>"}, {L"my page.htm", "spaced"}, {L"caf\u00e9.htm", "accented"},
        {L"100%.txt", "percent"},      {L"a+b.txt", "plus"},       {L"..\\outside\\x", "outside"},
    };
    std::wstring wideRoot(root.begin(), root.end());
    for (const File& file : files) {
        HANDLE handle = CreateFileW((wideRoot + file.name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(handle, file.bytes.data(), (DWORD)file.bytes.size(), &written, nullptr);
        CloseHandle(handle);
    }
    int port = (int)Call("Serve", {Text(root.c_str()), Int(0)}).GetInteger();
    ASSERT_GT(port, 0);
    std::string url = "http://127.0.0.1:" + std::to_string(port);
    std::string fetched = testpaths::TempDir() + "decoded.out";
    struct Case {
        const char* target;
        const char* file;  // the file whose bytes come, null for a 404
    } cases[] = {
        {"/my%20page.htm", "my page.htm"}, {"/index.htm?x=1", "index.htm"}, {"/?x=1", "index.htm"},
        {"/caf%C3%A9.htm", "caf\xe9.htm"}, {"/100%25.txt", "100%.txt"},   {"/a+b.txt", "a+b.txt"},
        {"/../outside/x", nullptr},        {"/..\\outside\\x", nullptr}, {"/..%2foutside/x", nullptr},
        {"/%2e%2e/outside/x", nullptr},    {"/%2E%2E%5Coutside%5Cx", nullptr}, {"/%252e%252e/x", nullptr},
        {"/%00.htm", nullptr},             {"/a%0d.htm", nullptr},          {"/%zz", nullptr},
        {"/c%3a%5cx", nullptr},            {"/con", nullptr},               {"/index.htm::$DATA", nullptr},
    };
    for (const Case& c : cases) {
        DeleteFileA(fetched.c_str());
        std::vector<std::string> args = {"/usr/bin/curl", "-s", "--path-as-is", "-o", peers::UnixPath(fetched),
                                          url + c.target, "OUT=" + peers::UnixPath(fetched)};
        if (c.file)
            args.push_back("OUT=" + peers::UnixPath(root + c.file));
        peers::Peer curl;
        ASSERT_TRUE(curl.Start("run", args));
        std::vector<std::string> log;
        ASSERT_TRUE(curl.WaitLog(&log, 30000)) << c.target;
        if (c.file) {
            ASSERT_EQ(log.size(), 3u) << c.target;
            EXPECT_EQ(log[0], "0") << c.target;
            EXPECT_NE(log[1], "missing") << c.target;
            EXPECT_EQ(log[1], log[2]) << c.target;
            continue;
        }
        // A 404 has no line end, which curl takes for no answer: nothing
        // written. The raw bytes are the 404 and nothing else.
        ASSERT_EQ(log.size(), 2u) << c.target;
        EXPECT_NE(log[0], "0") << c.target;
        EXPECT_EQ(log[1], "missing") << c.target;
        peers::Peer raw;
        ASSERT_TRUE(raw.Start("client", {std::to_string(port),
                                         "send:" + Hex(std::string("GET ") + c.target + " HTTP/1.1\r\n\r\n"),
                                         "recvall"}));
        log.clear();
        ASSERT_TRUE(raw.WaitLog(&log, 20000));
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], Hex("HTTP/1.1 404 Not Found")) << c.target;
    }
    // OnQuery saw each line as it came, escapes and query included.
    std::string queries = Call("Queries").GetString().GetBuffer();
    for (const Case& c : cases)
        EXPECT_NE(queries.find(std::string("|GET ") + c.target + " HTTP/1.1"), std::string::npos) << c.target;
}

}  // namespace
