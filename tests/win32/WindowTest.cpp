// The Win32 window in process, on Wine's null graphics driver: what is its own beyond the shared
// behaviour tests (its class and styles, font, resources and picture).

#include "window/win32/Unit1.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/win32/Application.h"
#include "app/win32/WicPicture.h"
#include "files/WideText.h"

namespace {

// Reads at most 511 characters; the zeroed buffer makes a window without text give an empty
// string.
std::wstring TextOf(HWND window)
{
    wchar_t text[512] = {};
    ::GetWindowTextW(window, text, 512);
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

// GetIconInfo creates new bitmaps that the caller must delete. A monochrome icon has no colour
// bitmap, so its mask is measured instead. If the icon cannot be read the size is 0 x 0, which
// fails the callers' comparisons.
SIZE IconSize(HICON icon)
{
    ICONINFO info{};
    BITMAP bitmap{};
    if (::GetIconInfo(icon, &info)) {
        ::GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap,
                     &bitmap);
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
    }
    return {bitmap.bmWidth, bitmap.bmHeight};
}

// Each test gets its own application and form. The application is declared first because the form
// is constructed from it and must be destroyed before it.
class Win32WindowTest : public testing::Test {
protected:
    TApplication application{::GetModuleHandleW(nullptr)};
    TForm1 form{application};
};

TEST_F(Win32WindowTest, WindowSettings)
{
    HWND window = form.Handle();
    EXPECT_EQ(ClassOf(window), L"TForm1");
    EXPECT_EQ(TextOf(window), L"Velmoria");
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a
    // non-zero test would accept a window that has a border but no title bar.
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME) << "a single fixed border";

    RECT outer, client;
    ::GetWindowRect(window, &outer);
    ::GetClientRect(window, &client);
    EXPECT_EQ(outer.left, 192);
    EXPECT_EQ(outer.top, 114);
    // The designed 640 x 480 is the client area; borders and title bar come on top of it in the
    // outer rectangle.
    EXPECT_EQ(client.right, form.Scaling()(640));
    EXPECT_EQ(client.bottom, form.Scaling()(480));
    // A window class may give a system colour as its index plus one in place of a brush handle,
    // and the value is read back in that form.
    EXPECT_EQ(::GetClassLongPtrW(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);

    const auto smallIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(window, GCLP_HICONSM));
    const auto bigIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(window, GCLP_HICON));
    EXPECT_EQ(IconSize(smallIcon).cx, 16);
    EXPECT_EQ(IconSize(bigIcon).cx, 48);
    // A null module means the running executable, so these resources must be linked into the test
    // program itself.
    EXPECT_NE(::FindResourceW(nullptr, L"MAINICON", RT_GROUP_ICON), nullptr);
    EXPECT_NE(::FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_VERSION), nullptr);
    EXPECT_NE(::FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_MANIFEST), nullptr);
}

