// Winsock must come before windows.h.
#include <winsock2.h>

#include "SNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkPeers.h"
#include "SFileMem.h"

using netpeers::Contents;
using netpeers::HttpPeer;
using netpeers::Pattern;

namespace {

// One progress call as the hook saw it. received counts the bytes before this chunk, so the chunk
// itself ends at received + length; total is 0 when the answer gives no length.
struct Report {
    int64_t total;
    int64_t received;
    int length;
};

// Records every hook call and answers what the test asks for.
class Recorder : public SNetwork {
public:
    // Logs first and then picks the answer, so the call just logged sets the index and the list
    // repeats from its start. With {kProgressOk, 7} calls 1, 3 and 5 get kProgressOk and calls 2
    // and 4 get 7. An empty list accepts every chunk, and testing for it first avoids a modulo by
    // zero.
    int OnDownloadProgress(int64_t total, int64_t received, int length, const char*, SFile*,
                           const char* user) override
    {
        reports.push_back({total, received, length});
        users.push_back(user);
        return answers.empty() ? kProgressOk : answers[(reports.size() - 1) % answers.size()];
    }
    void OnDownloadEnd(int code, const char* user) override
    {
        ends.push_back(code);
        // Both hooks append here, so after a finished download the last entry is the one from the
        // end hook.
        users.push_back(user);
    }

    std::vector<int> answers;
    std::vector<Report> reports;
    std::vector<int> ends;
    std::vector<std::string> users;
};

// One peer serves all tests of the suite; each test makes its own Recorder and target, so no
// reports or answers carry over.
class Download : public ::testing::Test {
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

