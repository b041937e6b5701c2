// A text in a window of its own: the message of a box. Its window text is the whole
// text, so that a dump shows it; it is drawn broken into lines at word boundaries to fit
// its width (a word too long for a line is broken between letters), and explicit line
// breaks start new lines. It takes no focus.
#pragma once

#include "toolkit/core/WinControl.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The lines a text takes in the DC's font at most `width` pixels wide.
std::vector<std::string> BreakTextIntoLines(win::HDC dc, std::string_view text, int width);

class TStaticText : public TWinControl {
public:
    explicit TStaticText(TComponent* owner);

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();
    const PropertyList& PublishedProperties() const override;

    // Each line centred instead of starting at the left edge.
    bool Centered() const { return centered_; }
    void SetCentered(bool centered);

    // The size the text takes when its lines may be at most `maxWidth` wide: the widest
    // line and the height of all lines.
    win::SIZE TextExtent(int maxWidth);
    // The lines as drawn at the control's width.
    std::vector<std::string> Lines();

protected:
    void Paint(TCanvas& canvas) override;

private:
    int LineHeight(win::HDC dc) const;

    bool centered_ = false;
};

} // namespace velmora
