/*
 * Keeps a list of named observers and calls those registered for a posted name, after releasing
 * the lock, so a callback may itself post. Tokens count up from 1, and removing an unknown one
 * does nothing.
 */
#include "base/notification_center.h"

#include <algorithm>

namespace zanvio {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name, Observer observer) {
    std::lock_guard lock(mutex_);
    const Token token = nextToken_++;
    registrations_.push_back({token, name, std::make_shared<Observer>(std::move(observer))});
    return token;
}

void NotificationCenter::removeObserver(Token token) {
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [token](const Registration& registration) { return registration.token == token; });
}

void NotificationCenter::post(const std::string& name, const UserInfo& userInfo) {
    // Observers may add or remove observations while being called: call a snapshot.
    std::vector<std::shared_ptr<Observer>> observers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& registration : registrations_) {
            if (registration.name == name) {
                // Shares the observer, so one removed by an earlier callback in this round still
                // exists and is still called; one added meanwhile waits for the next post.
                observers.push_back(registration.observer);
            }
        }
    }
    for (const auto& observer : observers) {
        (*observer)(userInfo);
    }
}

}  // namespace zanvio