    static HttpPeer* peer;
};

HttpPeer* Download::peer = nullptr;

TEST_F(Download, ThreeMebibytesArriveWholeWithTheirProgress)
{
    // 48 chunks of 65536 bytes make 3145728, so the 5 bytes on top force at least one chunk
    // shorter than the limit.
    const size_t size = 3 * 1024 * 1024 + 5;
    Recorder net;
    SFileMem target;
    ASSERT_TRUE(net.Download(peer->Url("/data/" + std::to_string(size)).c_str(), &target, "u", 65536));
    EXPECT_TRUE(Contents(target) == Pattern(size));
    ASSERT_EQ(net.ends, std::vector<int>{SNetwork::kEndOk});
    ASSERT_FALSE(net.reports.empty());
    int64_t sum = 0;
    for (const Report& r : net.reports) {
        EXPECT_EQ(r.total, (int64_t)size);
        // Compared before this chunk's length is added: the first report must say 0, and each
        // later one the sum of the lengths before it.
        EXPECT_EQ(r.received, sum);
        EXPECT_LE(r.length, 65536);
        sum += r.length;
    }
    EXPECT_EQ(sum, (int64_t)size);
    EXPECT_EQ(net.users.back(), "u");
}

TEST_F(Download, EndCodesOfFailedAnswers)
{
    struct Case {
        const char* path;
        int code;
    } cases[] = {
        {"/status/404", SNetwork::kErrorUrl},
        {"/status/500", SNetwork::kErrorUrl},
        {"/status/301", SNetwork::kErrorUrl},  // a redirect without a target
        {"/cut/100000/5000", SNetwork::kErrorAbort},
        {"/cut/100000/0", SNetwork::kErrorAbort},
    };
    for (const Case& c : cases) {
        Recorder net;
        SFileMem target;
        EXPECT_FALSE(net.Download(peer->Url(c.path).c_str(), &target, "p")) << c.path;
        // Comparing the whole list also proves that a failed download calls the end hook exactly
        // once.
        EXPECT_EQ(net.ends, std::vector<int>{c.code}) << c.path;
    }
}

TEST_F(Download, ABodyWithoutLengthAndAnEmptyBodyAreGood)
{
    Recorder net;
    SFileMem target;
    EXPECT_TRUE(net.Download(peer->Url("/nolength/3000").c_str(), &target, ""));
    EXPECT_TRUE(Contents(target) == Pattern(3000));
    ASSERT_FALSE(net.reports.empty());
    // With no length announced the total is reported as 0, so a hook that computes a percentage
    // must not divide by it.
    EXPECT_EQ(net.reports[0].total, 0);
    Recorder empty;
    SFileMem nothing;
    // An empty body from the server is a success, unlike an empty local file, which ends with
    // kErrorUrl.
    EXPECT_TRUE(empty.Download(peer->Url("/data/0").c_str(), &nothing, ""));
    EXPECT_EQ(nothing.GetSize(), 0);
    EXPECT_EQ(empty.ends, std::vector<int>{SNetwork::kEndOk});
}

TEST_F(Download, ProgressAnswersDecideEachChunk)
{
    const size_t size = 10 * 1024;
    // The chunk size is 1024, so two accepted chunks before a stop leave 2 x 1024 = 2048 bytes;
    // the chunk that gets the stop is not written. Skipping every chunk writes nothing yet still
    // ends with kEndOk.
    struct Case {
        std::vector<int> answers;
        bool ok;
        size_t written;
    } cases[] = {
        {{SNetwork::kProgressOk}, true, size},
        {{SNetwork::kProgressSkip}, true, 0},
        {{SNetwork::kProgressStop}, false, 0},
        {{SNetwork::kProgressOk, 7}, true, size},  // only 1 stops in the SDK
        {{SNetwork::kProgressOk, SNetwork::kProgressOk, SNetwork::kProgressStop}, false, 2048},
    };
    for (const Case& c : cases) {
        // A fresh recorder per case, since the answer cycle counts from the first report.
        Recorder net;
        net.answers = c.answers;
        SFileMem target;
        EXPECT_EQ(net.Download(peer->Url("/slow/" + std::to_string(size) + "/0").c_str(), &target, "x", 1024),
                  c.ok)
            << c.answers.size();
        EXPECT_EQ(net.ends, std::vector<int>{c.ok ? SNetwork::kEndOk : SNetwork::kErrorAbort});
        std::string written = Contents(target);
        EXPECT_EQ(written.size(), c.written) << c.answers[0];
        if (c.written == size)
            EXPECT_TRUE(written == Pattern(size));
        // A skipped chunk still counts as received.
        if (c.ok)
            EXPECT_EQ(net.reports.back().received + net.reports.back().length, (int64_t)size);
    }
}

TEST_F(Download, LocalFilesAndMissingTargets)
{
    std::string folder = netpeers::Folder("local");
    std::string full = folder + "full.bin";
    std::string empty = folder + "empty.bin";
    ASSERT_TRUE(netpeers::WriteBytes(full, Pattern(5000)));
    ASSERT_TRUE(netpeers::WriteBytes(empty, ""));
    // The same existing file succeeds through Download and fails through DownloadRemote, which
    // does not accept a local path.
    struct Case {
        std::string url;
        bool remoteOnly;
        int code;
    } cases[] = {
        {full, false, SNetwork::kEndOk},
        {empty, false, SNetwork::kErrorUrl},
        {folder + "missing.bin", false, SNetwork::kErrorUrl},
        {full, true, SNetwork::kErrorUrl},
    };
    for (const Case& c : cases) {
        Recorder net;
        SFileMem target;
        bool ok = c.remoteOnly ? net.DownloadRemote(c.url.c_str(), &target, "")
                               : net.Download(c.url.c_str(), &target, "");
        EXPECT_EQ(ok, c.code == SNetwork::kEndOk) << c.url;
        EXPECT_EQ(net.ends, std::vector<int>{c.code}) << c.url << " remote only " << c.remoteOnly;
        // A failed download leaves the target empty here.
        EXPECT_EQ(Contents(target).size(), c.code == SNetwork::kEndOk ? 5000u : 0u) << c.url;
    }
    Recorder net;
    // The null target alone fails this call, and the end hook still reports it, with kErrorFile.
    EXPECT_FALSE(net.Download(peer->Url("/data/10").c_str(), nullptr, ""));
    EXPECT_EQ(net.ends, std::vector<int>{SNetwork::kErrorFile});
}

TEST_F(Download, TheRemoteFormReadsWhatTheServerSends)
{
    Recorder net;
    SFileMem target;
    EXPECT_TRUE(net.DownloadRemote(peer->Url("/data/777").c_str(), &target, "", 0));
    EXPECT_TRUE(Contents(target) == Pattern(777));
    // A chunk size below 1 reads a byte at a time.
    EXPECT_EQ(net.reports.size(), 777u);
}

}  // namespace
