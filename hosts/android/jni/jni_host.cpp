/*
 * Forwards the framework's host calls to the Java method of the given name on the stored KXAdmob
 * object. Each call fetches the thread's environment and the object, looks the method up by name
 * and signature, calls it, and clears a Java exception before the answer is used. Without an
 * environment, object or method it stops early and answers false or nothing.
 */
#include "jni_host.h"

#include <vector>

#include "kx_jni.h"

namespace {

constexpr const char* kString = "java.lang.String";

}  // namespace

bool KXJniHost::callString(const char* method, const char* arg, std::string* utf8) {
    utf8->clear();
    JNIEnv* env = __kx_android_env();
    jobject admob = kx_android_get_kxadmob();
    if (!env || !admob) return false;
    // The last triple is the return type. With arg the two triples mean (String) returning String;
    // a null arg drops the first one, so a method without parameters is looked up.
    jmethodID id =
        arg ? jni_get_methodID_args(env, admob, method, false, 2, KX_JAVA_OBJECT, 0, kString,
                                    KX_JAVA_OBJECT, 0, kString)
            : jni_get_methodID_args(env, admob, method, false, 1, KX_JAVA_OBJECT, 0, kString);
    if (!id) return false;
    jstring javaArg = __kx_jni_string(env, arg);
    jobject answer =
        arg ? env->CallObjectMethod(admob, id, javaArg) : env->CallObjectMethod(admob, id);
    if (javaArg) env->DeleteLocalRef(javaArg);
    // The exception test stands first so that it also runs, and clears, when the answer is null.
    if (__kx_jni_exception(env, method) || !answer) return false;
    *utf8 = __kx_jni_utf8(env, static_cast<jstring>(answer));
    env->DeleteLocalRef(answer);
    return true;
}

void KXJniHost::callVoid(const char* method, std::span<const char* const> args) {
    JNIEnv* env = __kx_android_env();
    jobject admob = kx_android_get_kxadmob();
    if (!env || !admob) return;
    // Parameters come first, then the return type, then the end mark: two args give String,
    // String, void, end.
    std::vector<_JAVA_SIG> items(args.size(), _JAVA_SIG{KX_JAVA_OBJECT, 0, kString});
    items.push_back({KX_JAVA_VOID, 0, nullptr});
    items.push_back({KX_JAVA_END, 0, nullptr});
    const std::string signature = jni_get_sig(items.data());
    jmethodID id = jni_get_methodID(env, admob, method, false, signature.c_str());
    if (!id) return;
    std::vector<jvalue> values(args.size());
    // A null entry stays a Java null, which the delete loop below skips.
    for (size_t i = 0; i < args.size(); ++i) values[i].l = __kx_jni_string(env, args[i]);
    env->CallVoidMethodA(admob, id, values.data());
    __kx_jni_exception(env, method);
    for (jvalue& v : values)
        if (v.l) env->DeleteLocalRef(v.l);
}

bool KXJniHost::callBoolean(const char* method) {
    JNIEnv* env = __kx_android_env();
    jobject admob = kx_android_get_kxadmob();
    if (!env || !admob) return false;
    jmethodID id = jni_get_methodID(env, admob, method, false, "()Z");
    if (!id) return false;
    const jboolean answer = env->CallBooleanMethod(admob, id);
    if (__kx_jni_exception(env, method)) return false;
    return answer == JNI_TRUE;
}
