/*
 * Gives the renderer's loader functions that write down their name and arguments and draw nothing.
 * procAddress looks first in a table of handwritten functions, those whose answer the renderer
 * needs, then among stubs generated from the renderer's own list of entry points. Both kinds go
 * through record(), which appends to the calls of the one recorder, so that vector keeps the order
 * in which the renderer called. Object names of all kinds come from one counter that is not set
 * back between tests.
 */
#include "recording_gl.h"

#include "gl_api.h"  // the renderer's own list of the entry points it loads

#include <cstring>
#include <type_traits>

namespace glint::test {
namespace {

template <typename T>
int64_t asInt(T v) {
    if constexpr (std::is_pointer_v<T>) return int64_t(reinterpret_cast<intptr_t>(v));
    else return int64_t(v);
}

template <typename... A>
void record(const char* name, A... a) {
    RecordingGL::instance().calls.push_back({name, {asInt(a)...}});
}

// Every entry point records itself and answers zero (no error, nothing to report).
template <typename F, const char* Name>
struct Stub;
// Takes the entry's function pointer type apart so that call() has exactly its signature. The name
// is a template argument because a plain function pointer has no room for state.
template <typename R, typename... A, const char* Name>
struct Stub<R (*)(A...), Name> {
    static R call(A... a) {
        record(Name, a...);
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

// A string literal cannot be a template argument, but an array with static storage can, hence one
// named array per entry.
#define GLINT_GL_NAME(type, name) constexpr char kName##name[] = #name;
GLINT_GL_FUNCTIONS(GLINT_GL_NAME)
#undef GLINT_GL_NAME

// Those that must answer something for the renderer to set itself up.
GLuint gNextName = 1;

// glGen*: the next names, in order.
template <const char* Name>
void genNames(GLsizei n, GLuint* names) {
    // Records the count, not the address. With the counter fresh, a request for two names writes 1
    // and 2; it starts at 1 since GL reads 0 as no object.
    record(Name, n);
    for (GLsizei i = 0; i < n; ++i) names[i] = gNextName++;
}
GLuint createShader(GLenum type) {
    record("CreateShader", type);
    return gNextName++;
}
GLuint createProgram() {
    record("CreateProgram");
    return gNextName++;
}
const GLubyte* getString(GLenum what) {
    record("GetString", what);
    return reinterpret_cast<const GLubyte*>(what == GL_VERSION ? "OpenGL ES 2.0 recording"
                                                               : "recording");
}
void getIntegerv(GLenum pname, GLint* value) {
    record("GetIntegerv", pname);
    *value = pname == GL_MAX_TEXTURE_SIZE ? 4096 : 0;
}
void getShaderiv(GLuint shader, GLenum pname, GLint* value) {
    record("GetShaderiv", shader, pname);
    *value = 1;
}
void getProgramiv(GLuint program, GLenum pname, GLint* value) {
    record("GetProgramiv", program, pname);
    *value = 1;
}
GLenum checkFramebufferStatus(GLenum target) {
    record("CheckFramebufferStatus", target);
    return GL_FRAMEBUFFER_COMPLETE;
}

struct Special {
    const char* name;
    void* fn;
};
// Searched before the general list, which also has the glGen entries: their plain stubs would
// leave the caller's names unwritten.
const Special kSpecials[] = {
    {"glGenBuffers", reinterpret_cast<void*>(&genNames<kNameGenBuffers>)},
    {"glGenTextures", reinterpret_cast<void*>(&genNames<kNameGenTextures>)},
    {"glGenFramebuffers", reinterpret_cast<void*>(&genNames<kNameGenFramebuffers>)},
    {"glGenRenderbuffers", reinterpret_cast<void*>(&genNames<kNameGenRenderbuffers>)},
    {"glCreateShader", reinterpret_cast<void*>(&createShader)},
    {"glCreateProgram", reinterpret_cast<void*>(&createProgram)},
    {"glGetString", reinterpret_cast<void*>(&getString)},
    {"glGetIntegerv", reinterpret_cast<void*>(&getIntegerv)},
    {"glGetShaderiv", reinterpret_cast<void*>(&getShaderiv)},
    {"glGetProgramiv", reinterpret_cast<void*>(&getProgramiv)},
    {"glCheckFramebufferStatus", reinterpret_cast<void*>(&checkFramebufferStatus)},
};

}  // namespace

RecordingGL& RecordingGL::instance() {
    static RecordingGL gl;
    return gl;
}

void* RecordingGL::procAddress(const char* name) {
    for (const Special& s : kSpecials)
        if (std::strcmp(s.name, name) == 0) return s.fn;
// Expands to one comparison per entry, with "gl" put back before the name.
#define GLINT_GL_STUB(type, fn)           \
    if (std::strcmp(name, "gl" #fn) == 0) \
        return reinterpret_cast<void*>(&Stub<type, kName##fn>::call);
    GLINT_GL_FUNCTIONS(GLINT_GL_STUB)
#undef GLINT_GL_STUB
    return nullptr;
}

std::vector<GLCall> RecordingGL::named(std::string_view name) const {
    std::vector<GLCall> out;
    for (const GLCall& c : calls)
        if (c.name == name) out.push_back(c);
    return out;
}

}  // namespace glint::test
