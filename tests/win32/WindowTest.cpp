// The Win32 window in process, on Wine's null graphics driver: its layout, keys, runs, boxes and
// picture.

#include "window/win32/Unit1.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/win32/Application.h"
#include "app/win32/WicPicture.h"
#include "app/win32/WideText.h"
#include "tests/TempDir.h"
#include "tests/win32/WindowsUser.h"

namespace fs = std::filesystem;

namespace {

const std::string Pdf = "%PDF-1.4\n<</Type/Catalog/ViewerPreferences<</FitWindow true>>>>\n";
const std::string Patched =
    "%PDF-1.4\n<</Type/Catalog/ViewerPreferences<</PageDirection/R2L/FitWindow true>>>>\n";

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

RECT ClientRectOf(HWND control) // in its parent's client coordinates
{
    RECT rect;
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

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

class Win32WindowTest : public testing::Test {
protected:
    TApplication application{::GetModuleHandleW(nullptr)};
    TForm1 form{application};
    TTempDir dir;

    void SetPaths(const std::string& input, const std::string& output)
    {
        ::SetWindowTextW(form.Edit1, WideText(input).c_str());
        ::SetWindowTextW(form.Edit2, WideText(output).c_str());
    }
    static void Click(HWND button) { ::SendMessageW(button, BM_CLICK, 0, 0); }
    // A key as the user types it: through the message loop, and so through the dialog manager.
    void Press(UINT key)
    {
        HWND focus = ::GetFocus();
        ::PostMessageW(focus, WM_KEYDOWN, key, 1);
        ::PostMessageW(focus, WM_KEYUP, key, 1u | (3u << 30));
        application.ProcessMessages();
    }
};

TEST_F(Win32WindowTest, WindowSettings)
{
    HWND window = form.Handle();
    EXPECT_EQ(ClassOf(window), L"TForm1");
    EXPECT_EQ(TextOf(window), L"Velmoria");
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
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
    EXPECT_EQ(client.right, form.Scaling()(640));
    EXPECT_EQ(client.bottom, form.Scaling()(480));
    EXPECT_EQ(::GetClassLongPtrW(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);

    const auto smallIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(window, GCLP_HICONSM));
    const auto bigIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(window, GCLP_HICON));
    EXPECT_EQ(IconSize(smallIcon).cx, 16);
    EXPECT_EQ(IconSize(bigIcon).cx, 48);
    EXPECT_NE(::FindResourceW(nullptr, L"MAINICON", RT_GROUP_ICON), nullptr);
    EXPECT_NE(::FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_VERSION), nullptr);
    EXPECT_NE(::FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_MANIFEST), nullptr);
}

