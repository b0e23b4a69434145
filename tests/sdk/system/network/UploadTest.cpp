// Winsock must come before windows.h.
#include <winsock2.h>

#include "SNetwork.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "NetworkPeers.h"
#include "SFileMem.h"

using netpeers::Pattern;

namespace {

// Uploads run against an FTP peer in Python that stores files in a scratch folder, where the tests
// read them back. The peer is started once and shared by the suite, so the uploads use different
// file names where the stored content is compared. A network subclass records what the progress
// and end hooks receive and answers the progress hook from a list. Because the peer is a separate
// process, the tests wait for its log to name a file before they read it.
class Uploader : public SNetwork {
public:
    int OnUploadProgress(int64_t total, int64_t taken, const char* user) override
    {
        totals.push_back(total);
        taken_.push_back(taken);
        // The call was already recorded, so size minus one is its own index. The answers repeat in
        // a cycle: with two of them, calls 0, 2 and 4 get the first and calls 1 and 3 the second.
        return answers.empty() ? kProgressOk : answers[(taken_.size() - 1) % answers.size()];
    }
    void OnUploadEnd(int code, const char* user) override
    {
        ends.push_back(code);
        // Copied into a std::string, so the tests must pass a user text that is not null.
        users.push_back(user);
    }
    std::vector<int> answers;
    std::vector<int64_t> totals;
    std::vector<int64_t> taken_;
    std::vector<int> ends;
    std::vector<std::string> users;
};

std::string ReadFileBytes(const std::string& path)
{
    // Binary mode keeps CR LF pairs as they are. A file that cannot be opened gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

class Upload : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        root = new std::string(netpeers::Folder("ftp"));
        ASSERT_TRUE(peer.StartScript("ftp_peer.py", {peers::UnixPath(*root), "mivoka", "s3cret"}));
    }
    static void TearDownTestSuite()
    {
        peer.End();
        delete root;
    }

    static SFileMem* Source(const std::string& bytes, int position)
    {
        // The caller owns the returned file. The position is where the upload is to begin.
        SFileMem* file = new SFileMem;
        file->WriteBytes(bytes.data(), (int)bytes.size());
        file->Seek(position);
        return file;
    }

    static peers::Peer peer;
    static std::string* root;
};

peers::Peer Upload::peer;
std::string* Upload::root = nullptr;

TEST_F(Upload, ABinaryFileArrivesByteForByte)
{
    // 307212 bytes, not a multiple of the chunk size. The tail has line ends that a text transfer
    // could change, and its explicit length keeps the NUL.
    const std::string bytes = Pattern(300 * 1024 + 7) + std::string("\r\n\n\r\0", 5);
    std::unique_ptr<SFileMem> source(Source(bytes, 0));
    Uploader net;
    ASSERT_TRUE(net.Upload(source.get(), "up.bin", "127.0.0.1", "mivoka", "s3cret", "param", peer.Port(), 4096));
    EXPECT_EQ(net.ends, std::vector<int>{SNetwork::kEndOk});
    EXPECT_EQ(net.users, std::vector<std::string>{"param"});
    peers::PumpUntil([&] { return peer.LogNow().find("received up.bin") != std::string::npos; }, 10000);
    // Compared inside EXPECT_TRUE so that a mismatch does not print 300 KB of binary data.
    EXPECT_TRUE(ReadFileBytes(*root + "up.bin") == bytes);
    ASSERT_FALSE(net.taken_.empty());
    EXPECT_EQ(net.totals[0], (int64_t)bytes.size());
    // The hook reports what was taken before the coming chunk: 0, then 4096, then 8192.
    for (size_t i = 0; i < net.taken_.size(); i++)
        EXPECT_EQ(net.taken_[i], (int64_t)(i * 4096));
}

TEST_F(Upload, FromThePositionOnAndWithSkippedChunks)
{
    const std::string bytes = Pattern(10 * 1024);
    std::unique_ptr<SFileMem> source(Source(bytes, 1000));
    Uploader net;
    ASSERT_TRUE(net.Upload(source.get(), "tail.bin", "127.0.0.1", "mivoka", "s3cret", "", peer.Port()));
    peers::PumpUntil([&] { return peer.LogNow().find("received tail.bin") != std::string::npos; }, 10000);
    EXPECT_TRUE(ReadFileBytes(*root + "tail.bin") == bytes.substr(1000));
    // The total counts from the start position: 10240 - 1000 = 9240 bytes.
    EXPECT_EQ(net.totals[0], (int64_t)bytes.size() - 1000);

    std::unique_ptr<SFileMem> again(Source(bytes, 0));
    Uploader skipper;
    skipper.answers = {SNetwork::kProgressOk, SNetwork::kProgressSkip};
    ASSERT_TRUE(skipper.Upload(again.get(), "odd.bin", "127.0.0.1", "mivoka", "s3cret", "", peer.Port(), 1024));
    peers::PumpUntil([&] { return peer.LogNow().find("received odd.bin") != std::string::npos; }, 10000);
    std::string want;
    // Ten chunks of 1024 bytes with every second one skipped: those at 0, 2048, 4096, 6144 and
    // 8192 arrive, 5120 bytes joined without gaps.
    for (size_t at = 0; at < bytes.size(); at += 2048)
        want += bytes.substr(at, 1024);
    EXPECT_TRUE(ReadFileBytes(*root + "odd.bin") == want);
}

TEST_F(Upload, FailuresEndWithTheirCodes)
{
    std::unique_ptr<SFileMem> source(Source(Pattern(5000), 0));
    struct Case {
        const char* name;
        SFile* file;
        const char* path;
        const char* password;
        int port;
        std::vector<int> answers;
        int code;
    } cases[] = {
        {"no source", nullptr, "a.bin", "s3cret", peer.Port(), {}, SNetwork::kErrorFile},
        {"closed port", source.get(), "a.bin", "s3cret", 1, {}, SNetwork::kErrorConnection},
        {"wrong password", source.get(), "a.bin", "nope", peer.Port(), {}, SNetwork::kErrorConnection},
        {"bad remote path", source.get(), "no/such/dir/a.bin", "s3cret", peer.Port(), {}, SNetwork::kErrorUrl},
        {"hook stops", source.get(), "stop.bin", "s3cret", peer.Port(), {SNetwork::kProgressOk, SNetwork::kProgressStop},
         SNetwork::kErrorAbort},
    };
    for (const Case& c : cases) {
        // The cases share one source, and an earlier upload may have moved its position.
        source->Seek(0);
        Uploader net;
        net.answers = c.answers;
        EXPECT_FALSE(net.Upload(c.file, c.path, "127.0.0.1", "mivoka", c.password, "u", c.port, 1024)) << c.name;
        // A failed upload also calls OnUploadEnd, and exactly once.
        EXPECT_EQ(net.ends, std::vector<int>{c.code}) << c.name;
    }
}

}  // namespace
