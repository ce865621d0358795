#pragma once

#include <type_traits>

#include "gpu/shader_filter.h"

namespace zanvio {

// One uniform of a shader filter, declared in one line: the uniform's name, its default and the
// value as last set, kept in double precision and uploaded as 32-bit floats through the filter's
// queue. The default is uploaded when the parameter is made. A conversion, when given, turns the
// stored value into the one uploaded, for uniforms that follow the filter's state (a point that
// turns with the input rotation).
template <typename Value>
class FilterParameter {
    static_assert(std::is_same_v<Value, double> || std::is_same_v<Value, Point> || std::is_same_v<Value, SizeF> ||
                      std::is_same_v<Value, Matrix3>,
                  "a uniform is a float, a 2-vector or a 3x3 matrix");

public:
    using Conversion = Value (*)(const ShaderFilter& filter, const Value& value);

    FilterParameter(ShaderFilter& filter, const char* uniformName, const Value& initial = Value{},
                    Conversion conversion = nullptr)
        : filter_(filter), location_(filter.uniformLocation(uniformName)), value_(initial), conversion_(conversion) {
        upload();
    }
    FilterParameter(const FilterParameter&) = delete;
    FilterParameter& operator=(const FilterParameter&) = delete;

    void set(const Value& value) {
        value_ = value;
        upload();
    }
    const Value& get() const { return value_; }

    // Sends the stored value again, for when what the conversion reads has changed.
    void upload() { send(conversion_ ? conversion_(filter_, value_) : value_); }

    // The uniform's location, for uploads that do not come from the stored value; -1 when the
    // shader does not declare it.
    int location() const { return location_; }

private:
    void send(const Value& value) {
        if constexpr (std::is_same_v<Value, double>) {
            filter_.setFloat(location_, static_cast<float>(value));
        } else if constexpr (std::is_same_v<Value, Point>) {
            filter_.setPoint(location_, value);
        } else if constexpr (std::is_same_v<Value, SizeF>) {
            filter_.setSize(location_, value);
        } else {
            filter_.setMatrix3(location_, value);
        }
    }

    ShaderFilter& filter_;
    const int location_;
    Value value_;
    const Conversion conversion_;
};

}  // namespace zanvio
