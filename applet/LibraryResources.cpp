// On Windows a library's resources live in its file; here they are made when it loads.
#include "applet/LibraryResources.h"

#include "applet/MainIcon.h"
#include "platform/user/WinUser.h"

namespace velmora {

void RegisterLibraryResources(win::HINSTANCE module)
{
    AddIconResource(module, MainIconResource, CreateMainIcon());
}

void ReleaseLibraryResources(win::HINSTANCE module) noexcept
{
    // An icon destroyed already (the toolkit's application object may destroy the one
    // it loaded) is no resource any more, and this finds nothing to free.
    if (win::HICON icon = win::LoadIcon(module, MainIconResource); icon != win::HICON{})
        win::DestroyIcon(icon);
}

} // namespace velmora
