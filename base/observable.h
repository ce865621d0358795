#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zanvio {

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

// A value that tells its observers when it changes. Used on the main queue only.
template <class T>
class Observable {
public:
    using Observer = std::function<void(const T&)>;

    explicit Observable(T initial = T{}) : value_(std::move(initial)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    const T& get() const { return value_; }
    operator const T&() const { return value_; }

    void set(T value) {
        if (value == value_) {
            return;
        }
        value_ = std::move(value);
        // A copy, so observers may come and go while they are told.
        const auto observers = *observers_;
        for (const auto& entry : observers) {
            entry.second(value_);
        }
    }

    // Observes for as long as the value lives.
    void observe(Observer observer) { add(std::move(observer)); }

    // Observes until the subscription goes.
    Subscription watch(Observer observer) {
        const uint64_t id = add(std::move(observer));
        std::weak_ptr<Observers> weak = observers_;
        return Subscription([weak, id] {
            if (auto observers = weak.lock()) {
                std::erase_if(*observers, [id](const auto& entry) { return entry.first == id; });
            }
        });
    }

private:
    using Observers = std::vector<std::pair<uint64_t, Observer>>;

    uint64_t add(Observer observer) {
        const uint64_t id = nextId_++;
        observers_->emplace_back(id, std::move(observer));
        return id;
    }

    T value_;
    std::shared_ptr<Observers> observers_ = std::make_shared<Observers>();
    uint64_t nextId_ = 1;
};

}  // namespace zanvio
