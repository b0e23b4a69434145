// Winsock must come before windows.h.
#include <winsock2.h>

#include "SHttpServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ByteMutation.h"
#include "LocalPair.h"
#include "PeerProcess.h"

using peers::Peer;
using peers::PumpUntil;

namespace {

// Checks SHttpServer by writing files into a temporary web root, sending exact bytes from a
// separate peer process and comparing the whole reply in hex. The server works through messages on
// the test's own thread, so it answers only while a wait such as WaitLog or PumpUntil pumps them;
// a plain blocking wait would stall it. The fixture prepares the root, a sibling folder outside it
// and a listening server that records request lines, while one test calls the path resolver
// directly without a socket.
std::string Folder(const char* name)
{
    std::string path = testpaths::TempDir() + "http\\" + name + "\\";
    CreateDirectoryA((testpaths::TempDir() + "http").c_str(), nullptr);
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

// Inside this namespace the name hides the Win32 function, which is why the wide version below has
// to call ::WriteFile.
void WriteFile(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps each \n as one byte; text mode would write \r\n and upset the expected
    // lengths and contents.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A file by its wide name, for names beyond the 8-bit text.
void WriteWideFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(file);
}

// Stands in for the server's owner: it keeps each request line it is shown and can turn requests
// down through refuse.
struct Server : SHttpServer {
    bool refuse = false;
    std::vector<std::string> lines;
    bool OnRequest(const char* line, SString& answer) override
    {
        // Recorded before the decision, so a refused request leaves its line too.
        lines.push_back(line);
        return !refuse;
    }
};

class HttpServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = Folder("www");
        WriteFile(root + "index.htm", "<p>home</p>");
        WriteFile(root + "a.css", "body{}");
        // The explicit length 5 carries the zero byte in the middle; built from the bare literal
        // the string would end after "ab".
        WriteFile(root + "zero.txt", std::string("ab\0cd", 5));
        std::string utf16 = "\xFF\xFE";
        // Each character is followed by a zero byte, giving little-endian UTF-16 after the FF FE
        // mark: 'w' becomes 77 00.
        for (char c : std::string("wide text\r\n")) utf16 += std::string(1, c) + '\0';
        WriteFile(root + "utf16.txt", utf16);
        std::string big(3 * 1024 * 1024 + 17, '\0');
        // The low byte of i * 13 repeats every 256 bytes, so i >> 11 shifts the pattern by one
        // every 2048 bytes: byte 0 is 0, byte 2048 is 1. A 2048-byte block dropped or sent twice
        // therefore changes the content.
        for (size_t i = 0; i < big.size(); i++) big[i] = (char)(i * 13 + (i >> 11));
        WriteFile(root + "big.bin", big);
        // This file really exists next to the root, so a request that escaped would return
        // "sibling" instead of a 404. The folder name also begins with "www", which a careless
        // prefix comparison would accept.
        WriteFile(Folder("www2") + "x.htm", "sibling");
        server.SetRoot(root.c_str());
        // Port 0 lets the system pick a free port; the tests read it back with GetPort.
        ASSERT_TRUE(server.Listen(0));
    }

    // Sends the bytes as a raw client and answers everything that came back.
    std::string Raw(const std::string& request, const char* send = "send:")
    {
        // WaitLog pumps this thread's messages while the peer waits, which is what lets the server
        // reply. The result is the reply in hex, so "peer failed" can't be mistaken for one, and a
        // connection closed without a byte gives an empty string.
        Peer peer;
        std::vector<std::string> log;
        if (!peer.Start("client", {std::to_string(server.GetPort()), send + Hex(request), "recvall"}) ||
            !peer.WaitLog(&log, 20000) || log.empty())
            return "peer failed";
        return log[0];
    }

    std::string root;
    Server server;
};

