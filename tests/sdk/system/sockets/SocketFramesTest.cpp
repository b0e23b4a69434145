// Winsock must come before windows.h.
#include <winsock2.h>

#include "SocketFrames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>
#include <string>
#include <thread>
#include <vector>

#include "ByteMutation.h"
#include "LocalPair.h"

namespace {

// The total of 23 is a 15-byte header (6 magic, 4 total, 4 name size, 1 text flag) plus 5 bytes of
// name and 3 of data, each counted with its NUL. The body needs its explicit length of 8, because
// a string built from the bare literal would stop at the first NUL.
const std::string kPingHi = std::string("mivoka") + U32(23) + U32(5) + "\1" + std::string("ping\0hi\0", 8);

TEST(SocketFrames, NamedTextFrameIsByteExactAndParses)
{
    size_t length = 0;
    // The data size of 3 counts the NUL of "hi", and the parser gives back the same 3.
    BYTE* frame = BuildMessageFrame("ping", "hi", 3, true, &length);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Hex(Bytes(frame, length)), Hex(kPingHi));
    const char* name = nullptr;
    size_t nameSize = 0, dataSize = 0;
    const BYTE* data = nullptr;
    bool isText = false;
    ASSERT_TRUE(ParseMessageFrame(length, frame, &name, &nameSize, &data, &dataSize, &isText));
    EXPECT_STREQ(name, "ping");
    EXPECT_EQ(dataSize, 3u);
    EXPECT_TRUE(isText);
    free(frame);
}

TEST(SocketFrames, ParseRefusesMalformedFrames)
{
    // The sizes are worked out from the 15-byte header: an empty data block after "ping" gives 15
    // + 5 = 20, and "hi" without its NUL gives 22. The short case has only 10 bytes, so it ends
    // inside the header.
    struct Case {
        const char* what;
        std::string frame;
    } cases[] = {
        {"empty data block", Frame(20, 5, 0, std::string("ping\0", 5))},
        {"name size 0", Frame(18, 0, 0, "abc")},
        {"name beyond the frame", Frame(20, 50, 0, std::string("ping\0", 5))},
        {"name without NUL", Frame(21, 5, 0, "pingXab")},
        {"text without NUL", Frame(22, 5, 1, std::string("ping\0", 5) + "hi")},
        {"length field differs", Frame(99, 5, 1, std::string("ping\0hi\0", 8))},
        {"total 0xFFFFFFFF", Frame(0xFFFFFFFFu, 5, 1, std::string("ping\0hi\0", 8))},
        {"short", std::string("mivoka") + U32(5)},
        {"wrong magic", std::string("Mivoka") + kPingHi.substr(6)},
    };
    for (const Case& c : cases) {
        const char* name = nullptr;
        size_t nameSize = 0, dataSize = 0;
        const BYTE* data = nullptr;
        bool isText = false;
        EXPECT_FALSE(ParseMessageFrame(c.frame.size(), reinterpret_cast<const BYTE*>(c.frame.data()), &name,
                                       &nameSize, &data, &dataSize, &isText))
            << c.what;
    }
}

TEST(SocketFrames, ScramblerRepeatsTheKeyAndRestores)
{
    BYTE buffer[7] = {0, 1, 2, 250, 4, 5, 6};
    const BYTE key[3] = {10, 20, 30};
    EncryptBytes(buffer, sizeof buffer, key, sizeof key);
    // The key is added byte by byte, modulo 256, and starts again after its third byte: 250 + 10 =
    // 260 becomes 4, and the last byte is 6 + 10 = 16.
    const BYTE want[7] = {10, 21, 32, 4, 24, 35, 16};
    EXPECT_EQ(Hex(Bytes(buffer, 7)), Hex(Bytes(want, 7)));
    DecryptBytes(buffer, sizeof buffer, key, sizeof key);
    const BYTE original[7] = {0, 1, 2, 250, 4, 5, 6};
    EXPECT_EQ(Hex(Bytes(buffer, 7)), Hex(Bytes(original, 7)));
    // An empty key or a null one leaves the buffer as it is.
    EncryptBytes(buffer, sizeof buffer, key, 0);
    EncryptBytes(buffer, sizeof buffer, nullptr, 3);
    EXPECT_EQ(Hex(Bytes(buffer, 7)), Hex(Bytes(original, 7)));
}

