#pragma once

#include <functional>

// A window laid out for 96 pixels per inch and a text height of 12 pixels adapts to the screen:
// its font height is scaled by the screen's pixels per inch over 96; then, if the height of the
// text "0" in that font is not 12 pixels, every position and size is scaled by that height
// over 12. Pictures keep their own size.
struct TFormScaling {
    static constexpr int DesignPixelsPerInch = 96;
    static constexpr int DesignTextHeight = 12;

    int fontHeight = DesignTextHeight; // character height in pixels
    int textHeight = DesignTextHeight; // height of "0" in that font

    // `measureTextHeight` gives the height of "0" in the window's font at a character height.
    static TFormScaling For(int pixelsPerInch, const std::function<int(int)>& measureTextHeight);

    // A position or size of the layout, as it is on this screen.
    int operator()(int designValue) const;

    // value * numerator / denominator, rounded half away from zero, as Windows' MulDiv rounds;
    // -1 for a zero denominator or a result out of range, as there.
    static int MulDiv(int value, int numerator, int denominator);
};
