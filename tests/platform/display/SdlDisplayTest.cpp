// The SDL2 display under SDL's dummy video driver (CTest sets SDL_VIDEODRIVER=dummy): SDL
// events become the window system's input, the screen is shown scaled, and closing the
// window ends the session.
#include "platform/display/SdlDisplay.h"

#include "platform/display/SdlKeys.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/WinUser.h"
#include "platform/user/WindowSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>

using namespace velmora;

namespace {

struct Fit {
    int screenWidth, screenHeight, desktopWidth, desktopHeight, expected;
};

void PrintTo(const Fit& fit, std::ostream* out)
{
    *out << fit.screenWidth << 'x' << fit.screenHeight << " on " << fit.desktopWidth << 'x' << fit.desktopHeight;
}

class SdlScale : public testing::TestWithParam<Fit> {};

TEST_P(SdlScale, IsTheLargestWholeFactorThatFitsWithItsFrame)
{
    const Fit& fit = GetParam();
    EXPECT_EQ(FittingScale(fit.screenWidth, fit.screenHeight, fit.desktopWidth, fit.desktopHeight), fit.expected);
}

INSTANTIATE_TEST_SUITE_P(Desktops, SdlScale,
                         testing::Values(Fit{640, 480, 1920, 1080, 2},
                                         Fit{640, 480, 1936, 1488, 3}, // three screens and the frame, exactly
                                         Fit{640, 480, 1936, 1487, 2}, Fit{640, 480, 1935, 1488, 2},
                                         Fit{640, 480, 3840, 2160, 4}, Fit{640, 480, 800, 600, 1},
                                         Fit{640, 480, 320, 200, 1},      // never below 1
                                         Fit{320, 200, 20000, 20000, 16}, // never above 16
                                         Fit{0, 480, 1920, 1080, 1}));

struct SdlKey {
    SDL_Keycode key;
    std::optional<win::UINT> expected;
};

void PrintTo(const SdlKey& key, std::ostream* out)
{
    *out << SDL_GetKeyName(key.key);
}

class SdlKeyMaps : public testing::TestWithParam<SdlKey> {};

TEST_P(SdlKeyMaps, ToItsVirtualKey)
{
    EXPECT_EQ(VirtualKeyOfSdlKey(GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, SdlKeyMaps,
                         testing::Values(SdlKey{SDLK_a, 'A'}, SdlKey{SDLK_z, 'Z'}, SdlKey{SDLK_0, '0'},
                                         SdlKey{SDLK_9, '9'}, SdlKey{SDLK_F1, 0x70}, SdlKey{SDLK_F12, 0x7B},
                                         SdlKey{SDLK_RETURN, 0x0D}, SdlKey{SDLK_KP_ENTER, 0x0D},
                                         SdlKey{SDLK_ESCAPE, 0x1B}, SdlKey{SDLK_LEFT, 0x25},
                                         SdlKey{SDLK_PAGEDOWN, 0x22}, SdlKey{SDLK_LSHIFT, 0x10},
                                         SdlKey{SDLK_RCTRL, 0x11}, SdlKey{SDLK_RALT, 0x12}, SdlKey{SDLK_KP_0, 0x60},
                                         SdlKey{SDLK_KP_7, 0x67}, SdlKey{SDLK_KP_PLUS, 0x6B}, SdlKey{SDLK_COMMA, 0xBC},
                                         SdlKey{SDLK_BACKSLASH, 0xDC}, SdlKey{SDLK_QUESTION, 0xBF},
                                         SdlKey{SDLK_F13, std::nullopt}, SdlKey{SDLK_AUDIOPLAY, std::nullopt}));

struct Received {
    win::UINT message;
    win::WPARAM wParam;
    win::LPARAM lParam;
};

std::vector<Received>* received = nullptr;

win::LRESULT RecordingProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    bool input = (message >= win::WM_KEYFIRST && message <= win::WM_KEYLAST) ||
                 (message >= win::WM_MOUSEFIRST && message <= win::WM_MOUSELAST);
    if (input && received != nullptr)
        received->push_back({message, wParam, lParam});
    if (message == win::WM_PAINT) {
        win::PAINTSTRUCT paint;
        win::HDC dc = win::BeginPaint(window, &paint);
        win::RECT square{0, 0, 10, 10};
        win::HBRUSH green = win::CreateSolidBrush(win::RGB(0, 255, 0));
        win::FillRect(dc, &square, green);
        win::DeleteObject(green);
        win::EndPaint(window, &paint);
        return 0;
    }
    return win::DefWindowProc(window, message, wParam, lParam);
}

class SdlDisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        received = &received_;
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    void TearDown() override { received = nullptr; }

    // A window system on the display with one window at (100, 100), 200 x 100, focused.
    void RunWith(SdlDisplay& display, const std::vector<SDL_Event>& events)
    {
        WindowSystem windows(display);
        win::WNDCLASS windowClass;
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.hbrBackground = static_cast<win::HBRUSH>(win::COLOR_WINDOW + 1);
        windowClass.lpszClassName = "SdlTarget";
        win::RegisterClass(&windowClass);
        win::HWND target = win::CreateWindow("SdlTarget", "", win::WS_POPUP | win::WS_VISIBLE, 100, 100, 200, 100,
                                             win::HWND{}, win::HMENU{}, win::HINSTANCE{}, nullptr);
        win::SetFocus(target);
        for (SDL_Event event : events)
            SDL_PushEvent(&event);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        win::MSG message;
        while (win::GetMessage(&message, win::HWND{}, 0, 0)) {
            win::TranslateMessage(&message);
            win::DispatchMessage(&message);
        }
        quitReached_ = message.message == win::WM_QUIT;
        backgroundPixel_ = windows.Screen().At(0, 0);
    }

    std::vector<Received> Only(win::UINT message) const
    {
        std::vector<Received> kept;
        for (const Received& r : received_)
            if (r.message == message)
                kept.push_back(r);
        return kept;
    }

    std::vector<Received> received_;
    bool quitReached_ = false;
    Pixel backgroundPixel_ = 0;
};

SDL_Event Motion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Key(Uint32 type, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return event;
}

SDL_Event Text(const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return event;
}

TEST_F(SdlDisplayTest, TurnsMouseEventsIntoMessagesAndClosingIntoTheEnd)
{
    SdlDisplay display(640, 480, 1);
    RunWith(display, {Motion(150, 120), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 150, 120),
                      Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 120),
                      Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 160, 130)});
    EXPECT_TRUE(quitReached_);
    ASSERT_EQ(Only(win::WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Only(win::WM_LBUTTONDOWN)[0].lParam, win::MAKELPARAM(50, 20));
    EXPECT_EQ(Only(win::WM_LBUTTONUP).size(), 1u);
    ASSERT_EQ(Only(win::WM_RBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Only(win::WM_RBUTTONDOWN)[0].lParam, win::MAKELPARAM(60, 30));
}

TEST_F(SdlDisplayTest, TypingKeysComeAsKeyAndCharacterOtherTextAsCharacterAlone)
{
    SdlDisplay display(640, 480, 1);
    RunWith(display, {Key(SDL_KEYDOWN, SDLK_a), Text("a"), Key(SDL_KEYUP, SDLK_a), Key(SDL_KEYDOWN, SDLK_ESCAPE),
                      Key(SDL_KEYUP, SDLK_ESCAPE),
                      // A layout where this key types "/" where ours would type "7".
                      Key(SDL_KEYDOWN, SDLK_7), Text("/"), Key(SDL_KEYUP, SDLK_7), Text("\xC3\xA9")});
    std::string characters;
    for (const Received& r : Only(win::WM_CHAR))
        characters += static_cast<char>(r.wParam);
    EXPECT_EQ(characters, "a\x1B/\xE9"); // Esc makes its control character, as on Windows
    std::vector<win::WPARAM> downs;
    for (const Received& r : Only(win::WM_KEYDOWN))
        downs.push_back(r.wParam);
    EXPECT_EQ(downs, (std::vector<win::WPARAM>{'A', 0x1B}));
    std::vector<win::WPARAM> ups;
    for (const Received& r : Only(win::WM_KEYUP))
        ups.push_back(r.wParam);
    EXPECT_EQ(ups, (std::vector<win::WPARAM>{'A', 0x1B}));
}

TEST_F(SdlDisplayTest, ShowsTheScreenScaledByAWholeFactor)
{
    SdlDisplay display(320, 200, 2);
    EXPECT_EQ(display.Scale(), 2);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(display.Window(), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 400);

    RunWith(display, {});
    SDL_Renderer* renderer = SDL_GetRenderer(display.Window());
    ASSERT_NE(renderer, nullptr);
    // The window's green square covers screen (100..109, 100..109): window pixels 200..219.
    Uint32 shown[4] = {};
    SDL_Rect corner{218, 218, 4, 1}; // two pixels of the square, two beyond it
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &corner, SDL_PIXELFORMAT_RGB888, shown, sizeof shown), 0)
        << SDL_GetError();
    EXPECT_EQ(shown[0] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(shown[1] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(shown[2] & 0xFFFFFF, PixelFromColor(win::GetSysColor(win::COLOR_WINDOW)));
    SDL_Rect desktop{0, 0, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &desktop, SDL_PIXELFORMAT_RGB888, shown, sizeof shown), 0);
    EXPECT_EQ(shown[0] & 0xFFFFFF, backgroundPixel_);
}