TEST_F(HttpServer, AnswersOfTheFixedForms)
{
    // A reply repeats the version of the request line, even HTTP/2, but a line without one gets
    // HTTP/1.0. Error replies are the bare status line with no line end. The last case shows that
    // a single \n is enough to end the request.
    struct Case {
        std::string request;
        std::string answer;
    } cases[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 11\r\n\r\n<p>home</p>"},
        {"GET /a.css HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 6\r\n\r\nbody{}"},
        {"GET /zero.txt HTTP/1.0\r\n\r\n",
         "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\n" + std::string("ab\0cd", 5)},
        {"POST /a.htm HTTP/1.0\r\n\r\n", "HTTP/1.0 500 Server Error"},
        {"GET /index.htm\r\n\r\n", "HTTP/1.0 500 Server Error"},
        {"GET  /index.htm HTTP/1.0\r\n\r\n", "HTTP/1.0 500 Server Error"},
        {"get /index.htm HTTP/1.0\r\n\r\n", "HTTP/1.0 500 Server Error"},
        {"GET /index.htm HTTP/2\r\n\r\n", "HTTP/2 500 Server Error"},
        {"GET /missing.htm HTTP/1.0\r\n\r\n", "HTTP/1.0 404 Not Found"},
        {"GET /index.htm?x=1 HTTP/1.0\r\n\r\n",
         "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 11\r\n\r\n<p>home</p>"},
        {"GET /index.htm HTTP/1.0\n", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 11\r\n\r\n<p>home</p>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Raw(c.request), Hex(c.answer)) << c.request;
    // One line per request, including those answered with 500 or 404.
    EXPECT_EQ(server.lines.size(), sizeof cases / sizeof cases[0]);
    EXPECT_EQ(server.lines[0], "GET / HTTP/1.1");
}

TEST_F(HttpServer, TraversalCorpusIsNotFound)
{
    // Raw sends these unchanged, whereas an ordinary client might tidy the dots away first. In
    // "/a/../../www2/x.htm" the first ".." only cancels "a" and the second climbs out of the root.
    const char* targets[] = {
        "/../x",           "/..\\x",          "/%2e%2e/x",        "/C:/Windows/win.ini", "//srv/share/x",
        "/con",            "/aux.htm",        "/index.htm::$DATA", "/../www2/x.htm",     "/..\\www2\\x.htm",
        "/a/../../www2/x.htm", "/.../x.htm",  "/..../x.htm",  "/COM1.txt",          "/lpt9",
        "/index.htm%00",   "/sub/./../../www2/x.htm",
    };
    for (const char* target : targets)
        EXPECT_EQ(Raw(std::string("GET ") + target + " HTTP/1.1\r\n\r\n"), Hex("HTTP/1.1 404 Not Found")) << target;
    // Climbing down and back up stays inside.
    EXPECT_EQ(Raw("GET /x/../a.css HTTP/1.0\r\n\r\n"),
              Hex("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 6\r\n\r\nbody{}"));
}

// Targets are decoded once, then contained: what the decoded name says is
// what is checked and opened.
TEST(HttpTarget, DecodedThenContained)
{
    // Decoding happens once: "/%252e%252e/x" becomes a folder literally named "%2e%2e", while
    // "/%2e%2e/x" becomes ".." and is refused. The query is cut off first, so dots after "?" don't
    // count. "/sub%2f" ends in a slash once decoded and gets index.htm, but "/sub" stays as it is.
    // An accented letter may come as UTF-8 (%C3%A9) or as a single byte (%E9).
    struct Case {
        const char* target;
        const wchar_t* path;  // null: refused
    } cases[] = {
        {"/a//b/./c.htm", L"C:\\www\\a\\b\\c.htm"},
        {"/", L"C:\\www\\index.htm"},
        {"/?x=1", L"C:\\www\\index.htm"},
        {"/sub/?x=1/../../y", L"C:\\www\\sub\\index.htm"},
        {"/sub%2f", L"C:\\www\\sub\\index.htm"},
        {"/my%20page.htm", L"C:\\www\\my page.htm"},
        {"/a+b.txt", L"C:\\www\\a+b.txt"},
        {"/100%25.txt", L"C:\\www\\100%.txt"},
        {"/%252e%252e/x", L"C:\\www\\%2e%2e\\x"},
        {"/caf%C3%A9.htm", L"C:\\www\\caf\u00e9.htm"},
        {"/caf%E9.htm", L"C:\\www\\caf\u00e9.htm"},
        {"/%E2%82%AC.txt", L"C:\\www\\\u20ac.txt"},
        {"/x/%2e%2e/a.css", L"C:\\www\\a.css"},
        {"/sub", L"C:\\www\\sub"},
        {"/a\x01.htm", nullptr},
        {"/..%2fx", nullptr},
        {"/%2e%2e/x", nullptr},
        {"/%2E%2E%5Cx", nullptr},
        {"/%00.htm", nullptr},
        {"/a%0d.htm", nullptr},
        {"/a%7f.htm", nullptr},
        {"/%zz", nullptr},
        {"/a%4", nullptr},
        {"/a%", nullptr},
        {"/c%3a%5cx", nullptr},
        {"/index.htm%3a%3a$DATA", nullptr},
        {"/%2e%2e%2e/x", nullptr},
        {"/con%2etxt", nullptr},
        {"/NUL%20.txt", nullptr},
        {"/COM%C2%B9", nullptr},
        {"/lpt%C2%B3.txt", nullptr},
        {"?x=1", nullptr},
    };
    for (const Case& c : cases) {
        SUniString path;
        bool resolved = SHttpServer::ResolveTarget(L"C:\\www\\", c.target, &path);
        EXPECT_EQ(resolved, c.path != nullptr) << c.target;
        // A wrong verdict is already reported above; the path is compared only when one was both
        // expected and produced.
        if (resolved && c.path) {
            EXPECT_TRUE(path == c.path) << c.target;
        }
    }
    SUniString path;
    // A root without its closing backslash is refused even for a harmless target.
    EXPECT_FALSE(SHttpServer::ResolveTarget(L"C:\\www", "/a.htm", &path));
}

TEST_F(HttpServer, DecodedTargetsServeTheirFiles)
{
    // Widens byte by byte, which is right only while the temporary path is plain ASCII.
    std::wstring wideRoot(root.begin(), root.end());
    WriteWideFile(wideRoot + L"my page.htm", "spaced");
    WriteWideFile(wideRoot + L"caf\u00e9.htm", "accented");
    WriteWideFile(wideRoot + L"\u20ac.txt", "euro");
    WriteWideFile(wideRoot + L"100%.txt", "percent");
    WriteWideFile(wideRoot + L"a+b.txt", "plus");
    // Makes "/sub" name an existing folder, so its 404 shows that a folder is not served as a
    // file.
    CreateDirectoryA((root + "sub").c_str(), nullptr);
    struct Case {
        const char* target;
        const char* answer;  // after "HTTP/1.0 "
    } cases[] = {
        {"/my%20page.htm", "200 OK\r\nContent-Type: text/html\r\nContent-Length: 6\r\n\r\nspaced"},
        {"/index.htm?x=1", "200 OK\r\nContent-Type: text/html\r\nContent-Length: 11\r\n\r\n<p>home</p>"},
        {"/?x=1", "200 OK\r\nContent-Type: text/html\r\nContent-Length: 11\r\n\r\n<p>home</p>"},
        {"/caf%C3%A9.htm", "200 OK\r\nContent-Type: text/html\r\nContent-Length: 8\r\n\r\naccented"},
        {"/caf%E9.htm", "200 OK\r\nContent-Type: text/html\r\nContent-Length: 8\r\n\r\naccented"},
        {"/%E2%82%AC.txt", "200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n\r\neuro"},
        {"/100%25.txt", "200 OK\r\nContent-Type: text/plain\r\nContent-Length: 7\r\n\r\npercent"},
        {"/a+b.txt", "200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n\r\nplus"},
        {"/sub", "404 Not Found"},
        {"/a%20b.txt", "404 Not Found"},
        {"/..%2fwww2/x.htm", "404 Not Found"},
        {"/%2e%2e/www2/x.htm", "404 Not Found"},
        {"/%2E%2E%5Cwww2%5Cx.htm", "404 Not Found"},
        {"/%252e%252e/www2/x.htm", "404 Not Found"},
        {"/%00.htm", "404 Not Found"},
        {"/a%0d.htm", "404 Not Found"},
        {"/%zz", "404 Not Found"},
        {"/c%3a%5cx", "404 Not Found"},
    };
    // Keeps the recorded lines in step with the cases, since they are compared by index below.
    server.lines.clear();
    for (const Case& c : cases)
        EXPECT_EQ(Raw(std::string("GET ") + c.target + " HTTP/1.0\r\n\r\n"), Hex(std::string("HTTP/1.0 ") + c.answer))
            << c.target;
    // The owner sees the line as it came.
    ASSERT_EQ(server.lines.size(), sizeof cases / sizeof cases[0]);
    // The percent signs must still be there, as in "GET /my%20page.htm HTTP/1.0": decoding must
    // not alter what OnRequest sees.
    for (size_t i = 0; i < server.lines.size(); i++)
        EXPECT_EQ(server.lines[i], std::string("GET ") + cases[i].target + " HTTP/1.0");
}

TEST_F(HttpServer, CurlFetchesFilesWhole)
{
    std::string dir = testpaths::TempDir();
    struct Case {
        const char* target;
        const char* file;
    } cases[] = {{"/big.bin", "big.bin"}, {"/utf16.txt", "utf16.txt"}, {"/", "index.htm"}};
    for (const Case& c : cases) {
        std::string out = peers::UnixPath(dir + "fetched.out");
        // Removes the previous case's output, so a fetch that writes nothing can't pass with an
        // old file.
        DeleteFileA((dir + "fetched.out").c_str());
        Peer curl;
        // curl is a Unix program and needs Unix paths. The two OUT= arguments name the fetched
        // file and its source, and their log lines must match.
        ASSERT_TRUE(curl.Start("run", {"/usr/bin/curl", "-s", "--path-as-is", "-o", out,
                                       "http://127.0.0.1:" + std::to_string(server.GetPort()) + c.target,
                                       "OUT=" + out, "OUT=" + peers::UnixPath(root + c.file)}));
        std::vector<std::string> log;
        ASSERT_TRUE(curl.WaitLog(&log, 30000));
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], "0") << c.target;
        EXPECT_EQ(log[1], log[2]) << c.target;
    }
    // A 404 without line end is no HTTP answer to curl.
    Peer curl;
    // Without --path-as-is curl would resolve the ".." itself and the server would never see it.
    ASSERT_TRUE(curl.Start("run", {"/usr/bin/curl", "-s", "--path-as-is", "-o", "/dev/null",
                                   "http://127.0.0.1:" + std::to_string(server.GetPort()) + "/../www2/x.htm"}));
    std::vector<std::string> log;
    ASSERT_TRUE(curl.WaitLog(&log, 30000));
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0], "0");
}

