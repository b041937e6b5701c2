// Icons (made from mask and picture bits, drawn by AND then XOR, found by name), the
// cursor that WM_SETCURSOR's default handling picks, and the focus rectangle.
#include "WindowSystemTest.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "platform/user/Cursors.h"
#include "platform/user/internal/IconTable.h"

namespace velmora::test {
namespace {

using namespace win;

// A bitmap of one colour, drawn on through a memory DC.
class Canvas {
public:
    // The bitmap is filled before it is turned into a handle, then selected into the DC so that
    // drawing calls land in it.
    Canvas(int width, int height, Pixel fill)
    {
        Bitmap bitmap(width, height);
        bitmap.Fill(fill);
        handle_ = CreateBitmapHandle(std::move(bitmap));
        dc_ = CreateCompatibleDC(HDC{});
        // Kept for the destructor, which must put it back before the canvas bitmap can be deleted.
        previous_ = SelectObject(dc_, handle_);
    }
    // The order matters: GDI does not delete a bitmap that is still selected into a DC, so it is
    // taken out first.
    ~Canvas()
    {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(handle_);
    }
    HDC DC() const { return dc_; }
    // Reads the bitmap object itself, so a check does not depend on the drawing calls under test.
    Pixel At(int x, int y) const { return GetBitmapObject(handle_)->At(x, y); }

private:
    HBITMAP handle_{};
    HDC dc_{};
    HBITMAP previous_{};
};

TEST_F(WindowSystemTest, IconsDrawByMaskThenPicture)
{
    // Four pixels in a row: mask 1 0 1 0 (1: the screen shows through).
    const std::uint8_t mask[2] = {0b1010'0000, 0};
    // Each result is (screen AND mask) XOR picture, with a mask bit of 1 keeping the screen. Pixel
    // 2 gives 0x808080 XOR 0xFFFFFF = 0x7F7F7F, while pixel 1 has mask 0, so the screen is cleared
    // and the picture's colour stands alone.
    const Pixel picture[4] = {0x000000, 0x00FF0000, 0x00FFFFFF, 0x000000FF};
    HICON icon = CreateIcon(HINSTANCE{}, 4, 1, 1, 32, mask, picture);
    ASSERT_NE(icon, HICON{});
    constexpr Pixel Grey = 0x00808080;
    Canvas canvas(4, 1, Grey);
    EXPECT_TRUE(DrawIcon(canvas.DC(), 0, 0, icon));
    EXPECT_EQ(canvas.At(0, 0), Grey);              // transparent
    EXPECT_EQ(canvas.At(1, 0), Pixel{0x00FF0000}); // the picture's red
    EXPECT_EQ(canvas.At(2, 0), Pixel{0x007F7F7F}); // white under a clear mask inverts
    EXPECT_EQ(canvas.At(3, 0), Pixel{0x000000FF});
    EXPECT_TRUE(DestroyIcon(icon));
    // The handle is dead after the first call, for destroying and for drawing alike.
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(canvas.DC(), 0, 0, icon));
}

TEST_F(WindowSystemTest, MonochromeIconBitsArePaddedToSixteenBits)
{
    // Two rows of 3 pixels: each row takes two bytes.
    const std::uint8_t mask[4] = {0b0000'0000, 0, 0b1110'0000, 0};
    // The leftmost pixel is the highest bit and the second byte of each row is padding. Row 0 has
    // a clear mask, so bits 101 draw white, black, white. Row 1 has mask 111 and picture 000,
    // which leaves the canvas as it was.
    const std::uint8_t bits[4] = {0b1010'0000, 0, 0b0000'0000, 0};
    HICON icon = CreateIcon(HINSTANCE{}, 3, 2, 1, 1, mask, bits);
    Canvas canvas(3, 2, 0x00123456);
    DrawIcon(canvas.DC(), 0, 0, icon);
    EXPECT_EQ(canvas.At(0, 0), Pixel{0x00FFFFFF});
    EXPECT_EQ(canvas.At(1, 0), Pixel{0});
    EXPECT_EQ(canvas.At(2, 0), Pixel{0x00FFFFFF});
    EXPECT_EQ(canvas.At(1, 1), Pixel{0x00123456});
    DestroyIcon(icon);
}

TEST_F(WindowSystemTest, BadIconBitsAreRefused)
{
    // Far fewer bytes than a 32 by 32 mask needs (32 rows of 4 bytes, 128), so these sizes must be
    // refused before any bits are read.
    const std::uint8_t bits[64] = {};
    EXPECT_EQ(CreateIcon(HINSTANCE{}, 0, 32, 1, 1, bits, bits), HICON{});
    EXPECT_EQ(CreateIcon(HINSTANCE{}, 32, 32, 1, 4, bits, bits), HICON{});
    EXPECT_EQ(CreateIcon(HINSTANCE{}, 32, 32, 4, 1, bits, bits), HICON{});
    // Size, planes and depth are acceptable here; only the null mask is at fault.
    EXPECT_EQ(CreateIcon(HINSTANCE{}, 4, 4, 1, 1, nullptr, bits), HICON{});
    EXPECT_EQ(CreateIcon(HINSTANCE{}, 1000, 4, 1, 32, bits, bits), HICON{});
}

TEST_F(WindowSystemTest, IconsAreFoundByResourceName)
{
    for (int id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        HICON stock = LoadIcon(HINSTANCE{}, id);
        ASSERT_NE(stock, HICON{}) << id;
        // A stock icon is shared: loading it again gives the same handle.
        EXPECT_EQ(LoadIcon(HINSTANCE{}, id), stock);
        EXPECT_FALSE(DestroyIcon(stock)); // the window system's own
        // Looked up after the refused DestroyIcon, which shows that the icon is still there.
        const Bitmap* picture = IconTable::Process().Picture(stock);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Width(), 32);
    }
    EXPECT_NE(LoadIcon(HINSTANCE{}, IDI_HAND), LoadIcon(HINSTANCE{}, IDI_QUESTION));
    EXPECT_EQ(LoadIcon(HINSTANCE{}, 1), HICON{});

