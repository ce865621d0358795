#pragma once

#include <stdexcept>

namespace zanvio {

// A media operation that failed; what() names the operation and the reason.
class MediaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keeps the media libraries' own console messages to fatal ones: our errors say what went wrong.
void quietMediaLibraryMessages();

}  // namespace zanvio
