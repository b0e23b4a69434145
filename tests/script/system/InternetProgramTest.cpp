// Network, MailMsg and MailSmtp through the engine, against the Python HTTP
// and SMTP peers on 127.0.0.1.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../sdk/system/network/NetworkPeers.h"
#include "ProgramTestSupport.h"
#include "PObjMailMsg.h"
#include "SFileMem.h"
#include "SdkStartup.h"

using namespace scripthost;

namespace {

// The digest as upper-case hex text, the form in which the expected answers below are put
// together; the comparisons are exact, so letter case counts.
std::string Md5(const std::string& bytes)
{
    // The digest of no bytes, as a File that holds none answers it.
    if (bytes.empty())
        return "D41D8CD98F00B204E9800998ECF8427E";
    SFileMem file;
    file.WriteBytes(bytes.data(), (int)bytes.size());
    // The returned string copies the characters before the temporary that owns the buffer goes
    // away.
    return file.CalculateMD5().GetBuffer();
}

// Each test gets its own SDK start and its own running copy of the internet program. The script
// functions answer one string of fields joined by bars, which a test compares whole.
class InternetProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, true, false, false);
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\internet")) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
    }

    // The host member is destroyed only after TearDown, so the program has to be stopped here,
    // while the SDK it uses is still up. This also runs when an assertion in SetUp has failed.
    void TearDown() override
    {
        host.Stop();
        UninitSdk();
    }

    std::string Call(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that answers a string. A failed call is recorded and the test goes on.
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got.GetString().GetBuffer();
    }

    scripthost::ScriptHost host;
};

TEST_F(InternetProgramTest, DownloadsWithTheirEvents)
{
    netpeers::HttpPeer peer;
    ASSERT_TRUE(peer.Start());
    ASSERT_TRUE(peer.Put("note.txt", "a note"));
    std::string url = peer.Url("/data/3000");
    // For 3000 bytes the progress events stand at 0, 1024 and 2048; the next step, 3072, would lie
    // past the end.
    EXPECT_EQ(Call("Download", {Text(url.c_str()), Int(0)}), "1|3000|" + Md5(netpeers::Pattern(3000)) + "|d0|d1024|d2048|end0p");
    // With 2 the download still runs through the same events and succeeds, but the File holds 0
    // bytes afterwards.
    EXPECT_EQ(Call("Download", {Text(url.c_str()), Int(2)}), "1|0|" + Md5("") + "|d0|d1024|d2048|end0p");
    // Any answer but 0 and 2 stops.
    EXPECT_EQ(Call("Download", {Text(url.c_str()), Int(7)}), "0|0|" + Md5("") + "|d0|end5p");
    // A 404 fails before the first progress event, and its end event carries 4, where the stopped
    // download above carried 5 and the finished ones 0.
    EXPECT_EQ(Call("Download", {Text(peer.Url("/status/404").c_str()), Int(0)}), "0|0|" + Md5("") + "|end4p");
    EXPECT_EQ(Call("Sizes", {Text(peer.Url("").c_str())}), "77|-1|a note");
}

TEST_F(InternetProgramTest, RecipientListsAndPriorities)
{
    // The semicolon at the end opens a third, empty recipient, which is listed as <>.
    EXPECT_EQ(Call("Recipients", {Text("Ann <a@x>;b@y;")}), "13|Ann <a@x>|<b@y>|<>|12");
    // The second entry lacks its closing bracket, and only the entry before it is listed.
    EXPECT_EQ(Call("Recipients", {Text("a@x;Ann <a@x")}), "01|<a@x>|12");
    EXPECT_EQ(Call("BeforeConnecting"), "|110||000||25|00");
}