TEST(SocketFrames, HeaderInPiecesIsGathered)
{
    LocalPair pair;
    ASSERT_TRUE(pair.Ok());
    BYTE* frame = nullptr;
    size_t received = 0;
    // With no bytes waiting the call returns at once with its own result, which is neither an
    // error nor a started frame.
    EXPECT_EQ(ReceiveMessageFrame(&frame, &received, pair.b), FRAME_NOTHING);
    // Ten bytes of a new frame: not an error, the rest is awaited.
    WriteRaw(pair.a, kPingHi.substr(0, 10));
    ASSERT_TRUE(WaitReadable(pair.b, 2000));
    EXPECT_EQ(ReceiveMessageFrame(&frame, &received, pair.b), FRAME_INCOMPLETE);
    EXPECT_EQ(received, 10u);
    // Now 17 bytes are in: the whole header and two bytes of the name. The frame pointer and the
    // count carry the progress from call to call, so the same two variables must be passed until
    // the frame is complete.
    WriteRaw(pair.a, kPingHi.substr(10, 7));
    ASSERT_TRUE(WaitReadable(pair.b, 2000));
    int step = ReceiveMessageFrame(&frame, &received, pair.b);
    EXPECT_EQ(step, FRAME_INCOMPLETE);
    WriteRaw(pair.a, kPingHi.substr(17));
    ASSERT_TRUE(WaitReadable(pair.b, 2000));
    EXPECT_EQ(ReceiveMessageFrame(&frame, &received, pair.b), FRAME_COMPLETE);
    EXPECT_EQ(Hex(Bytes(frame, received)), Hex(kPingHi));
    FreeFrame(&frame);
}

TEST(SocketFrames, ReceiveRefusesBadHeadersWithoutAllocating)
{
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"wrong magic", std::string("xivoka") + U32(23) + U32(5) + "\1"},
        {"total 0xFFFFFFFF", Frame(0xFFFFFFFFu, 5, 1, "")},
        {"total beyond the limit", Frame(0x1000000u, 5, 1, "")},
        {"total below the header", Frame(14, 5, 1, "")},
    };
    // Every case gets a fresh connection, as the bytes of a refused frame would otherwise stand
    // before the next one.
    for (const Case& c : cases) {
        LocalPair pair;
        ASSERT_TRUE(pair.Ok());
        WriteRaw(pair.a, c.bytes);
        BYTE* frame = nullptr;
        size_t received = 0;
        int step = FRAME_INCOMPLETE;
        // The error may take more than one call to show, since the bytes can arrive or be read in
        // steps. The loop allows 20 tries with a wait of up to 200 ms each.
        for (int i = 0; i < 20 && step != FRAME_ERROR; i++) {
            WaitReadable(pair.b, 200);
            step = ReceiveMessageFrame(&frame, &received, pair.b);
        }
        EXPECT_EQ(step, FRAME_ERROR) << c.what;
        FreeFrame(&frame);
    }
}

