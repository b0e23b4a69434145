// The '*'/'?' match against a plain recursive backtracking matcher on many
// small inputs, and on hostile inputs that once took minutes or overflowed
// the stack.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "SString.h"
#include "WildcardMatch.h"

namespace {

// The match as first written: recursion and backtracking, nothing
// remembered. Exponential, so only for small inputs; 'budget' bounds the
// attempts so that an unlucky random case is skipped instead of hanging.
class Reference {
public:
    Reference(const std::string& pattern, const std::string& text, char anyRun, char anyOne)
        : m_p(pattern), m_t(text), m_run(anyRun), m_one(anyOne)
    {
    }

    bool Match(long long budget)
    {
        m_budget = budget;
        size_t i = 0;
        for (;; ++i) {
            if (i == m_p.size() || i == m_t.size()) {
                if (i < m_p.size() && m_p[i] == m_run) return Floating(i + 1, i);
                return i == m_p.size() && i == m_t.size();
            }
            if (m_p[i] == m_run) return Floating(i + 1, i);
            if (m_p[i] != m_one && m_p[i] != m_t[i]) return false;
        }
    }

    bool OverBudget() const { return m_budget < 0; }

private:
    bool Floating(size_t r, size_t t)
    {
        if (r == m_p.size()) return true;
        for (size_t start = t;; ++start) {
            if (--m_budget < 0) return false;
            size_t k = r;
            size_t x = start;
            for (;;) {
                if (x == m_t.size()) return k == m_p.size() || (k + 1 == m_p.size() && m_p[k] == m_run);
                if (k == m_p.size()) break;
                if (m_p[k] == m_run && k > r && Floating(k + 1, x)) return true;
                if (OverBudget()) return false;
                if (m_p[k] != m_one && m_p[k] != m_t[x]) break;
                ++k;
                ++x;
            }
        }
    }

    const std::string& m_p;
    const std::string& m_t;
    char m_run;
    char m_one;
    long long m_budget = 0;
};

class Random {
public:
    explicit Random(unsigned long long seed) : m_state(seed) {}
    int Below(int n)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return int((m_state >> 11) % unsigned(n));
    }

private:
    unsigned long long m_state;
};

struct Wildcards {
    char run;
    char one;
};
const Wildcards kPairs[] = {{'*', '?'}, {'\1', '\2'}};

// Texts use the wildcard bytes too: there they are ordinary bytes that a
// '*' beginning an attempt, or a '?', can match.
std::string RandomString(Random& random, int maxLength, const char (&alphabet)[4], int runWeight)
{
    std::string s(size_t(random.Below(maxLength + 1)), 'a');
    for (char& c : s) c = random.Below(4 + runWeight) < 4 ? alphabet[random.Below(4)] : alphabet[2];
    return s;
}

bool Match(const std::string& pattern, const std::string& text, Wildcards w, int stepsBeforeMemo)
{
    return wildcard::Match(pattern.data(), int(pattern.size()), text.data(), int(text.size()), w.run, w.one,
                           stepsBeforeMemo);
}

// Compares every way of running the matcher with the reference; the memo
// settings reach the remembered failures and the plain walk on small inputs.
// Returns false when the reference gave up.
bool Agrees(const std::string& pattern, const std::string& text, Wildcards w, long long budget)
{
    Reference reference(pattern, text, w.run, w.one);
    bool want = reference.Match(budget);
    if (reference.OverBudget()) return false;
    std::string shown = "pattern '" + pattern + "' text '" + text + "' wildcard byte " + std::to_string(int(w.run));
    EXPECT_EQ(MatchWildcard(pattern.data(), int(pattern.size()), text.data(), int(text.size()), w.run, w.one), want)
        << shown;
    for (int steps : {0, 1, 5, -1}) {
        EXPECT_EQ(Match(pattern, text, w, steps), want) << shown << " memo after " << steps;
    }
    if (w.run == '*') {
        EXPECT_EQ(SString(pattern.c_str()).IsSimilar(text.c_str()), want) << shown;
    }
    return true;
}

