// The identifier editor and its files: the layout it writes, what it reads
// (tabs, quotes, LF-only files, comments), its three commands, the names it
// refuses, and that the engine reads the same constants from its files.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ByteMutation.h"
#include "PIdEditor.h"
#include "PSource.h"
#include "RecordingWnd.h"
#include "SFileMem.h"
#include "SMenu.h"
#include "SdkFixture.h"
#include "SdkMessages.h"
#include "TestPaths.h"

namespace {

typedef std::vector<PIdEditor::Row> Rows;

// Opens the commit check to the test.
class TestIdEditor : public PIdEditor {
public:
    using PIdEditor::CanCommit;
};

// A null buffer is replaced, as std::string may not be built from null. Passing the length keeps
// zero bytes inside the text, which the damaged files below can contain.
std::string Text(const SString& text)
{
    return std::string(text.GetBuffer() ? text.GetBuffer() : "", size_t(text.GetLength()));
}

Rows Read(const std::string& bytes)
{
    SFileMem stream;
    stream.WriteBytes(bytes.data(), int(bytes.size()));
    // Writing leaves the position at the end, so the stream must go back to its start before it is
    // read.
    stream.Begin();
    Rows rows;
    EXPECT_TRUE(PIdEditor::ReadRows(&stream, &rows));
    return rows;
}

std::string Written(const Rows& rows)
{
    SFileMem stream;
    EXPECT_TRUE(PIdEditor::WriteRows(&stream, rows));
    stream.Begin();
    return Text(stream.Read(-1));
}

// Gives rows in a short form for comparing: "ID_A=1|ID_B=2", and for a line kept as written its
// text with "(kept)" and no value.
std::string Shown(const Rows& rows)
{
    std::string text;
    for (const PIdEditor::Row& row : rows)
        text += (text.empty() ? "" : "|") + row.name + (row.raw ? "" : "=" + row.value) + (row.raw ? "(kept)" : "");
    return text;
}

PIdEditor::Row Named(const std::string& name, const std::string& value)
{
    PIdEditor::Row row;
    row.name = name;
    row.value = value;
    return row;
}

class IdEditorTest : public SdkTest {
protected:
    // The base class comes first, then the parent, then the editor as its child, because the
    // editor needs the parent's handle. TearDown goes the opposite way.
    void SetUp() override
    {
        SdkTest::SetUp();
        RECT frame = {40, 40, 540, 440};
        ASSERT_TRUE(parent.Create(WS_POPUP | WS_VISIBLE, "ids", 0, &frame, nullptr, nullptr, 0,
                                  GetModuleHandleA(nullptr)));
        RECT box = {0, 0, 500, 400};
        ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE, 0, &box, parent.GetHandle(), 100));
    }
    void TearDown() override
    {
        editor.Destroy();
        parent.Destroy();
        SdkTest::TearDown();
    }
    void Load(const std::string& bytes)
    {
        SFileMem stream;
        stream.WriteBytes(bytes.data(), int(bytes.size()));
        stream.Begin();
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // with whatever the editor holds.
        ASSERT_TRUE(editor.LoadFile(&stream));
    }
    std::string Save()
    {
        SFileMem stream;
        EXPECT_TRUE(editor.SaveFile(&stream));
        stream.Begin();
        return Text(stream.Read(-1));
    }
    // Sends the command as if it had been chosen from the editor's own context menu. SendMessage
    // waits for the handler, so callers can check the cells and notices right away.
    void Command(int id)
    {
        editor.SendMessage(SCM_MENU, reinterpret_cast<WPARAM>(editor.GetContextMenu()), id);
    }
    // Reads the shown cells and not a saved file, with the column as the first index and the row
    // as the second.
    std::string Values()
    {
        std::string text;
        for (int i = 0; i < editor.GetRowCount(); i++)
            text += (i ? "|" : "") + Text(editor.GetCellValue(0, i)) + "=" + Text(editor.GetCellValue(1, i));
        return text;
    }

    RecordingWnd parent;  // counts the change notices of the editor
    TestIdEditor editor;
};

TEST(IdFileTest, ValuesStartInColumnFiftyAndLongNamesTakeOneSpace)
{
    struct Case {
        size_t nameLength;
        // Name and spaces fill 49 columns, so the value starts in the fiftieth: 5 + 44 = 49. From
        // 48 characters on a single space remains, and after a name of 80 the value starts in
        // column 82.
        size_t spaces;
    } cases[] = {{1, 48}, {5, 44}, {47, 2}, {48, 1}, {49, 1}, {80, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameLength);
        // Names longer than three are filled with X, so 5 gives "ID_XX"; for a length of 1 the cut
        // below leaves "I".
        std::string name = "ID_" + std::string(c.nameLength > 3 ? c.nameLength - 3 : 0, 'X');
        name = name.substr(0, c.nameLength);
        std::string line = PIdEditor::FormatRow(Named(name, "7"));
        EXPECT_EQ(line, name + std::string(c.spaces, ' ') + "7");
    }
    EXPECT_EQ(Written({}), "");
    EXPECT_EQ(Written({Named("ID_A", "1"), Named("ID_B", "2")}),
              "ID_A" + std::string(45, ' ') + "1\r\nID_B" + std::string(45, ' ') + "2\r\n");
}

