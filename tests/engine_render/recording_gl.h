// A GL context that draws nothing and writes down what the renderer asks of it: every call by
// name with its integer arguments (pointers as addresses, floats truncated). createGLRenderer()
// takes its loader like a real context's, so tests can check the calls a frame makes (which
// stores it specifies, where blending goes off, what is drawn) without a GPU.
//
// It answers as a complete ES 2 context: shaders compile, programs link, framebuffers are
// complete, names are handed out in order, no call fails. One recorder per process; the renderer
// under test must be the only one using it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glint::test {

struct GLCall {
    std::string name;           // without the "gl" prefix, e.g. "BufferData"
    std::vector<int64_t> args;  // in order
};

class RecordingGL {
  public:
    static RecordingGL& instance();
    // The loader to hand to createGLRenderer().
    static void* procAddress(const char* name);

    // Forgets what was recorded.
    void clear() { calls.clear(); }
    // The calls named `name`, in order.
    std::vector<GLCall> named(std::string_view name) const;
    size_t count(std::string_view name) const { return named(name).size(); }

    std::vector<GLCall> calls;
};

}  // namespace glint::test
