// The SDL2 window: presenting the screen bitmap, turning SDL events into the window
// system's input, waiting for events or the next timer, and the beep.
#include "platform/display/SdlDisplay.h"

#include "platform/display/SdlKeys.h"
#include "platform/display/Windows1252.h"
#include "platform/user/WindowSystem.h"
#include "platform/user/internal/KeyboardLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Room for the host's window frame and title bar around the scaled screen.
constexpr int FrameWidthAllowance = 16;
constexpr int FrameHeightAllowance = 48;

constexpr int ToneRate = 22050;
constexpr int ToneFrequency = 880;
constexpr int ToneMilliseconds = 120;
constexpr std::int16_t ToneAmplitude = 3000;

PointerButton ButtonOf(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_RIGHT:
        return PointerButton::Right;
    case SDL_BUTTON_MIDDLE:
        return PointerButton::Middle;
    default:
        return PointerButton::Left;
    }
}

// A square wave, the sound of the PC speaker Windows 3.1 beeps with.
std::vector<std::int16_t> Tone()
{
    std::vector<std::int16_t> samples(ToneRate * ToneMilliseconds / 1000);
    int halfPeriod = ToneRate / ToneFrequency / 2;
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = (static_cast<int>(i) / halfPeriod) % 2 == 0 ? ToneAmplitude : -ToneAmplitude;
    return samples;
}

// SDL falls back to drivers that show nothing when it finds no display; a window nobody
// can see is only wanted when asked for by name (SDL_VIDEODRIVER, as in the tests).
bool ShowsOnScreen()
{
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    return std::getenv("SDL_VIDEODRIVER") != nullptr || (driver != "offscreen" && driver != "dummy");
}

bool IsInput(Uint32 type)
{
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP || type == SDL_KEYDOWN ||
           type == SDL_KEYUP || type == SDL_TEXTINPUT;
}

} // namespace

int FittingScale(int screenWidth, int screenHeight, int desktopWidth, int desktopHeight)
{
    if (screenWidth <= 0 || screenHeight <= 0)
        return 1;
    int across = (desktopWidth - FrameWidthAllowance) / screenWidth;
    int down = (desktopHeight - FrameHeightAllowance) / screenHeight;
    return std::clamp(std::min(across, down), 1, MaximumScale);
}

SdlDisplay::SdlDisplay(int screenWidth, int screenHeight, int scale)
    : screenWidth_(screenWidth), screenHeight_(screenHeight)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError() + " (try --headless)");
    if (!ShowsOnScreen()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: no display was found (set DISPLAY, or use --headless)");
    }
    scale_ = scale;
    if (scale_ <= 0) {
        SDL_Rect usable{};
        scale_ = SDL_GetDisplayUsableBounds(0, &usable) == 0
                     ? FittingScale(screenWidth, screenHeight, usable.w, usable.h)
                     : 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    window_ = SDL_CreateWindow("Velmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screenWidth * scale_,
                               screenHeight * scale_, 0);
    if (window_ != nullptr)
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ != nullptr && SDL_RenderSetLogicalSize(renderer_, screenWidth, screenHeight) == 0 &&
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE) == 0)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, screenWidth,
                                     screenHeight);
    if (texture_ == nullptr) {
        std::string reason = SDL_GetError();
        if (renderer_ != nullptr)
            SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr)
            SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: " + reason + " (try --headless)");
    }
    SDL_StartTextInput();
}

