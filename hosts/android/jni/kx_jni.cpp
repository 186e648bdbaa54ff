/*
 * Holds the virtual machine and a global reference to the KXAdmob object, and wraps the JNI steps
 * that the other native code shares. Java hands both over through __kx_android_set_bridge; later
 * calls read them back under the same mutex. Method lookups end in the jobject form of
 * jni_get_methodID, and lookups and calls pass through __kx_jni_exception, so that a failed one
 * leaves nothing pending for the next JNI call.
 */
#include "kx_jni.h"

#include <cstdarg>
#include <mutex>
#include <vector>

#include "kexovo.h"

namespace {

std::mutex g_mutex;
JavaVM* g_vm = nullptr;
jobject g_admob = nullptr;

// Uses the caller's environment and object, not the stored ones, so no thread is attached here.
jobject callRawString(JNIEnv* env, jobject admob, const char* name) {
    if (!env || !admob) return nullptr;
    jmethodID method = jni_get_methodID(env, admob, name, false, "()Ljava/lang/String;");
    if (!method) return nullptr;
    jobject answer = env->CallObjectMethod(admob, method);
    if (__kx_jni_exception(env, name)) return nullptr;
    return answer;
}

}  // namespace

JavaVM* kx_android_get_javaVM() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_vm;
}

jobject kx_android_get_kxadmob() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_admob;
}

void __kx_android_set_bridge(JNIEnv* env, jobject admob) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    // The argument is a local reference that ends with the native call, so a global one is kept.
    // It is made before the old one is deleted, which keeps the object referenced throughout when
    // the same one is set again. A null admob stores null, and later calls stop at their null
    // check.
    jobject global = admob ? env->NewGlobalRef(admob) : nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_admob) env->DeleteGlobalRef(g_admob);
    g_vm = vm;
    g_admob = global;
}

JNIEnv* __kx_android_env() {
    JavaVM* vm = kx_android_get_javaVM();
    if (!vm) return nullptr;
    void* env = nullptr;
    // Succeeds on a thread that is already attached; only other threads go on to the attach below.
    if (vm->GetEnv(&env, JNI_VERSION_1_4) == JNI_OK) return static_cast<JNIEnv*>(env);
#ifdef __ANDROID__
    // The NDK declares AttachCurrentThread with a JNIEnv** and the JDK with a void**, hence the
    // two branches.
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(&attached, nullptr) != JNI_OK) return nullptr;
#else
    void* attached = nullptr;
    if (vm->AttachCurrentThread(&attached, nullptr) != JNI_OK) return nullptr;
#endif
    return static_cast<JNIEnv*>(attached);
}

bool __kx_jni_exception(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    // Most JNI functions must not be called while an exception is pending, so it is cleared before
    // control goes back to the caller.
    env->ExceptionClear();
    __KXLOG(__FILE__, __LINE__)("KXAdmob.%s threw; the call answers nothing", what);
    return true;
}

jmethodID jni_get_methodID(JNIEnv* env, jobject target, const char* name, bool isStatic,
                           const char* signature) {
    if (!env || !target || !name || !signature) return nullptr;
    jclass classClass = env->FindClass("java/lang/Class");
    // A jclass is itself a jobject, so an instance test against java.lang.Class tells the two
    // kinds of target apart.
    const bool isClass = classClass && env->IsInstanceOf(target, classClass);
    if (classClass) env->DeleteLocalRef(classClass);
    jclass cls = isClass ? static_cast<jclass>(target) : env->GetObjectClass(target);
    jmethodID method = isStatic ? env->GetStaticMethodID(cls, name, signature)
                                : env->GetMethodID(cls, name, signature);
    // When target is the class, cls is the caller's own reference and must survive. Deleting a
    // local reference is allowed while the lookup's exception is still pending.
    if (!isClass) env->DeleteLocalRef(cls);
    if (__kx_jni_exception(env, name)) return nullptr;
    return method;
}

jmethodID jni_get_methodID(JNIEnv* env, const char* className, const char* name, bool isStatic,
                           const char* signature) {
    if (!env || !className) return nullptr;
    // FindClass wants slashes: java.lang.String becomes java/lang/String.
    std::string slashed = className;
    for (char& c : slashed)
        if (c == '.') c = '/';
    jclass cls = env->FindClass(slashed.c_str());
    if (__kx_jni_exception(env, className) || !cls) return nullptr;
    jmethodID method = jni_get_methodID(env, cls, name, isStatic, signature);
    // The method id does not depend on this reference; it stays valid while the class is loaded.
    env->DeleteLocalRef(cls);
    return method;
}

jmethodID jni_get_methodID_args(JNIEnv* env, jobject target, const char* name, bool isStatic, int n,
                                ...) {
    va_list list;
    va_start(list, n);
    // The argument list has no end mark, so n must equal the number of triples passed.
    const std::string signature = jni_get_sig_va_list(n, list);
    va_end(list);
    return jni_get_methodID(env, target, name, isStatic, signature.c_str());
}

jstring __kx_jni_string(JNIEnv* env, const char* utf8) {
    if (!utf8) return nullptr;
    const std::wstring wide = kx_utf8_to_wchar(utf8);
    // wchar_t may be wider than the 16-bit jchar (it is 32 bits on Android), so the units are
    // copied one by one; the buffer cannot be cast.
    std::vector<jchar> units(wide.begin(), wide.end());
    return env->NewString(units.data(), jsize(units.size()));
}

std::string __kx_jni_utf8(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    const jsize n = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(n));
    // Copies into our own buffer, so there is no pinned string to release afterwards.
    env->GetStringRegion(text, 0, n, units.data());
    return kx_wchar_to_utf8(std::wstring(units.begin(), units.end()));
}

jobject __kx_platform_call_kxadmob_object(const char* name, const char* className) {
    JNIEnv* env = __kx_android_env();
    jobject admob = kx_android_get_kxadmob();
    if (!env || !admob) return nullptr;
    jmethodID method =
        jni_get_methodID_args(env, admob, name, false, 1, KX_JAVA_OBJECT, 0, className);
    if (!method) return nullptr;
    jobject answer = env->CallObjectMethod(admob, method);
    if (__kx_jni_exception(env, name)) return nullptr;
    return answer;
}

// These wrappers differ only in the Java method name they pass to callRawString.
jobject kxadmob__getAppID(JNIEnv* env, jobject a) { return callRawString(env, a, "getAppID"); }
jobject kxadmob_getDeviceID(JNIEnv* env, jobject a) { return callRawString(env, a, "getDeviceID"); }
jobject kxadmob_getAppVersionName(JNIEnv* env, jobject a) {
    return callRawString(env, a, "getAppVersionName");
}
jobject kxadmob_getAppTitle(JNIEnv* env, jobject a) { return callRawString(env, a, "getAppTitle"); }
jobject kxadmob_getAndroidOSType(JNIEnv* env, jobject a) {
    return callRawString(env, a, "getAndroidOSType");
}
jobject kxadmob_getAndroidOSVersion(JNIEnv* env, jobject a) {
    return callRawString(env, a, "getAndroidOSVersion");
}
jobject kxadmob_getAndroidModelType(JNIEnv* env, jobject a) {
    return callRawString(env, a, "getAndroidModelType");
}
jobject kxadmob_getExeFile(JNIEnv* env, jobject a) { return callRawString(env, a, "getExeFile"); }
