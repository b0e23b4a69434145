/*
 * Runs an undo history through scripted steps and checks, after each one, the result, the list
 * with its position, and the item given to the hook. A subclass supplies the hooks: it numbers new
 * items, notes which item it was handed and accepts or refuses on request. Apply turns a table row
 * into a call on that history, and Show turns the outcome into text such as "1 2 |3 ". The steps
 * of a scenario share one history, so their order matters. Two further tests cover the limit on
 * the item count.
 */
#include "SUndoRedo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A history whose hooks answer what the test asks and record which item
// they were handed; the add hook numbers the items 1, 2, 3 ...
class ScriptedHistory : public SUndoRedo {
public:
    bool answer = true;
    // Never goes back, so a number is not reused after its item is dropped, and a new item can be
    // told from an old one in the same place.
    int added = 0;
    std::string handed;

    bool OnAddItem(_SItem* item) override
    {
        // Refusing comes before the count, so a refused add uses up no number.
        if (!answer) return false;
        item->data = std::to_string(++added).c_str();
        return true;
    }
    bool OnUndo(_SItem* item) override { return Hand(item); }
    bool OnRedo(_SItem* item) override { return Hand(item); }

    // The data texts of the items, oldest first, the position marked by '|'.
    std::string Show() const
    {
        std::string out;
        // Runs one past the last item so that the mark can stand at the end. With three items and
        // position 3, the pass with i = 3 writes '|' and then leaves before GetItem is asked for a
        // fourth item. An empty list gives "|".
        for (int i = 0; i <= GetItemCount(); ++i) {
            if (i == GetPosition()) out += '|';
            if (i == GetItemCount()) break;
            const SString& data = GetItem(i)->data;
            out += data.GetBuffer() ? data.GetBuffer() : "";
            out += ' ';
        }
        return out;
    }

private:
    bool Hand(_SItem* item)
    {
        // Noted before answering, so a refusing hook still shows which item it was offered.
        handed = item->data.GetBuffer() ? item->data.GetBuffer() : "";
        return answer;
    }
};

// The first four return what the history answers. For the other four Apply returns true, and the
// test compares that too, so their rows must say true. No operation reverses DISABLE, NO_REDO or
// REFUSE, so each lasts until the scenario ends.
enum Op { ADD, UNDO, REDO, SUB, RESET, DISABLE, NO_REDO, REFUSE };

struct Step {
    Op op;
    bool want;          // result of the operation (RESET and the switches: ignored)
    const char* state;  // ScriptedHistory::Show afterwards
    const char* handed; // item handed to the undo or redo hook, "" when none
};

bool Apply(ScriptedHistory& h, Op op)
{
    // Cleared before every operation, so an empty text afterwards means no undo or redo hook ran
    // in this step.
    h.handed.clear();
    switch (op) {
    case ADD: return h.AddItem();
    case UNDO: return h.Undo();
    case REDO: return h.Redo();
    case SUB: return h.SubItem();
    case RESET: h.ResetItems(); return true;
    case DISABLE: h.Enable(false); return true;
    case NO_REDO: h.EnableRedo(false); return true;
    case REFUSE: h.answer = false; return true;
    }
    return false;
}

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

}  // namespace

