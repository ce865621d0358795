/*
 * Wraps a GL texture and its framebuffer object, and recycles such frames by size. The cache hands
 * out shared pointers whose deleter puts the frame back on the idle list instead of deleting it; a
 * frame is destroyed once it leaves the cache's ownership for good, as in a purge. Rendering,
 * reading and copying all go through activate(), which changes the current render target.
 */
#include "gpu/framebuffer.h"

#include <GLES3/gl3.h>

#include "gpu/processing_queue.h"

namespace zanvio {

Framebuffer::Framebuffer(ImageSize size, bool renderable) : size_(size) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The null pointer allocates storage without filling it, so the contents are undefined until
    // drawn or uploaded.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (renderable) {
        attach();
    }
}

void Framebuffer::attach() {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw GpuError("cannot render into a frame of this size");
    }
}

Framebuffer::~Framebuffer() {
    // The GL names are captured by value because the object is gone by the time the task runs.
    ProcessingQueue::shared().runAsync([texture = texture_, framebuffer = framebuffer_] {
        if (framebuffer) {
            glDeleteFramebuffers(1, &framebuffer);
        }
        glDeleteTextures(1, &texture);
    });
}

void Framebuffer::activate() {
    if (!framebuffer_) {
        attach();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_.width, size_.height);
}

void Framebuffer::upload(const uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size_.width, size_.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// Leaves this frame bound as the render target.
void Framebuffer::readPixels(uint8_t* rgba) {
    activate();
    glReadPixels(0, 0, size_.width, size_.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void Framebuffer::copyInto(Framebuffer& target) {
    // Activating the source first makes sure it has a framebuffer object. Activating the target
    // then binds it for both drawing and reading, so the source has to be bound again for reading
    // alone.
    activate();
    target.activate();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(0, 0, size_.width, size_.height, 0, 0, size_.width, size_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Points reading back at the target, so both bindings agree again.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer_);
}

FramebufferCache& FramebufferCache::shared() {
    // Never destroyed: idle frames may be returned during exit.
    static auto* cache = new FramebufferCache();
    return *cache;
}

// A reused frame still holds its previous picture, so callers must overwrite whatever they go on
// to read. The lock covers the idle list but not the creation of a new frame.
FramebufferPtr FramebufferCache::fetch(ImageSize size) {
    std::unique_ptr<Framebuffer> framebuffer;
    {
        std::lock_guard lock(mutex_);
        auto& idle = idle_[Key{size.width, size.height}];
        if (!idle.empty()) {
            framebuffer = std::move(idle.back());
            idle.pop_back();
        }
    }
    if (!framebuffer) {
        framebuffer = std::make_unique<Framebuffer>(size);
    }
    return FramebufferPtr(framebuffer.release(), [this](Framebuffer* returned) {
        std::lock_guard lock(mutex_);
        idle_[Key{returned->size().width, returned->size().height}].emplace_back(returned);
    });
}

// Frames still held elsewhere are untouched and join the idle list when released.
void FramebufferCache::purge() {
    std::lock_guard lock(mutex_);
    idle_.clear();
}

}  // namespace zanvio
