// The list of the objects a program made with "new": whatever order they
// are unlisted in, the slots hold the listed ones in the order they were
// made, and each object's slot number finds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "PNewObjectList.h"
#include "PObject.h"

namespace {

// Objects of no class: only their slot numbers are used.
std::vector<PObject*> MakeObjects(int count)
{
    std::vector<PObject*> objects;
    for (int i = 0; i < count; i++)
        objects.push_back(new PObject(nullptr));
    return objects;
}

void DeleteObjects(std::vector<PObject*>& objects)
{
    for (PObject* object : objects)
        delete object;
    objects.clear();
}

// The listed objects in the order the slots hold them, each found again at
// its own slot number.
std::vector<PObject*> Listed(const PNewObjectList& list)
{
    std::vector<PObject*> listed;
    for (int i = 0; i < list.GetSlotCount(); i++) {
        PObject* object = list.GetSlot(i);
        if (!object)
            continue;
        EXPECT_EQ((uint32_t)i + 1, object->GetNewSlot());
        listed.push_back(object);
    }
    EXPECT_EQ((int)listed.size(), list.GetListed());
    return listed;
}

enum Order { NEWEST_FIRST, OLDEST_FIRST, SHUFFLED, EVERY_OTHER };

std::vector<int> RemovalOrder(Order order, int count, std::mt19937& random)
{
    std::vector<int> indexes;
    for (int i = 0; i < count; i++)
        indexes.push_back(i);
    switch (order) {
    case NEWEST_FIRST: std::reverse(indexes.begin(), indexes.end()); break;
    case OLDEST_FIRST: break;
    case SHUFFLED: std::shuffle(indexes.begin(), indexes.end(), random); break;
    case EVERY_OTHER:
        std::stable_partition(indexes.begin(), indexes.end(), [](int i) { return i % 2 == 0; });
        break;
    }
    return indexes;
}

// Rounds of making and unlisting in each order, with objects made between
// the unlistings: the list always equals the model's made-order list.
TEST(NewObjectListTest, KeepsTheOrderOfMakingWhateverIsUnlisted)
{
    std::mt19937 random(79);
    for (Order order : {NEWEST_FIRST, OLDEST_FIRST, SHUFFLED, EVERY_OTHER}) {
        PNewObjectList list;
        std::vector<PObject*> all, model;
        PObject* unlisted = nullptr;
        std::vector<PObject*> lasting = MakeObjects(100);
        for (PObject* object : lasting) {
            list.Add(object);
            model.push_back(object);
        }
        for (int round = 0; round < 6; round++) {
            std::vector<PObject*> batch = MakeObjects(300);
            for (PObject* object : batch) {
                list.Add(object);
                model.push_back(object);
            }
            const std::vector<int> removal = RemovalOrder(order, (int)batch.size(), random);
            for (size_t k = 0; k < removal.size(); k++) {
                PObject* gone = batch[removal[k]];
                list.Remove(gone);
                EXPECT_EQ(0u, gone->GetNewSlot()) << order;
                unlisted = gone;
                model.erase(std::find(model.begin(), model.end(), gone));
                if (k % 7 == 0 && k + 1 < removal.size()) {
                    std::vector<PObject*> extra = MakeObjects(1);
                    list.Add(extra[0]);
                    model.push_back(extra[0]);
                    all.push_back(extra[0]);
                }
            }
            ASSERT_EQ(model, Listed(list)) << "order " << order << ", round " << round;
            all.insert(all.end(), batch.begin(), batch.end());
        }
        // An object unlisted twice, or never listed, changes nothing.
        list.Remove(unlisted);
        std::vector<PObject*> stranger = MakeObjects(1);
        list.Remove(stranger[0]);
        EXPECT_EQ(model, Listed(list)) << order;
        list.Clear();
        EXPECT_EQ(0, list.GetListed());
        for (PObject* object : lasting)
            EXPECT_EQ(0u, object->GetNewSlot());
        DeleteObjects(stranger);
        DeleteObjects(all);
        DeleteObjects(lasting);
    }
}

// While frozen (the stop's walk), unlisted objects leave their slots null
// and objects made meanwhile go past the end: every index the walk has yet
// to visit still names the object made there or null.
TEST(NewObjectListTest, FrozenSlotsKeepTheirPlaces)
{
    PNewObjectList list;
    std::vector<PObject*> objects = MakeObjects(200);
    for (PObject* object : objects)
        list.Add(object);
    list.Freeze(true);
    const int count = list.GetSlotCount();
    for (int i = count - 1; i >= 100; i--)
        list.Remove(objects[i]);
    std::vector<PObject*> late = MakeObjects(3);
    for (PObject* object : late)
        list.Add(object);
    EXPECT_EQ(count + 3, list.GetSlotCount());
    for (int i = 0; i < count; i++)
        EXPECT_EQ(i < 100 ? objects[i] : nullptr, list.GetSlot(i)) << i;
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(late[i], list.GetSlot(count + i));
    list.Freeze(false);
    list.Clear();
    DeleteObjects(late);
    DeleteObjects(objects);
}

}  // namespace
