/*
 * Fits design measures to the screen: For derives the font and text heights, and the call operator
 * scales lengths by textHeight.
 */
#include "window/FormScaling.h"

#include <cstdint>
#include <cstdlib>

#ifndef _WIN32
int MulDiv(int value, int numerator, int denominator)
{
    const std::int64_t product = std::int64_t{value} * numerator;
    // Half the divisor, added away from zero before the truncating division, rounds halves
    // outwards: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 gives -3.
    const std::int64_t half = std::llabs(denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    return static_cast<int>((product + (negative ? -half : half)) / denominator);
}
#endif

TFormScaling TFormScaling::For(int pixelsPerInch, const std::function<int(int)>& measureTextHeight)
{
    TFormScaling scaling;
    scaling.fontHeight = MulDiv(DesignTextHeight, pixelsPerInch, DesignPixelsPerInch);
    scaling.textHeight = measureTextHeight(scaling.fontHeight);
    return scaling;
}

int TFormScaling::operator()(int designValue) const
{
    return textHeight == DesignTextHeight ? designValue
                                          : MulDiv(designValue, textHeight, DesignTextHeight);
}