TEST(IdFileTest, ReadingTidiesBlanksAndKeepsWhatItDoesNotUnderstand)
{
    // Blanks around a line and between name and value are dropped, and inside quotes they stay.
    // Since a lone CR vanishes without ending the line, "ID_A 1\r\rID_B 2" becomes one row with
    // the value "1ID_B 2".
    struct Case {
        const char* bytes;
        const char* rows;
    } cases[] = {
        {"ID_A\t\t5\r\n", "ID_A=5"},
        {"ID_A    5\r\n", "ID_A=5"},
        {"   ID_A 5   \r\n", "ID_A=5"},
        {"ID_Q \"a  b\"\r\n", "ID_Q=\"a  b\""},
        // An LF-only file keeps every row; a lone CR is dropped.
        {"ID_A 1\nID_B 2\nID_C 3", "ID_A=1|ID_B=2|ID_C=3"},
        {"ID_A 1\r\rID_B 2\r\n", "ID_A=1ID_B 2"},
        {"ID_V  a ,  b\r\n", "ID_V=a,b"},
        // Empty lines add nothing; a name alone and a comment stay as written.
        {"\r\n  \t \r\nID_A 1\r\n", "ID_A=1"},
        {"ID_ALONE\r\n", "ID_ALONE(kept)"},
        {"// made by hand\r\nID_A 1\r\n", "// made by hand(kept)|ID_A=1"},
        {"ID_ 4\r\n", "ID_=4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Shown(Read(c.bytes)), c.rows);
    }
}

// Damaged identifier files: every line that is not blank stays a row, and
// what is written from them reads back to the same file.
TEST(IdFileTest, DamagedFilesKeepEveryLineAndSaveStably)
{
    // The undamaged text mixes a number, a hex value, a quoted text, a comment and a lone name, so
    // the damage can hit different kinds of lines.
    const std::string valid =
        Written({Named("ID_OK", "1"), Named("ID_CANCEL", "0x10"), Named("ID_TEXT", "\"a  b\"")}) +
        "// note\r\nID_ALONE\r\n";
    // The length is passed along with this array, because the zero byte in it would end a string
    // early.
    const char special[] = {'\r', '\n', ' ', '\t', '"', '\0', '_'};
    for (uint32_t seed = 1; seed <= 400; seed++) {
        SCOPED_TRACE(seed);
        MutationRandom random(seed);
        std::string damaged = Mutate(valid, random, special, int(sizeof(special)));
        Rows rows = Read(damaged);
        size_t lines = 0;
        std::string line;
        // Counts the expected rows without the reader's help. The loop runs one step past the end
        // and supplies a final line feed, so a last line without one counts too: "A 1\r\n \nB"
        // gives 2.
        for (size_t i = 0; i <= damaged.size(); i++) {
            char ch = i == damaged.size() ? '\n' : damaged[i];
            if (ch == '\r')
                continue;
            if (ch != '\n') {
                line += ch;
                continue;
            }
            lines += line.find_first_not_of(" \t") != std::string::npos ? 1 : 0;
            line.clear();
        }
        EXPECT_EQ(rows.size(), lines);
        // The first save may tidy the damaged text, so it is not compared with the input. Reading
        // and saving its result once more must change nothing.
        std::string once = Written(rows);
        EXPECT_EQ(Written(Read(once)), once);
    }
}

TEST_F(IdEditorTest, AFileItWroteLoadsAndSavesByteForByte)
{
    std::string written = Written({Named("ID_OK", "1"), Named("ID_CANCEL", "0x10"),
                                   Named("ID_" + std::string(60, 'L'), "3")});
    Load("// kept comment\r\n" + written);
    // The comment counts as a row, so three written names give four rows and ID_OK stands in row
    // 1.
    EXPECT_EQ(editor.GetRowCount(), 4);
    EXPECT_EQ(Text(editor.GetColumnTitle(0)), "Name");
    EXPECT_EQ(Text(editor.GetColumnTitle(1)), "Value");
    EXPECT_EQ(editor.GetColumnWidth(0), PIdEditor::kNameWidth);
    EXPECT_EQ(Text(editor.GetCellAttribute(1, 1, "halign")), "right");
    EXPECT_EQ(Save(), "// kept comment\r\n" + written);

    // An LF-only file keeps every row through a save.
    Load("ID_A 1\nID_B 2\nID_C 3\n");
    // The rows survive, but the bytes change: the saved file has CR LF and the value column.
    EXPECT_EQ(Save(), Written({Named("ID_A", "1"), Named("ID_B", "2"), Named("ID_C", "3")}));
}

TEST_F(IdEditorTest, TheEngineReadsTheSameConstantsFromTheEditorsFile)
{
    std::string folder = testpaths::TempDir() + "ids\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    Load("ID_OK 1\r\n// a comment\r\nID_CANCEL    0x10\nID_NAME \"two  words\"\r\n");
    // The unnamed stream is closed at the end of this statement, so the file is complete before it
    // is read below. Binary mode keeps the line ends as the editor saved them.
    std::ofstream(folder + "table.id", std::ios::binary) << Save();
    PSource source;
    source.LoadIdentifiers(folder.c_str());
    std::string seen;
    for (int i = 0; i < source.GetIdentifierCount(); i++)
        seen += Text(source.GetIdentifierName(i)) + "=" + Text(source.GetIdentifierValue(i)) + ";";
    // The comment gives no constant, while the hex value and the quoted text with its two blanks
    // arrive as written.
    EXPECT_EQ(seen, "ID_OK=1;ID_CANCEL=0x10;ID_NAME=\"two  words\";");
}

TEST_F(IdEditorTest, InsertRowTakesTheSmallestFreeValue)
{
    Load("");
    EXPECT_EQ(editor.GetFreeValue(), 1);
    Command(SSpreadCtrl::MENU_INSERT_ROW);
    // The new row gets the bare prefix as its name, which CanCommit refuses when it is entered by
    // hand.
    EXPECT_EQ(Values(), "ID_=1");
    EXPECT_EQ(parent.Count(SWM_NOTIFY_PARENT), 1);
    Load("ID_A 1\r\nID_B 2\r\nID_C 4\r\n");
    EXPECT_EQ(editor.GetFreeValue(), 3);
    Load("ID_A 1\r\nID_B 2\r\nID_C 0x03\r\n// 3\r\n");
    // Neither the value 0x03 nor the 3 in the comment takes up the number 3.
    EXPECT_EQ(editor.GetFreeValue(), 3);
    std::string all;
    for (int i = 1; i <= 9999; i++)
        all += "ID_" + std::to_string(i) + " " + std::to_string(i) + "\n";
    Load(all);
    // With 1 to 9999 all in use, 0 says that no value is free.
    EXPECT_EQ(editor.GetFreeValue(), 0);
}

TEST_F(IdEditorTest, SortThenGenerateNumbersTheRowsInNameOrder)
{
    Load("ID_c 9\r\nID_B 7\r\nID_A 3\r\nID_B 1\r\n");
    // Earlier notices are forgotten, so the count of 2 at the end belongs to the two commands, one
    // each.
    parent.seen.clear();
    Command(PIdEditor::MENU_SORT);
    // The two rows named ID_B keep their order from the file, 7 before 1.
    EXPECT_EQ(Values(), "ID_A=3|ID_B=7|ID_B=1|ID_c=9");
    Command(PIdEditor::MENU_GENERATE_VALUES);
    // Numbers follow the row order from 1 on, and rows of the same name get different ones.
    EXPECT_EQ(Values(), "ID_A=1|ID_B=2|ID_B=3|ID_c=4");
    EXPECT_EQ(parent.Count(SWM_NOTIFY_PARENT), 2);
}

TEST_F(IdEditorTest, TheMenuTradesTheColumnCommandsForItsOwn)
{
    SMenu* menu = editor.GetContextMenu();
    EXPECT_LT(menu->FindItem(SSpreadCtrl::MENU_INSERT_COLUMN), 0);
    EXPECT_LT(menu->FindItem(SSpreadCtrl::MENU_DELETE_COLUMN), 0);
    EXPECT_GE(menu->FindItem(SSpreadCtrl::MENU_INSERT_ROW), 0);
    EXPECT_EQ(Text(menu->GetItemText(PIdEditor::MENU_SORT)), "Sort");
    EXPECT_EQ(Text(menu->GetItemText(PIdEditor::MENU_GENERATE_VALUES)), "Generate Values");
    // GetItemId takes a position, whereas GetItemText above takes a command id.
    EXPECT_EQ(menu->GetItemId(menu->GetItemCount() - 1), PIdEditor::MENU_GENERATE_VALUES);
}

TEST_F(IdEditorTest, NamesMustBeIdentifiers)
{
    // Row 0 has a name and a value; row 1 is a line kept as written, which follows looser rules.
    Load("ID_A 1\r\nID_ALONE\r\n");
    struct Case {
        int column;
        int row;
        const char* text;
        bool taken;
    } cases[] = {
        {0, 0, "ID_OK", true}, {0, 0, "ID OK", false}, {0, 0, "9ID", false}, {0, 0, "ID_", false},
        {0, 0, "", false},     {1, 0, "anything", true},
        // A kept line takes any text, and a value once it holds a name.
        {0, 1, "// note", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(editor.CanCommit(c.column, c.row, SString(c.text)), c.taken);
    }
    // The kept line ID_ALONE is a valid name, so it may receive a value. With one it is saved as
    // an ordinary row in the column layout.
    EXPECT_TRUE(editor.CanCommit(1, 1, SString("5")));
    editor.SetCellsValue(1, 1, "5", 1, 1);
    EXPECT_EQ(Save(), Written({Named("ID_A", "1"), Named("ID_ALONE", "5")}));
}

}  // namespace
