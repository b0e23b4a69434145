#include "SMoneyFormat.h"

#include <cstdio>
#include <cstring>

SMoneyFormat::SMoneyFormat()
    : separator(' '), decimal('.'), symbol("\x80"), endSymbol(true), decimalCount(2)
{
}

SMoneyFormat::~SMoneyFormat() {}

SString SMoneyFormat::Format(double x) const
{
    // A count beyond what a double can show only pads with zeros; capping it
    // keeps the text within the buffer.
    int decimals = decimalCount > 40 ? 40 : decimalCount;
    char number[400];
    int length = _snprintf(number, sizeof number - 1, "%4.*f", decimals, x);
    if (length < 0)
        length = 0;
    number[length] = 0;

    SString text(number);
    const char* point = strchr(number, '.');
    int p = point ? static_cast<int>(point - number) : length;
    // Walk left from the last digit of the integer part to position 1; the
    // width's padding spaces count like digits.
    int counted = 0;
    for (int i = p - 1; i >= 1; --i) {
        if (number[i] == '-' || number[i - 1] == '-')
            break;
        if (++counted % 3 == 0 && separator != 0) {
            char sep[2] = {separator, 0};
            text.Insert(sep, i);
        }
    }
    if (symbol.GetLength() > 0) {
        if (endSymbol)
            text += symbol;
        else
            text.Insert(symbol.GetBuffer(), 0);
    }
    return text;
}