// What the window shows at a window pixel, as the renderer holds it.
Pixel ShownAt(SdlDisplay& display, int x, int y)
{
    SDL_Renderer* renderer = SDL_GetRenderer(display.Window());
    Uint32 shown = 0;
    SDL_Rect pixel{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(renderer, &pixel, SDL_PIXELFORMAT_RGB888, &shown, sizeof shown), 0)
        << SDL_GetError();
    return shown & 0xFFFFFF;
}

struct Resized {
    const char* what;
    int windowWidth, windowHeight;
    int pictureX, pictureY, factor; // the picture's corner, and window pixels per screen pixel
    int borderX, borderY;           // a window pixel beside the picture
};

void PrintTo(const Resized& resized, std::ostream* out)
{
    *out << resized.what;
}

class SdlDisplayResized : public SdlDisplayTest, public testing::WithParamInterface<Resized> {};

TEST_P(SdlDisplayResized, ShowsTheScreenFittedOnTheDesktopColourAtWholeFactors)
{
    const Resized& resized = GetParam();
    SdlDisplay display(320, 200, 1);
    SDL_SetWindowSize(display.Window(), resized.windowWidth, resized.windowHeight);
    RunWith(display, {});
    EXPECT_EQ(display.Fit().Picture(),
              (PictureRect{resized.pictureX, resized.pictureY, 320 * resized.factor, 200 * resized.factor}));
    // The window's green square covers screen (100..109, 100..109).
    int squareLeft = resized.pictureX + 100 * resized.factor;
    int squareTop = resized.pictureY + 100 * resized.factor;
    int squareRight = resized.pictureX + 110 * resized.factor;
    EXPECT_EQ(ShownAt(display, squareLeft, squareTop), 0x00FF00u);
    EXPECT_EQ(ShownAt(display, squareRight - 1, squareTop), 0x00FF00u);
    EXPECT_EQ(ShownAt(display, squareRight, squareTop), PixelFromColor(win::GetSysColor(win::COLOR_WINDOW)));
    EXPECT_EQ(ShownAt(display, squareLeft - 1, squareTop), backgroundPixel_); // the screen's own desktop
    EXPECT_EQ(ShownAt(display, resized.borderX, resized.borderY),
              PixelFromColor(win::GetSysColor(win::COLOR_BACKGROUND)));
}

