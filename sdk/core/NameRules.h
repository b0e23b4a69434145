// Tests of names: identifiers, constant names, word letters and file names.
#pragma once

// An ASCII digit, an ASCII letter or '_'.
bool IsIdentifierChar(char ch);

// Not empty; only ASCII letters, digits and '_'; not starting with a digit;
// not only '_'; not ending with '_'.
bool IsIdentifier(const char* text);

// Not empty; only digits, capital ASCII letters and '_'; at least one letter;
// not starting with a digit; not ending with '_'.
bool IsConstantName(const char* text);

// An ASCII letter or one of the accented Windows-1252 letters the source
// editor treats as part of a word.
bool IsWordLetter(char ch);

// One file name (not a path): not empty, no byte below 20 and none of
// * / : < > ? \ |, not ending with '.'.
bool IsValidFileName(const char* name);
