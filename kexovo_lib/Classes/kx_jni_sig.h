// kexovo Java signatures: the text form of a Java method's parameter and return types, built
// from a list of items, for looking methods up through JNI. Pure text work: no JNI header is
// needed, so the desktop build and orvanta-cli check signatures without a virtual machine.
//
// An item is written as arrayDepth times "[", the type letter ("NZBCSIJFDLV" indexed by type)
// and, for objects, "L" + the class name with '.' replaced by '/' + ";". The last item is the
// return type: (9, 0, "java.lang.String") alone gives "()Ljava/lang/String;".
#pragma once

#include <cstdarg>

// Item types.
enum {
    KX_JAVA_END = 0,
    KX_JAVA_BOOLEAN = 1,
    KX_JAVA_BYTE = 2,
    KX_JAVA_CHAR = 3,
    KX_JAVA_SHORT = 4,
    KX_JAVA_INT = 5,
    KX_JAVA_LONG = 6,
    KX_JAVA_FLOAT = 7,
    KX_JAVA_DOUBLE = 8,
    KX_JAVA_OBJECT = 9,
    KX_JAVA_VOID = 10,
};

// The deepest array an item may be (JVM limit is 255; the framework's is 15).
inline constexpr int kKXJavaMaxArrayDepth = 15;

// One parameter or the return type.
struct _JAVA_SIG {
    int type;               // KX_JAVA_...; 0 ends a list (as does any type outside 1-10)
    int arrayDepth;         // clamped to 0-15
    const char* className;  // dotted, for KX_JAVA_OBJECT only (null counts as empty)
};

// The signature of the items up to the first end item. An empty list has no return type and
// gives the empty text. The text lives in a buffer of the calling thread that its next call
// overwrites.
const char* jni_get_sig(const _JAVA_SIG* items);
// The same from n (int type, int depth, const char* class) triples.
const char* jni_get_sig_va_list(int n, va_list list);
const char* jni_get_sig_args(int n, ...);
