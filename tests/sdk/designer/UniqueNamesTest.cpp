// Names and identifiers given to clashing controls: exactly the smallest
// free ones, whether the document is loaded, restored from an undo step or
// added to one control at a time, and a file full of clashes loads about as
// fast as one without.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ByteMutation.h"
#include "DesignerFiles.h"
#include "SDialogEditor.h"

namespace {

struct Control {
    const char* kind;  // the type key
    const char* name;  // null: no NAME line
    int id;
};

std::string DialogText(const std::vector<Control>& controls)
{
    std::string text = Lines({"MIVOKA DIALOG 1.0.0.0", "", "[DIALOG]", "ID=0", "NAME=DIALOG", ""});
    for (const Control& control : controls) {
        text += std::string("[") + control.kind + "]\r\nID=" + std::to_string(control.id) + "\r\n";
        if (control.name)
            text += std::string("NAME=") + control.name + "\r\n";
        text += "\r\n";
    }
    return text;
}

// The rule as a plain scan: a name or identifier already held by an earlier
// control is replaced by the kind's key and the smallest free number, and
// the identifier by the smallest free one from 1.
std::vector<std::string> ScannedNames(const std::vector<Control>& controls, std::vector<int>* ids)
{
    std::vector<std::string> names;
    ids->clear();
    for (const Control& control : controls) {
        std::string name = control.name ? control.name : "";
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            for (int n = 1;; ++n) {
                std::string candidate = control.kind + std::to_string(n);
                if (std::find(names.begin(), names.end(), candidate) == names.end()) {
                    name = candidate;
                    break;
                }
            }
        }
        int id = control.id;
        if (std::find(ids->begin(), ids->end(), id) != ids->end()) {
            id = 1;
            while (std::find(ids->begin(), ids->end(), id) != ids->end())
                ++id;
        }
        names.push_back(name);
        ids->push_back(id);
    }
    return names;
}

std::string Describe(const SDialogEditor& designer)
{
    std::string text;
    for (int i = 0; i < designer.GetControlCount(); ++i)
        text += std::string(designer.GetControl(i)->Name.GetBuffer()) + "#" +
                std::to_string(designer.GetControl(i)->Id) + " ";
    return text;
}

std::string Expected(const std::vector<std::string>& names, const std::vector<int>& ids)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += names[i] + "#" + std::to_string(ids[i]) + " ";
    return text;
}

// The best of several loads of each text, taken in turns, so that a busy
// machine slows every text alike rather than the one that happened to load
// while another program ran.
std::vector<double> LoadMilliseconds(const std::vector<std::string>& texts, SDialogEditor& designer)
{
    std::vector<double> best(texts.size(), 1e9);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (int round = 0; round < 7; ++round) {
        for (size_t i = 0; i < texts.size(); ++i) {
            LARGE_INTEGER start, end;
            QueryPerformanceCounter(&start);
            bool loaded = LoadText(designer, texts[i]);
            QueryPerformanceCounter(&end);
            EXPECT_TRUE(loaded);
            best[i] = std::min(best[i], double(end.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart));
        }
    }
    return best;
}

}  // namespace

TEST(DialogUniqueNames, ClashesGetTheSmallestFreeNameAndIdentifier)
{
    struct Case {
        const char* what;
        std::vector<Control> controls;
        const char* want;
    };
    const Case cases[] = {
        {"two buttons of one name", {{"BUTTON", "Go", 3}, {"BUTTON", "Go", 3}}, "Go#3 BUTTON1#1 "},
        {"a gap is filled first",
         {{"BUTTON", "BUTTON2", 1}, {"BUTTON", "BUTTON2", 2}, {"BUTTON", "BUTTON2", 3}},
         "BUTTON2#1 BUTTON1#2 BUTTON3#3 "},
        {"a later record may hold the name given before",
         {{"EDIT", "x", 1}, {"EDIT", "x", 2}, {"EDIT", "EDIT1", 3}},
         "x#1 EDIT1#2 EDIT2#3 "},
        {"no names at all", {{"LABEL", nullptr, 5}, {"LABEL", nullptr, 5}, {"LABEL", nullptr, 5}},
         "#5 LABEL1#1 LABEL2#2 "},
        {"kinds count apart",
         {{"BUTTON", "a", 1}, {"EDIT", "a", 2}, {"BUTTON", "a", 3}, {"EDIT", "a", 4}},
         "a#1 EDIT1#2 BUTTON1#3 EDIT2#4 "},
        {"names are case-sensitive", {{"BUTTON", "go", 1}, {"BUTTON", "Go", 2}}, "go#1 Go#2 "},
        {"a name another kind's key gives is taken",
         {{"EDIT", "BUTTON1", 1}, {"BUTTON", "q", 2}, {"BUTTON", "q", 2}},
         "BUTTON1#1 q#2 BUTTON2#3 "},
    };
    for (const Case& c : cases) {
        SDialogEditor designer;
        ASSERT_TRUE(LoadText(designer, DialogText(c.controls))) << c.what;
        EXPECT_EQ(Describe(designer), c.want) << c.what;
        std::vector<int> ids;
        std::vector<std::string> names = ScannedNames(c.controls, &ids);
        EXPECT_EQ(Expected(names, ids), c.want) << "the scan rule itself, " << c.what;
    }
}

