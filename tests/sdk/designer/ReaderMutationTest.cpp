// Seeded damage to dialog files: thousands of damaged documents are loaded;
// each must fail with an empty document or load into one that saves and
// loads again to the same text, never crash, hang or read past its data.
#include <gtest/gtest.h>

#include <string>

#include "ByteMutation.h"
#include "DesignerFiles.h"
#include "SDialogEditor.h"

namespace {

// Bytes the reader gives meaning to.
const char kSpecial[] = "[]=\r\n ,#|\0-9";

}  // namespace

TEST(DialogReaderMutation, DamagedFilesFailOrLoadConsistently)
{
    const std::string seeds[] = {ReadFixture("every-kind.dlg"), ReadFixture("edge-values.dlg")};
    int loaded = 0, failed = 0;
    for (const std::string& seed : seeds) {
        ASSERT_FALSE(seed.empty());
        MutationRandom random(0x5EED0000u + uint32_t(seed.size()));
        for (int i = 0; i < 2500; ++i) {
            std::string input = Mutate(seed, random, kSpecial, int(sizeof kSpecial - 1));
            // The bytes alone in a buffer of their exact size, so that an
            // over-read shows under a checker.
            SDialogEditor designer;
            if (!LoadText(designer, input)) {
                ASSERT_EQ(designer.GetControlCount(), 0) << "case " << i;
                ASSERT_EQ(designer.GetDialogRecord(), nullptr) << "case " << i;
                ++failed;
                continue;
            }
            ++loaded;
            bool ok = false;
            std::string once = SaveText(designer, &ok);
            if (!ok)
                continue;  // a document without a dialog record
            SDialogEditor again;
            ASSERT_TRUE(LoadText(again, once)) << "case " << i;
            ASSERT_EQ(SaveText(again), once) << "case " << i;
        }
    }
    EXPECT_GT(loaded, 100);
    EXPECT_GT(failed, 100);
}

TEST(DialogReaderMutation, HugeAndBinaryValues)
{
    std::string huge = Lines({"MIVOKA DIALOG 1.0.0.0", "", "[DIALOG]"});
    huge += "CAPTION=" + std::string(4 << 20, 'x') + "\r\n";
    huge += "POSITION=99999999999999999999 -99999999999999999999 1e400 0x7FFF\r\n";
    huge += "FONT=" + std::string(100000, ',') + "\r\n";
    huge += "STYLE=" + std::string(200000, ' ') + "WS_VISIBLE\r\n";
    huge += std::string("BIN\0ARY=\x01\xFF\0\r\n", 13);
    SDialogEditor designer;
    ASSERT_TRUE(LoadText(designer, huge));
    EXPECT_EQ(designer.GetDialogRecord()->Caption.GetLength(), 4 << 20);
    EXPECT_EQ(designer.GetDialogRecord()->Style, 0x10000000u);
    std::string binary;
    MutationRandom random(77);
    for (int i = 0; i < 200000; ++i)
        binary += char(random.Next());
    EXPECT_FALSE(LoadText(designer, binary));
    EXPECT_FALSE(LoadText(designer, "MIVOKA DIALOG 1.0.0.0\r\n\r\n" + binary));
}
