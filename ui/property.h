#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/color.h"
#include "base/observable.h"
#include "base/rgba_image.h"

namespace zanvio::ui {

// A picture an image view shows: a named bundle image, or a picture made at run time.
struct ImageRef {
    std::string name;
    std::shared_ptr<const RgbaImage> picture;

    static ImageRef named(std::string imageName) { return {std::move(imageName), nullptr}; }
    static ImageRef of(std::shared_ptr<const RgbaImage> image) { return {{}, std::move(image)}; }
    bool empty() const { return name.empty() && !picture; }
    bool operator==(const ImageRef& other) const { return name == other.name && picture == other.picture; }
};

// What the drawing side reads and writes, whatever the property's own type.
using UiValue = std::variant<bool, int, double, std::string, Color, ImageRef>;

// The type-erased face of a property, for the generic bridge to the drawing toolkit.
class PropertyBase {
public:
    virtual ~PropertyBase() = default;
    virtual UiValue value() const = 0;
    // Takes a value from the drawing side; false when its type does not fit.
    virtual bool assign(const UiValue& value) = 0;
    virtual Subscription subscribe(std::function<void()> observer) = 0;
};

// One observable field of an outlet. Used on the main queue only.
template <class T>
class Property final : public Observable<T>, public PropertyBase {
public:
    using Observable<T>::Observable;

    Property& operator=(T value) {
        this->set(std::move(value));
        return *this;
    }

    UiValue value() const override { return UiValue{this->get()}; }

    bool assign(const UiValue& value) override {
        if (const T* typed = std::get_if<T>(&value)) {
            this->set(*typed);
            return true;
        }
        return false;
    }

    Subscription subscribe(std::function<void()> observer) override {
        return this->watch([observer = std::move(observer)](const T&) { observer(); });
    }
};

}  // namespace zanvio::ui