TEST(DialogUniqueNames, RandomDocumentsMatchTheScan)
{
    const char* kinds[] = {"BUTTON", "EDIT"};
    const char* pool[] = {"BUTTON1", "BUTTON2", "BUTTON3", "EDIT1", "EDIT2", "a", nullptr};
    MutationRandom random(6201);
    for (int round = 0; round < 300; ++round) {
        std::vector<Control> controls;
        int count = 1 + random.Below(12);
        for (int i = 0; i < count; ++i)
            controls.push_back({kinds[random.Below(2)], pool[random.Below(7)], 1 + random.Below(5)});
        SDialogEditor designer;
        ASSERT_TRUE(LoadText(designer, DialogText(controls))) << "round " << round;
        std::vector<int> ids;
        std::vector<std::string> names = ScannedNames(controls, &ids);
        ASSERT_EQ(Describe(designer), Expected(names, ids)) << "round " << round;

        // An undo step gives back the same records.
        SDialogEditor::_SUndo snapshot;
        ASSERT_TRUE(designer.TakeSnapshot(&snapshot));
        ASSERT_TRUE(SDialogEditor::RestoreSnapshot(&snapshot, &designer));
        ASSERT_EQ(Describe(designer), Expected(names, ids)) << "restored, round " << round;
    }
}

// Between two adds a record may be renamed from outside: a single add must
// see the document as it is now.
TEST(DialogUniqueNames, SingleAddsSeeRenamedRecords)
{
    SDialogEditor designer;
    ASSERT_TRUE(LoadText(designer, DialogText({{"BUTTON", "BUTTON1", 1}, {"BUTTON", "b", 2}})));
    designer.GetControl(1)->Name = "BUTTON2";
    designer.GetControl(1)->Id = 3;
    SDialogEditor::_SCtrl source;
    source.Kind = designer.GetControl(0)->Kind;
    SDialogEditor::_SCtrl* added = designer.AddControl(&source, false, false, false);
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(added->Name.GetBuffer(), "BUTTON3");
    EXPECT_EQ(added->Id, 2);
    designer.GetControl(0)->Name = "x";
    EXPECT_STREQ(designer.MakeUniqueName(source.Kind).GetBuffer(), "BUTTON1");
}

TEST(DialogUniqueNames, ClashingFilesLoadAsFastAsDistinctOnes)
{
    const int count = 2000;
    std::vector<std::string> distinctNames;
    std::vector<Control> distinct, shared, unnamed;
    for (int i = 0; i < count; ++i)
        distinctNames.push_back("c" + std::to_string(i));
    for (int i = 0; i < count; ++i) {
        distinct.push_back({"BUTTON", distinctNames[size_t(i)].c_str(), i + 1});
        shared.push_back({"BUTTON", "same", i + 1});
        unnamed.push_back({"BUTTON", nullptr, i + 1});
    }
    SDialogEditor designer;
    std::vector<double> times = LoadMilliseconds({DialogText(distinct), DialogText(shared), DialogText(unnamed)}, designer);
    double plain = times[0], one = times[1], none = times[2];
    ASSERT_EQ(designer.GetControlCount(), count);
    EXPECT_STREQ(designer.GetControl(count - 1)->Name.GetBuffer(), "BUTTON1999");
    ASSERT_TRUE(LoadText(designer, DialogText(shared)));
    EXPECT_STREQ(designer.GetControl(count - 1)->Name.GetBuffer(), "BUTTON1999");
    // Naming costs something, and a loaded machine adds a tick or two; a scan
    // per candidate name costs hundreds of times the plain load.
    EXPECT_LE(one, 4 * plain + 5) << "distinct " << plain << " ms, one name " << one << " ms";
    EXPECT_LE(none, 4 * plain + 5) << "distinct " << plain << " ms, no names " << none << " ms";
    printf("2000 controls: distinct names %.1f ms, one name %.1f ms, no names %.1f ms\n", plain, one, none);
}
