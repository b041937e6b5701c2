// The screen as windows share it: a window that does not erase shows what lay beneath
// it, a window of a CS_SAVEBITS class puts the screen back when it hides (repainting
// only what changed beneath it meanwhile), and windows draw only on what they show.
#include "WindowSystemTest.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

namespace velmora::test {
namespace {

using namespace win;

std::vector<Pixel> PixelsIn(const Bitmap& screen, const RECT& rect)
{
    std::vector<Pixel> pixels;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            pixels.push_back(screen.At(x, y));
    return pixels;
}

bool AllAre(const Bitmap& screen, const RECT& rect, COLORREF color)
{
    for (Pixel pixel : PixelsIn(screen, rect))
        if (pixel != PixelFromColor(color))
            return false;
    return true;
}

void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Yellow = RGB(255, 255, 0);

class Composition : public WindowSystemTest {
protected:
    // "back" covers the screen and paints a pattern in a colour the test may change: its
    // own colour with a blue dot every seven pixels, so that a shifted picture shows.
    void SetUp() override
    {
        back_ = Make("back", WS_POPUP | WS_VISIBLE, {0, 0, 640, 480});
        Log().On(back_, [this](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_ERASEBKGND)
                return 1;
            if (m != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(h, &paint);
            Fill(dc, {0, 0, 640, 480}, backColor_);
            for (int y = 0; y < 480; y += 7)
                for (int x = y % 5; x < 640; x += 7)
                    SetPixel(dc, x, y, Blue);
            EndPaint(h, &paint);
            return 0;
        });
        InvalidateRect(back_, nullptr, TRUE);
        DrainMessages();
        Log().Clear();
    }

    // A borderless popup shown above everything without activation, as a hint is.
    HWND ShowPopup(const char* name, const char* className, RECT rect)
    {
        HWND popup = Make(name, WS_POPUP | WS_DISABLED, rect, HWND{}, 0, className);
        SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        return popup;
    }

    void PaintsIn(HWND hwnd, COLORREF color)
    {
        Log().On(hwnd, [color](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_ERASEBKGND)
                return 1;
            if (m != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(h, &paint);
            Fill(dc, {0, 0, 640, 480}, color);
            EndPaint(h, &paint);
            return 0;
        });
    }

    const Bitmap& Screen() { return System().Screen(); }

