// The error table: its shape and a few texts whose exact bytes matter.
#include <gtest/gtest.h>

#include <cstring>

#include "ErrorMessageTable.h"

#if MIVOKA_DIAGNOSTIC

TEST(ErrorMessageTable, RowsAscendInTheThreeRangesAndEndWithCodeZero)
{
    int rows = 0;
    // Starting at 0 requires a positive first code, and the strict comparison below rejects
    // duplicates as well as rows out of order.
    int previous = 0;
    const ErrorMessageRow* row = ErrorMessageTable;
    for (; row->Code != 0; ++row, ++rows)
    {
        EXPECT_GT(row->Code, previous) << "row " << rows;
        const bool inRange = (row->Code >= 1000 && row->Code <= 1001) ||
                             (row->Code >= 2000 && row->Code <= 2323) ||
                             (row->Code >= 3000 && row->Code <= 3024);
        EXPECT_TRUE(inRange) << "code " << row->Code;
        // This must end the test on a null text, since the length check on the next line reads it.
        ASSERT_NE(row->Text, nullptr) << "code " << row->Code;
        EXPECT_GT(std::strlen(row->Text), 0u) << "code " << row->Code;
        previous = row->Code;
    }
    EXPECT_EQ(rows, 92);
    // The end row holds the pointer value 1, not null and not a string. A loop over the table has
    // to stop on the code and must not read this text.
    EXPECT_EQ(row->Text, reinterpret_cast<const char*>(1));
}

TEST(ErrorMessageTable, FindsTextsByCode)
{
    // The accented letters are single bytes, written as escapes so that the encoding of this
    // source file cannot change them.
    const struct
    {
        int code;
        const char* text;
    } cases[] = {
        {1000, "No files"},
        {1001, "File not found"},
        {2000, "Syntax Error"},
        {2005, "The %p block is unknown"},
        {2008, "%p needs <_ifdef> or <_ifndef> keyword"},
        {2092, "Le type de retour ne correspond pas \xE0 celui de l'\xE9v\xE9nement %p"},
        {2095, "La fonction est diff\xE9rente de celle pr\xE9sente dans l'objet %p"},
        {2322, "You cannot use the Application object when you're compiling a Pok-Application"},
        {3000, "Syntax Error"},
        {3024, "The Pok-Application failed"},
    };
    for (const auto& c : cases)
    {
        const char* text = FindErrorMessage(c.code);
        ASSERT_NE(text, nullptr) << "code " << c.code;
        EXPECT_STREQ(text, c.text) << "code " << c.code;
    }
    // Zero is the end row's code and must not return that row's pointer value 1. 2011 is a gap
    // inside the second range, and 3025 lies just past the last row.
    EXPECT_EQ(FindErrorMessage(0), nullptr);
    EXPECT_EQ(FindErrorMessage(2011), nullptr);
    EXPECT_EQ(FindErrorMessage(3025), nullptr);
}

#endif
