// The menu, tool-bar and image-list editors under test: a parent window on
// the test display that counts the editors' change notices, the recording
// fake host, and texts in and out of the editors.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ByteMutation.h"
#include "FakeIdeHost.h"
#include "PPanelEditor.h"
#include "RecordingWnd.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SResource.h"
#include "SdkFixture.h"
#include "TestPaths.h"

namespace restest {

inline std::string Contents(SFileMem& file)
{
    return std::string(file.GetData() ? file.GetData() : "", size_t(file.GetSize()));
}

// What the editor saves; "<refused>" when it refuses.
inline std::string Saved(PPanelEditor& editor)
{
    SFileMem file;
    if (!editor.SaveFile(&file))
        return "<refused>";
    return Contents(file);
}

inline void Fill(SFileMem* file, const std::string& text)
{
    file->WriteBytes(text.data(), int(text.size()));
    file->Begin();
}

inline bool Load(PPanelEditor& editor, const std::string& text)
{
    SFileMem file;
    Fill(&file, text);
    return editor.LoadFile(&file);
}

// Damage of the kind that once broke the save-and-reload fixed point: CR,
// blank, tab and NUL among the file's own bytes.
const char kFixedPointSpecial[] = "[]=_\r\n \t\0" "01-9";

// Loads text; when the editor accepts it, saves, loads that save and saves
// again. The faults found (the two saves differ, or the first save does not
// load), empty when none; *accepted tells whether the text loaded.
inline std::string FixedPointFault(PPanelEditor& editor, const std::string& text, bool* accepted)
{
    *accepted = Load(editor, text);
    if (!*accepted)
        return "";
    std::string first = Saved(editor);
    if (!Load(editor, first))
        return "the first save does not load:\n" + first;
    std::string second = Saved(editor);
    return second == first ? "" : "second save differs:\n" + first + "\n---\n" + second;
}

// The fixed point over seeded damage of good and over values that end in a
// CR, a blank or a tab before the line's end, a NUL or the file's end: the
// text keys given must refuse a CR or a NUL (no save could write it back).
// The faults found, one per line; empty when none.
inline std::string FixedPointFaults(PPanelEditor& editor, const std::string& good,
                                    const std::vector<std::string>& textKeys, uint32_t seeds)
{
    std::string faults;
    bool accepted = false;
    for (const std::string& key : textKeys) {
        size_t at = good.find("\r\n" + key + "=");
        if (at == std::string::npos) {
            faults += "no key " + key + " in the good file\n";
            continue;
        }
        size_t end = good.find("\r\n", at + 2);
        const std::string suffixes[] = {" ", "\t", "\r", std::string(" \0", 2),
                                        std::string("\r\0", 2), std::string("\0 ", 2)};
        for (const std::string& suffix : suffixes) {
            std::string text = good.substr(0, end) + suffix + good.substr(end);
            std::string fault = FixedPointFault(editor, text, &accepted);
            bool unwritable = suffix.find_first_of(std::string("\r\0", 2)) != std::string::npos;
            if (!fault.empty() || accepted == unwritable)
                faults += key + " + suffix " + std::to_string(suffix.size()) + ": " +
                          (fault.empty() ? (accepted ? "accepted" : "refused") : fault) + "\n";
        }
    }
    std::string body = good;
    while (body.size() >= 2 && body.compare(body.size() - 2, 2, "\r\n") == 0)
        body.resize(body.size() - 2);
    for (const char* end : {"", " ", "\r", "\t"}) {
        std::string fault = FixedPointFault(editor, body + end, &accepted);
        if (!fault.empty())
            faults += std::string("file end: ") + fault + "\n";
    }
    int loaded = 0;
    for (uint32_t seed = 1; seed <= seeds; seed++) {
        MutationRandom random(seed * 7919u);
        std::string damaged = Mutate(good, random, kFixedPointSpecial, int(sizeof kFixedPointSpecial) - 1);
        std::string fault = FixedPointFault(editor, damaged, &accepted);
        loaded += accepted ? 1 : 0;
        if (!fault.empty())
            faults += "seed " + std::to_string(seed) + ": " + fault + "\n";
    }
    if (seeds > 0 && loaded == 0)
        faults += "no damaged file loaded\n";
    return faults;
}

inline std::string ReadDisk(const std::string& path)
{
    std::string bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return "<missing>";
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    fclose(f);
    return bytes;
}

inline void WriteDisk(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// The bytes of a solid PNG picture.
inline std::string SolidPng(int width, int height, unsigned color)
{
    SImage image;
    image.Create(width, height, PixelFormat32bppARGB);
    image.Erase(color);
    SFileMem memory;
    image.Save(&memory, IMAGE_PNG, 0);
    return Contents(memory);
}

class ResourceEditorTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        RECT frame = {40, 40, 700, 560};
        ASSERT_TRUE(parent.Create(WS_POPUP | WS_VISIBLE, "test", 0, &frame, nullptr, nullptr, 0,
                                  GetModuleHandleA(nullptr)));
        RECT side = {700, 40, 960, 560};
        ASSERT_TRUE(panelHost.Create(WS_POPUP | WS_VISIBLE, "panel", 0, &side, nullptr, nullptr, 0,
                                     GetModuleHandleA(nullptr)));
    }
    void TearDown() override
    {
        panelHost.Destroy();
        parent.Destroy();
        SdkTest::TearDown();
    }

    void Make(PPanelEditor& editor)
    {
        RECT box = {0, 0, 600, 480};
        ASSERT_TRUE(editor.Create(&box, parent.GetHandle(), 100));
        SetForegroundWindow(parent.GetHandle());
        Pump();
        parent.seen.clear();
        host.calls.clear();
    }

    int Notices() const { return parent.Count(SWM_NOTIFY_PARENT); }

    // A resource folder with image files, as the project's resources.
    void UseImages(const std::vector<std::pair<std::string, std::string>>& files)
    {
        std::string folder = testpaths::TempDir() + "res\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        CreateDirectoryA((folder + "image").c_str(), nullptr);
        resources.SetFolder(folder.c_str());
        for (const auto& file : files) {
            WriteDisk(folder + file.first, file.second);
            resources.AddEntry(file.first.c_str());
        }
        host.resources = &resources;
    }

    idefakes::FakeIdeHost host;
    RecordingWnd parent;
    SWnd panelHost;
    SResource resources;
};

}  // namespace restest
