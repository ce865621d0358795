/*
 * Opens a display, creates an OpenGL ES 3 context and makes it current without a surface, so
 * drawing has to go to framebuffer objects. The constructor works in that order and throws
 * GpuError at the first step that fails; the destructor undoes the steps in reverse. Both must run
 * on the same thread, because EGL tracks the current context per thread.
 */
#include "gpu/gpu_context.h"

#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include "gpu/processing_queue.h"

namespace zanvio {
namespace {

std::string eglErrorText(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", eglGetError());
    return std::string(what) + " (EGL error " + code + ")";
}

// The platform entry point is an extension and is looked up at run time; without it, or when it
// yields no display, the default display is used.
EGLDisplay openSurfacelessDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY) {
            return display;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

GpuContext::GpuContext() {
    display_ = openSurfacelessDisplay();
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
        throw GpuError(eglErrorText("cannot open the GPU display"));
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        throw GpuError(eglErrorText("no OpenGL ES on this GPU"));
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no match still counts as success in EGL, so the count is checked as well.
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count == 0) {
        config = nullptr;  // surfaceless contexts need no config
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) {
        eglTerminate(display_);
        throw GpuError(eglErrorText("cannot create an OpenGL ES 3 context"));
    }
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        eglDestroyContext(display_, context_);
        eglTerminate(display_);
        throw GpuError(eglErrorText("cannot make the GPU context current"));
    }
    // GL pads rows to 4 bytes by default. With 1, a row of three one-byte pixels takes 3 bytes in
    // memory, not 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

GpuContext::~GpuContext() {
    // A context that is still current is only marked for destruction, so it is released first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

std::string GpuContext::renderer() const {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return text ? text : "unknown";
}

}  // namespace zanvio
