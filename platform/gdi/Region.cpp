// Region arithmetic on lists of non-overlapping rectangles.
#include "platform/gdi/Region.h"

#include <algorithm>
#include <tuple>

namespace velmora {

using win::RECT;

namespace {

// The up to four pieces of `rect` outside `cut`: a band above, a band below and the two
// sides between them.
void AppendOutside(const RECT& rect, const RECT& cut, std::vector<RECT>& out)
{
    const RECT overlap = Overlap(rect, cut);
    if (velmora::IsEmpty(overlap)) {
        out.push_back(rect);
        return;
    }
    if (rect.top < overlap.top)
        out.push_back(RECT{rect.left, rect.top, rect.right, overlap.top});
    if (rect.left < overlap.left)
        out.push_back(RECT{rect.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < rect.right)
        out.push_back(RECT{overlap.right, overlap.top, rect.right, overlap.bottom});
    if (overlap.bottom < rect.bottom)
        out.push_back(RECT{rect.left, overlap.bottom, rect.right, rect.bottom});
}

} // namespace

Region::Region(const RECT& rect)
{
    if (!velmora::IsEmpty(rect))
        rects_.push_back(rect);
}

RECT Region::Bounds() const
{
    if (rects_.empty())
        return RECT{};
    RECT bounds = rects_.front();
    for (const RECT& rect : rects_) {
        bounds.left = std::min(bounds.left, rect.left);
        bounds.top = std::min(bounds.top, rect.top);
        bounds.right = std::max(bounds.right, rect.right);
        bounds.bottom = std::max(bounds.bottom, rect.bottom);
    }
    return bounds;
}

bool Region::Contains(win::POINT point) const
{
    return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& rect) { return win::PtInRect(&rect, point); });
}

bool Region::Intersects(const RECT& rect) const
{
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const RECT& own) { return !velmora::IsEmpty(Overlap(own, rect)); });
}

bool Region::SameArea(const Region& other) const
{
    Region left = *this;
    left.Subtract(other);
    Region right = other;
    right.Subtract(*this);
    return left.IsEmpty() && right.IsEmpty();
}

void Region::Add(const RECT& rect)
{
    if (velmora::IsEmpty(rect))
        return;
    Subtract(rect);
    rects_.push_back(rect);
    Tidy();
}

void Region::Add(const Region& other)
{
    for (const RECT& rect : other.rects_)
        Add(rect);
}

void Region::Subtract(const RECT& rect)
{
    if (velmora::IsEmpty(rect))
        return;
    std::vector<RECT> pieces;
    pieces.reserve(rects_.size() + 4);
    for (const RECT& own : rects_)
        AppendOutside(own, rect, pieces);
    rects_ = std::move(pieces);
    Tidy();
}

void Region::Subtract(const Region& other)
{
    for (const RECT& rect : other.rects_)
        Subtract(rect);
}

void Region::Intersect(const RECT& rect)
{
    std::vector<RECT> pieces;
    for (const RECT& own : rects_) {
        const RECT overlap = Overlap(own, rect);
        if (!velmora::IsEmpty(overlap))
            pieces.push_back(overlap);
    }
    rects_ = std::move(pieces);
    Tidy();
}

void Region::Intersect(const Region& other)
{
    std::vector<RECT> pieces;
    for (const RECT& own : rects_) {
        for (const RECT& theirs : other.rects_) {
            const RECT overlap = Overlap(own, theirs);
            if (!velmora::IsEmpty(overlap))
                pieces.push_back(overlap);
        }
    }
    rects_ = std::move(pieces);
    Tidy();
}

void Region::Xor(const Region& other)
{
    Region onlyOther = other;
    onlyOther.Subtract(*this);
    Subtract(other);
    rects_.insert(rects_.end(), onlyOther.rects_.begin(), onlyOther.rects_.end());
    Tidy();
}

void Region::Offset(int dx, int dy)
{
    for (RECT& rect : rects_)
        win::OffsetRect(&rect, dx, dy);
    Tidy();
}

// Sorts the rectangles and joins neighbours that share a whole edge, so that repeated
// cutting does not leave a region of slivers.
void Region::Tidy()
{
    std::erase_if(rects_, [](const RECT& rect) { return velmora::IsEmpty(rect); });
    auto byPosition = [](const RECT& a, const RECT& b) { return std::tie(a.top, a.left) < std::tie(b.top, b.left); };
    std::sort(rects_.begin(), rects_.end(), byPosition);
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t i = 0; i < rects_.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                RECT& a = rects_[i];
                const RECT& b = rects_[j];
                const bool sideBySide = a.top == b.top && a.bottom == b.bottom && a.right == b.left;
                const bool stacked = a.left == b.left && a.right == b.right && a.bottom == b.top;
                if (sideBySide || stacked) {
                    a = RECT{a.left, a.top, b.right, b.bottom};
                    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
    std::sort(rects_.begin(), rects_.end(), byPosition);
}

} // namespace velmora
