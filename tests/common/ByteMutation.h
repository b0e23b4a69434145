// Seeded damage to valid inputs for the readers' mutation tests, reproducible
// from the seed: Mutate for texts (a changed, inserted, removed or flipped
// byte, a cut, a copied stretch), MutateBytes for binary formats.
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

// Values that length and offset fields of binary formats trip over.
inline uint32_t BoundaryValue(MutationRandom& random)
{
    const uint32_t values[] = {0, 1, 3, 4, 0x7F, 0xFF, 0xFFFF, 0x10000, 0x7FFFFFFF,
                               0x80000000u, 0xFFFFFFF0u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    return values[random.Below(int(sizeof values / sizeof values[0]))];
}

// Damage for binary files: flipped bits, 32-bit fields set to boundary values,
// cuts and repeats.
inline std::string MutateBytes(const std::string& input, MutationRandom& random)
{
    std::string s = input;
    int edits = 1 + random.Below(3);
    for (int e = 0; e < edits; ++e) {
        int at = random.Below(int(s.size()) + 1);
        switch (random.Below(5)) {
        case 0:
            if (!s.empty())
                s[size_t(random.Below(int(s.size())))] ^= char(1 << random.Below(8));
            break;
        case 1:
            if (s.size() >= 4) {
                uint32_t value = BoundaryValue(random);
                size_t field = size_t(random.Below(int(s.size()) - 3));
                for (int i = 0; i < 4; ++i)
                    s[field + size_t(i)] = char(value >> (8 * i));
            }
            break;
        case 2:
            s.resize(size_t(at));
            break;
        case 3:
            s.erase(size_t(at), size_t(random.Below(12)));
            break;
        default: {
            int from = random.Below(int(s.size()) + 1);
            s.insert(size_t(at), s.substr(size_t(from), size_t(random.Below(24))));
            break;
        }
        }
    }
    return s;
}
