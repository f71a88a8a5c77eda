// TForm1 as designed, which every toolkit's window is built from, and the rule that fits it to
// the screen.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "window/Form1Handlers.h"
#include "window/FormDescription.h"
#include "window/FormScaling.h"

namespace {

TEST(FormDescription, WindowSettings)
{
    const TFormDescription& form = Form1Description;
    EXPECT_STREQ(form.name, "Form1");
    EXPECT_STREQ(form.caption, "Velmoria");
    EXPECT_EQ(form.left, 192);
    EXPECT_EQ(form.top, 114);
    EXPECT_EQ(form.clientWidth, 640);
    EXPECT_EQ(form.clientHeight, 480);
    EXPECT_STREQ(form.fontFace, "ＭＳ Ｐゴシック");
    EXPECT_EQ(form.fontHeight, 12);
}

TEST(FormDescription, ComponentsInCreationOrderWithPlacesCaptionsAndClicks)
{
    using H = TForm1Handlers;
    // The rows are compared by index, so their order is part of what is checked. A null `click`
    // marks a component without a handler.
    const struct {
        const char* name;
        TComponentKind kind;
        TBounds bounds;
        std::string caption;
        void (H::*click)();
    } expected[] = {
        {"Image1", TComponentKind::Picture, {0, 0, 640, 480}, "", nullptr},
        {"Button1", TComponentKind::Button, {8, 8, 75, 20}, "入力ファイル", &H::Button1Click},
        {"Edit1", TComponentKind::Edit, {88, 8, 449, 20}, "", nullptr},
        {"Button2", TComponentKind::Button, {8, 32, 75, 20}, "出力ファイル", &H::Button2Click},
        {"Edit2", TComponentKind::Edit, {88, 32, 449, 20}, "", nullptr},
        {"Button3", TComponentKind::Button, {424, 64, 75, 25}, "処理実行", &H::Button3Click},
    };
    const auto& components = Form1Description.components;
    // Stops the test on a different count, which keeps the loop from indexing past the end of
    // `expected`.
    ASSERT_EQ(components.size(), std::size(expected));
    for (std::size_t i = 0; i < components.size(); ++i) {
        const TComponentDescription& c = components[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(c.name, expected[i].name);
        // Comparing addresses shows that the lookup gives back this very element, not an equal
        // copy or another component with the same id.
        EXPECT_EQ(&Form1Description.Component(c.id), &c) << "found by its id";
        EXPECT_EQ(c.kind, expected[i].kind);
        EXPECT_EQ(c.bounds, expected[i].bounds);
        EXPECT_EQ(c.caption, expected[i].caption);
        // Two null member pointers compare equal, which is how the picture and the edit boxes
        // pass.
        EXPECT_TRUE(c.click == expected[i].click);
    }
}

TEST(FormDescription, TabVisitsButtonsAndBoxesInOrderAndNeverThePicture)
{
    std::vector<const TComponentDescription*> stops;
    // A negative `tabOrder` means that Tab skips the component. The pointers refer to elements of
    // the shared description, so nothing is copied.
    for (const TComponentDescription& c : Form1Description.components)
        if (c.tabOrder >= 0)
            stops.push_back(&c);
    // Sorts by `tabOrder` through the pointers. The sort is not stable, so two components with the
    // same value could come out in either order.
    std::ranges::sort(stops, {}, &TComponentDescription::tabOrder);
    std::vector<std::string> names;
    for (const TComponentDescription* c : stops)
        names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Button1", "Edit1", "Button2", "Edit2", "Button3"}));
}

// The two patterns differ in case, "*.pdf" for opening and "*.PDF" for saving, and the comparison
// is exact. The options are compared as a whole, so one additional flag in either dialog fails the
// test.
TEST(FormDescription, DialogsOfferPdfFilesOnlyAndTakeAnyName)
{
    const TFileDialogDescription& open = Form1Description.Dialog(TDialogId::OpenDialog1);
    const TFileDialogDescription& save = Form1Description.Dialog(TDialogId::SaveDialog1);
    EXPECT_STREQ(open.name, "OpenDialog1");
    EXPECT_EQ(open.kind, TDialogKind::Open);
    EXPECT_STREQ(open.filterDescription, "PDFファイル");
    EXPECT_STREQ(open.filterPattern, "*.pdf");
    EXPECT_STREQ(save.name, "SaveDialog1");
    EXPECT_EQ(save.kind, TDialogKind::Save);
    EXPECT_STREQ(save.filterDescription, "PDFファイル");
    EXPECT_STREQ(save.filterPattern, "*.PDF");
    for (const TFileDialogDescription* dialog : {&open, &save})
        EXPECT_EQ(dialog->options, HideReadOnly | EnableSizing)
            << dialog->name << ": no must-exist, overwrite question or kept current folder";
}

// The font height follows the resolution: 12 at 96 pixels per inch becomes 12 * 120 / 96 = 15 at
// 120. The layout then scales by the measured text height over 12: 640 * 15 / 12 = 800 and 8 * 15
// / 12 = 10. In the last case the font stays at 12 but measures 13, so 640 becomes 693.33, rounded
// to 693, and 8 becomes 8.67, rounded to 9.
TEST(FormScaling, FontFollowsPixelsPerInchAndLayoutFollowsTheTextHeight)
{
    // Stands for a font whose text measures exactly its font height, so font and layout scale
    // alike.
    const auto designed = [](int fontHeight) { return fontHeight; };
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
    // -7 * 3 / 2 is -10.5; plain integer division would give -10.
    EXPECT_EQ(MulDiv(-7, 3, 2), -11); // halves round away from zero, as on Windows
}

} // namespace
