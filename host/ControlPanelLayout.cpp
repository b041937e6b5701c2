// The Control Panel's grid geometry, kept apart from the window so it can be reasoned about
// on its own.
#include "host/ControlPanelLayout.h"

#include "platform/user/VirtualKeys.h"

#include <algorithm>

namespace velmora {

ControlPanelLayout::ControlPanelLayout(int clientWidth, int clientHeight)
    : clientWidth_(clientWidth),
      clientHeight_(clientHeight),
      columns_(std::max(1, (clientWidth - 2 * Margin) / CellWidth))
{}

win::SIZE ControlPanelLayout::ClientSizeFor(std::size_t count)
{
    int columns = static_cast<int>(std::clamp<std::size_t>(count, 1, MaximumColumns));
    int rows = std::max(1, static_cast<int>((count + columns - 1) / columns));
    // A window narrower than four cells would cut its caption short.
    int width = 2 * Margin + std::max(columns, 4) * CellWidth;
    return {width, 2 * Margin + rows * CellHeight + StatusHeight};
}

win::RECT ControlPanelLayout::Cell(std::size_t index) const
{
    int column = static_cast<int>(index % columns_);
    int row = static_cast<int>(index / columns_);
    int left = Margin + column * CellWidth;
    int top = Margin + row * CellHeight;
    return {left, top, left + CellWidth, top + CellHeight};
}

win::RECT ControlPanelLayout::Icon(std::size_t index) const
{
    win::RECT cell = Cell(index);
    int left = cell.left + (CellWidth - IconSize) / 2;
    return {left, cell.top + IconTop, left + IconSize, cell.top + IconTop + IconSize};
}

win::RECT ControlPanelLayout::LabelArea(std::size_t index) const
{
    win::RECT cell = Cell(index);
    return {cell.left + 2, cell.top + LabelTop, cell.right - 2, cell.bottom};
}

win::RECT ControlPanelLayout::Status() const
{
    return {0, std::max(0, clientHeight_ - StatusHeight), clientWidth_, clientHeight_};
}

std::optional<std::size_t> ControlPanelLayout::HitTest(win::POINT point, std::size_t count) const
{
    for (std::size_t index = 0; index < count; ++index) {
        win::RECT icon = Icon(index);
        win::RECT label = LabelArea(index);
        if (win::PtInRect(&icon, point) || win::PtInRect(&label, point))
            return index;
    }
    return std::nullopt;
}

std::size_t ControlPanelLayout::Move(std::size_t from, win::UINT virtualKey, std::size_t count) const
{
    if (count == 0)
        return 0;
    auto columns = static_cast<std::size_t>(columns_);
    switch (virtualKey) {
    case win::VK_LEFT:
        return from == 0 ? 0 : from - 1;
    case win::VK_RIGHT:
        return std::min(from + 1, count - 1);
    case win::VK_UP:
        return from >= columns ? from - columns : from;
    case win::VK_DOWN:
        return from + columns < count ? from + columns : from;
    case win::VK_HOME:
        return 0;
    case win::VK_END:
        return count - 1;
    default:
        return from;
    }
}

} // namespace velmora
