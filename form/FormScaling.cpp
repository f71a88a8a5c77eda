/*
 * Derives a font height from pixels per inch, has the caller measure text at that height, then
 * scales layout values by the measured height alone, rounding both times in MulDiv.
 */
#include "form/FormScaling.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

int TFormScaling::MulDiv(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const std::int64_t product = std::int64_t{value} * numerator;
    // Half comes from the denominator's magnitude, so the product's sign alone picks the
    // direction.
    const std::int64_t half = std::llabs(denominator) / 2;
    // Moved away from zero by half the denominator, then cut towards zero by the division.
    const std::int64_t result = (product + (product < 0 ? -half : half)) / denominator;
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(result);
}

TFormScaling TFormScaling::For(int pixelsPerInch, const std::function<int(int)>& measureTextHeight)
{
    TFormScaling scaling;
    scaling.fontHeight = MulDiv(DesignTextHeight, pixelsPerInch, DesignPixelsPerInch);
    scaling.textHeight = measureTextHeight(scaling.fontHeight);
    return scaling;
}

int TFormScaling::operator()(int designValue) const
{
    // With a measured height of 15, a design value of 10 becomes (150 + 6) / 12 = 13.
    return textHeight == DesignTextHeight ? designValue
                                          : MulDiv(designValue, textHeight, DesignTextHeight);
}
