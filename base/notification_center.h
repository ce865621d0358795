#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zanvio {

// Named notifications with a small text dictionary, delivered synchronously on the posting
// thread to every observer of the name, in the order they were added.
class NotificationCenter {
public:
    using UserInfo = std::map<std::string, std::string>;
    using Observer = std::function<void(const UserInfo&)>;
    using Token = uint64_t;

    static NotificationCenter& defaultCenter();

    Token addObserver(const std::string& name, Observer observer);
    void removeObserver(Token token);
    void post(const std::string& name, const UserInfo& userInfo = {});

private:
    struct Registration {
        Token token;
        std::string name;
        std::shared_ptr<Observer> observer;
    };
    std::mutex mutex_;
    std::vector<Registration> registrations_;
    Token nextToken_ = 1;
};

// Removes its observation when it goes, so a screen that is gone is never called.
class ScopedObservation {
public:
    ScopedObservation() = default;
    ScopedObservation(NotificationCenter& center, const std::string& name, NotificationCenter::Observer observer)
        : center_(&center), token_(center.addObserver(name, std::move(observer))) {}
    ~ScopedObservation() { reset(); }
    ScopedObservation(ScopedObservation&& other) noexcept : center_(other.center_), token_(other.token_) {
        other.center_ = nullptr;
    }
    ScopedObservation& operator=(ScopedObservation&& other) noexcept {
        if (this != &other) {
            reset();
            center_ = other.center_;
            token_ = other.token_;
            other.center_ = nullptr;
        }
        return *this;
    }
    void reset() {
        if (center_) {
            center_->removeObserver(token_);
            center_ = nullptr;
        }
    }

private:
    NotificationCenter* center_ = nullptr;
    NotificationCenter::Token token_ = 0;
};

}  // namespace zanvio
