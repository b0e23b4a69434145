// The IDE's source documents: in the source editor once the program has
// installed its maker, read-only in the byte viewer without one; the
// document loads, saves and hands each new parse to the editor.
#include <fstream>
#include <iterator>

#include "EditorFixture.h"
#include "PDoc.h"
#include "PSourceEditors.h"
#include "TestPaths.h"

using namespace editortest;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(EditorTest, SourceDocumentsOpenInTheSourceEditor)
{
    std::string path = testpaths::TempDir() + "document.src";
    const std::string text = "object Application\r\n{\r\nTicker t new\r\n}";
    std::ofstream(path.c_str(), std::ios::binary) << text;
    host.source = &source;

    PDoc viewer;
    ASSERT_TRUE(viewer.Open(DOC_SOURCE, "document.src", path.c_str(), parent.GetHandle(), nullptr, nullptr, &host));
    EXPECT_TRUE(viewer.IsPlaceholder());
    EXPECT_FALSE(viewer.CanSave());
    viewer.Close();

    PSourceEditors makers;
    PDoc::SetSourceEditorMaker(&makers);
    PDoc document;
    ASSERT_TRUE(
        document.Open(DOC_SOURCE, "document.src", path.c_str(), parent.GetHandle(), nullptr, nullptr, &host));
    EXPECT_FALSE(document.IsPlaceholder());
    EXPECT_TRUE(document.CanSave());
    PVersettaCtrl* sourceEditor = static_cast<PVersettaCtrl*>(document.GetWnd());
    EXPECT_EQ(sourceEditor->GetHost(), &host);
    EXPECT_TRUE(sourceEditor->IsCommentEnabled());
    EXPECT_EQ(std::string(sourceEditor->GetAllText().GetBuffer()), text);
    // The newest parse there was reached the editor: the program's classes
    // are coloured.
    EXPECT_EQ(sourceEditor->GetProgram(), &app);
    EXPECT_GE(sourceEditor->FindKeyword("Ticker"), 0);

    sourceEditor->SetSelection(0, 0, -1, -1);
    ASSERT_TRUE(sourceEditor->InsertText("// top\r\n"));
    EXPECT_TRUE(document.Save());
    EXPECT_EQ(ReadFile(path), "// top\r\n" + text);

    PApp other;
    PSource empty;
    SArray<PBug*> none;
    ASSERT_TRUE(other.LoadProgram("", &empty, nullptr, false, false, false, &none));
    document.SetParseData(&empty, &other);
    EXPECT_EQ(sourceEditor->GetProgram(), &other);
    EXPECT_LT(sourceEditor->FindKeyword("Ticker"), 0);
    document.Close();
    PDoc::SetSourceEditorMaker(nullptr);
}

}  // namespace
