// The engine behind MatchWildcard, with the one setting the tests need to
// reach its bookkeeping on small inputs.
#pragma once

namespace wildcard {

// Steps (attempt starts and searches opened after a '*') a match takes
// before it starts remembering failed searches: the usual short matches end
// long before and never allocate; the ones that need the memory would
// otherwise run exponentially long.
constexpr int kStepsBeforeMemo = 4096;

// MatchWildcard with the step count at which failed searches start being
// remembered: 0 from the first step, a negative count never.
bool Match(const char* pattern, int patternLength, const char* text, int textLength, char anyRun, char anyOne,
           int stepsBeforeMemo);

}  // namespace wildcard
