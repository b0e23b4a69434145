// A built-in class's rows are made from its member table at the first
// question about them: whichever question comes first, and from whichever
// thread, the rows and the override map are those the table gives when its
// rows are added at once.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "BuiltinClasses.h"
#include "EngineTestSupport.h"
#include "PBug.h"
#include "PSource.h"

namespace {

// Everything a lookup can answer about one row, as text.
std::string DescribeSlot(const PObjectInfo* slot)
{
    if (!slot)
        return "none";
    std::string text = std::to_string(slot->GetTypeCode()) + " " + TextOf(slot->GetName()) + " [" +
                       TextOf(slot->GetHint()) + "]";
    if (slot->HasDefault())
        text += " = " + std::string(TextOf(slot->GetDefaultText()));
    return text;
}

std::string DescribeRows(const PObjectDefinition* cls)
{
    std::string text;
    for (int row = 0; row < cls->GetFunctionCount(); row++) {
        text += std::to_string(cls->GetFunctionKind(row)) + " " + std::to_string(cls->GetMemberIndex(row)) + " " +
                TextOf(cls->GetFunctionName(row)) + " (" + TextOf(cls->GetRowLabel(row)) + ")" +
                (cls->IsHidden(row) ? " hidden" : "") + " -> " + DescribeSlot(cls->GetReturnInfo(row)) +
                " defaults " + std::to_string(cls->GetDefaultCount(row)) + ":";
        for (int i = 0; i < cls->GetSlotCount(row); i++)
            text += " {" + DescribeSlot(cls->GetSlot(row, i)) + "}";
        text += "\n";
    }
    return text;
}

std::string DescribeOverrides(const PObjectDefinition* cls)
{
    std::string text;
    const PObjectDefinition* base = cls->GetBaseDefinition();
    for (int row = 0; base && row <= base->GetFunctionCount(); row++)
        text += std::to_string(cls->GetOverride(row)) + " ";
    return text;
}

// The first questions a program asks a class.
enum FirstQuestion { ASK_COUNT, ASK_FIND, ASK_OVERRIDE, ASK_ROW, ASK_QUESTIONS };

void AskFirst(const PObjectDefinition* cls, int question)
{
    switch (question) {
    case ASK_COUNT: cls->GetFunctionCount(); break;
    case ASK_FIND: cls->FindFunction("OnClick"); break;
    case ASK_OVERRIDE: cls->GetOverride(0); break;
    default: cls->GetReturnInfo(0); break;
    }
}

bool LoadEmptyProgram(PApp* app)
{
    PSource source;
    return app->LoadProgram("C:\\p\\", &source, nullptr, false, false, false, nullptr);
}

// The class of a built-in row with its rows added at once, beside the
// program's own.
struct EagerClass {
    EagerClass(PApp* app, const PBuiltinClass& row)
        : cls(app, row.typeCode, row.name, "")
    {
        cls.AddMembers(row.members, row.memberCount);
    }
    PObjectDefinition cls;
};

TEST(TableRowsTest, RowsMadeAtTheFirstQuestionEqualTheTablesRows)
{
    int compared = 0;
    for (int question = 0; question < ASK_QUESTIONS; question++) {
        PApp app;
        ASSERT_TRUE(LoadEmptyProgram(&app));
        for (int i = 0; i < GetRegisteredBuiltinCount(); i++) {
            const PBuiltinClass& row = *GetBuiltinClass(i);
            if (row.pseudo)
                continue;
            PObjectDefinition* cls = app.FindDefinitionByTypeCode(row.typeCode);
            ASSERT_NE(nullptr, cls) << row.name;
            // The question goes to classes in turn, so that a base's rows
            // are made before or after its derived classes'.
            AskFirst(cls, (question + i) % ASK_QUESTIONS);
            EagerClass eager(&app, row);
            EXPECT_EQ(DescribeRows(&eager.cls), DescribeRows(cls)) << row.name << ", question " << question;
            EXPECT_EQ(row.memberCount, cls->GetFunctionCount()) << row.name;
            if (cls->GetBaseDefinition()) {
                SArray<PBug*> records;
                eager.cls.SetBaseDefinition(cls->GetBaseDefinition());
                EXPECT_TRUE(eager.cls.CheckOverrides(&records));
                EXPECT_EQ(0, records.GetCount()) << row.name << ": a built-in class's map raises no record";
#if MIVOKA_DIAGNOSTIC
                // Only this build defines the records (the other raises none).
                for (int r = 0; r < records.GetCount(); r++)
                    delete records.Get(r);
#endif
                EXPECT_EQ(DescribeOverrides(&eager.cls), DescribeOverrides(cls)) << row.name;
            }
            compared++;
        }
    }
    EXPECT_GT(compared, 4 * 80);
}

// A row added to a built-in class after the program's load follows the
// table's rows, as it did when they were added at the load.
TEST(TableRowsTest, ARowAddedLaterFollowsTheTablesRows)
{
    PApp app;
    ASSERT_TRUE(LoadEmptyProgram(&app));
    const PBuiltinClass* row = nullptr;
    for (int i = 0; i < GetRegisteredBuiltinCount() && !row; i++) {
        if (GetBuiltinClass(i)->memberCount > 0 && !GetBuiltinClass(i)->pseudo)
            row = GetBuiltinClass(i);
    }
    ASSERT_NE(nullptr, row);
    PObjectDefinition* cls = app.FindDefinitionByTypeCode(row->typeCode);
    ASSERT_TRUE(cls->AddFunction(ROW_FUNCTION, row->memberCount, "AddedLater", TYPE_VOID, "", 0, nullptr));
    ASSERT_EQ(row->memberCount + 1, cls->GetFunctionCount());
    EXPECT_EQ(row->memberCount, cls->GetMemberIndex(row->memberCount));
    EXPECT_EQ(0, cls->GetMemberIndex(0));
}

// Several threads asking about the same classes at once each see every
// row, made once.
TEST(TableRowsTest, ThreadsAskingAtOnceSeeTheSameRows)
{
    struct Asker {
        PApp* app;
        std::string seen;
        HANDLE go;
        static DWORD WINAPI Run(void* self)
        {
            Asker* asker = static_cast<Asker*>(self);
            WaitForSingleObject(asker->go, INFINITE);
            for (int i = GetRegisteredBuiltinCount() - 1; i >= 0; i--) {
                const PBuiltinClass& row = *GetBuiltinClass(i);
                PObjectDefinition* cls = row.pseudo ? nullptr : asker->app->FindDefinitionByTypeCode(row.typeCode);
                if (cls)
                    asker->seen += DescribeRows(cls) + DescribeOverrides(cls);
            }
            return 0;
        }
    };
    for (int round = 0; round < 3; round++) {
        PApp app;
        ASSERT_TRUE(LoadEmptyProgram(&app));
        HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        std::vector<Asker> askers(4, Asker{&app, "", go});
        std::vector<HANDLE> threads;
        for (Asker& asker : askers)
            threads.push_back(CreateThread(nullptr, 0, Asker::Run, &asker, 0, nullptr));
        SetEvent(go);
        WaitForMultipleObjects(DWORD(threads.size()), threads.data(), TRUE, INFINITE);
        for (HANDLE thread : threads)
            CloseHandle(thread);
        CloseHandle(go);
        ASSERT_FALSE(askers[0].seen.empty());
        for (const Asker& asker : askers)
            EXPECT_EQ(askers[0].seen, asker.seen) << "round " << round;
    }
}

}  // namespace
