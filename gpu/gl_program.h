#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zanvio {

// A linked shader program. Programs are compiled once per pair of sources and shared.
// Used on the processing queue only.
class GlProgram {
public:
    // The shared program for these sources; a compile or link failure is logged and yields a
    // program whose isValid() is false.
    static std::shared_ptr<GlProgram> shared(const std::string& vertexSource, const std::string& fragmentSource);

    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool isValid() const { return program_ != 0; }
    void use() const;
    int attribute(const char* name) const;
    int uniform(const char* name) const;
    std::vector<std::string> activeUniformNames() const;

private:
    GlProgram(const std::string& vertexSource, const std::string& fragmentSource);
    unsigned program_ = 0;  // a GLuint
};

}  // namespace zanvio
