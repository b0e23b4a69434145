// The codes of every error the engine reports, with their texts. The
// diagnostic build (the IDE's engine) makes records of them; the release
// build of the runtimes only names the check that stopped a program.
#pragma once

// One row of the table. "%p" in a text marks where the record's name goes.
struct ErrorMessageRow
{
    int Code;
    const char* Text;
};

// Rows in ascending code order, ended by a row whose code is 0 (its text
// pointer holds 1 and is never read).
extern const ErrorMessageRow ErrorMessageTable[];

// The text of a code, null when no row holds it.
const char* FindErrorMessage(int code);
