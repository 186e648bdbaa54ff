// Glint offscreen surface: an OpenGL ES context that draws into memory, so tests and tools get
// real pixels without a window or an X display.
//
// Depends on: EGL (behind this header; Mesa's surfaceless platform, then the device platform,
// then the default display).
//
// The surface is a pbuffer of a fixed pixel size; what a GL renderer draws to the screen lands
// there and reads back with Renderer::readPixels. One EGL display is shared by every surface of
// the process and kept until it exits. Main thread only.
#pragma once

#include <memory>
#include <string>

namespace glint {

class OffscreenSurface {
  public:
    // A current ES 2-compatible context over a width x height surface; null and an error text
    // when this machine has no usable EGL.
    static std::unique_ptr<OffscreenSurface> create(int width, int height,
                                                    std::string* error = nullptr);
    ~OffscreenSurface();
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Makes this surface's context current again (after another context was used).
    bool makeCurrent();
    // The context's get-proc-address function, what createGLRenderer() takes.
    static void* procAddress(const char* name);
    // The driver's description ("OpenGL ES 3.2 Mesa ... (llvmpipe ...)"), for logs.
    const std::string& description() const { return description_; }

  private:
    OffscreenSurface() = default;

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::string description_;
};

}  // namespace glint