TEST_F(HttpServer, RequestLinesInPiecesTooLongOrNever)
{
    Peer slow;
    std::vector<std::string> log;
    ASSERT_TRUE(slow.Start("client", {std::to_string(server.GetPort()),
                                      "sendslow:" + Hex("GET /a.css HTTP/1.0\r\n\r\n") + ":3:50", "recvall"}));
    ASSERT_TRUE(slow.WaitLog(&log, 20000));
    EXPECT_EQ(log[0], Hex("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 6\r\n\r\nbody{}"));
    Peer longLine;
    // WaitLog appends to the vector, so without clearing it log[0] would still be the first peer's
    // reply.
    log.clear();
    ASSERT_TRUE(longLine.Start("client", {std::to_string(server.GetPort()), "send:" + Hex("GET /"),
                                          "repeat:61:65536", "send:" + Hex(" HTTP/1.0\r\n\r\n"), "recvall"}));
    ASSERT_TRUE(longLine.WaitLog(&log, 20000));
    EXPECT_EQ(log[0], Hex("HTTP/1.0 500 Server Error"));

    // Fifty clients that connect and close, and five that say nothing.
    Peer quick;
    ASSERT_TRUE(quick.Start("silent", {std::to_string(server.GetPort()), "50", "0"}));
    log.clear();
    ASSERT_TRUE(quick.WaitLog(&log, 20000));
    // Its log is never waited for, so the destructor ends this peer by its pid.
    Peer silent;
    ASSERT_TRUE(silent.Start("silent", {std::to_string(server.GetPort()), "5", "8"}));
    // Gives the server time to accept the silent connections before the timed request starts.
    peers::Pump(500);
    DWORD start = GetTickCount();
    EXPECT_EQ(Raw("GET /a.css HTTP/1.0\r\n\r\n"),
              Hex("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 6\r\n\r\nbody{}"));
    // The limit lies below the five-second expiry, so a reply that had to wait for the silent
    // clients to be dropped would fail.
    EXPECT_LT(GetTickCount() - start, 3000u);
    // Silent connections close after five seconds without a request.
    EXPECT_TRUE(PumpUntil([&] { return server.GetConnectionCount() == 0; }, 8000));
}

