// A set of pixels made of non-overlapping rectangles: the clip regions of device
// contexts and the visible parts of windows.
#pragma once

#include "platform/gdi/Geometry.h"

#include <vector>

namespace velmora {

class Region {
public:
    Region() = default;
    explicit Region(const win::RECT& rect);

    // Non-overlapping, non-empty, sorted by top then left.
    const std::vector<win::RECT>& Rects() const { return rects_; }
    bool IsEmpty() const { return rects_.empty(); }
    // The smallest rectangle holding the region; (0, 0, 0, 0) when empty.
    win::RECT Bounds() const;
    bool Contains(win::POINT point) const;
    bool Intersects(const win::RECT& rect) const;
    // The same pixels, whatever the rectangles.
    bool SameArea(const Region& other) const;

    void Clear() { rects_.clear(); }
    void Add(const win::RECT& rect);
    void Add(const Region& other);
    void Subtract(const win::RECT& rect);
    void Subtract(const Region& other);
    void Intersect(const win::RECT& rect);
    void Intersect(const Region& other);
    void Xor(const Region& other);
    void Offset(int dx, int dy);

    friend bool operator==(const Region&, const Region&) = default;

private:
    void Tidy();

    std::vector<win::RECT> rects_;
};

} // namespace velmora
