// SMoneyFormat: the settings of the money text and its formatter.
#pragma once

#include "SString.h"

class SMoneyFormat {
public:
    SMoneyFormat();
    ~SMoneyFormat();

    // The money text of x: "%4.<decimals>f", the thousands separator every
    // three digits of the integer part, and the symbol at the end or the front.
    SString Format(double x) const;

    void SetDecimalCount(int count) { decimalCount = count < 0 ? 0 : count; }
    int GetDecimalCount() const { return decimalCount; }

    char separator;      // thousands separator; 0 means none
    char decimal;        // stored for its owner; the text always writes '.'
    SString symbol;      // empty means none
    bool endSymbol;      // the symbol follows the number

private:
    int decimalCount;    // never negative
};
