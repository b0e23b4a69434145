// The process's standard output and error as the parent handed them over:
// a windowed program started from a console or with pipes writes its lines
// there. Without a handle (a plain start from the desktop) nothing is
// written and the answer is false.
#pragma once

bool WriteStandardOutput(const char* text);
bool WriteStandardError(const char* text);
