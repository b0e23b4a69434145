// The new-project dialog over fixture templates and a scratch documents
// folder: the template lists of both families, a project made from the
// default name that the build turns into a program, and the names and
// targets that are refused with nothing left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "DialogDriver.h"
#include "FakeIdeHost.h"
#include "PBug.h"
#include "PBuild.h"
#include "PDlgNewProject.h"
#include "PProject.h"
#include "SDisk.h"
#include "SdkFixture.h"
#include "SdkMessages.h"
#include "SelectorFakes.h"

using namespace dialogtest;

namespace {

// Each test scripts one modal run of the dialog: the steps passed to Run act on its controls while
// it is up, and the checks after Run read its result, the boxes it raised and the files on disk.
class NewProjectDialogTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        RecordBoxes();
        host.programFolder = testpaths::DataDir() + "fixtures\\";
        host.projectsFolder = testpaths::TempDir() + "np_docs\\";
        // Remnants of an earlier run would show up in Documents() or make a name count as taken,
        // so the folder is emptied and made again.
        disk.DeleteFolder(host.projectsFolder.c_str(), true);
        disk.CreateFolder(host.projectsFolder.c_str(), true);
    }

    // Returns what dialog.Run returns: the tests expect 0 once a project was made and -1 after
    // Cancel. A script whose last step leaves the dialog open needs a Cancel click.
    int Run(std::vector<Step> steps)
    {
        return RunScripted(&dialog, [this] { return dialog.Run(nullptr); }, std::move(steps));
    }

    std::vector<std::string> Templates()
    {
        std::vector<std::string> names;
        for (int i = 0; i < dialog.GetTemplateList().GetItemCount(); i++)
            names.push_back(Text(dialog.GetTemplateList().GetItemText(i, 0)));
        return names;
    }

    void ChooseFamily(int id)
    {
        SToolBarCtrl& bar = dialog.GetFamilyBar();
        // TB_CHECKBUTTON only changes the button's state and raises no command, so the toolbar
        // message that a real click would bring is sent to the dialog by hand on the next line.
        bar.SendMessage(TB_CHECKBUTTON, id, TRUE);
        dialog.SendMessage(SCM_TOOLBAR, reinterpret_cast<WPARAM>(&bar), id);
    }

    // The outcome shows in g_boxes or in the dialog closing. Callers that read a box for one name
    // clear g_boxes first, since the list keeps growing.
    void Create(const char* name)
    {
        Type(&dialog.GetNameBox(), name);
        Click(&dialog.GetCreateButton());
    }

    // Everything below the documents folder, relative to it.
    std::vector<std::string> Documents()
    {
        SStringArray found;
        disk.Find(&found, (host.projectsFolder + "*").c_str(), SDisk::SUBDIRS | SDisk::FILES | SDisk::DIRS);
        std::vector<std::string> entries;
        // The finds are full paths that begin with the documents folder, so cutting off its length
        // leaves the relative part, such as "Taken\notes.txt". Folders keep a trailing backslash.
        for (int i = 0; i < found.GetCount(); i++)
            entries.push_back(Text(found.Get(i)).substr(host.projectsFolder.size()));
        // The order in which a disk lists its entries is not fixed; sorting lets the tests compare
        // with a literal list.
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    // Declared ahead of dialog, which is given its address: members are built in this order and
    // destroyed in reverse, so the host outlives the dialog.
    idefakes::FakeIdeHost host;
    PDlgNewProject dialog{&host};
    SDisk disk;
};