TEST(SUndoRedo, Scenarios)
{
    // Texts must match to the last space. In the second scenario the state "1 |2 3 " loses items 2
    // and 3 on the add, and the new item is 4 because three numbers are already used. In the sub
    // item scenario "1 2 |3 " loses redo item 3 and then done item 2, which leaves "1 |". A SUB at
    // position 0 answers false although it has dropped the redo items.
    const Scenario scenarios[] = {
        {"undo and redo walk the position and hand the right item",
         {{ADD, true, "1 |", ""},
          {ADD, true, "1 2 |", ""},
          {ADD, true, "1 2 3 |", ""},
          {UNDO, true, "1 2 |3 ", "3"},
          {UNDO, true, "1 |2 3 ", "2"},
          {REDO, true, "1 2 |3 ", "2"},
          {REDO, true, "1 2 3 |", "3"},
          {REDO, false, "1 2 3 |", ""},
          {UNDO, true, "1 2 |3 ", "3"},
          {UNDO, true, "1 |2 3 ", "2"},
          {UNDO, true, "|1 2 3 ", "1"},
          {UNDO, false, "|1 2 3 ", ""}}},
        {"an add after two undos drops the two redo items first",
         {{ADD, true, "1 |", ""},
          {ADD, true, "1 2 |", ""},
          {ADD, true, "1 2 3 |", ""},
          {UNDO, true, "1 2 |3 ", "3"},
          {UNDO, true, "1 |2 3 ", "2"},
          {ADD, true, "1 4 |", ""},
          {REDO, false, "1 4 |", ""}}},
        {"with redo off an undo deletes the undone item",
         {{ADD, true, "1 |", ""},
          {ADD, true, "1 2 |", ""},
          {NO_REDO, true, "1 2 |", ""},
          {UNDO, true, "1 |", "2"},
          {REDO, false, "1 |", ""}}},
        {"refusing hooks leave list and position alone",
         {{ADD, true, "1 |", ""},
          {ADD, true, "1 2 |", ""},
          {UNDO, true, "1 |2 ", "2"},
          {REFUSE, true, "1 |2 ", ""},
          {UNDO, false, "1 |2 ", "1"},
          {REDO, false, "1 |2 ", "2"},
          // The redo item is dropped before the add hook is asked.
          {ADD, false, "1 |", ""}}},
        {"sub item drops the redo items and the last done item",
         {{ADD, true, "1 |", ""},
          {ADD, true, "1 2 |", ""},
          {ADD, true, "1 2 3 |", ""},
          {UNDO, true, "1 2 |3 ", "3"},
          {SUB, true, "1 |", ""},
          {SUB, true, "|", ""},
          {SUB, false, "|", ""}}},
        {"sub item at position 0 still drops the redo items",
         {{ADD, true, "1 |", ""},
          {UNDO, true, "|1 ", "1"},
          {SUB, false, "|", ""}}},
        {"a disabled history refuses everything and reset keeps it",
         {{ADD, true, "1 |", ""},
          {ADD, true, "1 2 |", ""},
          {UNDO, true, "1 |2 ", "2"},
          {DISABLE, true, "1 |2 ", ""},
          {ADD, false, "1 |2 ", ""},
          {UNDO, false, "1 |2 ", ""},
          {REDO, false, "1 |2 ", ""},
          {SUB, false, "1 |2 ", ""},
          {RESET, true, "1 |2 ", ""}}},
        {"reset empties an enabled history",
         {{ADD, true, "1 |", ""},
          {ADD, true, "1 2 |", ""},
          {UNDO, true, "1 |2 ", "2"},
          {RESET, true, "|", ""},
          {UNDO, false, "|", ""}}},
    };
    for (const Scenario& s : scenarios) {
        // A new history for each scenario restarts the numbering at 1 and forgets switches set by
        // the one before.
        ScriptedHistory h;
        int index = 0;
        for (const Step& step : s.steps) {
            bool got = Apply(h, step.op);
            EXPECT_EQ(got, step.want) << s.name << ", step " << index;
            EXPECT_EQ(h.Show(), step.state) << s.name << ", step " << index;
            EXPECT_EQ(h.handed, step.handed) << s.name << ", step " << index;
            ++index;
        }
    }
}

TEST(SUndoRedo, FullListRefusesAddsEvenWithRedoItems)
{
    ScriptedHistory h;
    EXPECT_EQ(h.GetMaxCount(), 32);
    for (int i = 0; i < 32; ++i) ASSERT_TRUE(h.AddItem()) << "add " << i;
    EXPECT_FALSE(h.AddItem());
    ASSERT_TRUE(h.Undo());
    // Room is checked before the redo items are dropped. The position is 31 but the list still
    // holds 32, so the add is refused and the undone item stays.
    EXPECT_FALSE(h.AddItem()) << "the undone item still counts";
    EXPECT_EQ(h.GetItemCount(), 32);
    EXPECT_EQ(h.GetPosition(), 31);
    // Drops the undone item and the last done one, taking the list from 32 to 30, so the next add
    // fits.
    ASSERT_TRUE(h.SubItem());
    EXPECT_TRUE(h.AddItem());
}

TEST(SUndoRedo, LoweringTheMaximumKeepsItems)
{
    ScriptedHistory h;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(h.AddItem());
    // The limit is checked on adding and does not trim: three items stay under a limit of 2, and a
    // further add is refused.
    h.SetMaxCount(2);
    EXPECT_EQ(h.GetItemCount(), 3);
    EXPECT_FALSE(h.AddItem());
    // A limit below 1 is raised to 1.
    h.SetMaxCount(0);
    EXPECT_EQ(h.GetMaxCount(), 1);
    // Valid indexes are 0 to 2 here; one past the end and a negative index both give null.
    EXPECT_EQ(h.GetItem(3), nullptr);
    EXPECT_EQ(h.GetItem(-1), nullptr);
}
