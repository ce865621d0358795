#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/picture_file.h"
#include "platform/color.h"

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

// Keeps an observation alive; the observer is dropped when this goes.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~Subscription() { reset(); }
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    void reset() {
        if (cancel_) {
            std::exchange(cancel_, nullptr)();
        }
    }

private:
    std::function<void()> cancel_;
};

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
class Property final : public PropertyBase {
public:
    explicit Property(T initial = T{}) : value_(std::move(initial)) {}
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    const T& get() const { return value_; }
    operator const T&() const { return value_; }

    void set(T value) {
        if (value == value_) {
            return;
        }
        value_ = std::move(value);
        // A copy, so observers may come and go while they are told.
        const auto observers = *observers_;
        for (const auto& [id, observer] : observers) {
            observer();
        }
    }
    Property& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    UiValue value() const override { return UiValue{value_}; }

    bool assign(const UiValue& value) override {
        if (const T* typed = std::get_if<T>(&value)) {
            set(*typed);
            return true;
        }
        return false;
    }

    Subscription subscribe(std::function<void()> observer) override {
        const uint64_t id = nextId_++;
        observers_->emplace_back(id, std::move(observer));
        std::weak_ptr<Observers> weak = observers_;
        return Subscription([weak, id] {
            if (auto observers = weak.lock()) {
                std::erase_if(*observers, [id](const auto& entry) { return entry.first == id; });
            }
        });
    }

private:
    using Observers = std::vector<std::pair<uint64_t, std::function<void()>>>;
    T value_;
    std::shared_ptr<Observers> observers_ = std::make_shared<Observers>();
    uint64_t nextId_ = 1;
};

}  // namespace zanvio::ui
