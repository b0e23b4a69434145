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
