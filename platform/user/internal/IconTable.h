// Icons: small pictures with a transparency mask, as the Control Panel shows an applet's
// icon. The table belongs to the process, not to a session, because a library makes its
// icon when it is loaded and keeps it until it is unloaded. A module may also name an
// icon as its resource (the applet's "MAINICON"), which LoadIcon then finds.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiTypes.h"

#include <map>
#include <string>
#include <string_view>

namespace velmora {

class IconTable {
public:
    static IconTable& Process();

    // An icon from a picture and a mask of the same size (the XOR and AND parts of a
    // Windows icon). Drawing ANDs the mask onto the screen, then XORs the picture: where
    // the mask is black the picture's pixel is drawn, where it is white and the picture
    // black the screen shows through.
    win::HICON Add(Bitmap picture, Bitmap mask);
    bool Remove(win::HICON icon);
    bool Draw(win::HDC dc, int x, int y, win::HICON icon) const;
    const Bitmap* Picture(win::HICON icon) const;

    // The window system's own icons (IDI_APPLICATION and the rest), made on first use.
    win::HICON Stock(int id);

    void AddResource(win::HINSTANCE instance, std::string_view name, win::HICON icon);
    win::HICON Resource(win::HINSTANCE instance, std::string_view name) const;

private:
    struct Icon {
        Bitmap picture;
        Bitmap mask;
        bool stock = false;
    };

    std::map<std::uint16_t, Icon> icons_;
    std::map<int, win::HICON> stock_;
    std::map<std::pair<std::uint16_t, std::string>, win::HICON> resources_;
    std::uint16_t next_ = 0x3C01;
};

} // namespace velmora
