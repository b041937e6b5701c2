// Components, their ownership and the registry of classes that layouts name.
#include "toolkit/core/Component.h"

#include <algorithm>
#include <map>

namespace velmora {
namespace {

std::map<std::string_view, const ComponentClass*>& ClassTable()
{
    static std::map<std::string_view, const ComponentClass*> table;
    return table;
}

} // namespace

TComponent::TComponent(TComponent* owner) : owner_(owner)
{
    if (owner_)
        owner_->Insert(this);
}

TComponent::~TComponent()
{
    // Each owned component removes itself from the list as it goes.
    while (!components_.empty())
        delete components_.back();
    if (owner_)
        owner_->Remove(this);
}

const PropertyList& TComponent::PublishedProperties() const
{
    static const PropertyList list = {
        {"Name", [](TComponent& component,
                    const PropertyValue& value) { component.SetName(PropertyAs<std::string_view>(value, "Name")); }},
    };
    return list;
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    for (TComponent* component : components_)
        if (component->Name() == name)
            return component;
    return nullptr;
}

std::function<void()> TComponent::MethodAddress(std::string_view)
{
    return {};
}

void TComponent::Remove(TComponent* component)
{
    auto found = std::find(components_.begin(), components_.end(), component);
    if (found != components_.end())
        components_.erase(found);
}

void RegisterComponentClass(const ComponentClass& componentClass)
{
    ClassTable()[componentClass.name] = &componentClass;
}

const ComponentClass* FindComponentClass(std::string_view name)
{
    auto found = ClassTable().find(name);
    return found == ClassTable().end() ? nullptr : found->second;
}

PropertyList PropertyList::With(std::initializer_list<PublishedProperty> own) const
{
    PropertyList list = *this;
    list.insert(list.end(), own.begin(), own.end());
    return list;
}

std::function<void()> EventHandler(TComponent& component, const PropertyValue& value, std::string_view property)
{
    Handler handler = PropertyAs<Handler>(value, property);
    std::function<void()> method;
    if (component.Owner())
        method = component.Owner()->MethodAddress(handler.name);
    if (!method)
        method = component.MethodAddress(handler.name);
    if (!method)
        throw LayoutError("no handler " + std::string(handler.name) + " for " + std::string(property) + " of " +
                          component.Name());
    return method;
}

void ThrowPropertyTypeError(std::string_view property)
{
    throw LayoutError("the value given for " + std::string(property) + " is not of its type");
}

} // namespace velmora
