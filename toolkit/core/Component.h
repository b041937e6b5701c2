// Components: the objects a form is built of. An owner destroys the components it owns;
// each component has a name within its owner and a class, whose published properties a
// layout sets through their writers, in the order the class declares them (inherited
// ones first).
#pragma once

#include "toolkit/core/Properties.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TComponent;

// A class of components as the toolkit knows it at run time: its name (the window class
// name of a control), how to make one, and its published properties. Compared by
// address: two classes are the same class only when they are the same object.
struct ComponentClass {
    std::string_view name;
    std::function<TComponent*(TComponent* owner)> create;
};

// Thrown for a layout that names an unknown class, component or property: a programmer
// error in a form's design, reported with the names involved.
class LayoutError : public std::logic_error {
    using std::logic_error::logic_error;
};

class TComponent {
public:
    explicit TComponent(TComponent* owner);
    // Destroys the owned components, the last one owned first.
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }

    virtual const ComponentClass& Class() const = 0;
    std::string_view ClassName() const { return Class().name; }

    // The published properties in the order a layout applies them. A class that adds
    // properties returns its base's list followed by its own (see PropertyList::With).
    virtual const PropertyList& PublishedProperties() const;

    const std::vector<TComponent*>& Components() const { return components_; }
    // The owned component of that name, or null.
    TComponent* FindComponent(std::string_view name) const;
    // The owned component of that name and type; a LayoutError when there is none.
    template <typename T>
    T& Component(std::string_view name) const
    {
        T* found = dynamic_cast<T*>(FindComponent(name));
        if (!found)
            throw LayoutError("no component " + std::string(name) + " of the expected class");
        return *found;
    }

    // Called once every component of a layout has been built and given its values.
    virtual void Loaded() {}

    // A method of this component (a form's event handlers) by its name in a layout;
    // empty when there is none.
    virtual std::function<void()> MethodAddress(std::string_view name);

private:
    void Insert(TComponent* component) { components_.push_back(component); }
    void Remove(TComponent* component);

    TComponent* owner_;
    std::string name_;
    std::vector<TComponent*> components_;
};

// The classes a layout can name, by name.
void RegisterComponentClass(const ComponentClass& componentClass);
const ComponentClass* FindComponentClass(std::string_view name);

} // namespace velmora
