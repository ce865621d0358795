#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "base/geometry.h"

namespace zanvio {

// An RGBA8 texture with a framebuffer object to render into it. Linear filtering, clamp to edge.
// A frame made only to be sampled (a still picture) gets its framebuffer object when first
// activated: a filter that copies its input hands such a frame on to targets that read it back.
// Created, used and destroyed on the processing queue.
class Framebuffer {
public:
    explicit Framebuffer(ImageSize size, bool renderable = true);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    ImageSize size() const { return size_; }
    unsigned texture() const { return texture_; }

    // Makes this the render target with a viewport of its size.
    void activate();
    // Replaces the whole picture with tightly packed RGBA rows.
    void upload(const uint8_t* rgba);
    // Reads the whole picture as tightly packed RGBA rows (row 0 first).
    void readPixels(uint8_t* rgba);
    // Copies the whole picture into a frame of the same size, which becomes the render target: a
    // plain copy of the bytes, not a draw.
    void copyInto(Framebuffer& target);

private:
    void attach();

    ImageSize size_;
    unsigned texture_ = 0;      // GLuint names
    unsigned framebuffer_ = 0;
};

using FramebufferPtr = std::shared_ptr<Framebuffer>;

// Reuses framebuffers of equal size: a frame returns to the cache when its last holder lets go.
class FramebufferCache {
public:
    static FramebufferCache& shared();

    FramebufferPtr fetch(ImageSize size);
    void purge();

private:
    struct Key {
        int width;
        int height;
        auto operator<=>(const Key&) const = default;
    };
    std::mutex mutex_;
    std::map<Key, std::vector<std::unique_ptr<Framebuffer>>> idle_;
};

}  // namespace zanvio
