// The left-button tracking shared by the colour dialog's spectrum and luminosity bar.
#include "toolkit/controls/DragTrackingControl.h"

#include "platform/user/WinUser.h"

namespace velmora {

void TDragTrackingControl::MouseDown(TMouseButton button, unsigned, int x, int y)
{
    if (button != TMouseButton::mbLeft)
        return;
    tracking_ = true;
    win::SetCapture(Handle());
    TrackTo(x, y);
}

void TDragTrackingControl::MouseMove(unsigned shift, int x, int y)
{
    // A press whose release went elsewhere (the capture was taken away) ends here.
    tracking_ = tracking_ && (shift & ssLeft) != 0;
    if (tracking_)
        TrackTo(x, y);
}

void TDragTrackingControl::MouseUp(TMouseButton button, unsigned, int x, int y)
{
    if (button != TMouseButton::mbLeft || !tracking_)
        return;
    TrackTo(x, y);
    tracking_ = false;
    win::ReleaseCapture();
}

} // namespace velmora
