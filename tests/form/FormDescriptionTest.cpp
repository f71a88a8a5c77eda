// TForm1 and the password box as designed, which every toolkit's window is built from, and the
// rule that fits them to the screen. What each window shows of the description is tested on the
// windows themselves.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "form/FormDescription.h"
#include "form/FormScaling.h"
#include "form/PasswordBoxDescription.h"

namespace {

// The comparisons are strict, so boxes that merely touch do not overlap: with one spanning 0 to 10
// and the next starting at 10, 10 < 10 is false.
bool Overlap(const TBounds& a, const TBounds& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

TEST(FormDescription, EveryComponentIsFoundByItsIdAndLiesInsideTheWindowWithoutOverlapping)
{
    const TFormDescription& form = Form1Description;
    for (const TComponentDescription& c : form.components) {
        SCOPED_TRACE(c.name);
        // Compares addresses, not contents: the lookup must return this very element. If two
        // components shared an id, one of them would fail here.
        EXPECT_EQ(&form.Component(c.id), &c);
        const TBounds& b = c.bounds;
        EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.left + b.width <= form.clientWidth &&
                    b.top + b.height <= form.clientHeight);
        EXPECT_EQ(c.kind == TComponentKind::Button, c.click != nullptr) << "buttons, and only they";
        // The picture has passed the bounds check above; it is left out of the overlap check on
        // both sides, here and in the inner loop.
        if (c.kind == TComponentKind::Picture)
            continue; // beneath the others
        for (const TComponentDescription& other : form.components) {
            if (&other != &c && other.kind != TComponentKind::Picture) {
                EXPECT_FALSE(Overlap(b, other.bounds)) << other.name;
            }
        }
    }
    for (TDialogId id : {TDialogId::OpenDialog1, TDialogId::SaveDialog1})
        EXPECT_EQ(form.Dialog(id).id, id);
}

TEST(PasswordBoxDescription, EveryPartIsFoundByItsIdAndLiesInsideTheBoxWithoutOverlapping)
{
    const TPasswordBoxDescription& box = PasswordBoxDescription;
    int okButtons = 0, cancelButtons = 0, entries = 0;
    for (const TPasswordPartDescription& part : box.parts) {
        SCOPED_TRACE(part.name);
        EXPECT_EQ(&box.Part(part.id), &part);
        const TBounds& b = part.bounds;
        EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.left + b.width <= box.clientWidth &&
                    b.top + b.height <= box.clientHeight);
        // No kind is exempt here, unlike the picture on the form: any two parts that overlap fail.
        for (const TPasswordPartDescription& other : box.parts) {
            if (&other != &part) {
                EXPECT_FALSE(Overlap(b, other.bounds)) << other.name;
            }
        }
        // Each comparison adds 0 or 1, so the three totals count the parts of each kind.
        okButtons += part.kind == TPasswordPartKind::OkButton;
        cancelButtons += part.kind == TPasswordPartKind::CancelButton;
        entries += part.kind == TPasswordPartKind::Entry;
    }
    EXPECT_EQ(okButtons, 1);
    EXPECT_EQ(cancelButtons, 1);
    EXPECT_EQ(entries, 1);
    // Compares the characters; two different pointers to equal text would still fail.
    EXPECT_STRNE(PasswordQuestion(false), PasswordQuestion(true)) << "a wrong password is told";
}

TEST(FormDescription, TabVisitsButtonsAndBoxesInOrderAndNeverThePicture)
{
    std::vector<std::string> names;
    for (const TComponentDescription* c : Form1Description.TabStops())
        names.push_back(c->name);
    // Compares the whole list in order, so a missing, extra or swapped stop fails, and so would
    // the picture.
    EXPECT_EQ(names, (std::vector<std::string>{"Button1", "Edit1", "Button2", "Edit2", "Button3",
                                               "CheckBox1"}));
}

TEST(FormScaling, FontFollowsPixelsPerInchAndLayoutFollowsTheTextHeight)
{
    // Stands for a font whose measured text height equals its font height. At 96 pixels per inch
    // that is 12, and the layout keeps its designed 640 by 480.
    const auto designed = [](int fontHeight) { return fontHeight; };
    // The font height is 12 * pixelsPerInch / 96, and lengths scale by measured height / 12. At
    // 120 the font is 15 and 640 becomes 640 * 15 / 12 = 800. In the last case the font stays 12
    // but measures 13, so 640 gives 693.3, rounded to 693, and 8 gives 8.67, rounded to 9.
    const struct {
        int pixelsPerInch;
        std::function<int(int)> measure;
        int fontHeight, clientWidth, clientHeight, buttonLeft;
    } cases[] = {
        {96, designed, 12, 640, 480, 8},
        {120, designed, 15, 800, 600, 10},
        {144, designed, 18, 960, 720, 12},
        {72, designed, 9, 480, 360, 6},
        {96, [](int) { return 13; }, 12, 693, 520, 9}, // a font whose "0" is taller
    };
    for (const auto& c : cases) {
        const TFormScaling scale = TFormScaling::For(c.pixelsPerInch, c.measure);
        EXPECT_EQ(scale.fontHeight, c.fontHeight) << c.pixelsPerInch;
        EXPECT_EQ(scale(640), c.clientWidth) << c.pixelsPerInch;
        EXPECT_EQ(scale(480), c.clientHeight) << c.pixelsPerInch;
        EXPECT_EQ(scale(8), c.buttonLeft) << c.pixelsPerInch;
    }
}

// Halves round away from zero; a result out of range, or a zero denominator, gives -1.
TEST(FormScaling, MulDivRoundsAsWindowsDoes)
{
    // 7 * 3 / 2 is 10.5 and gives 11; with one negative sign it gives -11. 5 / 3 rounds up to 2
    // and 4 / 3 down to 1. (1 << 30) * 4 / 2 is 2^31, one more than an int holds, so -1. With 8 as
    // the denominator the product 2^32 is still too large for 32 bits but the result 2^29 fits, so
    // the product needs a wider type.
    const struct {
        int value, numerator, denominator, result;
    } cases[] = {
        {7, 3, 2, 11},     {-7, 3, 2, -11}, {7, -3, 2, -11},     {7, 3, -2, -11},
        {5, 1, 3, 2},      {4, 1, 3, 1},    {1 << 30, 4, 2, -1}, {1 << 30, 4, 8, 1 << 29},
        {12, 120, 96, 15}, {5, 1, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFormScaling::MulDiv(c.value, c.numerator, c.denominator), c.result)
            << c.value << " * " << c.numerator << " / " << c.denominator;
}

} // namespace