// Where each lies, its caption and cursor: the shared behaviour tests.
TEST_F(Win32WindowTest, ComponentsAreTheSystemsControlsAndThePictureLiesBeneath)
{
    for (const TComponentDescription& c : Form1Description.components) {
        SCOPED_TRACE(c.name);
        HWND control = ::GetDlgItem(form.Handle(), TForm1::ControlId(c.id));
        ASSERT_NE(control, nullptr);
        const LONG style = ::GetWindowLongW(control, GWL_STYLE);
        // A negative tabOrder marks a component that Tab passes over.
        EXPECT_EQ((style & WS_TABSTOP) != 0, c.tabOrder >= 0);
        switch (c.kind) {
        case TComponentKind::Picture:
            EXPECT_EQ(ClassOf(control), L"TImage");
            break;
        case TComponentKind::Button:
            EXPECT_EQ(ClassOf(control), L"Button");
            // The button type is a number in the low bits, not a set of flags: BS_PUSHBUTTON is 0,
            // BS_DEFPUSHBUTTON 1 and BS_AUTOCHECKBOX 3. It has to be masked out and compared as a
            // whole.
            EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON) << "never the default button";
            break;
        case TComponentKind::CheckBox:
            EXPECT_EQ(ClassOf(control), L"Button");
            EXPECT_EQ(style & BS_TYPEMASK, BS_AUTOCHECKBOX);
            break;
        case TComponentKind::Edit:
            EXPECT_EQ(ClassOf(control), L"Edit");
            EXPECT_FALSE(style & ES_READONLY);
            break;
        }
        if (c.kind != TComponentKind::Picture) {
            // A system control draws in the old system font until it is sent WM_SETFONT, and
            // WM_GETFONT then returns null; equality proves that the form's own font was set.
            EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)),
                      form.Font());
        }
    }
    // Top to bottom: the tab stops in their order, then the picture.
    std::vector<HWND> zOrder;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it. The dialog manager moves
    // the focus in this same order, so it decides both what Tab does and what covers the picture.
    for (HWND child = ::GetWindow(form.Handle(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
        zOrder.push_back(child);
    EXPECT_EQ(zOrder, (std::vector<HWND>{form.Button1, form.Edit1, form.Button2, form.Edit2,
                                         form.Button3, form.CheckBox1, form.Image1}));
    // The high word holds DC_HASDEFID if the window names a default button.
    EXPECT_EQ(HIWORD(::SendMessageW(form.Handle(), DM_GETDEFID, 0, 0)), 0) << "no default button";
}

TEST_F(Win32WindowTest, FontIsTheDesignedFaceAtTwelvePixelsWithJapaneseGlyphs)
{
    LOGFONTW font{};
    ASSERT_TRUE(::GetObjectW(form.Font(), sizeof font, &font));
    EXPECT_STREQ(font.lfFaceName, L"ＭＳ Ｐゴシック");
    EXPECT_EQ(font.lfHeight, -12) << "character height, at 96 pixels per inch";
    EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);

    HDC screen = ::GetDC(nullptr);
    HGDIOBJ previous = ::SelectObject(screen, form.Font());
    SIZE zero{};
    ::GetTextExtentPoint32W(screen, L"0", 1, &zero);
    // With the flag below a character missing from the font yields 0xFFFF; without it the index of
    // a substitute glyph would come back and look like success.
    WORD glyph = 0;
    ::GetGlyphIndicesW(screen, L"入", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
    ::SelectObject(screen, previous);
    ::ReleaseDC(nullptr, screen);
    // zero.cy is the line height of the font the system really selected, which can be more than
    // the 12 pixels of character height asked for.
    EXPECT_EQ(form.Scaling().textHeight, zero.cy) << "the layout follows the selected font";
    EXPECT_NE(glyph, 0xFFFF) << "Japanese captions would show as boxes";
}

TEST_F(Win32WindowTest, ProcessMessagesLeavesTheQuitMessageForTheLoop)
{
    ::PostQuitMessage(3);
    // Takes the pending WM_QUIT off the queue. If it were simply swallowed, Run would wait for a
    // message that never comes; instead Terminated reports it and Run still returns the exit code
    // 3.
    application.ProcessMessages();
    EXPECT_TRUE(application.Terminated());
    EXPECT_EQ(application.Run(), 3);
}

// The reference: libjpeg's own decode of the same file (djpeg), as a binary PPM.
std::vector<unsigned char> ReferencePixels(int& width, int& height)
{
    // Binary mode, since text mode on Windows would alter CR LF pairs among the pixel bytes and
    // stop at 0x1A. A file that cannot be opened leaves both sizes 0 and the result empty, which
    // the caller's assertions report.
    std::ifstream file(VELMORIA_PICTURE_PPM, std::ios::binary);
    std::string magic;
    int maximum = 0;
    file >> magic >> width >> height >> maximum;
    // Skips the single whitespace character that ends a PPM header; left in place, it would shift
    // every sample by one byte.
    file.get();
    return {std::istreambuf_iterator<char>(file), {}};
}

// What a control paints of itself (WM_PRINTCLIENT) on a canvas of its client size that starts
// black, as 32-bit pixels (blue, green, red, unused), top row first.
std::vector<std::uint32_t> Printed(HWND control)
{
    RECT client;
    ::GetClientRect(control, &client);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom; // top row first
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, so pixel (x, y) is element y * client.right +
    // x.
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP canvas = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC target = ::CreateCompatibleDC(nullptr);
    // Kept to be selected back later, because a bitmap cannot be deleted while a device context
    // holds it.
    HGDIOBJ previous = ::SelectObject(target, canvas);
    ::SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target), PRF_CLIENT);
    ::GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    // Copied after GdiFlush, since GDI may still hold drawing calls back, and before the canvas is
    // deleted, since the pixel memory belongs to it.
    std::vector<std::uint32_t> printed(pixels, pixels + static_cast<std::ptrdiff_t>(client.right) *
                                                            client.bottom);
    ::SelectObject(target, previous);
    ::DeleteDC(target);
    ::DeleteObject(canvas);
    return printed;
}