TEST(WildcardMatch, AgreesWithBacktrackingOnShortInputs)
{
    for (Wildcards w : kPairs) {
        const char alphabet[4] = {'a', 'b', w.run, w.one};
        Random random(0x5eed + unsigned(w.run));
        for (int i = 0; i < 6000; ++i) {
            std::string pattern = RandomString(random, 10, alphabet, i % 3);
            std::string text = RandomString(random, 12, alphabet, i % 2);
            EXPECT_TRUE(Agrees(pattern, text, w, 1LL << 40));
        }
    }
}

// Longer inputs, heavy in '*', nest searches deeper than the matcher keeps
// without the heap and fail often enough to be remembered.
TEST(WildcardMatch, AgreesWithBacktrackingOnStarHeavyInputs)
{
    for (Wildcards w : kPairs) {
        const char alphabet[4] = {'a', 'b', w.run, w.one};
        Random random(0xfeed + unsigned(w.run));
        int compared = 0;
        for (int i = 0; i < 1500; ++i) {
            std::string pattern = RandomString(random, 40, alphabet, 3);
            std::string text = RandomString(random, 40, alphabet, i % 2);
            compared += Agrees(pattern, text, w, 200000);
        }
        EXPECT_GT(compared, 1200) << "the reference gave up too often to compare";
    }
}

std::string Repeat(const std::string& piece, int count)
{
    std::string s;
    s.reserve(piece.size() * size_t(count));
    for (int i = 0; i < count; ++i) s += piece;
    return s;
}

// Searches nested deeper than the matcher keeps without the heap, and runs
// of '*' against texts holding '*', where a search after a '*' is asked again
// from an earlier text position than one where it already failed.
TEST(WildcardMatch, ChosenCasesAgreeWithBacktracking)
{
    struct Case {
        std::string pattern;
        std::string text;
    };
    const Case cases[] = {
        {Repeat("a*", 20), Repeat("a", 25)},
        {Repeat("a*", 20), Repeat("a", 19)},
        {Repeat("?*", 15) + "b", Repeat("ab", 12)},
        {Repeat("*", 30), Repeat("*", 14)},
        {Repeat("*", 30), Repeat("*", 15)},
        {Repeat("a*", 12) + "b", Repeat("a", 11) + "*b"},
        {"*?a**a*a**a***", "?**b?a***bb????ba*a*?bbab?bab??*?a?b?b"},
        {"*?*?a****?a******a??**b", "bb*aa**b*b*??aba?b*?aab?b?b?aa**bab**aab"},
    };
    for (const Case& c : cases) EXPECT_TRUE(Agrees(c.pattern, c.text, kPairs[0], 1LL << 40));
}

TEST(WildcardMatch, HostileInputsFinishQuickly)
{
    struct Case {
        std::string pattern;
        std::string text;
        bool want;
        const char* why;
    };
    const Case cases[] = {
        {Repeat("a*", 10) + "c", Repeat("a", 60), false, "the text has no 'c'"},
        {Repeat("a\1", 10) + "c", Repeat("a", 60), false, "the same with byte 1 as the '*'"},
        {Repeat("a*", 40) + "b", Repeat("a", 2000), false, "the text has no 'b'"},
        {Repeat("a*", 200000), Repeat("a", 250000), true, "each 'a*' takes one or more 'a'"},
        {Repeat("a*", 200000), Repeat("a", 199999), false, "one 'a' short of one per 'a*'"},
        {Repeat("a*", 200000) + "b", Repeat("a", 300000) + "b", true, "the last '*' takes the surplus 'a'"},
        {Repeat("*", 200000), Repeat("*", 100000), true,
         "each level takes a '*' as an ordinary byte and opens the next: the text ends with the pattern"},
        {Repeat("*", 200001), Repeat("*", 100000), true, "the text ends before exactly one '*'"},
    };
    for (const Case& c : cases) {
        char run = c.pattern.find('\1') == std::string::npos ? '*' : '\1';
        auto begin = std::chrono::steady_clock::now();
        bool got = MatchWildcard(c.pattern.data(), int(c.pattern.size()), c.text.data(), int(c.text.size()), run,
                                 run == '*' ? '?' : '\2');
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
        EXPECT_EQ(got, c.want) << c.why;
        EXPECT_LT(ms.count(), 2000) << c.why;
    }
}

}  // namespace
