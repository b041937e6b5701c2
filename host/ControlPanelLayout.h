// Where the Control Panel window puts each applet: a grid of cells, each an icon with its
// name beneath, filled row by row, and a status line along the bottom showing the
// selected applet's description.
#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/kernel/WinTypes.h"

#include <cstddef>
#include <optional>

namespace velmora {

class ControlPanelLayout {
public:
    static constexpr int Margin = 8;
    static constexpr int CellWidth = 76;
    static constexpr int CellHeight = 68;
    static constexpr int IconSize = 32;
    static constexpr int IconTop = 4;   // from the cell's top
    static constexpr int LabelTop = 40; // from the cell's top
    static constexpr int StatusHeight = 20;
    static constexpr int MaximumColumns = 5;

    ControlPanelLayout(int clientWidth, int clientHeight);

    // The client size that shows this many applets without scrolling.
    static win::SIZE ClientSizeFor(std::size_t count);

    int Columns() const { return columns_; }
    win::RECT Cell(std::size_t index) const;
    win::RECT Icon(std::size_t index) const;
    // The area the name may take; its text is centred and broken into lines inside it.
    win::RECT LabelArea(std::size_t index) const;
    win::RECT Status() const;

    // The applet whose icon or name area holds the point, of count applets.
    std::optional<std::size_t> HitTest(win::POINT point, std::size_t count) const;

    // The selection after an arrow key, Home or End (VK_* codes); any other key keeps it.
    // Moves stop at the ends of the grid rather than wrap.
    std::size_t Move(std::size_t from, win::UINT virtualKey, std::size_t count) const;

private:
    int clientWidth_;
    int clientHeight_;
    int columns_;
};

} // namespace velmora
