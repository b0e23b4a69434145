// The dialog designer's toolbox as the screen shows it: every enabled
// button shows its own tile of its group's strip (the IDE's pictures 221 to
// 224, one per group in group order), the closest of that strip's tiles.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureProbe.h"
#include "SPanelCtrl.h"
#include "TestPaths.h"

namespace toolboxprobe {

// Answers how many buttons were compared (disabled ones are drawn grey).
inline int ExpectEveryButtonShowsItsTile(SPanelCtrl* toolbox, const std::string& shotName)
{
    const pictureprobe::Screen shot =
        pictureprobe::CaptureClient(toolbox->GetHandle(), testpaths::TempDir() + shotName);
    const int groupSizes[4] = {36, 14, 4, 3};
    int shown = 0;
    for (int group = 0; group < 4; group++) {
        const std::vector<pictureprobe::Tile> tiles =
            pictureprobe::ResourceTiles(221 + group, GetModuleHandleA(nullptr));
        EXPECT_EQ(int(tiles.size()), groupSizes[group]) << "strip " << 221 + group;
        for (int id = 0; id < groupSizes[group]; id++) {
            SPanelCtrl::_SButton* button = toolbox->FindButton(group, id);
            EXPECT_NE(button, nullptr) << "group " << group << " button " << id;
            if (!button || !button->enabled)
                continue;
            int distance = 0;
            const int closest = pictureprobe::ClosestTile(shot, button->rect, tiles, &distance);
            EXPECT_EQ(closest, button->imageIndex)
                << "group " << group << " button " << id << " ("
                << (button->name.GetBuffer() ? button->name.GetBuffer() : "") << ") shows tile " << closest
                << " at distance " << distance;
            EXPECT_LE(distance, 24) << "group " << group << " button " << id;
            shown++;
        }
    }
    return shown;
}

}  // namespace toolboxprobe
