// Seeded damage to valid inputs for the readers' mutation tests: a few random
// edits (a changed, inserted, removed or flipped byte, a cut, a copied
// stretch) per input, reproducible from the seed.
#pragma once

#include <cstdint>
#include <string>

class MutationRandom {
public:
    explicit MutationRandom(uint32_t seed) : state(seed ? seed : 1) {}
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int Below(int n) { return n <= 0 ? 0 : int(Next() % uint32_t(n)); }

private:
    uint32_t state;
};

// special: bytes the reader gives meaning to, inserted so that mutations hit
// its branches (specialCount bytes; may hold NUL).
inline std::string Mutate(const std::string& input, MutationRandom& random, const char* special,
                          int specialCount)
{
    std::string s = input;
    int edits = 1 + random.Below(4);
    for (int e = 0; e < edits; ++e) {
        int at = random.Below(int(s.size()) + 1);
        switch (random.Below(6)) {
        case 0:
            if (!s.empty())
                s[size_t(random.Below(int(s.size())))] = char(random.Next());
            break;
        case 1:
            s.insert(size_t(at), 1, special[random.Below(specialCount)]);
            break;
        case 2:
            s.erase(size_t(at), size_t(random.Below(8)));
            break;
        case 3:
            s.resize(size_t(random.Below(int(s.size()) + 1)));
            break;
        case 4: {
            int from = random.Below(int(s.size()) + 1);
            s.insert(size_t(at), s.substr(size_t(from), size_t(random.Below(16))));
            break;
        }
        default:
            if (!s.empty())
                s[size_t(random.Below(int(s.size())))] ^= char(1 << random.Below(8));
            break;
        }
    }
    return s;
}
