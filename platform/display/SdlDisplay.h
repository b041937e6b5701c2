// The display of a session a person sees: an SDL2 window showing the virtual screen
// scaled by a whole factor, the real clock, mouse and keyboard, and the beep as a short
// tone. Closing the window ends the session as closing the Control Panel does.
#pragma once

#include "platform/kernel/RealClock.h"
#include "platform/user/Display.h"

#include <SDL.h>

#include <array>
#include <optional>

namespace velmora {

// The largest whole factor the screen is ever shown at, whatever the desktop.
inline constexpr int MaximumScale = 16;

// The largest whole factor at which a screen fits the usable desktop, leaving room for
// the window's frame; at least 1.
int FittingScale(int screenWidth, int screenHeight, int desktopWidth, int desktopHeight);

class SdlDisplay final : public Display {
public:
    // scale 0 picks FittingScale for the desktop the window opens on. Throws
    // std::runtime_error when SDL cannot open a window, or would open one on no display
    // at all without SDL_VIDEODRIVER asking for that. Without an audio device the beep
    // is silent.
    SdlDisplay(int screenWidth, int screenHeight, int scale = 0);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    Clock& SessionClock() override { return clock_; }
    WaitResult WaitForInput(std::optional<Milliseconds> deadline) override;
    void PollInput() override;
    void Beep(win::UINT type) override;

    int Scale() const { return scale_; }
    SDL_Window* Window() const { return window_; }
    // Whether beeps sound; the device is looked for at the first beep.
    bool HasSound() const { return audio_ != 0; }

private:
    void OpenAudio();
    void Present();
    // False once the window has been closed.
    bool Handle(const SDL_Event& event);
    void HandleKey(const SDL_KeyboardEvent& key);
    void HandleText(const char* utf8);
    void FlushPendingKey();

    RealClock clock_;
    int screenWidth_;
    int screenHeight_;
    int scale_ = 1;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    bool audioTried_ = false;
    const void* presentedScreen_ = nullptr; // the window system last shown, whole
    bool exposed_ = true;
    bool closed_ = false;
    bool delivered_ = false;              // input went in during this wait
    std::optional<win::UINT> pendingKey_; // a typing key, waiting for SDL's text
    std::array<bool, 256> keysDown_{};    // keys whose press went in, so their release does
};

} // namespace velmora