INSTANTIATE_TEST_SUITE_P(Windows, SdlDisplayResized,
                         testing::Values(Resized{"twice, bordered left and right", 1000, 400, 180, 0, 2, 179, 200},
                                         Resized{"once, bordered all round", 500, 300, 90, 50, 1, 200, 49},
                                         Resized{"three times, bordered below", 960, 700, 0, 50, 3, 480, 650}));

TEST_F(SdlDisplayTest, OpensAWindowThatCanBeResizedAndMaximised)
{
    SdlDisplay display(320, 200, 2);
    EXPECT_NE(SDL_GetWindowFlags(display.Window()) & SDL_WINDOW_RESIZABLE, 0u);
    int minimumWidth = 0;
    int minimumHeight = 0;
    SDL_GetWindowMinimumSize(display.Window(), &minimumWidth, &minimumHeight);
    EXPECT_EQ(minimumWidth, 160);
    EXPECT_EQ(minimumHeight, 100);
    int maximumWidth = -1;
    int maximumHeight = -1;
    SDL_GetWindowMaximumSize(display.Window(), &maximumWidth, &maximumHeight);
    EXPECT_EQ(maximumWidth, 0); // no limit
    EXPECT_EQ(maximumHeight, 0);
}

TEST_F(SdlDisplayTest, OpensFullScreenAtTheLargestWholeFactorThatFitsTheDesktop)
{
    SdlDisplay display(320, 200, 0, WindowMode::FullScreen);
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    ASSERT_EQ(desktop.w, 1024); // SDL's dummy display
    ASSERT_EQ(desktop.h, 768);
    EXPECT_NE(SDL_GetWindowFlags(display.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(display.Fit().Picture(), (PictureRect{32, 84, 960, 600})); // three times, centred
}

TEST_F(SdlDisplayTest, MapsTheMouseThroughTheFitAndIgnoresPressesOnTheBorder)
{
    SdlDisplay display(320, 200, 1);
    SDL_SetWindowSize(display.Window(), 1000, 500);                           // the screen twice over at (180, 50)
    RunWith(display, {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 481, 291), // screen (150, 120)
                      Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 481, 291),
                      Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 291), // on the border
                      Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 291),
                      Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 500, 300), // screen (160, 125)
                      // carried out of the picture below: held at the screen's edge, (150, 199)
                      Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 481, 480)});
    ASSERT_EQ(Only(win::WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Only(win::WM_LBUTTONDOWN)[0].lParam, win::MAKELPARAM(50, 20));
    EXPECT_EQ(Only(win::WM_LBUTTONUP).size(), 1u);
    ASSERT_EQ(Only(win::WM_RBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Only(win::WM_RBUTTONDOWN)[0].lParam, win::MAKELPARAM(60, 25));
    ASSERT_EQ(Only(win::WM_RBUTTONUP).size(), 1u);
    EXPECT_EQ(Only(win::WM_RBUTTONUP)[0].lParam, win::MAKELPARAM(50, 99));
}

TEST_F(SdlDisplayTest, MapsTheMouseThroughTheFitOfAShrunkenWindow)
{
    SdlDisplay display(320, 200, 1);
    SDL_SetWindowSize(display.Window(), 200, 100); // the screen at half size from (20, 0)
    RunWith(display,
            {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 95, 60), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 95, 60),
             Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 19, 60)});
    EXPECT_EQ(display.Fit().Picture(), (PictureRect{20, 0, 160, 100}));
    ASSERT_EQ(Only(win::WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Only(win::WM_LBUTTONDOWN)[0].lParam, win::MAKELPARAM(51, 21)); // screen (151, 121)
}

