// A variable names its slot by the slot's number: every slot has one of its
// own that leads back to it, 0 leads to none, a deleted slot's number goes
// to a later slot, and slots made and deleted on several threads at once
// keep their numbers apart.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <vector>

#include "PObjStruct.h"
#include "PObjectInfo.h"

namespace {

// Enough slots to pass several of the table's committed steps.
const int kMany = 40000;

bool LeadsBack(const std::vector<PObjectInfo*>& slots)
{
    for (PObjectInfo* slot : slots) {
        if (PObjectInfo::FromNumber(slot->GetNumber()) != slot)
            return false;
    }
    return true;
}

}  // namespace

TEST(SlotNumberTest, NumbersLeadBackAndAreGivenAgain)
{
    EXPECT_EQ(nullptr, PObjectInfo::FromNumber(0));
    std::vector<PObjectInfo*> slots;
    std::set<uint32_t> numbers;
    for (int i = 0; i < kMany; i++) {
        slots.push_back(new PObjectInfo);
        EXPECT_NE(0u, slots.back()->GetNumber()) << i;
        numbers.insert(slots.back()->GetNumber());
    }
    EXPECT_EQ((size_t)kMany, numbers.size()) << "no two slots share a number";
    EXPECT_TRUE(LeadsBack(slots));

    // Every other slot goes; as many new ones take exactly the freed numbers.
    std::set<uint32_t> freed;
    std::vector<PObjectInfo*> kept;
    for (int i = 0; i < kMany; i++) {
        if (i % 2) {
            freed.insert(slots[i]->GetNumber());
            delete slots[i];
        } else {
            kept.push_back(slots[i]);
        }
    }
    std::set<uint32_t> taken;
    for (int i = 0; i < kMany / 2; i++) {
        kept.push_back(new PObjectInfo);
        taken.insert(kept.back()->GetNumber());
    }
    EXPECT_EQ(freed, taken) << "the table grows only past the slots that exist at once";
    EXPECT_TRUE(LeadsBack(kept));
    for (PObjectInfo* slot : kept)
        delete slot;
}

TEST(SlotNumberTest, VariablesNameTheirSlot)
{
    PObjectInfo first;
    PObjectInfo second;
    PObjectRef none;
    PObjectRef a(&first);
    PObjectRef b(&second);
    EXPECT_EQ(nullptr, none.GetSlot());
    EXPECT_EQ(&first, a.GetSlot());
    EXPECT_EQ(&second, b.GetSlot());
    PObjectRef* made = PObjectRef::Create(&second);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(&second, made->GetSlot());
    delete made;
    EXPECT_EQ(nullptr, PObjectRef::Create(nullptr));
}

namespace {

struct Churn {
    int rounds;
    bool ok;
};

// Makes and deletes slots in waves, checking that each leads back to itself
// while the other thread does the same.
DWORD WINAPI ChurnSlots(void* parameter)
{
    Churn* churn = static_cast<Churn*>(parameter);
    std::vector<PObjectInfo*> slots;
    for (int round = 0; round < churn->rounds; round++) {
        for (int i = 0; i < 500; i++)
            slots.push_back(new PObjectInfo);
        if (!LeadsBack(slots))
            churn->ok = false;
        for (size_t i = 0; i < slots.size(); i += 2)
            delete slots[i];
        std::vector<PObjectInfo*> rest;
        for (size_t i = 1; i < slots.size(); i += 2)
            rest.push_back(slots[i]);
        slots.swap(rest);
    }
    if (!LeadsBack(slots))
        churn->ok = false;
    for (PObjectInfo* slot : slots)
        delete slot;
    return 0;
}

}  // namespace

TEST(SlotNumberTest, ThreadsKeepTheirNumbersApart)
{
    Churn churns[2] = {{40, true}, {40, true}};
    HANDLE threads[2];
    for (int i = 0; i < 2; i++) {
        threads[i] = CreateThread(nullptr, 0, ChurnSlots, &churns[i], 0, nullptr);
        ASSERT_NE(nullptr, threads[i]);
    }
    WaitForMultipleObjects(2, threads, TRUE, INFINITE);
    for (int i = 0; i < 2; i++) {
        CloseHandle(threads[i]);
        EXPECT_TRUE(churns[i].ok) << "thread " << i;
    }
}