TEST_F(HttpServer, RefusalsNoRootAndListening)
{
    server.refuse = true;
    // A refusal is answered as HTTP/1.0 although the request said HTTP/1.1.
    EXPECT_EQ(Raw("GET / HTTP/1.1\r\n\r\n"), Hex("HTTP/1.0 500 Server Error"));
    server.refuse = false;
    server.SetRoot("");
    EXPECT_EQ(Raw("GET / HTTP/1.1\r\n\r\n"), "");
    server.SetRoot(root.c_str());
    // ResolveTarget accepts only a root that ends in a backslash.
    EXPECT_EQ(server.GetRoot().GetAt(server.GetRoot().GetLength() - 1), '\\');
    int first = server.GetPort();
    EXPECT_TRUE(server.Listen(0));
    // Calling Listen on a listening server succeeds and moves it to another port, so a port read
    // earlier is out of date.
    EXPECT_NE(server.GetPort(), first);
    EXPECT_TRUE(server.IsListening());
    EXPECT_TRUE(server.Close());
    EXPECT_FALSE(server.IsListening());
    EXPECT_EQ(server.GetPort(), 0);
}

TEST_F(HttpServer, SeededMutationOfRequests)
{
    // The fixed seed makes every run send the same mutants, so a failure can be repeated.
    MutationRandom random(35);
    const std::string base = "GET /index.htm HTTP/1.0\r\n\r\n";
    for (int round = 0; round < 12; round++) {
        std::string request = Mutate(base, random, "/\\.: \r\n%", 9);
        if (request.empty())
            continue;
        std::string answer = Raw(request);
        // A mutant may still be a valid request, so only the form of the reply is checked.
        // Hex("HTTP/") is 10 characters, two for each of its 5 bytes. "peer failed" meets none of
        // the conditions and fails here.
        EXPECT_TRUE(answer.empty() || answer.compare(0, 10, Hex("HTTP/")) == 0 || answer.find(Hex("500")) != std::string::npos ||
                    answer.find(Hex("404")) != std::string::npos)
            << Hex(request) << " -> " << answer;
        EXPECT_EQ(answer.find(Hex("sibling")), std::string::npos) << Hex(request);
    }
    // The unchanged request must still get the full page after all the mutants.
    EXPECT_EQ(Raw(base), Hex("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 11\r\n\r\n<p>home</p>"));
}

}  // namespace
