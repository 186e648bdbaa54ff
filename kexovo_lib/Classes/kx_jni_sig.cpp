#include "kx_jni_sig.h"

#include <string>
#include <vector>

namespace {

constexpr char kTypeLetters[] = "NZBCSIJFDLV";

// Keeps the index into kTypeLetters in bounds: only items with types 1 to 10 are counted, and only
// counted items are written.
bool isItem(int type) { return type >= KX_JAVA_BOOLEAN && type <= KX_JAVA_VOID; }

void appendItem(std::string& out, const _JAVA_SIG& item) {
    int depth = item.arrayDepth < 0                      ? 0
                : item.arrayDepth > kKXJavaMaxArrayDepth ? kKXJavaMaxArrayDepth
                                                         : item.arrayDepth;
    out.append(static_cast<size_t>(depth), '[');
    out += kTypeLetters[item.type];
    if (item.type != KX_JAVA_OBJECT) return;
    for (const char* c = item.className ? item.className : ""; *c; ++c) out += *c == '.' ? '/' : *c;
    out += ';';
}

}  // namespace

const char* jni_get_sig(const _JAVA_SIG* items) {
    thread_local std::string text;
    text.clear();
    size_t n = 0;
    while (items && isItem(items[n].type)) ++n;
    // The text lives on for the caller until this thread's next call (the analyzer cannot see
    // through the thread-local).
    if (n == 0) return text.c_str();  // NOLINT(clang-analyzer-cplusplus.InnerPointer)
    text += '(';
    for (size_t i = 0; i + 1 < n; ++i) appendItem(text, items[i]);
    text += ')';
    appendItem(text, items[n - 1]);
    return text.c_str();  // NOLINT(clang-analyzer-cplusplus.InnerPointer)
}

const char* jni_get_sig_va_list(int n, va_list list) {
    std::vector<_JAVA_SIG> items;
    for (int i = 0; i < n; ++i) {
        _JAVA_SIG item;
        // Each triple must be passed whole, with a class pointer (null will do) even for primitive
        // types, or the reads that follow go out of step.
        item.type = va_arg(list, int);
        item.arrayDepth = va_arg(list, int);
        item.className = va_arg(list, const char*);
        items.push_back(item);
    }
    // The builder stops only at a type outside 1 to 10, so the list must end with one. With n of 0
    // or less this is the sole item and the text is empty.
    items.push_back({KX_JAVA_END, 0, nullptr});
    return jni_get_sig(items.data());
}

const char* jni_get_sig_args(int n, ...) {
    va_list list;
    va_start(list, n);
    const char* text = jni_get_sig_va_list(n, list);
    va_end(list);
    return text;
}