void SdlDisplay::OpenAudio()
{
    audioTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioSpec wanted{};
    wanted.freq = ToneRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (audio_ != 0)
        SDL_PauseAudioDevice(audio_, 0);
    else
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlDisplay::~SdlDisplay()
{
    if (audio_ != 0) {
        SDL_CloseAudioDevice(audio_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SDL_StopTextInput();
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

WaitResult SdlDisplay::WaitForInput(std::optional<Milliseconds> deadline)
{
    Present();
    if (closed_)
        return WaitResult::Ended;
    int timeout = -1;
    if (deadline) {
        Milliseconds now = clock_.Now();
        timeout = *deadline <= now ? 0 : static_cast<int>(std::min<Milliseconds>(*deadline - now, INT_MAX));
    }
    SDL_Event event;
    bool arrived = timeout < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, timeout) != 0;
    delivered_ = false;
    if (arrived)
        Handle(event);
    PollInput();
    // Input that came before the window was closed is still delivered; the next wait ends.
    return closed_ && !delivered_ ? WaitResult::Ended : WaitResult::Continue;
}

void SdlDisplay::PollInput()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        Handle(event);
    FlushPendingKey();
}

void SdlDisplay::Beep(win::UINT)
{
    static const std::vector<std::int16_t> tone = Tone();
    // Opened at the first beep: most sessions never beep, and an absent device is then
    // only looked for when it is wanted.
    if (!audioTried_)
        OpenAudio();
    // A beep already sounding is enough; a burst of them would only queue up noise.
    if (audio_ == 0 || SDL_GetQueuedAudioSize(audio_) > 0)
        return;
    SDL_QueueAudio(audio_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(std::int16_t)));
}

void SdlDisplay::Present()
{
    WindowSystem* windows = WindowSystem::Current();
    if (windows == nullptr)
        return;
    std::vector<win::RECT> changes = windows->TakeScreenChanges();
    const Bitmap& screen = windows->Screen();
    // A new window system (after a restart) is shown whole, whatever it reports.
    if (presentedScreen_ != &screen) {
        changes = {win::RECT{0, 0, screen.Width(), screen.Height()}};
        presentedScreen_ = &screen;
    }
    if (changes.empty() && !exposed_)
        return;
    int width = std::min(screen.Width(), screenWidth_);
    int height = std::min(screen.Height(), screenHeight_);
    for (const win::RECT& change : changes) {
        SDL_Rect area{std::max(change.left, 0), std::max(change.top, 0), 0, 0};
        area.w = std::min(change.right, width) - area.x;
        area.h = std::min(change.bottom, height) - area.y;
        if (area.w > 0 && area.h > 0)
            SDL_UpdateTexture(texture_, &area, screen.Row(area.y) + area.x,
                              static_cast<int>(screen.Width() * sizeof(Pixel)));
    }
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    exposed_ = false;
}

bool SdlDisplay::Handle(const SDL_Event& event)
{
    if (pendingKey_ && event.type != SDL_TEXTINPUT)
        FlushPendingKey();
    WindowSystem* windows = WindowSystem::Current();
    delivered_ = delivered_ || (windows != nullptr && IsInput(event.type));
    switch (event.type) {
    case SDL_QUIT:
        closed_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            closed_ = true;
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            exposed_ = true;
        break;
    case SDL_MOUSEMOTION:
        if (windows != nullptr)
            windows->InjectMouseMove(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (windows != nullptr)
            windows->InjectMouseButton(event.button.x, event.button.y, ButtonOf(event.button.button),
                                       event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(event.key);
        break;
    case SDL_TEXTINPUT:
        HandleText(event.text.text);
        break;
    default:
        break;
    }
    return !closed_;
}

void SdlDisplay::HandleKey(const SDL_KeyboardEvent& key)
{
    WindowSystem* windows = WindowSystem::Current();
    std::optional<win::UINT> virtualKey = VirtualKeyOfSdlKey(key.keysym.sym);
    if (windows == nullptr || !virtualKey)
        return;
    bool down = key.type == SDL_KEYDOWN;
    if (!down) {
        if (keysDown_[*virtualKey & 0xFF]) {
            keysDown_[*virtualKey & 0xFF] = false;
            windows->InjectKey(*virtualKey, false);
        }
        return;
    }
    // A key that types a printable character waits for SDL's text, which knows the
    // host's layout; Enter, Esc, Tab and Backspace make their control characters at once.
    SDL_Keymod modifiers = SDL_GetModState();
    std::optional<char> character =
        CharacterOfKey(*virtualKey, (modifiers & KMOD_SHIFT) != 0, false, (modifiers & KMOD_CAPS) != 0);
    bool typing =
        (modifiers & (KMOD_CTRL | KMOD_ALT)) == 0 && character && static_cast<unsigned char>(*character) >= 0x20;
    if (typing) {
        pendingKey_ = *virtualKey;
        return;
    }
    keysDown_[*virtualKey & 0xFF] = true;
    windows->InjectKey(*virtualKey, true);
}

void SdlDisplay::HandleText(const char* utf8)
{
    WindowSystem* windows = WindowSystem::Current();
    std::optional<std::string> text = Utf8ToWindows1252(utf8);
    if (windows == nullptr || !text)
        return;
    SDL_Keymod modifiers = SDL_GetModState();
    for (char character : *text) {
        // Where our layout makes the same character from the pressed key, the key goes in
        // as a key press and TranslateMessage makes the character; elsewhere (another
        // layout, a composed character) the character goes in alone.
        if (pendingKey_ && CharacterOfKey(*pendingKey_, (modifiers & KMOD_SHIFT) != 0, false,
                                          (modifiers & KMOD_CAPS) != 0) == character) {
            FlushPendingKey();
            continue;
        }
        pendingKey_.reset();
        windows->InjectCharacter(character);
    }
}

void SdlDisplay::FlushPendingKey()
{
    WindowSystem* windows = WindowSystem::Current();
    if (pendingKey_ && windows != nullptr) {
        keysDown_[*pendingKey_ & 0xFF] = true;
        windows->InjectKey(*pendingKey_, true);
    }
    pendingKey_.reset();
}

} // namespace velmora
