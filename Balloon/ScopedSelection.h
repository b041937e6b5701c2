// Selects a pen, brush or font into a DC for one scope: the DC gets its previous object
// back when the scope ends, also through an exception, and an object the scope created
// is deleted then.
#pragma once

#include "platform/gdi/Gdi.h"

#include <stdexcept>
#include <string>

namespace velmora {

// Owned: the scope created the object and deletes it; borrowed: a stock object or one
// that outlives the scope.
enum class SelectionOwnership { Borrowed, Owned };

template <typename Handle>
class ScopedSelection {
public:
    // A null handle (a failed creation) throws std::runtime_error naming `what`.
    ScopedSelection(win::HDC dc, Handle object, SelectionOwnership ownership, const char* what)
        : dc_(dc), object_(object), owned_(ownership == SelectionOwnership::Owned)
    {
        if (object == Handle{})
            throw std::runtime_error(std::string("The balloon's ") + what + " cannot be created");
        previous_ = win::SelectObject(dc, object);
        if (previous_ == Handle{}) {
            if (owned_)
                win::DeleteObject(object);
            throw std::runtime_error(std::string("The balloon's ") + what + " cannot be selected");
        }
    }
    ~ScopedSelection()
    {
        win::SelectObject(dc_, previous_);
        if (owned_)
            win::DeleteObject(object_);
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

private:
    win::HDC dc_;
    Handle object_;
    Handle previous_{};
    bool owned_;
};

} // namespace velmora