    HWND back_{};
    COLORREF backColor_ = Red;
};

TEST_F(Composition, WindowThatDoesNotEraseShowsTheScreenBeneath)
{
    const RECT place{100, 100, 200, 150};
    const RECT later{300, 203, 400, 253};
    std::vector<Pixel> beneath = PixelsIn(Screen(), place);
    std::vector<Pixel> beneathLater = PixelsIn(Screen(), later);
    // The window's procedure reads its own client area, as a balloon does to make its
    // backdrop, and draws nothing.
    std::vector<Pixel> read;
    HWND glass = Make("glass", WS_POPUP | WS_DISABLED, place);
    Log().On(glass, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_ERASEBKGND)
            return 1;
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(h, &paint);
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP copy = CreateCompatibleBitmap(dc, 100, 50);
        HBITMAP previous = SelectObject(memory, copy);
        BitBlt(memory, 0, 0, 100, 50, dc, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        std::shared_ptr<Bitmap> pixels = velmora::GetBitmapObject(copy);
        read = PixelsIn(*pixels, {0, 0, 100, 50});
        DeleteObject(copy);
        DeleteDC(memory);
        EndPaint(h, &paint);
        return 0;
    });
    SetWindowPos(glass, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    DrainMessages();
    EXPECT_EQ(PixelsIn(Screen(), place), beneath);
    EXPECT_EQ(read, beneath);
    // Moved, it shows what was beneath it there, and the old place is repainted.
    SetWindowPos(glass, HWND_TOP, later.left, later.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    DrainMessages();
    EXPECT_EQ(read, beneathLater);
    EXPECT_EQ(PixelsIn(Screen(), later), beneathLater);
    EXPECT_EQ(PixelsIn(Screen(), place), beneath);
}

TEST_F(Composition, AWindowThatAnswersPaintWithoutPaintingIsNotAskedAgain)
{
    // WM_PAINT taken from the queue and dispatched, or sent at once by UpdateWindow.
    for (bool dispatched : {true, false}) {
        SCOPED_TRACE(dispatched ? "dispatched" : "UpdateWindow");
        HWND idle = Make("idle", WS_POPUP | WS_VISIBLE, {10, 10, 60, 60});
        Log().On(idle, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            return m == WM_PAINT ? std::optional<LRESULT>(0) : std::nullopt;
        });
        Log().Clear();
        MSG message;
        if (dispatched) {
            ASSERT_TRUE(PeekMessage(&message, idle, WM_PAINT, WM_PAINT, PM_REMOVE));
            DispatchMessage(&message);
        } else {
            UpdateWindow(idle);
        }
        EXPECT_FALSE(PeekMessage(&message, idle, WM_PAINT, WM_PAINT, PM_NOREMOVE));
        EXPECT_FALSE(GetUpdateRect(idle, nullptr, FALSE));
        EXPECT_EQ(NumbersOf(Only(Log().Take(), "idle")), (std::vector<UINT>{WM_PAINT}));
        DestroyWindow(idle);
    }
}

TEST_F(Composition, ClassBackgroundIsWhatDefaultErasingPaints)
{
    ShowPopup("white", RecordingClass("White", 0, HBRUSH(COLOR_WINDOW + 1)), {100, 100, 200, 150});
    DrainMessages();
    EXPECT_TRUE(AllAre(Screen(), {100, 100, 200, 150}, GetSysColor(COLOR_WINDOW)));
}

TEST_F(Composition, SaveBitsPutTheScreenBackWithoutRepaintingBeneath)
{
    const RECT place{100, 100, 200, 150};
    std::vector<Pixel> beneath = PixelsIn(Screen(), place);
    HWND saver = ShowPopup("saver", RecordingClass("Saver", CS_SAVEBITS), place);
    PaintsIn(saver, Green);
    DrainMessages();
    ASSERT_TRUE(AllAre(Screen(), place, Green));
    Log().Clear();
    ShowWindow(saver, SW_HIDE);
    EXPECT_EQ(PixelsIn(Screen(), place), beneath); // at once, before any painting
    DrainMessages();
    EXPECT_TRUE(Only(Log().Take(), "back").empty());
}

TEST_F(Composition, WithoutSaveBitsTheWindowsBeneathRepaint)
{
    const RECT place{100, 100, 200, 150};
    std::vector<Pixel> beneath = PixelsIn(Screen(), place);
    HWND plain = ShowPopup("plain", RecordingClass("Plain"), place);
    PaintsIn(plain, Green);
    DrainMessages();
    Log().Clear();
    ShowWindow(plain, SW_HIDE);
    EXPECT_TRUE(AllAre(Screen(), place, Green)); // nothing has repainted yet
    DrainMessages();
    EXPECT_EQ(NumbersOf(Only(Log().Take(), "back")), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    EXPECT_EQ(PixelsIn(Screen(), place), beneath);
}

TEST_F(Composition, SaveBitsAreNotUsedWhereTheWindowBeneathChangedMeanwhile)
{
    const RECT place{100, 100, 200, 150};
    const RECT changed{120, 110, 150, 130};
    HWND saver = ShowPopup("saver", RecordingClass("Saver", CS_SAVEBITS), place);
    PaintsIn(saver, Green);
    DrainMessages();
    backColor_ = Yellow;
    RECT local = changed; // back's client is the screen
    InvalidateRect(back_, &local, TRUE);
    DrainMessages(); // back repaints, but beneath the saver nothing shows yet
    ASSERT_TRUE(AllAre(Screen(), place, Green));
    ShowWindow(saver, SW_HIDE);
    DrainMessages();
    // The changed part comes from back's new picture; the rest from the saved bits.
    EXPECT_TRUE(AllAre(Screen(), {120, 113, 150, 114}, Yellow));
    EXPECT_TRUE(AllAre(Screen(), {160, 113, 190, 114}, Red));
    EXPECT_EQ(Screen().At(105, 105), PixelFromColor(Blue)); // one of back's dots, kept
}

TEST_F(Composition, WindowsDrawOnlyOnWhatTheyShow)
{
    HWND parent = ShowPopup("parent", RecordingClass("Parent"), {100, 100, 300, 200});
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, {20, 20, 60, 60}, parent);
    HWND cover = ShowPopup("cover", RecordingClass("Cover"), {250, 150, 350, 250});
    PaintsIn(parent, Green);
    PaintsIn(child, Blue);
    PaintsIn(cover, Yellow);
    DrainMessages();
    EXPECT_TRUE(AllAre(Screen(), {120, 120, 160, 160}, Blue));
    EXPECT_TRUE(AllAre(Screen(), {250, 150, 350, 250}, Yellow));
    // The parent repaints all of its client, yet neither its child nor the window on top
    // of it is drawn over; and a DC of its own is clipped the same way.
    InvalidateRect(parent, nullptr, TRUE);
    DrainMessages();
    HDC dc = GetDC(parent);
    Fill(dc, {0, 0, 200, 100}, Green);
    ReleaseDC(parent, dc);
    EXPECT_TRUE(AllAre(Screen(), {120, 120, 160, 160}, Blue));
    EXPECT_TRUE(AllAre(Screen(), {250, 150, 300, 200}, Yellow));
    EXPECT_TRUE(AllAre(Screen(), {100, 100, 120, 200}, Green));
}

// A region of two separate squares invalidates (or validates) those squares only, not
// the box that holds them both.
TEST_F(Composition, RegionsInvalidateAndValidateExactlyTheirRectangles)
{
    HWND popup = ShowPopup("popup", RecordingClass("Popup"), {100, 100, 200, 200});
    PaintsIn(popup, Green);
    DrainMessages();
    HRGN squares = CreateRectRgn(0, 0, 10, 10);
    HRGN second = CreateRectRgn(90, 90, 100, 100);
    CombineRgn(squares, squares, second, RGN_OR);

    PaintsIn(popup, Yellow);
    InvalidateRgn(popup, squares, TRUE);
    DrainMessages();
    EXPECT_TRUE(AllAre(Screen(), {100, 100, 110, 110}, Yellow));
    EXPECT_TRUE(AllAre(Screen(), {190, 190, 200, 200}, Yellow));
    EXPECT_TRUE(AllAre(Screen(), {110, 110, 190, 190}, Green));

    PaintsIn(popup, Blue);
    InvalidateRect(popup, nullptr, TRUE);
    ValidateRgn(popup, squares);
    DrainMessages();
    EXPECT_TRUE(AllAre(Screen(), {100, 100, 110, 110}, Yellow));
    EXPECT_TRUE(AllAre(Screen(), {110, 110, 190, 190}, Blue));
    DeleteObject(squares);
    DeleteObject(second);
}

TEST_F(Composition, ScreenChangesReportWhatWasDrawn)
{
    System().TakeScreenChanges();
    HWND popup = ShowPopup("popup", RecordingClass("Popup"), {100, 100, 200, 150});
    PaintsIn(popup, Green);
    DrainMessages();
    Region changed;
    for (const RECT& rect : System().TakeScreenChanges())
        changed.Add(rect);
    EXPECT_TRUE(changed.Contains({100, 100}));
    EXPECT_TRUE(changed.Contains({199, 149}));
    EXPECT_FALSE(changed.Contains({300, 300}));
    EXPECT_TRUE(System().TakeScreenChanges().empty());
}

TEST_F(Composition, DesktopShowsItsColourWhereNoWindowIs)
{
    DestroyWindow(back_);
    DrainMessages();
    EXPECT_TRUE(AllAre(Screen(), {0, 0, 640, 480}, GetSysColor(COLOR_BACKGROUND)));
}

} // namespace
} // namespace velmora::test
