// Published properties: a name and a writer each, declared by a component class in order,
// and the values a layout gives them.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace velmora {

class TComponent;

// The name of an event handler, a method of the form that owns the component.
struct Handler {
    std::string_view name;
};

using Items = std::vector<std::string_view>;
using PropertyValue = std::variant<bool, int, std::string_view, Items, Handler>;

struct PublishedProperty {
    std::string_view name;
    std::function<void(TComponent&, const PropertyValue&)> write;
};

// A class's published properties. A derived class lists its own after its base's:
//   static const PropertyList list = TBase::PublishedProperties().With({...});
struct PropertyList : std::vector<PublishedProperty> {
    using std::vector<PublishedProperty>::vector;

    // This list followed by own.
    PropertyList With(std::initializer_list<PublishedProperty> own) const;
};

// A typed writer from a member setter: Write<TEdit, std::string_view>("Text", &TEdit::SetText).
// The value must hold the setter's type (int also feeds setters of other integer types
// and of enums); anything else is a LayoutError naming the property.
[[noreturn]] void ThrowPropertyTypeError(std::string_view property);

template <typename Value>
Value PropertyAs(const PropertyValue& value, std::string_view property)
{
    if constexpr (std::is_same_v<Value, bool> || std::is_same_v<Value, std::string_view> ||
                  std::is_same_v<Value, Items> || std::is_same_v<Value, Handler>) {
        if (const Value* held = std::get_if<Value>(&value))
            return *held;
    } else if constexpr (std::is_same_v<Value, std::string>) {
        if (const std::string_view* held = std::get_if<std::string_view>(&value))
            return std::string(*held);
    } else {
        if (const int* held = std::get_if<int>(&value))
            return static_cast<Value>(*held);
    }
    ThrowPropertyTypeError(property);
}

template <typename Class, typename Value, typename Setter>
PublishedProperty Write(std::string_view name, Setter setter)
{
    return {name, [name, setter](TComponent& component, const PropertyValue& value) {
                (static_cast<Class&>(component).*setter)(PropertyAs<Value>(value, name));
            }};
}

// The handler a layout names for an event of a component: a method of the component's
// owner (the form), or of the component itself when it is the form. A name that neither
// has is a LayoutError.
std::function<void()> EventHandler(TComponent& component, const PropertyValue& value, std::string_view property);

// A writer of an event: WriteEvent<TEdit>("OnChange", &TEdit::OnChange).
template <typename Class>
PublishedProperty WriteEvent(std::string_view name, std::function<void()> Class::*event)
{
    return {name, [name, event](TComponent& component, const PropertyValue& value) {
                static_cast<Class&>(component).*event = EventHandler(component, value, name);
            }};
}

} // namespace velmora
