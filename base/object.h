#pragma once

namespace zanvio {

// Root of every class that can be created by name.
class Object {
public:
    virtual ~Object() = default;
};

}  // namespace zanvio