TEST_F(Win32WindowTest, PictureShowsTheJpegUnscaledAsLibjpegDecodesIt)
{
    int width = 0, height = 0;
    const std::vector<unsigned char> expected = ReferencePixels(width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    ASSERT_EQ(expected.size(), 640u * 480u * 3u);

    RECT client;
    ::GetClientRect(form.Image1, &client);
    const std::vector<std::uint32_t> printed = Printed(form.Image1);
    const auto* drawn = reinterpret_cast<const unsigned char*>(printed.data());

    // Windows Imaging Component under Wine decodes with IJG libjpeg 9, whose chroma upsampling
    // differs a little from libjpeg-turbo's at sharp colour edges: most pixels are identical,
    // and the rest close. A picture shifted, scaled, with red and blue swapped or left blank is
    // far off on every count.
    std::size_t identical = 0, differenceSum = 0;
    int largest = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The two rows differ in length: the control may be wider than the picture. With a
            // client width of 700, pixel (5, 2) starts at byte (2 * 700 + 5) * 4 = 5620 here and
            // at (2 * 640 + 5) * 3 = 3855 in the reference.
            const unsigned char* bgr = drawn + (static_cast<std::size_t>(y) * client.right + x) * 4;
            const unsigned char* rgb = &expected[(static_cast<std::size_t>(y) * width + x) * 3];
            int worst = 0;
            for (int k = 0; k < 3; ++k) {
                // The canvas stores blue first and the reference red first: for k = 0 this
                // compares bgr[2] with rgb[0], both red.
                const int difference = std::abs(bgr[2 - k] - rgb[k]);
                differenceSum += static_cast<std::size_t>(difference);
                worst = std::max(worst, difference);
            }
            // A pixel counts as identical only if all three of its channels match.
            identical += worst == 0;
            largest = std::max(largest, worst);
        }
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    // At least 80 percent in whole numbers: 245760 of the 307200 pixels.
    EXPECT_GE(identical * 10, pixels * 8) << identical << " of " << pixels << " identical";
    // The mean over single colour samples, three to a pixel.
    EXPECT_LE(static_cast<double>(differenceSum) / (3.0 * pixels), 0.5);
    EXPECT_LE(largest, 40);
    if (client.right > width) { // beyond the picture: the window's colour, not a stretched picture
        // The last pixel of the top row, the farthest to the right of the picture.
        const auto* beyond = reinterpret_cast<const COLORREF*>(drawn) + client.right - 1;
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        // A COLORREF has red in its lowest byte, the canvas blue, hence the swapped arguments: red
        // 1, green 2, blue 3 is 0x030201 as a COLORREF and 0x010203 on the canvas.
        EXPECT_EQ(*beyond & 0xFFFFFF, RGB(GetBValue(face), GetGValue(face), GetRValue(face)));
    }
}

// Past the end of its caption the check box shows the very pixels of the picture beneath it: no
// box of another colour, and no pixels left unpainted.
TEST_F(Win32WindowTest, CheckBoxShowsThePictureBeneathItsCaption)
{
    RECT box, picture;
    ::GetClientRect(form.CheckBox1, &box);
    ::GetClientRect(form.Image1, &picture);
    // The check box's top left corner, mapped into the picture's client coordinates, gives the
    // offset between the two canvases.
    POINT at{};
    ::MapWindowPoints(form.CheckBox1, form.Image1, &at, 1);
    const std::vector<std::uint32_t> drawn = Printed(form.CheckBox1);
    const std::vector<std::uint32_t> beneath = Printed(form.Image1);
    // Only the last fifth is compared: in a box 100 pixels wide, the columns 80 to 99. The masks
    // below drop the unused fourth byte of each pixel.
    const int margin = box.right / 5; // the caption ends well before
    for (int y = 0; y < box.bottom; ++y)
        for (int x = box.right - margin; x < box.right; ++x)
            ASSERT_EQ(drawn[static_cast<std::size_t>(y * box.right + x)] & 0xFFFFFF,
                      beneath[static_cast<std::size_t>((at.y + y) * picture.right + at.x + x)] &
                          0xFFFFFF)
                << "at " << x << ", " << y;
}

TEST(Win32Picture, DamagedDataRaisesAnErrorInsteadOfEndingTheProcess)
{
    TApplication application(::GetModuleHandleW(nullptr)); // COM for the decoder
    std::ifstream file(VELMORIA_PICTURE_JPEG, std::ios::binary);
    const std::string jpeg{std::istreambuf_iterator<char>(file), {}};
    // Ensures that the cuts and the overwritten range below lie inside the file.
    ASSERT_GT(jpeg.size(), 1000u);
    // The undamaged file has to decode first, or the exceptions expected below would prove nothing
    // about the damage.
    EXPECT_NE(DecodePicture(jpeg.data(), jpeg.size()), nullptr);
    std::string garbage = jpeg;
    // Overwrites bytes 200 to 599 and keeps the length, so the data still starts as a JPEG but is
    // broken further in.
    garbage.replace(200, 400, std::string(400, '\x55'));
    for (const std::string& bytes : {jpeg.substr(0, jpeg.size() / 2), jpeg.substr(0, 100), garbage,
                                     std::string("not a picture"), std::string()})
        EXPECT_THROW(DecodePicture(bytes.data(), bytes.size()), EPictureError) << bytes.size();
}

} // namespace
