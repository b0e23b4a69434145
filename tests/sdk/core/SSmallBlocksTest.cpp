// The small-block lists under the texts: many live strings of every class
// size at once, grown and shrunk across the largest class, adopted buffers
// given back, and blocks taken on one thread and given on others.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "SSmallBlocks.h"
#include "SString.h"
#include "SUniString.h"

namespace {

// The text that string k of the given length holds: a neighbour's bytes
// written over it (two strings in one block) show as a difference.
std::string Pattern(int length, int k)
{
    std::string text(size_t(length), ' ');
    for (int i = 0; i < length; ++i) text[size_t(i)] = char('a' + (length * 7 + k * 3 + i) % 26);
    return text;
}

std::wstring Widened(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

}  // namespace

TEST(SmallBlocks, LiveTextsOfEveryClassKeepTheirBytes)
{
    const int kLongest = 300;   // past the largest class for both widths
    const int kEach = 6;
    std::vector<SString*> narrow;
    std::vector<SUniString*> wide;
    for (int length = 0; length <= kLongest; ++length) {
        for (int k = 0; k < kEach; ++k) {
            std::string text = Pattern(length, k);
            narrow.push_back(new SString(text.c_str()));
            wide.push_back(new SUniString(Widened(text).c_str()));
        }
    }
    // Each grows by one and shrinks back: across a class boundary the
    // buffer changes class, and the old one goes back to its list while its
    // neighbours stay alive.
    for (size_t i = 0; i < narrow.size(); ++i) {
        *narrow[i] += "+";
        narrow[i]->Resize(narrow[i]->GetLength() - 1, true);
        *wide[i] += L"+";
        wide[i]->Resize(wide[i]->GetLength() - 1, true);
    }
    size_t i = 0;
    for (int length = 0; length <= kLongest; ++length) {
        for (int k = 0; k < kEach; ++k, ++i) {
            std::string text = Pattern(length, k);
            EXPECT_EQ(narrow[i]->GetLength(), length);
            EXPECT_STREQ(narrow[i]->GetBuffer(), text.c_str()) << length << "/" << k;
            EXPECT_STREQ(wide[i]->GetBuffer(), Widened(text).c_str()) << length << "/" << k;
        }
    }
    for (size_t j = 0; j < narrow.size(); ++j) {
        delete narrow[j];
        delete wide[j];
    }
}

// An adopted buffer goes back by its capacity: to a list when that is a
// class size (and the list hands it out again at that size), else to the
// heap it came from.
TEST(SmallBlocks, AdoptedBuffersGoBackWhereTheyMayBeReused)
{
    const int kCapacities[] = {2, 6, 8, 24, 64, 256, 257, 300};
    for (int capacity : kCapacities) {
        char* buffer = new char[size_t(capacity)];
        memset(buffer, 'q', size_t(capacity - 1));
        buffer[capacity - 1] = 0;
        {
            SString adopted;
            adopted.Attach(buffer, capacity - 1);
            EXPECT_EQ(adopted.GetCapacity(), capacity);
        }
        EXPECT_EQ(smallblocks::IsClassSize(size_t(capacity)), capacity % 8 == 0 && capacity <= 256);
        // Texts of that capacity written in full after it went back.
        std::vector<SString> after(8);
        for (SString& text : after) text.SetLength('w', capacity - 1);
        for (const SString& text : after)
            EXPECT_EQ(std::string(text.GetBuffer()), std::string(size_t(capacity - 1), 'w')) << capacity;
    }
}

namespace {

struct Worker {
    std::vector<SString*>* given;   // strings of another thread to delete
    int id;
    int wrong;
};

DWORD WINAPI Churn(void* parameter)
{
    Worker& worker = *static_cast<Worker*>(parameter);
    std::vector<SString*> own;
    for (int round = 0; round < 20000; ++round) {
        int length = round % 40;
        if (round < int(worker.given->size())) delete (*worker.given)[size_t(round)];
        own.push_back(new SString(Pattern(length, worker.id).c_str()));
        if (own.size() > 500) {
            for (size_t i = 0; i < own.size(); ++i)
                if (own[i]->GetBuffer() != Pattern(own[i]->GetLength(), worker.id)) ++worker.wrong;
            for (SString* s : own) delete s;
            own.clear();
        }
    }
    for (SString* s : own) delete s;
    return 0;
}

}  // namespace

TEST(SmallBlocks, TakenOnOneThreadGivenOnOthers)
{
    const int kThreads = 4;
    std::vector<SString*> made[kThreads];
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < 5000; ++i) made[t].push_back(new SString(Pattern(i % 40, 99).c_str()));
    Worker workers[kThreads];
    HANDLE threads[kThreads];
    for (int t = 0; t < kThreads; ++t) {
        workers[t] = Worker{&made[t], t, 0};
        threads[t] = CreateThread(nullptr, 0, Churn, &workers[t], 0, nullptr);
        ASSERT_NE(threads[t], nullptr);
    }
    WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE);
    for (int t = 0; t < kThreads; ++t) {
        CloseHandle(threads[t]);
        EXPECT_EQ(workers[t].wrong, 0) << "thread " << t;
    }
}
