// The mail reader against messages made by Python's email package (the
// fixtures in mail/, with what that package reads from each), against the
// bounds of nesting and part counts, and against seeded damage.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ByteMutation.h"
#include "SFileMem.h"
#include "SMailMsg.h"
#include "SMailReader.h"
#include "TestPaths.h"

namespace {

// Two lowercase digits for each byte, so 0xE9 becomes "e9". The bytes are read as unsigned because
// a negative char would give a negative index into digits. Text in this form has no spaces or line
// ends that could break up the lines of Describe.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A null buffer becomes the empty string. The length is taken from the object, so a zero byte
// inside the text does not cut it short.
std::string Str(const SString& text)
{
    return std::string(text.GetBuffer() ? text.GetBuffer() : "", size_t(text.GetLength()));
}

std::string Bytes(const SMailMsg& msg, int index)
{
    SFileMem file;
    // EXPECT is used because gtest's ASSERT macros only work in functions that return void. A
    // failed read is reported and the comparison goes on with what the file object holds.
    EXPECT_TRUE(msg.GetFile(index, &file));
    return std::string(file.GetData() ? file.GetData() : "", size_t(file.GetSize()));
}

// The fields of a read message in the form make_mail_fixtures.py writes.
std::string Describe(const SMailMsg& msg)
{
    // The result is compared as one string, so the order of the lines and their spacing are part
    // of the format. A message without a sender address has no sender line, while subject,
    // priority, header, html and body are written even when empty.
    std::string out;
    if (!Str(msg.GetSenderAddress()).empty())
        out += "sender " + Hex(Str(msg.GetSenderAddress())) + " " + Hex(Str(msg.GetSenderName())) + "\n";
    for (int i = 0; i < msg.GetRecipientCount(); ++i)
        out += "recipient " + Hex(Str(msg.GetRecipientAddress(i))) + " " + Hex(Str(msg.GetRecipientName(i))) + "\n";
    out += "subject " + Hex(Str(msg.GetSubject())) + "\n";
    out += "priority " + std::to_string(msg.GetPriority()) + "\n";
    out += "header " + Hex(Str(msg.GetHeader())) + "\n";
    for (int i = 0; i < msg.GetFileCount(); ++i)
        out += "file " + Hex(Str(msg.GetFileName(i))) + " " + Hex(Bytes(msg, i)) + "\n";
    out += std::string("html ") + (msg.IsHtmlEnabled() ? "1" : "0") + "\n";
    out += "body " + Hex(Str(msg.GetBody())) + "\n";
    return out;
}

std::string ReadFixture(const std::string& name)
{
    SFileMem file;
    std::string path = testpaths::DataDir() + "mail\\" + name;
    EXPECT_TRUE(file.LoadPath(path.c_str())) << path;
    return std::string(file.GetData() ? file.GetData() : "", size_t(file.GetSize()));
}

// Each name stands for two files, the message in .eml and the expected description in .expect. The
// damage test at the end uses the same messages as its starting points.
const char* const kFixtures[] = {"qp_utf8",      "rfc2231_name", "continued_name", "nested_alternatives",
                                 "folded_headers", "no_mime",      "with_cc"};

TEST(MailReader, ReadsWhatPythonsEmailPackageReads)
{
    for (const char* name : kFixtures) {
        std::string raw = ReadFixture(std::string(name) + ".eml");
        SMailMsg msg;
        // The message is not empty when it is passed in, so a Read that only added to it would
        // show up in the subject.
        msg.SetSubject("left over");
        SMailReader::Read(raw, &msg);
        EXPECT_EQ(Describe(msg), ReadFixture(std::string(name) + ".expect")) << name;
    }
}

// A chain of multiparts, each holding the next, with a named file at the
// bottom; levels counts the message itself.
std::string Nested(int levels)
{
    std::string head = "From: a@b.test\r\nSubject: deep\r\n", body;
    std::string bottom = "Content-Type: text/plain; name=\"deep.txt\"\r\n\r\nbottom";
    std::string part = bottom;
    // The chain is built from the innermost part outwards, and the message itself is the outermost
    // multipart. Nested(3) wraps the file in b2 and then in b1, which makes three levels. Each
    // level has its own boundary, so a closing line ends that level and no other.
    for (int level = levels - 1; level >= 1; --level) {
        std::string b = "b" + std::to_string(level);
        part = "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n--" + b + "\r\n" + part + "\r\n--" + b +
               "--\r\n";
    }
    return head + part;
}

TEST(MailReader, NestingAndPartCountsAreBounded)
{
    // 16 levels are read, the file of a 17th is not.
    for (int levels : {15, 16, 17}) {
        SMailMsg msg;
        SMailReader::Read(Nested(levels), &msg);
        EXPECT_EQ(msg.GetFileCount(), levels <= SMailReader::kMaxLevels ? 1 : 0) << levels;
        // Depth costs only the part that lies too deep. The headers of the message are read at 17
        // levels as well.
        EXPECT_EQ(Str(msg.GetSubject()), "deep") << levels;
    }
    // The message and 999 parts are read; parts past them are not.
    std::string text = "Subject: many\r\nContent-Type: multipart/mixed; boundary=x\r\n\r\n";
    // 1200 parts are well over the limit, so the reader has to stop in the middle of the list. As
    // the message counts as a part, 999 files remain, and the last, at index 998, being f998 shows
    // that the first parts are kept, in order.
    for (int i = 0; i < 1200; ++i)
        text += "--x\r\nContent-Disposition: attachment; filename=f" + std::to_string(i) + "\r\n\r\nbyte\r\n";
    text += "--x--\r\n";
    SMailMsg msg;
    DWORD start = GetTickCount();
    SMailReader::Read(text, &msg);
    EXPECT_LT(GetTickCount() - start, 2000u);
    EXPECT_EQ(msg.GetFileCount(), SMailReader::kMaxParts - 1);
    EXPECT_EQ(Str(msg.GetFileName(998)), "f998");
}

TEST(MailReader, UnreadablePartsAreLeftOut)
{
    // Four kinds of part must yield no file: broken base64, an attachment without content, an
    // image without a name, and text without a name. The first text part becomes the body and the
    // second is dropped. The missing closing line must not cost the parts already read.
    std::string text = "From: x@y.test\r\nTo: \"Quoted, Name\" <q@y.test>, (comment) c@y.test\r\n"
                       "Content-Type: multipart/mixed; boundary=\"zz\"\r\n\r\n"
                       "--zz\r\nContent-Type: application/octet-stream; name=bad.bin\r\n"
                       "Content-Transfer-Encoding: base64\r\n\r\n!!not base64!!\r\n"
                       "--zz\r\nContent-Disposition: attachment; filename=empty.txt\r\n\r\n"
                       "--zz\r\nContent-Type: image/png\r\n\r\nunnamed, not text\r\n"
                       "--zz\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
                       "soft=\r\n break =E2=82=AC =CE=A9 =ZZ\r\n"
                       "--zz\r\nContent-Type: text/plain\r\n\r\nsecond text\r\n";  // no closing line
    SMailMsg msg;
    SMailReader::Read(text, &msg);
    EXPECT_EQ(msg.GetFileCount(), 0);
    // The = at the line's end joins "soft" and " break". The three bytes of the euro sign become
    // 0x80 in Windows-1252, the omega has no place there and becomes '?', and =ZZ is no valid
    // escape and stays as written.
    EXPECT_EQ(Str(msg.GetBody()), "soft break \x80 ? =ZZ");
    // The comma inside the quotes does not separate addresses, so there are two recipients and not
    // three, and the comment in brackets is not part of the second address.
    ASSERT_EQ(msg.GetRecipientCount(), 2);
    EXPECT_EQ(Str(msg.GetRecipientName(0)), "Quoted, Name");
    EXPECT_EQ(Str(msg.GetRecipientAddress(1)), "c@y.test");
    EXPECT_EQ(msg.GetPriority(), int(SMailMsg::kPriorityNormal));
}

// Texts come in the code page: UTF-8 converted with '?' for what it lacks,
// ISO-8859-1 read as Windows-1252 (whose 0x80 to 0x9F are letters), other
// sets byte for byte.
TEST(MailReader, CharacterSetsBecomeCodePageText)
{
    // The bytes as they are sent and the text expected from them. The name of the set is matched
    // without regard to case, and a UTF-8 sequence cut off after its first byte gives a single
    // '?'.
    struct Case {
        const char* charset;
        const char* bytes;
        const char* text;
    } cases[] = {
        {"utf-8", "caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9", "caf\xE9 \x80 ?"},
        {"UTF-8", "broken \xC3", "broken ?"},
        {"iso-8859-1", "caf\xE9 \x80\x9C", "caf\xE9 \x80\x9C"},
        {"us-ascii", "plain", "plain"},
        {"koi8-r", "\xC1\xC2", "\xC1\xC2"},
    };
    for (const Case& c : cases) {
        // The same bytes go into an encoded word in the subject and into the body, so both ways
        // through the reader have to convert them alike.
        std::string text = std::string("Subject: =?") + c.charset + "?Q?" + c.bytes + "?=\r\n" +
                           "Content-Type: text/plain; charset=" + c.charset + "\r\n\r\n" + c.bytes + "\r\n";
        SMailMsg msg;
        SMailReader::Read(text, &msg);
        EXPECT_EQ(Str(msg.GetBody()), c.text) << c.charset;
        EXPECT_EQ(Str(msg.GetSubject()), c.text) << c.charset;
    }
}

// Damaged messages never crash the reader and each is read in bounded time.
TEST(MailReaderMutation, DamagedMessagesAreReadInBoundedTime)
{
    // The list contains a zero byte of its own. The size is therefore taken with sizeof, less the
    // closing zero, because strlen would stop before that last character.
    const char special[] = "\r\n:;=\"<>(),*'%?-_\t \0";
    // The fixed seed gives the same damage in each run, so the name and round in a failure message
    // identify the input. One generator serves all fixtures, so changing their order or the number
    // of rounds changes the later inputs.
    MutationRandom random(8080);
    for (const char* name : kFixtures) {
        std::string seed = ReadFixture(std::string(name) + ".eml");
        for (int round = 0; round < 300; ++round) {
            std::string input = Mutate(seed, random, special, int(sizeof special - 1));
            SMailMsg msg;
            DWORD start = GetTickCount();
            SMailReader::Read(input, &msg);
            // The limit applies to each message on its own, so one slow input cannot hide among
            // many fast ones.
            ASSERT_LT(GetTickCount() - start, 500u) << name << " round " << round;
            ASSERT_LE(msg.GetFileCount(), SMailReader::kMaxParts) << name;
            for (int i = 0; i < msg.GetFileCount(); ++i)
                ASSERT_LE(Bytes(msg, i).size(), input.size()) << name << " round " << round;
        }
    }
}

}  // namespace