TEST_F(SdlDisplayTest, SoundsTheBeepOnTheAudioDevice)
{
    SdlDisplay display(640, 480, 1);
    EXPECT_FALSE(display.HasSound()); // not looked for before the first beep
    display.Beep(win::MB_ICONHAND);
    EXPECT_TRUE(display.HasSound()); // SDL's dummy audio driver
}

TEST_F(SdlDisplayTest, IsSilentWithoutAnAudioDevice)
{
    ::setenv("SDL_AUDIODRIVER", "velmora-no-such-driver", 1);
    SdlDisplay display(640, 480, 1);
    RunWith(display, {});
    display.Beep(win::MB_ICONHAND);
    EXPECT_FALSE(display.HasSound());
    display.Beep(win::MB_ICONHAND);
    EXPECT_TRUE(quitReached_);
}

// Standard error, file descriptor 2, caught in a file while the object lives: libraries
// write there directly, past the C++ streams.
class StandardErrorCatch {
public:
    StandardErrorCatch() : file_(std::tmpfile()), saved_(::dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~StandardErrorCatch()
    {
        Restore();
        std::fclose(file_);
    }
    StandardErrorCatch(const StandardErrorCatch&) = delete;
    StandardErrorCatch& operator=(const StandardErrorCatch&) = delete;

    std::string Text()
    {
        Restore();
        std::string text;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }

private:
    void Restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    std::FILE* file_;
    int saved_;
};

// An audio driver for the test's length, and back after it.
class AudioDriverScope {
public:
    explicit AudioDriverScope(const char* driver)
    {
        if (const char* was = std::getenv("SDL_AUDIODRIVER"))
            saved_ = was;
        if (driver != nullptr)
            ::setenv("SDL_AUDIODRIVER", driver, 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }
    ~AudioDriverScope()
    {
        if (saved_)
            ::setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }
    AudioDriverScope(const AudioDriverScope&) = delete;
    AudioDriverScope& operator=(const AudioDriverScope&) = delete;

private:
    std::optional<std::string> saved_;
};

class SdlDisplayBeeps : public SdlDisplayTest, public testing::WithParamInterface<const char*> {};

// On a machine without a sound card the device cannot open, and the audio libraries say
// why at length; a beep must still print nothing, with or without a device.
TEST_P(SdlDisplayBeeps, WithoutAWordOnStandardError)
{
    AudioDriverScope driver(GetParam());
    SdlDisplay display(640, 480, 1);
    StandardErrorCatch caught;
    display.Beep(win::MB_ICONHAND);
    display.Beep(win::MB_OK);
    EXPECT_EQ(caught.Text(), "");
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlDisplayBeeps, testing::Values("alsa", nullptr),
                         [](const testing::TestParamInfo<const char*>& driver) {
                             return std::string(driver.param != nullptr ? driver.param : "SdlsOwnChoice");
                         });

} // namespace
