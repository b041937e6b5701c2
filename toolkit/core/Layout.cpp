// Building components from layout data.
#include "toolkit/core/Layout.h"

#include "toolkit/core/Component.h"
#include "toolkit/core/WinControl.h"

#include <string>

namespace velmora {

std::vector<LayoutProperty> At(int left, int top, int width, int height, std::vector<LayoutProperty> more)
{
    // The place comes first, but ApplyProperties writes in the class's order. A name given again
    // in more is written twice, the later value last: At(8, 16, 75, 25, {{"Left", 20}}) writes
    // Left as 8 and then as 20.
    std::vector<LayoutProperty> properties{{"Left", left}, {"Top", top}, {"Width", width}, {"Height", height}};
    properties.insert(properties.end(), more.begin(), more.end());
    return properties;
}

void ApplyProperties(TComponent& component, const std::vector<LayoutProperty>& properties)
{
    const PropertyList& published = component.PublishedProperties();
    // All names are checked before the first writer runs, so an unknown name throws with the
    // component unchanged. A value of the wrong type is found only by its writer, when earlier
    // properties are already set.
    for (const LayoutProperty& given : properties) {
        bool known = false;
        for (const PublishedProperty& property : published)
            known = known || property.name == given.name;
        if (!known)
            throw LayoutError(std::string(component.ClassName()) + " has no property " + std::string(given.name));
    }
    // The class's order, not the layout's, decides which writer runs first.
    for (const PublishedProperty& property : published)
        for (const LayoutProperty& given : properties)
            if (given.name == property.name)
                property.write(component, given.value);
}

void BuildChildren(TComponent& owner, TWinControl& parent, const std::vector<ComponentLayout>& children)
{
    for (const ComponentLayout& layout : children) {
        const ComponentClass* componentClass = FindComponentClass(layout.className);
        if (!componentClass)
            throw LayoutError("no component class " + std::string(layout.className) + " for " +
                              std::string(layout.name));
        TComponent* component = componentClass->create(&owner);
        component->SetName(layout.name);
        // The parent is set before the values, so the writers run with it in place. A component
        // that is no TControl gets no parent.
        auto* control = dynamic_cast<TControl*>(component);
        if (control)
            control->SetParent(&parent);
        ApplyProperties(*component, layout.properties);
        if (!layout.children.empty()) {
            auto* container = dynamic_cast<TWinControl*>(component);
            if (!container)
                throw LayoutError(std::string(layout.name) + " cannot hold controls");
            // The owner stays the same at each depth; only the parent changes.
            BuildChildren(owner, *container, layout.children);
        }
        // Loaded comes after the component's own values and its whole subtree, so inner components
        // are told before their container.
        component->Loaded();
    }
}

} // namespace velmora