TEST_F(Win32WindowTest, ComponentsAreTheDescribedOnesAndThePictureLiesBeneath)
{
    const TFormScaling& scale = form.Scaling();
    for (const TComponentDescription& c : Form1Description.components) {
        SCOPED_TRACE(c.name);
        HWND control = ::GetDlgItem(form.Handle(), TForm1::ControlId(c.id));
        ASSERT_NE(control, nullptr);
        const RECT at = ClientRectOf(control);
        EXPECT_EQ(at.left, scale(c.bounds.left));
        EXPECT_EQ(at.top, scale(c.bounds.top));
        EXPECT_EQ(at.right - at.left, scale(c.bounds.width));
        EXPECT_EQ(at.bottom - at.top, scale(c.bounds.height));
        EXPECT_EQ(TextOf(control), WideText(c.caption));
        const LONG style = ::GetWindowLongW(control, GWL_STYLE);
        EXPECT_EQ((style & WS_TABSTOP) != 0, c.tabOrder >= 0);
        switch (c.kind) {
        case TComponentKind::Picture:
            EXPECT_EQ(ClassOf(control), L"TImage");
            break;
        case TComponentKind::Button:
            EXPECT_EQ(ClassOf(control), L"Button");
            EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON) << "never the default button";
            break;
        case TComponentKind::Edit:
            EXPECT_EQ(ClassOf(control), L"Edit");
            EXPECT_FALSE(style & ES_READONLY);
            break;
        }
        if (c.kind != TComponentKind::Picture) {
            EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)),
                      form.Font());
        }
    }
    // Top to bottom: the tab stops in their order, then the picture.
    std::vector<HWND> zOrder;
    for (HWND child = ::GetWindow(form.Handle(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
        zOrder.push_back(child);
    EXPECT_EQ(zOrder, (std::vector<HWND>{form.Button1, form.Edit1, form.Button2, form.Edit2,
                                         form.Button3, form.Image1}));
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
    WORD glyph = 0;
    ::GetGlyphIndicesW(screen, L"入", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
    ::SelectObject(screen, previous);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(form.Scaling().textHeight, zero.cy) << "the layout follows the selected font";
    EXPECT_NE(glyph, 0xFFFF) << "Japanese captions would show as boxes";
}

TEST_F(Win32WindowTest, ButtonsShowTheHandCursorAndBoxesDoNot)
{
    const HCURSOR hand = ::LoadCursorW(nullptr, IDC_HAND);
    for (HWND control : {form.Button1, form.Button2, form.Button3, form.Edit1}) {
        ::SetCursor(nullptr);
        ::SendMessageW(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(::GetCursor() == hand, control != form.Edit1) << TextOf(control).size();
    }
}

TEST_F(Win32WindowTest, TabVisitsTheControlsInOrderAndEnterClicksOnlyAFocusedButton)
{
    form.Show();
    ASSERT_EQ(::GetFocus(), form.Button1);
    for (HWND next : {form.Edit1, form.Button2, form.Edit2, form.Button3, form.Button1}) {
        Press(VK_TAB);
        EXPECT_EQ(::GetFocus(), next) << ClassOf(next).size();
    }

    WriteFile(dir.Path("in.pdf"), Pdf);
    SetPaths(dir.Path("in.pdf"), dir.Path("out.pdf"));
    TWindowsUser user;
    for (HWND box : {form.Edit1, form.Edit2}) {
        ::SetFocus(box);
        Press(VK_RETURN);
    }
    EXPECT_FALSE(fs::exists(dir.Path("out.pdf"))) << "Enter in a path box starts nothing";
    EXPECT_TRUE(user.boxes.empty());

    ::SetFocus(form.Button3);
    Press(VK_RETURN);
    EXPECT_EQ(ReadFile(dir.Path("out.pdf")), Patched);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(::GetWindowLongW(form.Button3, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
}

TEST_F(Win32WindowTest, RunButtonPatchesTheBoxesPathsAndShowsTheNotice)
{
    WriteFile(dir.Path("本.pdf"), Pdf); // a name outside every ANSI code page but Japanese
    SetPaths(dir.Path("本.pdf"), dir.Path("本-rtl.pdf"));
    TWindowsUser user;
    Click(form.Button3);

    EXPECT_EQ(ReadFile(dir.Path("本-rtl.pdf")), Patched);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].caption, application.Title());
    EXPECT_EQ(user.boxes[0].text, L"完了しました。");
    EXPECT_FALSE(user.boxes[0].icon);
    EXPECT_EQ(user.boxes[0].buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_EQ(TextOf(form.Edit1), WideText(dir.Path("本.pdf"))) << "the boxes stay as they were";
}

TEST_F(Win32WindowTest, AFailureGoesToTheErrorBoxAndTheWindowCarriesOn)
{
    WriteFile(dir.Path("in.pdf"), Pdf);
    SetPaths(dir.Path("in.pdf"), "");
    TWindowsUser user;
    Click(form.Button3);

    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].caption, application.Title());
    EXPECT_EQ(user.boxes[0].text, L"ファイル  を作成できません.");
    EXPECT_TRUE(user.boxes[0].stopIcon);
    EXPECT_EQ(user.boxes[0].buttons, std::vector<std::wstring>{L"OK"});

    ::SetWindowTextW(form.Edit2, WideText(dir.Path("out.pdf")).c_str());
    Click(form.Button3);
    EXPECT_EQ(ReadFile(dir.Path("out.pdf")), Patched);
    EXPECT_EQ(user.boxes.size(), 2u);
}

// A file large enough that the run handles messages several times.
std::string LargeInput() { return std::string(2 << 20, 'x') + Pdf; }

// Does something as soon as the message loop next runs: inside a run, at its first block. A
// message posted to a window of its own, since a thread message would not be dispatched.
class TDuringRun {
public:
    explicit TDuringRun(std::function<void()> action) : action_(std::move(action))
    {
        WNDCLASSW type{};
        type.lpfnWndProc = Proc;
        type.hInstance = ::GetModuleHandleW(nullptr);
        type.lpszClassName = L"TDuringRun";
        ::RegisterClassW(&type); // fails harmlessly once it exists
        window_ = ::CreateWindowExW(0, L"TDuringRun", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    type.hInstance, nullptr);
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ::PostMessageW(window_, WM_APP, 0, 0);
    }
    ~TDuringRun() { ::DestroyWindow(window_); }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<TDuringRun*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_APP && self != nullptr)
            self->action_();
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    std::function<void()> action_;
    HWND window_;
};

TEST_F(Win32WindowTest, ClickOnRunDuringARunStartsANestedRun)
{
    WriteFile(dir.Path("in.pdf"), LargeInput());
    WriteFile(dir.Path("other.pdf"), Pdf);
    SetPaths(dir.Path("in.pdf"), dir.Path("out.pdf"));
    TWindowsUser user;
    int nested = 0;
    TDuringRun during([&] {
        ++nested; // same input: refused while the first run holds it
        Click(form.Button3);
        EXPECT_EQ(user.boxes.size(), 1u);
        SetPaths(dir.Path("other.pdf"), dir.Path("other-out.pdf")); // other files: completes
        Click(form.Button3);
        EXPECT_EQ(user.boxes.size(), 2u);
    });
    Click(form.Button3);

    ASSERT_EQ(nested, 1);
    ASSERT_EQ(user.boxes.size(), 3u);
    EXPECT_EQ(user.boxes[0].text, WideText("ファイル " + dir.Path("in.pdf") + " は開けません."));
    EXPECT_TRUE(user.boxes[0].stopIcon);
    EXPECT_EQ(user.boxes[1].text, L"完了しました。");
    EXPECT_EQ(user.boxes[2].text, L"完了しました。");
    EXPECT_EQ(ReadFile(dir.Path("other-out.pdf")), Patched);
    EXPECT_EQ(fs::file_size(dir.Path("out.pdf")), LargeInput().size() + 18);
}

TEST_F(Win32WindowTest, ClosingTheWindowDuringARunFinishesTheOutputAndEndsTheProgram)
{
    WriteFile(dir.Path("in.pdf"), LargeInput());
    SetPaths(dir.Path("in.pdf"), dir.Path("out.pdf"));
    form.Show();
    TWindowsUser user;
    TDuringRun during([&] { ::PostMessageW(form.Handle(), WM_CLOSE, 0, 0); });
    ::PostMessageW(form.Handle(), WM_COMMAND,
                   MAKEWPARAM(TForm1::ControlId(TComponentId::Button3), BN_CLICKED),
                   reinterpret_cast<LPARAM>(form.Button3));
    const int status = application.Run();

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(application.Terminated());
    EXPECT_FALSE(::IsWindow(form.Handle()));
    EXPECT_TRUE(user.boxes.empty()) << "the notice closes by itself";
    EXPECT_EQ(fs::file_size(dir.Path("out.pdf")), LargeInput().size() + 18);
}

TEST_F(Win32WindowTest, ProcessMessagesLeavesTheQuitMessageForTheLoop)
{
    ::PostQuitMessage(3);
    application.ProcessMessages();
    EXPECT_TRUE(application.Terminated());
    EXPECT_EQ(application.Run(), 3);
}

// The reference: libjpeg's own decode of the same file (djpeg), as a binary PPM.
std::vector<unsigned char> ReferencePixels(int& width, int& height)
{
    std::ifstream file(VELMORIA_PICTURE_PPM, std::ios::binary);
    std::string magic;
    int maximum = 0;
    file >> magic >> width >> height >> maximum;
    file.get();
    return {std::istreambuf_iterator<char>(file), {}};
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
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP canvas = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC target = ::CreateCompatibleDC(nullptr);
    HGDIOBJ previous = ::SelectObject(target, canvas);
    ::SendMessageW(form.Image1, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target), PRF_CLIENT);
    ::SelectObject(target, previous);
    ::DeleteDC(target);

    // Windows Imaging Component under Wine decodes with IJG libjpeg 9, whose chroma upsampling
    // differs a little from libjpeg-turbo's at sharp colour edges: most pixels are identical,
    // and the rest close. A picture shifted, scaled, with red and blue swapped or left blank is
    // far off on every count.
    const auto* drawn = static_cast<const unsigned char*>(bits);
    std::size_t identical = 0, differenceSum = 0;
    int largest = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* bgr = drawn + (static_cast<std::size_t>(y) * client.right + x) * 4;
            const unsigned char* rgb = &expected[(static_cast<std::size_t>(y) * width + x) * 3];
            int worst = 0;
            for (int k = 0; k < 3; ++k) {
                const int difference = std::abs(bgr[2 - k] - rgb[k]);
                differenceSum += static_cast<std::size_t>(difference);
                worst = std::max(worst, difference);
            }
            identical += worst == 0;
            largest = std::max(largest, worst);
        }
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    EXPECT_GE(identical * 10, pixels * 8) << identical << " of " << pixels << " identical";
    EXPECT_LE(static_cast<double>(differenceSum) / (3.0 * pixels), 0.5);
    EXPECT_LE(largest, 40);
    if (client.right > width) { // beyond the picture: the window's colour, not a stretched picture
        const auto* beyond = reinterpret_cast<const COLORREF*>(drawn) + client.right - 1;
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        EXPECT_EQ(*beyond & 0xFFFFFF, RGB(GetBValue(face), GetGValue(face), GetRValue(face)));
    }
    ::DeleteObject(canvas);
}

TEST(Win32Picture, DamagedDataRaisesAnErrorInsteadOfEndingTheProcess)
{
    TApplication application(::GetModuleHandleW(nullptr)); // COM for the decoder
    std::ifstream file(VELMORIA_PICTURE_JPEG, std::ios::binary);
    const std::string jpeg{std::istreambuf_iterator<char>(file), {}};
    ASSERT_GT(jpeg.size(), 1000u);
    EXPECT_NE(DecodePicture(jpeg.data(), jpeg.size()), nullptr);
    std::string garbage = jpeg;
    garbage.replace(200, 400, std::string(400, '\x55'));
    for (const std::string& bytes : {jpeg.substr(0, jpeg.size() / 2), jpeg.substr(0, 100), garbage,
                                     std::string("not a picture"), std::string()})
        EXPECT_THROW(DecodePicture(bytes.data(), bytes.size()), EPictureError) << bytes.size();
}

} // namespace