TEST_F(InternetProgramTest, AMailWithAttachmentsReachesTheSmtpPeer)
{
    std::string root = netpeers::Folder("script_smtp");
    peers::Peer peer;
    ASSERT_TRUE(peer.StartScript("smtp_peer.py", {peers::UnixPath(root), "mivoka", "s3cret"}));
    // The second argument is the step at which to cancel; 0 lets all six steps run.
    EXPECT_EQ(Call("SendMail", {Int(peer.Port()), Int(0)}),
              "1122|1" + std::to_string(peer.Port()) + "|1|1/6|2/6|3/6|4/6|5/6|6/6|10");
    // The peer is a separate process, so its log can lag behind the call; its end line shows that
    // the whole mail has been logged.
    ASSERT_TRUE(peers::PumpUntil([&] { return peer.LogNow().find("end\n") != std::string::npos; }, 10000));
    std::string log = peer.LogNow();
    EXPECT_NE(log.find("auth mivoka ok\nmail me@here.test\nrcpt you@there.test\nrcpt other@there.test\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("subject From a script\n"), std::string::npos) << log;
    // The hex is the text "attached bytes", the same 14 bytes for both files.
    EXPECT_NE(log.find("file a.txt 6174746163686564206279746573\nfile b.txt 6174746163686564206279746573\nend\n"),
              std::string::npos)
        << log;
    // A cancel at the third step drops the connection and the message.
    EXPECT_EQ(Call("SendMail", {Int(peer.Port()), Int(3)}), "1122|1" + std::to_string(peer.Port()) + "|0|1/6|2/6|3/6|00");
}

// Sent through MailSmtp to the SMTP peer, served by the POP3 peer from the
// file the SMTP peer stored, read back by GetMessage: the same fields and
// bytes (recipients travel without their names).
TEST_F(InternetProgramTest, AMessageComesBackAsItWasSent)
{
    std::string root = netpeers::Folder("script_roundtrip");
    // Both names are used again below; files left by an earlier run could otherwise pass for what
    // this run stores.
    DeleteFileA((root + "message_1.eml").c_str());
    DeleteFileA((root + "message_2.cut").c_str());
    std::string binary;
    // 300 KB that run through all byte values, zero included. The i / 251 term shifts the pattern
    // as it goes, so a lost, doubled or moved block shows: i = 251 gives 1757 + 1 = 1758, masked
    // to 222.
    for (int i = 0; i < 300 * 1024; ++i)
        binary += char((i * 7 + i / 251) & 0xFF);
    std::string binPath = testpaths::TempDir() + "roundtrip.bin";
    SFileMem binFile;
    binFile.WriteBytes(binary.data(), int(binary.size()));
    ASSERT_TRUE(binFile.SavePath(binPath.c_str()));
    peers::Peer smtp;
    ASSERT_TRUE(smtp.StartScript("smtp_peer.py", {peers::UnixPath(root), "mivoka", "s3cret"}));
    EXPECT_EQ(Call("SendRoundTrip", {Int(smtp.Port()), Text(binPath.c_str())}), "111|111");
    ASSERT_TRUE(peers::PumpUntil([&] { return smtp.LogNow().find("end\n") != std::string::npos; }, 10000));
    // The same message cut short, as a server that drops the connection.
    SFileMem stored;
    ASSERT_TRUE(stored.LoadPath((root + "message_1.eml").c_str()));
    // The bytes are saved whole here; only the name marks this copy as the one to be cut.
    ASSERT_TRUE(stored.SavePath((root + "message_2.cut").c_str()));
    peers::Peer pop;
    ASSERT_TRUE(pop.StartScript("pop3_peer.py", {peers::UnixPath(root), "mivoka", "s3cret"}));
    EXPECT_EQ(Call("ReadBack", {Int(pop.Port()), Int(0)}), "121|Round trip");

    // The member's integer is the address of the program's own object, and the cast is unchecked:
    // the name must belong to a mail message. Both references point into live script objects, so
    // they must not be used once the host has stopped.
    const SMailMsg& sent = reinterpret_cast<PObjMailMsg*>((intptr_t)host.Member("msg").GetInteger())->Message();
    const SMailMsg& back = reinterpret_cast<PObjMailMsg*>((intptr_t)host.Member("back").GetInteger())->Message();
    // Builds from the stored length, so a zero byte inside a text does not end the comparison
    // early; a null buffer is replaced by an empty text.
    auto str = [](const SString& t) { return std::string(t.GetBuffer() ? t.GetBuffer() : "", size_t(t.GetLength())); };
    EXPECT_EQ(str(back.GetSenderAddress()), str(sent.GetSenderAddress()));
    EXPECT_EQ(str(back.GetSenderName()), str(sent.GetSenderName()));
    // ASSERT, because the loop below indexes both recipients.
    ASSERT_EQ(back.GetRecipientCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(str(back.GetRecipientAddress(i)), str(sent.GetRecipientAddress(i))) << i;
    EXPECT_EQ(str(back.GetSubject()), str(sent.GetSubject()));
    EXPECT_EQ(str(back.GetBody()), str(sent.GetBody()));
    EXPECT_TRUE(back.IsHtmlEnabled());
    EXPECT_EQ(back.GetPriority(), 2);
    EXPECT_NE(str(back.GetHeader()).find("X-Mailer: Mivoka\r\n"), std::string::npos);
    ASSERT_EQ(back.GetFileCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(str(back.GetFileName(i)), str(sent.GetFileName(i))) << i;
        SFileMem got, want;
        ASSERT_TRUE(back.GetFile(i, &got)) << i;
        ASSERT_TRUE(sent.GetFile(i, &want)) << i;
        EXPECT_EQ(got.GetSize(), want.GetSize()) << i;
        // The sizes are compared first, so memcmp never reads past the shorter of the two.
        EXPECT_TRUE(got.GetSize() == want.GetSize() && memcmp(got.GetData(), want.GetData(), size_t(got.GetSize())) == 0)
            << i;
    }
    // This read comes last because it may change the message that back refers to. The cut copy
    // answers 120 where the whole one answered 121.
    EXPECT_EQ(Call("ReadBack", {Int(pop.Port()), Int(1)}), "120|before");
}

#if MIVOKA_DIAGNOSTIC
// With their checks on, a missing object or a File that is not open stops
// the program with its record.
TEST_F(InternetProgramTest, ChecksStopTheProgram)
{
    // Option 2 goes with record 3002, for a missing object, and option 4 with 3022, for a File
    // that is not open.
    struct Case {
        int options;
        const char* function;
        int code;
    } cases[] = {
        {2, "HostIPsNoList", 3002},  {4, "DownloadToClosed", 3022}, {4, "UploadFromClosed", 3022},
        {4, "GetFileToClosed", 3022}, {2, "SendNoMessage", 3002},    {2, "PopNoMessage", 3002},
        {4, "PopRawToClosed", 3022},
    };
    for (const Case& c : cases) {
        // A new host for each case: the failed call leaves its record behind, and the count of
        // exactly one holds only from a clean start.
        scripthost::ScriptHost fresh;
        ASSERT_TRUE(fresh.Load(testpaths::DataDir() + "programs\\internet")) << fresh.Errors();
        ASSERT_TRUE(fresh.Start()) << fresh.Errors();
        // Set after Start, so the program starts before the case's option is applied.
        fresh.App().SetOptions(c.options);
        EXPECT_FALSE(fresh.Call(c.function)) << c.function;
        // ASSERT, because the next line reads record 0, which has to exist.
        ASSERT_EQ(1, fresh.ErrorCount()) << fresh.Errors();
        EXPECT_EQ(c.code, fresh.ErrorCode(0)) << c.function;
    }
}
#endif

}  // namespace
