// The window on screens of 96, 120 and 144 pixels per inch: its own layout rule is the only
// scaling; Qt's does not come on top of it, and the picture keeps its size. A screen's pixels per
// inch are fixed when Qt starts, so the other resolutions run this program again as a child.

#include <algorithm>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include "app/qt/Application.h"
#include "tests/RunProgram.h"
#include "window/qt/Unit1.h"

namespace {

TEST(WindowScaling, FollowsTheLayoutRuleAtThisScreensPixelsPerInch)
{
    struct TLayout {
        int pixelsPerInch, fontHeight;
        QSize client;
        QRect button1, edit1, button3;
    };
    const TLayout layouts[] = {
        {96, 12, {640, 480}, {8, 8, 75, 20}, {88, 8, 449, 20}, {424, 64, 75, 25}},
        {120, 15, {800, 600}, {10, 10, 94, 25}, {110, 10, 561, 25}, {530, 80, 94, 31}},
        {144, 18, {960, 720}, {12, 12, 113, 30}, {132, 12, 674, 30}, {636, 96, 113, 38}},
    };
    TApplication application(*qApp);
    TForm1 form(application);
    form.show();
    const int pixelsPerInch = qRound(form.screen()->logicalDotsPerInchY());
    std::printf("laid out at %d pixels per inch\n", pixelsPerInch);
    const auto layout = std::ranges::find(layouts, pixelsPerInch, &TLayout::pixelsPerInch);
    ASSERT_NE(layout, std::end(layouts)) << pixelsPerInch;

    EXPECT_EQ(form.devicePixelRatioF(), 1.0) << "Qt scales the window too";
    EXPECT_EQ(form.pos(), QPoint(192, 114));
    EXPECT_EQ(form.size(), layout->client);
    EXPECT_EQ(form.font().pixelSize(), layout->fontHeight);
    EXPECT_EQ(form.Button1->geometry(), layout->button1);
    EXPECT_EQ(form.Edit1->geometry(), layout->edit1);
    EXPECT_EQ(form.Button3->geometry(), layout->button3);
    EXPECT_EQ(form.Image1->geometry(), QRect(QPoint(0, 0), layout->client));

    // The picture at its own size in the corner; beyond it, the window's colour.
    const QImage shown = form.grab().toImage();
    const QImage picture = form.Image1->pixmap().toImage();
    ASSERT_EQ(shown.size(), layout->client);
    ASSERT_EQ(picture.size(), QSize(640, 480));
    EXPECT_EQ(shown.pixel(639, 479), picture.pixel(639, 479));
    EXPECT_EQ(shown.pixel(320, 400), picture.pixel(320, 400));
    if (layout->client != picture.size()) {
        EXPECT_EQ(QColor(shown.pixel(layout->client.width() - 1, layout->client.height() - 1)),
                  form.palette().color(QPalette::Window));
    }
}

TEST(WindowScaling, At120And144PixelsPerInch)
{
    for (const std::string pixelsPerInch : {"120", "144"}) {
        const TProgramResult child = RunProgram(
            {"/proc/self/exe",
             "--gtest_filter=WindowScaling.FollowsTheLayoutRuleAtThisScreensPixelsPerInch"},
            "", {.environment = {"QT_FONT_DPI=" + pixelsPerInch}});
        EXPECT_EQ(child.status, 0) << child.out;
        EXPECT_NE(child.out.find("laid out at " + pixelsPerInch + " pixels per inch"),
                  std::string::npos)
            << child.out;
    }
}

} // namespace