    const std::uint8_t mask[128] = {};
    std::vector<Pixel> picture(32 * 32, 0x00FF00);
    HINSTANCE module{0x4321};
    HICON icon = CreateIcon(module, 32, 32, 1, 32, mask, picture.data());
    // The icon is filed under module and name together. Case is ignored in the name, but another
    // module's handle does not find it.
    AddIconResource(module, "MAINICON", icon);
    EXPECT_EQ(LoadIcon(module, "MAINICON"), icon);
    EXPECT_EQ(LoadIcon(module, "mainicon"), icon);
    EXPECT_EQ(LoadIcon(HINSTANCE{0x1111}, "MAINICON"), HICON{});
    EXPECT_EQ(LoadIcon(module, "OTHER"), HICON{});
    DestroyIcon(icon);
    EXPECT_EQ(LoadIcon(module, "MAINICON"), HICON{}); // a destroyed icon is no resource
}

TEST_F(WindowSystemTest, PointerTakesTheCursorOfWhatItIsOver)
{
    WNDCLASS editClass{};
    editClass.lpfnWndProc = RecordingProcedure;
    editClass.lpszClassName = "Text";
    // The cursor belongs to the window class, so the pointer changes over the child without any
    // handler setting it.
    editClass.hCursor = LoadCursor(HINSTANCE{}, IDC_IBEAM);
    RegisterClass(&editClass);
    HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
    Make("text", WS_CHILD | WS_VISIBLE, {10, 10, 100, 40}, frame, 0, "Text");
    struct Case {
        POINT at;
        CursorShape shape;
    };
    // The sizing frame and caption put the frame's client origin at (104, 123), so the text window
    // begins at (114, 133) and holds (120, 140). Column 101 and row 101 lie in the 4-pixel frame,
    // where both together make a corner. (250, 110) is in the caption and (50, 50) is outside the
    // frame window.
    for (const Case& point : {Case{{120, 140}, CursorShape::IBeam}, Case{{101, 200}, CursorShape::SizeWE},
                              Case{{250, 101}, CursorShape::SizeNS}, Case{{101, 101}, CursorShape::SizeNWSE},
                              Case{{250, 110}, CursorShape::Arrow}, Case{{50, 50}, CursorShape::Arrow}}) {
        SCOPED_TRACE(testing::Message() << point.at.x << "," << point.at.y);
        // Clears the cursor left by the previous point, so a shape cannot pass merely by staying
        // on.
        SetCursor(HCURSOR{});
        System().InjectMouseMove(point.at.x, point.at.y);
        DrainMessages();
        EXPECT_EQ(CurrentCursorShape(), point.shape);
    }
}

TEST_F(WindowSystemTest, FocusRectangleInvertsEveryOtherPixelOfItsEdges)
{
    Canvas canvas(6, 5, 0);
    RECT rect{0, 0, 6, 5};
    DrawFocusRect(canvas.DC(), &rect);
    // The pixels are compared as a text picture, so a failure shows the shape that was drawn.
    std::string drawn;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x)
            drawn += canvas.At(x, y) ? '#' : '.';
        drawn += '\n';
    }
    // The pixels set are the edge pixels where x + y is even, so the pattern runs on around the
    // corners: (4, 0) is followed by (5, 1), not by (5, 0).
    EXPECT_EQ(drawn, "#.#.#.\n"
                     ".....#\n"
                     "#.....\n"
                     ".....#\n"
                     "#.#.#.\n");
    // Inverting the same pixels a second time restores the canvas, which is how a focus rectangle
    // is removed.
    DrawFocusRect(canvas.DC(), &rect);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(canvas.At(x, y), Pixel{0});
}

} // namespace
} // namespace velmora::test
