/*
 * Keeps the process-wide sound settings in one object, with a mutex guarding each read and write
 * so that threads can share it.
 */
#include "audio/audio_session.h"

namespace zanvio {

AudioSession& AudioSession::sharedInstance() {
    // Built on the first call; the language makes that initialisation happen once even when
    // threads race.
    static AudioSession session;
    return session;
}

bool AudioSession::setCategory(Category category, unsigned options, std::string* /*error*/) {
    std::lock_guard lock(mutex_);
    category_ = category;
    options_ = options;
    return true;
}

bool AudioSession::setActive(bool active, std::string* /*error*/) {
    std::lock_guard lock(mutex_);
    active_ = active;
    return true;
}

AudioSession::Category AudioSession::category() const {
    std::lock_guard lock(mutex_);
    return category_;
}

unsigned AudioSession::options() const {
    std::lock_guard lock(mutex_);
    return options_;
}

bool AudioSession::isActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

}  // namespace zanvio
