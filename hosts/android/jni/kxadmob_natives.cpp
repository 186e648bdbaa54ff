// The native methods of org.glint.lib.KXAdmob and org.glint.lib.GlintRenderer, and the
// library's load hook.
#include "glint/director.h"
#include "jni_host.h"
#include "kx_jni.h"
#include "shell/AppDelegate.h"
#include "shell/kx_callback.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace {

KXJniHost g_host;
// Lives as long as the process: Android ends a game's process without unwinding it, and no
// destructor may run while the virtual machine takes the process down.
AppDelegate* g_app = nullptr;

jstring javaString(JNIEnv* env, const std::string& utf8) {
    return __kx_jni_string(env, utf8.c_str());
}

#ifdef __ANDROID__
// Framework log lines go to the Android log: priority error, tag "KXKX".
void writeToAndroidLog(const std::string& utf8) {
    __android_log_print(ANDROID_LOG_ERROR, "KXKX", "%s", utf8.c_str());
}
#endif

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) {
    kx_set_settings_callback(kx_callback);
#ifdef __ANDROID__
    kx_set_platform_log_writer(writeToAndroidLog);
#endif
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_glint_lib_KXAdmob_init(JNIEnv* env, jclass, jobject admob) {
    __kx_android_set_bridge(env, admob);
    kx_platform_set_host(&g_host);
    __kx_native_init();
}

JNIEXPORT void JNICALL Java_org_glint_lib_KXAdmob_pauseGame(JNIEnv*, jclass) {
    __kx_native_pauseGame();
}

JNIEXPORT void JNICALL Java_org_glint_lib_KXAdmob_resumeGame(JNIEnv*, jclass) {
    __kx_native_resumeGame();
}

JNIEXPORT void JNICALL Java_org_glint_lib_KXAdmob_neverRate(JNIEnv*, jclass) {
    __kx_native_neverRate();
}

JNIEXPORT jstring JNICALL Java_org_glint_lib_KXAdmob_getFlurryKey(JNIEnv* env, jclass) {
    return javaString(env, __kx_native_getFlurryKey());
}

JNIEXPORT jstring JNICALL Java_org_glint_lib_KXAdmob_getAdmobID(JNIEnv* env, jclass) {
    return javaString(env, __kx_native_getAdmobID());
}

JNIEXPORT jstring JNICALL Java_org_glint_lib_KXAdmob_getAdmobSign(JNIEnv* env, jclass) {
    return javaString(env, __kx_native_getAdmobSign());
}

JNIEXPORT jint JNICALL Java_org_glint_lib_KXAdmob_nativeIsApkUsingExtention(JNIEnv*, jclass) {
    return __kx_native_isApkUsingExtention();
}

JNIEXPORT jint JNICALL Java_org_glint_lib_KXAdmob_nativeGetExtentionVersionCode(JNIEnv*, jclass) {
    return __kx_native_getExtentionVersionCode();
}

// The first surface: the view takes its size, the application delegate is made and launched.
// Later surfaces (the same process coming back) find the game running.
JNIEXPORT void JNICALL Java_org_glint_lib_GlintRenderer_nativeInit2(JNIEnv*, jclass, jint width,
                                                                    jint height) {
    if (g_app) return;
    glint::Director::instance().view().setFrameSize(glint::Size(float(width), float(height)));
    g_app = new AppDelegate();
    g_app->didFinishLaunching();
}

}  // extern "C"