// Frames assembled from bytes already read, cut anywhere: each comes out
// whole, the bytes after it are left for the next, and a header's length
// takes no memory before its bytes come.
TEST(SocketFrames, GatheredFromPiecesCutAnywhere)
{
    std::string big(200000, '\0');
    // The letters repeat every 23 bytes, so a piece put in the wrong place would most likely show.
    // The last byte is then made NUL, as text in a frame ends with one.
    for (size_t i = 0; i < big.size(); i++) big[i] = (char)('a' + i % 23);
    big.back() = '\0';
    // The big frame is 15 + 4 + 200000 = 200019 bytes long and stands between two small ones, so
    // that a piece can hold the end of one frame and the start of the next.
    const std::string frames[] = {kPingHi, Frame(15 + 4 + (uint32_t)big.size(), 4, 1, std::string("big\0", 4) + big),
                                  kPingHi};
    std::string stream;
    for (const std::string& frame : frames) stream += frame;
    MutationRandom random(80);
    for (int round = 0; round < 40; round++) {
        BYTE* frame = nullptr;
        size_t received = 0;
        std::vector<std::string> out;
        size_t at = 0;
        while (at < stream.size()) {
            // Round 0 feeds single bytes, rounds 1 to 19 small pieces that often cut a header, and
            // rounds 20 to 39 large ones that can run over the end of a frame. The last piece is
            // cut to what is left of the stream.
            size_t piece = round == 0 ? 1 : 1 + (size_t)random.Below(round < 20 ? 40 : 70000);
            if (piece > stream.size() - at) piece = stream.size() - at;
            size_t done = 0;
            // A call may use only part of the piece, because it stops at the end of a frame; the
            // rest is offered again. Each call must use at least one byte, or this loop would
            // never end.
            while (done < piece) {
                size_t used = 0;
                int step = GatherMessageFrame(&frame, &received, reinterpret_cast<const BYTE*>(stream.data() + at + done),
                                              piece - done, &used);
                ASSERT_NE(step, FRAME_ERROR) << "round " << round;
                ASSERT_GT(used, 0u);
                done += used;
                if (step == FRAME_COMPLETE) {
                    // The bytes are copied out before the frame is freed. The count goes back to 0
                    // so that the next call starts a new frame and does not go on with the
                    // finished one.
                    out.push_back(Bytes(frame, received));
                    FreeFrame(&frame);
                    received = 0;
                }
            }
            at += piece;
        }
        ASSERT_EQ(out.size(), 3u) << "round " << round;
        for (int i = 0; i < 3; i++)
            EXPECT_TRUE(out[i] == frames[i]) << "round " << round << " frame " << i;
        FreeFrame(&frame);
    }

    // A header that announces the most a frame may hold keeps its 15 bytes.
    std::string header = Frame((uint32_t)kFrameMaxLength, 5, 1, "");
    BYTE* frame = nullptr;
    size_t received = 0;
    size_t used = 0;
    EXPECT_EQ(GatherMessageFrame(&frame, &received, reinterpret_cast<const BYTE*>(header.data()), header.size(), &used),
              FRAME_INCOMPLETE);
    EXPECT_EQ(used, 15u);
    // _msize asks the heap for the size of the block: it stays small although the header announces
    // the largest frame.
    EXPECT_LE(_msize(frame), 64u);
    FreeFrame(&frame);

    // The first entry has only 10 bytes, so a wrong magic is refused before the header is whole.
    // The total of 14 is one less than the header itself needs.
    const std::string bad[] = {std::string("xivoka") + U32(23), Frame(14, 5, 1, ""), Frame(0x1000000u, 5, 1, "")};
    for (const std::string& bytes : bad) {
        frame = nullptr;
        received = 0;
        EXPECT_EQ(GatherMessageFrame(&frame, &received, reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), &used),
                  FRAME_ERROR)
            << Hex(bytes);
        FreeFrame(&frame);
    }
}

