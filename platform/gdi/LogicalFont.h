// The object behind a font handle: the font as asked for, realized on first use (at
// once for CreateFont, so that a missing face fails there; on first text for the stock
// fonts, so that a DC can be made without any font installed).
#pragma once

#include "platform/gdi/Font.h"
#include "platform/gdi/FontLibrary.h"
#include "platform/gdi/GdiTypes.h"

#include <memory>

namespace velmora {

class LogicalFont {
public:
    explicit LogicalFont(const win::LOGFONT& request) : request_(request) {}

    const win::LOGFONT& Request() const { return request_; }
    // Throws FontNotFoundError when the face is missing.
    const Font& Realized() const
    {
        if (!realized_)
            realized_ = FontLibrary::Session().Realize(request_);
        return *realized_;
    }

private:
    win::LOGFONT request_;
    mutable std::shared_ptr<const Font> realized_;
};

} // namespace velmora
