#include "SMoneyFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>

SMoneyFormat::SMoneyFormat()
    : separator(' '), decimal('.'), symbol("\x80"), endSymbol(true), decimalCount(2)
{
}

SMoneyFormat::~SMoneyFormat() {}

namespace {

// A double's exact decimal expansion ends within 1074 places: the run-time
// writes the digits up to here and every further decimal is a zero.
const int kPrintedDecimals = 1100;
// The most decimals written, so that any setting gives a text that can be
// allocated.
const int kMaxDecimals = 65536;

// "%4.<decimals>f" of x, however long.
SString PrintNumber(double x, int decimals)
{
    if (decimals > kMaxDecimals)
        decimals = kMaxDecimals;
    int printed = decimals < kPrintedDecimals ? decimals : kPrintedDecimals;
    SString text("");
    int length = _scprintf("%4.*f", printed, x);
    if (length <= 0)
        return text;
    text.Resize(length, false);
    _snprintf(text.GetBuffer(), length + 1, "%4.*f", printed, x);
    if (decimals > printed && std::isfinite(x))
        text.InsertChar('0', text.GetLength(), decimals - printed);
    return text;
}

}  // namespace

SString SMoneyFormat::Format(double x) const
{
    SString text = PrintNumber(x, decimalCount);
    if (separator != 0)
        InsertSeparators(text);
    if (symbol.GetLength() > 0) {
        if (endSymbol)
            text += symbol;
        else
            text.Insert(symbol.GetBuffer(), 0);
    }
    return text;
}

// Walks left from the last digit of the integer part down to position 1,
// counting the width's padding spaces like digits; an insertion only moves
// what lies right of the walk.
void SMoneyFormat::InsertSeparators(SString& text) const
{
    int p = text.FindChar('.');
    if (p < 0)
        p = text.GetLength();
    char sep[2] = {separator, 0};
    int counted = 0;
    for (int i = p - 1; i >= 1; --i) {
        if (text.GetAt(i) == '-' || text.GetAt(i - 1) == '-')
            break;
        if (++counted % 3 == 0)
            text.Insert(sep, i);
    }
}