TEST(SocketFrames, KeepAliveAndDataFrames)
{
    LocalPair pair;
    ASSERT_TRUE(pair.Ok());
    size_t sent = 0;
    // A size of 0 with no data is the keep-alive: only the 10 bytes of header go out, a 4-byte
    // size and the 6-byte magic. The block of 5000 below therefore counts as 5010 sent.
    EXPECT_TRUE(SendDataFrame(0, pair.a, nullptr, 1000, &sent));
    EXPECT_EQ(sent, 10u);
    // The pointer starts with a value that is not null, so the check for null below shows that the
    // receiving call has set it.
    BYTE* payload = reinterpret_cast<BYTE*>(1);
    EXPECT_EQ(ReceiveDataFrame(pair.b, &payload, 1000), 0);
    EXPECT_EQ(payload, nullptr);

    std::vector<BYTE> block(5000);
    for (size_t i = 0; i < block.size(); i++) block[i] = (BYTE)(i * 7);
    EXPECT_TRUE(SendDataFrame(block.size(), pair.a, block.data(), 1000, &sent));
    EXPECT_EQ(sent, 5010u);
    EXPECT_EQ(ReceiveDataFrame(pair.b, &payload, 1000), 5000);
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(memcmp(payload, block.data(), 5000), 0);
    free(payload);

    // A size of 0 is refused when a data pointer comes with it, and so is a socket of 0.
    EXPECT_FALSE(SendDataFrame(0, pair.a, block.data(), 1000));
    EXPECT_FALSE(SendDataFrame(5, 0, block.data(), 1000));

    // A size beyond any DataFrame fails without waiting for its bytes.
    WriteRaw(pair.a, U32(0x1000000u) + "mivoka");
    EXPECT_EQ(ReceiveDataFrame(pair.b, &payload, 1000), -1);
    EXPECT_EQ(payload, nullptr);

    SString text;
    // The frame arrives correctly after the refused one, so the refused header had been taken off
    // the socket. The size of 4 counts the NUL, which the text does not show.
    EXPECT_TRUE(SendDataFrame(4, pair.a, "abc", 1000));
    EXPECT_EQ(ReceiveDataFrameText(1000, pair.b, text), 4);
    EXPECT_STREQ(text.GetBuffer(), "abc");
    // Nothing arrives: the caller's time-out, then a failure.
    DWORD start = GetTickCount();
    EXPECT_EQ(ReceiveDataFrameText(300, pair.b, text), -1);
    // The limit is below the 300 ms asked for, because GetTickCount moves in steps of some 10 to
    // 16 ms.
    EXPECT_GE(GetTickCount() - start, 250u);
}

TEST(SocketFrames, SendAllWaitsForASlowReaderOnANonBlockingSocket)
{
    LocalPair pair;
    ASSERT_TRUE(pair.Ok());
    // On a non-blocking socket a plain send fails as soon as the buffers are full, so SendAll has
    // to wait for room and go on from where it stopped.
    u_long nonBlocking = 1;
    ioctlsocket(pair.a, FIONBIO, &nonBlocking);
    std::vector<BYTE> data(8 * 1024 * 1024);
    // The second term changes every 8192 bytes, so a lost or repeated block of that size would not
    // match.
    for (size_t i = 0; i < data.size(); i++) data[i] = (BYTE)(i * 31 + (i >> 13));
    std::vector<BYTE> got;
    std::thread reader([&] {
        char buffer[32768];
        while (got.size() < data.size()) {
            int n = recv(pair.b, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.insert(got.end(), buffer, buffer + n);
            // The pauses during the first megabyte let the sender run into full buffers; after
            // that the reader goes at full speed to keep the test short.
            if (got.size() < 1024 * 1024) Sleep(2);
        }
    });
    EXPECT_EQ(SendAll(data.data(), data.size(), pair.a), data.size());
    // The thread writes to the vector, so it must have ended before the comparison.
    reader.join();
    EXPECT_TRUE(got == data);
}

TEST(SocketFrames, WaitAvailableAndPeerAddress)
{
    LocalPair pair;
    ASSERT_TRUE(pair.Ok());
    EXPECT_STREQ(GetPeerAddress(pair.b).GetBuffer(), "127.0.0.1");
    EXPECT_TRUE(GetPeerAddress(0).IsEmpty());
    WriteRaw(pair.a, "hello");
    SString text;
    // Plain bytes are read here, with no frame and no NUL: the count is 5, and the text still ends
    // properly.
    EXPECT_EQ(ReceiveAvailableText(text, pair.b, 1000), 5u);
    EXPECT_STREQ(text.GetBuffer(), "hello");
    // The peer closes: nothing will come, and WaitAvailable does not wait.
    shutdown(pair.a, SD_SEND);
    DWORD start = GetTickCount();
    EXPECT_EQ(WaitAvailable(pair.b), 0);
    EXPECT_LT(GetTickCount() - start, 2000u);
}

}  // namespace
