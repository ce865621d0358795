#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace zanvio {

// A value that tells its observers when it changes. Used on the main queue only.
template <class T>
class Observable {
public:
    using Observer = std::function<void(const T&)>;

    explicit Observable(T initial = T{}) : value_(std::move(initial)) {}

    const T& get() const { return value_; }
    operator const T&() const { return value_; }

    void set(T value) {
        if (value == value_) {
            return;
        }
        value_ = std::move(value);
        for (const auto& observer : observers_) {
            observer(value_);
        }
    }

    void observe(Observer observer) { observers_.push_back(std::move(observer)); }

private:
    T value_;
    std::vector<Observer> observers_;
};

}  // namespace zanvio