TEST_F(NewProjectDialogTest, FamiliesListTheirTemplatesDefaultFirst)
{
    std::vector<std::string> visual, expert, visualAgain;
    int result = Run({
        [&] {
            visual = Templates();
            EXPECT_EQ(Text(dialog.GetSelectedTemplate()), "Default");
            EXPECT_EQ(Text(dialog.GetNameBox().GetText()), "New Project");
            ChooseFamily(PDlgNewProject::ID_EXPERT);
            expert = Templates();
            EXPECT_EQ(Text(dialog.GetSelectedTemplate()), "Default");
            ChooseFamily(PDlgNewProject::ID_VISUAL);
            visualAgain = Templates();
        },
        [&] { Click(&dialog.GetCancelButton()); },
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(visual, (std::vector<std::string>{"Default", "Blank"}));
    // Going to the other family and back must replace the rows; a list that was only appended to
    // would hold more than the two names.
    EXPECT_EQ(visualAgain, visual);
    // Fatal on a mismatch, because expert[0] and begin() + 1 below need at least one entry.
    ASSERT_EQ(expert.size(), 4u);
    EXPECT_EQ(expert[0], "Default");
    // "Default" has to come first and is checked in place above; the rest follow the disk's order,
    // so only they are sorted.
    std::sort(expert.begin() + 1, expert.end());
    EXPECT_EQ(expert, (std::vector<std::string>{"Default", "Games\\Shooter", "Twice", "Twice"}))
        << "a template two levels down; two project files in one folder list it twice";
    EXPECT_TRUE(Text(dialog.GetPath()).empty());
}

TEST_F(NewProjectDialogTest, DefaultNameMakesAProjectThatBuilds)
{
    // One step is enough: a successful Create ends the modal run itself. If it failed, the first
    // box's text is printed with the result.
    int result = Run({
        [&] {
            ChooseFamily(PDlgNewProject::ID_EXPERT);
            Click(&dialog.GetCreateButton());
        },
    });
    ASSERT_EQ(result, 0) << (g_boxes.empty() ? "" : g_boxes[0]);
    std::string path = host.projectsFolder + "New Project\\New Project.mvk";
    EXPECT_EQ(Text(dialog.GetPath()), path);
    EXPECT_EQ(Documents(), (std::vector<std::string>{"New Project\\", "New Project\\New Project.mvk",
                                                      "New Project\\res\\", "New Project\\res\\source\\",
                                                      "New Project\\res\\source\\main.src"}));

    PProject project;
    ASSERT_TRUE(project.Load(path.c_str()));
    EXPECT_EQ(Text(project.name), "New Project") << "the application is named as the project, not the template";
    // Fatal when null, since the runtime images are taken from this module and the build needs
    // them.
    ASSERT_NE(IdeModule(), nullptr) << "the IDE program carries the runtime images";
    PRuntimeImages images(IdeModule());
    PBuildOutcome outcome;
    bool built = BuildProjectVersion(project, -1, images, nullptr, &outcome);
    std::string bugs = Text(outcome.message);
    // The bug codes are joined into the failure text, and each bug object is deleted here because
    // the outcome hands them over to the caller.
    for (int i = 0; i < outcome.bugs.GetCount(); i++) {
        bugs += " " + std::to_string(outcome.bugs.Get(i)->Code);
        delete outcome.bugs.Get(i);
    }
    EXPECT_TRUE(built) << bugs;
    EXPECT_TRUE(disk.IsFile(outcome.builtPath.GetBuffer())) << Text(outcome.builtPath);
}

TEST_F(NewProjectDialogTest, RefusedNamesAndTargetsLeaveNothing)
{
    // The folder gets a file so that it is not empty. An empty folder of the project's name is
    // accepted, as the test with "Kept" shows.
    disk.CreateFolder((host.projectsFolder + "Taken").c_str(), true);
    std::ofstream((host.projectsFolder + "Taken\\notes.txt").c_str()) << "the user's";
    // A trailing dot, a colon, device names in mixed case and with an extension, a leading and a
    // trailing blank, no name at all, and a path separator.
    const char* const invalid[] = {"bad.", "a:b", "CON", "nul.txt", "Lpt3", " lead", "trail ", "", "a\\b"};
    std::vector<std::string> boxes;
    bool stillOpen = false;
    int result = Run({
        [&] {
            for (const char* name : invalid) {
                g_boxes.clear();
                Create(name);
                // A name that raises no box still adds an entry, so boxes[i] stays in step with
                // invalid[i].
                boxes.push_back(g_boxes.empty() ? "(none)" : g_boxes[0]);
            }
            g_boxes.clear();
            Create("Taken");
            boxes.push_back(g_boxes.empty() ? "(none)" : g_boxes[0]);
            // Without a selected template Create makes nothing, and says why.
            dialog.GetTemplateList().DeselectRange(0, dialog.GetTemplateList().GetItemCount());
            g_boxes.clear();
            Create("Fine");
            // Read before the Cancel click, which would end the modal state and hide a dialog that
            // had closed too early.
            stillOpen = dialog.IsModal();
            boxes.push_back(g_boxes.empty() ? "(none)" : g_boxes[0]);
            Click(&dialog.GetCancelButton());
        },
    });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(stillOpen);
    // Nine invalid names, then "Taken" and "Fine", make eleven entries; the indexing below relies
    // on it.
    ASSERT_EQ(boxes.size(), std::size(invalid) + 2);
    for (size_t i = 0; i < std::size(invalid); i++)
        EXPECT_EQ(boxes[i], std::string(invalid[i]) + ": The project name is not valid.") << "name: " << invalid[i];
    EXPECT_EQ(boxes[std::size(invalid)], "Taken: This project name already exists.\nPlease choose another one.");
    // This box is headed "New Project" and not "Fine": the complaint is about the template, not
    // the name.
    EXPECT_EQ(boxes.back(), "New Project: Choose a template first.");
    EXPECT_EQ(Documents(), (std::vector<std::string>{"Taken\\", "Taken\\notes.txt"}));
}

TEST_F(NewProjectDialogTest, FailedCopyIsReportedAndRemoved)
{
    // A file where the documents folder should be: nothing can be made in it.
    std::string blocker = testpaths::TempDir() + "np_blocker";
    // A folder left at this path would keep the stream below from creating its file.
    disk.DeleteFolder(blocker.c_str(), true);
    std::ofstream(blocker.c_str()) << "a file";
    // With the backslash added, each path below it runs through a file, so Windows cannot create a
    // folder there.
    host.projectsFolder = blocker + "\\";
    // The second step can only click Cancel if the failed copy left the dialog open.
    int result = Run({
        [&] { Create("Blocked"); },
        [&] { Click(&dialog.GetCancelButton()); },
    });
    EXPECT_EQ(result, -1) << "the dialog stays open for another try";
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "Blocked: The project could not be created.");
    EXPECT_TRUE(disk.IsFile(blocker.c_str()));
    EXPECT_FALSE(disk.IsExist((blocker + "\\Blocked").c_str()));
}

TEST_F(NewProjectDialogTest, CreateInAChosenFolderAndAnEmptyOne)
{
    std::string chosen = testpaths::TempDir() + "np_chosen";
    disk.DeleteFolder(chosen.c_str(), true);
    // "Kept" exists but is empty, and so may receive the project.
    disk.CreateFolder((chosen + "\\Kept").c_str(), true);
    selectorfakes::Install();
    // The fake folder selector first answers as if the user cancelled; the step then switches it
    // to confirm with the chosen folder and clicks again.
    selectorfakes::g_fake.confirm = false;
    bool openAfterCancel = false;
    int result = Run({
        [&] {
            // A cancelled folder choice makes nothing.
            Type(&dialog.GetNameBox(), "Kept");
            Click(&dialog.GetCreateInButton());
            openAfterCancel = dialog.IsModal();
            selectorfakes::g_fake.confirm = true;
            selectorfakes::g_fake.folder = chosen;
            Click(&dialog.GetCreateInButton());
        },
    });
    selectorfakes::Remove();
    EXPECT_TRUE(openAfterCancel);
    EXPECT_EQ(result, 0) << (g_boxes.empty() ? "" : g_boxes[0]);
    EXPECT_EQ(selectorfakes::g_fake.seenTitle, "Create in...");
    std::string path = chosen + "\\Kept\\Kept.mvk";
    EXPECT_EQ(Text(dialog.GetPath()), path);
    EXPECT_TRUE(disk.IsFile(path.c_str())) << "an empty folder of the name takes the project";
    EXPECT_TRUE(disk.IsFile((chosen + "\\Kept\\res\\source\\main.src").c_str()));
    EXPECT_TRUE(Documents().empty()) << "nothing in the default folder";
}

TEST(NewProjectNames, DeviceNamesAndBlanksAreRefused)
{
    // Device names count as whole words before any extension: "CON.mvk" is refused but "console"
    // is fine, and COM0 is not reserved while COM1 is. The last two rows sit on either side of a
    // limit among the control characters: 0x13 is refused, 0x14 passes.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"New Project", true}, {"con", false}, {"CON.mvk", false}, {"console", true}, {"COM1", false},
        {"COM0", true},        {"LPT9", false}, {"aux ", false},   {"x.y", true},     {"x.", false},
        {"\x13x", false},      {"\x14x", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PDlgNewProject::IsProjectName(c.name), c.valid) << "name: " << c.name;
}

}  // namespace
