// A form's design as data: each component with its class, its name, the values of its
// published properties and the components that stand on it. The toolkit builds a form
// from it through the property writers, in each class's declared order.
#pragma once

#include "toolkit/core/Properties.h"

#include <string_view>
#include <vector>

namespace velmora {

struct LayoutProperty {
    std::string_view name;
    PropertyValue value;
};

struct ComponentLayout {
    std::string_view className;
    std::string_view name;
    std::vector<LayoutProperty> properties = {};
    // Controls placed on this one, and for a form also its non-visual components.
    std::vector<ComponentLayout> children = {};
};

// A control's place in its parent (Left, Top, Width, Height), then the other values.
std::vector<LayoutProperty> At(int left, int top, int width, int height, std::vector<LayoutProperty> more = {});

class TComponent;
class TWinControl;

// Applies the layout's values to a component through its writers in declared order. A
// value for a property the class does not publish is a LayoutError.
void ApplyProperties(TComponent& component, const std::vector<LayoutProperty>& properties);

// Makes the children of a layout, owned by `owner` and placed on `parent`, each given
// its values and then its own children, depth first.
void BuildChildren(TComponent& owner, TWinControl& parent, const std::vector<ComponentLayout>& children);

} // namespace velmora
