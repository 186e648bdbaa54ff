/*
 * Fills the function table by asking the context's loader for each listed entry point in turn, and
 * stops with an error at the first one it returns null for.
 */
#include "gl_api.h"

namespace glint::gl {

bool Api::load(void* (*getProc)(const char*), std::string* error) {
    if (!getProc) {
        if (error) *error = "no get-proc-address function";
        return false;
    }
#define GLINT_GL_LOAD(type, name)                             \
    name = reinterpret_cast<type>(getProc("gl" #name));       \
    if (!name) {                                              \
        if (error) *error = "the GL context has no gl" #name; \
        return false;                                         \
    }
    GLINT_GL_FUNCTIONS(GLINT_GL_LOAD)
#undef GLINT_GL_LOAD
    return true;
}

}  // namespace glint::gl
