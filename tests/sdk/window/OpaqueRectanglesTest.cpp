// Covering the opaque pixels of a picture with rectangles: one block, a
// staircase, rows that only partly match, the cap and a large
// checkerboard.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "OpaqueRectangles.h"

namespace {

// Pixels from rows of text, the first string the top row: '#' opaque, '+'
// half transparent, anything else clear.
std::vector<uint8_t> Picture(const std::vector<std::string>& rows)
{
    std::vector<uint8_t> pixels;
    for (const std::string& row : rows) {
        for (char c : row) {
            uint8_t alpha = c == '#' ? 255 : (c == '+' ? 254 : 0);
            pixels.insert(pixels.end(), {10, 20, 30, alpha});
        }
    }
    return pixels;
}

std::vector<std::vector<int>> Find(const std::vector<std::string>& rows, size_t cap = 1000)
{
    std::vector<uint8_t> pixels = Picture(rows);
    SArray<RECT> out;
    EXPECT_TRUE(FindOpaqueRectangles(out, pixels.data(), int(rows[0].size()), int(rows.size()), cap));
    std::vector<std::vector<int>> list;
    for (int i = 0; i < out.GetCount(); ++i) {
        const RECT& r = out.Get(i);
        list.push_back({int(r.left), int(r.top), int(r.right), int(r.bottom)});
    }
    return list;
}

using Rects = std::vector<std::vector<int>>;

}  // namespace

TEST(OpaqueRectangles, BlocksStaircaseAndPartialRuns)
{
    EXPECT_EQ(Find({"....", ".##.", ".##.", "...."}), (Rects{{1, 1, 3, 3}}));
    // Rows count from the bottom; the stair's runs differ, so each row is its
    // own rectangle, bottom row first.
    EXPECT_EQ(Find({"#...", "##..", "###."}), (Rects{{0, 0, 3, 1}, {0, 1, 2, 2}, {0, 2, 1, 3}}));
    // Only runs with the same first and last column merge; two runs in a
    // row stay apart; half transparent pixels are not opaque.
    EXPECT_EQ(Find({"##.#", "##.#", "#+##"}), (Rects{{0, 0, 1, 1}, {2, 0, 4, 1}, {0, 1, 2, 3}, {3, 1, 4, 3}}));
    EXPECT_EQ(Find({"....", "...."}), Rects{});
    // A column that narrows and widens again starts a new rectangle.
    EXPECT_EQ(Find({"##", "#.", "##"}), (Rects{{0, 0, 2, 1}, {0, 1, 1, 2}, {0, 2, 2, 3}}));
}

TEST(OpaqueRectangles, CapAnswersNothing)
{
    std::vector<uint8_t> pixels = Picture({"#.#.#", ".#.#."});
    SArray<RECT> out;
    RECT keep = {7, 7, 8, 8};
    out.Add(keep);
    EXPECT_FALSE(FindOpaqueRectangles(out, pixels.data(), 5, 2, 4));
    EXPECT_EQ(out.GetCount(), 1) << "what was there stays, nothing added";
    EXPECT_TRUE(FindOpaqueRectangles(out, pixels.data(), 5, 2, 5));
    EXPECT_EQ(out.GetCount(), 6);
    EXPECT_TRUE(FindOpaqueRectangles(out, nullptr, 5, 2, 5));
    EXPECT_TRUE(FindOpaqueRectangles(out, pixels.data(), 0, 2, 5));
    EXPECT_EQ(out.GetCount(), 6);
}

TEST(OpaqueRectangles, LargeCheckerboardAnswersQuickly)
{
    const int size = 4096;
    std::vector<uint8_t> pixels(size_t(size) * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = (y & 1); x < size; x += 2)
            pixels[(size_t(y) * size + size_t(x)) * 4 + 3] = 255;
    }
    auto start = std::chrono::steady_clock::now();
    SArray<RECT> out;
    EXPECT_FALSE(FindOpaqueRectangles(out, pixels.data(), size, size, 500000));
    EXPECT_EQ(out.GetCount(), 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0);
    // With room for all of them every opaque pixel is its own rectangle.
    EXPECT_TRUE(FindOpaqueRectangles(out, pixels.data(), size, size, size_t(size) * size));
    EXPECT_EQ(out.GetCount(), size * size / 2);
}
