/*
 * Creates an OpenGL ES 2 context with a pbuffer to draw into, so that GL code can run without a
 * window. create() checks the size, opens the shared display on first use, then picks a
 * configuration, makes the context and the pbuffer, and binds both to the calling thread. Handles
 * are stored in the half-built surface as they are made, so an early return lets the destructor
 * release what exists by then. Later calls reuse the display.
 */
#include "glint/offscreen_surface.h"

#include "gl_api.h"
#include "glint/log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace glint {
namespace {

// The display is shared and stays initialised for the life of the process: eglTerminate would
// end it for every user, and unloading the driver in the middle of a run costs the next surface
// its start-up again (and leaves leak reports without the driver's names in them).
EGLDisplay gDisplay = EGL_NO_DISPLAY;

// Extension lists are separated by spaces, so list and name are both padded with one; without
// that, "EGL_EXT_platform" would match inside "EGL_EXT_platform_device". A null list, which
// eglQueryString gives where client extensions are unsupported, counts as empty.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

// Returns the first display that initialises: the surfaceless platform, then up to four devices,
// then the default. A display that exists but does not initialise adds a phrase to why; one that
// is absent adds nothing, so why can be empty on failure.
EGLDisplay openDisplay(std::string& why) {
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    auto tryDisplay = [&](EGLDisplay d, const char* what) -> EGLDisplay {
        if (d == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
        EGLint major = 0, minor = 0;
        if (eglInitialize(d, &major, &minor)) return d;
        why += std::string(what) + " did not initialise; ";
        return EGL_NO_DISPLAY;
    };
    if (getPlatformDisplay && hasExtension(client, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay d = tryDisplay(
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr),
            "the surfaceless platform");
        if (d != EGL_NO_DISPLAY) return d;
    }
    auto queryDevices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    if (getPlatformDisplay && queryDevices && hasExtension(client, "EGL_EXT_platform_device")) {
        EGLDeviceEXT devices[4];
        EGLint count = 0;
        if (queryDevices(4, devices, &count)) {
            for (EGLint i = 0; i < count; ++i) {
                EGLDisplay d =
                    tryDisplay(getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr),
                               "a device display");
                if (d != EGL_NO_DISPLAY) return d;
            }
        }
    }
    return tryDisplay(eglGetDisplay(EGL_DEFAULT_DISPLAY), "the default display");
}

}  // namespace

std::unique_ptr<OffscreenSurface> OffscreenSurface::create(int width, int height,
                                                           std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<OffscreenSurface> {
        if (error) *error = "offscreen surface: " + why;
        return nullptr;
    };
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return fail("size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is out of range");

    // A failed attempt leaves gDisplay at EGL_NO_DISPLAY, so the next create() tries again.
    if (gDisplay == EGL_NO_DISPLAY) {
        std::string why;
        gDisplay = openDisplay(why);
        if (gDisplay == EGL_NO_DISPLAY) return fail("no EGL display (" + why + ")");
    }
    std::unique_ptr<OffscreenSurface> s(new OffscreenSurface());
    s->display_ = gDisplay;
    s->width_ = width;
    s->height_ = height;

    // eglCreateContext makes a context for the API bound to this thread, so the binding has to
    // come first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("EGL has no OpenGL ES");
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // The call can succeed with no match, so the count is checked as well. The colour sizes asked
    // for are minimums.
    if (!eglChooseConfig(gDisplay, configAttribs, &config, 1, &configs) || configs < 1)
        return fail("no 8-bit RGBA pbuffer configuration");
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    s->context_ = eglCreateContext(gDisplay, config, EGL_NO_CONTEXT, contextAttribs);
    if (s->context_ == EGL_NO_CONTEXT) return fail("eglCreateContext failed");
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    s->surface_ = eglCreatePbufferSurface(gDisplay, config, surfaceAttribs);
    if (s->surface_ == EGL_NO_SURFACE) return fail("eglCreatePbufferSurface failed");
    if (!s->makeCurrent()) return fail("eglMakeCurrent failed");

    // glGetString answers only with a current context, which is why the description is built after
    // makeCurrent().
    auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(procAddress("glGetString"));
    if (getString) {
        auto text = [&](GLenum what) {
            const GLubyte* t = getString(what);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("?");
        };
        s->description_ = text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
    }
    return s;
}

// Unbinds first, because EGL puts off destroying a context or surface while it is current. The
// calling thread is left with no current context.
OffscreenSurface::~OffscreenSurface() {
    if (display_) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_) eglDestroySurface(display_, surface_);
        if (context_) eglDestroyContext(display_, context_);
    }
}

bool OffscreenSurface::makeCurrent() {
    // The one pbuffer is both draw and read surface, so a read-back sees what was drawn.
    return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

void* OffscreenSurface::procAddress(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace glint
