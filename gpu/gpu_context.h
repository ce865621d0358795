#pragma once

#include <EGL/egl.h>

#include <string>

namespace zanvio {

// An OpenGL ES 3 context on EGL's surfaceless platform (any Mesa driver, llvmpipe without a GPU).
// Made current on the thread that creates it.
class GpuContext {
public:
    GpuContext();  // throws GpuError
    ~GpuContext();
    GpuContext(const GpuContext&) = delete;
    GpuContext& operator=(const GpuContext&) = delete;

    std::string renderer() const;

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};

}  // namespace zanvio
