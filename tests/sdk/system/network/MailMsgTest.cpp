/*
 * Checks how SMailMsg parses recipient lists, limits priorities, resets itself and stores
 * attachments, and how mailbase64::Decode judges its input. Messages are filled through their
 * setters and read back through their getters, with no connection involved. Text and Recipients
 * turn SDK strings into std::string values, so that tables of expected results can be compared
 * directly. Attachments go in from an SFileMem, are compared as base64 text and are then decoded
 * into a second SFileMem.
 */
#include "SMailMsg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MailBase64.h"
#include "NetworkPeers.h"
#include "SFileMem.h"

using netpeers::Contents;
using netpeers::Pattern;

namespace {

// A null buffer is replaced by "", because std::string must not be built from a null pointer.
std::string Text(const SString& text)
{
    return std::string(text.GetBuffer() ? text.GetBuffer() : "", (size_t)text.GetLength());
}

std::vector<std::string> Recipients(const SMailMsg& message)
{
    std::vector<std::string> all;
    for (int i = 0; i < message.GetRecipientCount(); i++)
        all.push_back(Text(message.GetRecipientName(i)) + "|" + Text(message.GetRecipientAddress(i)));
    return all;
}

TEST(SMailMsg, RecipientLists)
{
    struct Case {
        const char* list;
        bool ok;
        std::vector<std::string> recipients;
    } cases[] = {
        {"Ann Lee <ann@x.test>;bob@y.test", true, {"Ann Lee |ann@x.test", "|bob@y.test"}},
        {"a@x.test;", true, {"|a@x.test", "|"}},
        {"", true, {"|"}},
        {"a>b@x.test", true, {"|a>b@x.test"}},
        {"Ann <ann@x.test", false, {}},
        {"a@x.test;Ann > <ann@x.test>", false, {"|a@x.test"}},
        {" Ann<a@x>; <b@y>;;", true, {" Ann|a@x", " |b@y", "|", "|"}},
    };
    for (const Case& c : cases) {
        SMailMsg message;
        EXPECT_EQ(message.AddMultipleRecipients(c.list), c.ok) << c.list;
        EXPECT_EQ(Recipients(message), c.recipients) << c.list;
    }
    SMailMsg message;
    message.AddRecipient("a@x", "A");
    EXPECT_EQ(Text(message.GetRecipientAddress(5)), "");
    EXPECT_EQ(Text(message.GetRecipientName(-1)), "");
}

TEST(SMailMsg, PriorityFlagsAndReset)
{
    SMailMsg message;
    EXPECT_EQ(message.GetPriority(), 1);
    EXPECT_FALSE(message.IsHtmlEnabled());
    // 5 follows directly after 2, so the expected 1 shows that an unknown value falls back to 1
    // and does not leave the earlier priority standing.
    for (int p : {0, 2, 5, -1, 7}) {
        message.SetPriority(p);
        EXPECT_EQ(message.GetPriority(), (p == 0 || p == 2) ? p : 1) << p;
    }
    message.SetPriority(2);
    message.EnableHtml(true);
    message.SetSender("me@x", "Me");
    message.SetSubject("s");
    message.SetHeader("h");
    message.SetBody("b");
    message.AddRecipient("a@x", "");
    std::unique_ptr<SFileMem> bytes(new SFileMem);
    bytes->WriteBytes("abc", 3);
    bytes->Seek(0);
    ASSERT_TRUE(message.AddFile("f", bytes.get()));
    message.Reset();
    EXPECT_EQ(message.GetPriority(), 1);
    EXPECT_FALSE(message.IsHtmlEnabled());
    EXPECT_EQ(message.GetRecipientCount(), 0);
    EXPECT_EQ(message.GetFileCount(), 0);
    EXPECT_EQ(Text(message.GetSenderAddress()) + Text(message.GetSenderName()) + Text(message.GetSubject()) +
                  Text(message.GetHeader()) + Text(message.GetBody()),
              "");
}

TEST(SMailMsg, AttachmentsAreStandardBase64InLinesAndComeBackWhole)
{
    SMailMsg message;
    SFileMem empty;
    EXPECT_FALSE(message.AddFile("empty", &empty));
    EXPECT_FALSE(message.AddFile("none", nullptr));
    EXPECT_EQ(message.GetFileCount(), 0);
    // 192 bytes make 192 / 3 * 4 = 256 characters, one full line, and byte 193 starts a second
    // line with AA==. The text closes with a line break and an empty line.
    struct Case {
        std::string bytes;
        int position;
        std::string text;
    } cases[] = {
        {"\x01", 0, "AQ==\r\n\r\n"},
        {"xyz\x01", 3, "AQ==\r\n\r\n"},
        {"ab", 0, "YWI=\r\n\r\n"},
        {"\xfb\xff", 0, "+/8=\r\n\r\n"},
        {std::string(192, '\0'), 0, std::string(256, 'A') + "\r\n\r\n"},
        {std::string(193, '\0'), 0, std::string(256, 'A') + "\r\nAA==\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SMailMsg one;
        SFileMem source;
        source.WriteBytes(c.bytes.data(), (int)c.bytes.size());
        // AddFile encodes from the current position: "xyz\x01" at position 3 gives AQ==, the text
        // of the last byte alone.
        source.Seek(c.position);
        ASSERT_TRUE(one.AddFile("f.bin", &source));
        std::string text;
        ASSERT_TRUE(one.GetFileText(0, &text));
        EXPECT_EQ(text, c.text) << c.bytes.size();
        SFileMem back;
        ASSERT_TRUE(one.GetFile(0, &back));
        EXPECT_EQ(Contents(back), c.bytes.substr((size_t)c.position));
    }
    const std::string big = Pattern(100000);
    SFileMem source;
    source.WriteBytes(big.data(), (int)big.size());
    source.Seek(0);
    ASSERT_TRUE(message.AddFile("big.bin", &source));
    SFileMem back;
    EXPECT_TRUE(message.GetFile(0, &back));
    // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of 100000 bytes.
    EXPECT_TRUE(Contents(back) == big);
    EXPECT_FALSE(message.GetFile(1, &back));
    EXPECT_FALSE(message.GetFile(0, nullptr));
    EXPECT_EQ(Text(message.GetFileName(0)), "big.bin");
    EXPECT_EQ(Text(message.GetFileName(1)), "");
}

TEST(MailBase64, DecodingRefusesWhatIsNotBase64)
{
    // Line breaks are skipped even inside a group of four, as in "YW\r\nI=". Refused are an
    // incomplete group, a character outside the alphabet, three padding signs, and data after
    // padding.
    struct Case {
        const char* text;
        bool ok;
        const char* bytes;
    } cases[] = {
        {"YWI=", true, "ab"}, {"YW\r\nI=\r\n", true, "ab"}, {"YWJj", true, "abc"}, {"", true, ""},
        {"YWI", false, ""},   {"YW=I", false, ""},           {"Y===", false, ""},  {"YWI=YWI=", false, ""},
        {"YW*=", false, ""},
    };
    for (const Case& c : cases) {
        std::string bytes;
        EXPECT_EQ(mailbase64::Decode(c.text, strlen(c.text), &bytes), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes) << c.text;
        }
    }
}

}  // namespace
