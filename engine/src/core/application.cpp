/*
 * Remembers the most recently constructed Application for current(), and forgets it only when that
 * same object is destroyed.
 */
#include "glint/application.h"

namespace glint {
namespace {

Application*& currentApp() {
    static Application* app = nullptr;
    return app;
}

}  // namespace

Application::Application() { currentApp() = this; }

Application::~Application() {
    if (currentApp() == this) currentApp() = nullptr;
}

Application* Application::current() { return currentApp(); }

}  // namespace glint
