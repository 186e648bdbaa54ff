// The JVM test's window into the game's library: native methods of
// org.orvanta.bridgetest.BridgeProbe that run framework functions (so the library calls the
// Java side) and report what the library did. Built only for the test; it links the library
// itself, so it reaches the same framework state the natives of KXAdmob change.
#include <jni.h>

#include <string>
#include <vector>

#include "glint/director.h"
#include "glint/file_utils.h"
#include "glint/image.h"
#include "glint/log.h"
#include "glint/message_box.h"
#include "glint/user_default.h"
#include "kexovo.h"
#include "kx_jni.h"

namespace {

// Lines of the framework and of the engine together, in the order they were written. setUp
// connects both sources; the log native hands the lines over and empties the list.
std::vector<std::string> g_log;

jobjectArray strings(JNIEnv* env, const std::vector<std::string>& items) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(jsize(items.size()), stringClass, nullptr);
    for (size_t i = 0; i < items.size(); ++i) {
        // The array keeps its own reference to each element, so the local one is dropped in every
        // pass. Otherwise a long list would pile up local references until the native method
        // returned.
        jstring s = __kx_jni_string(env, items[i].c_str());
        env->SetObjectArrayElement(array, jsize(i), s);
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(stringClass);
    return array;
}

std::string text(JNIEnv* env, jstring s) { return __kx_jni_utf8(env, s); }

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_orvanta_bridgetest_BridgeProbe_setUp(JNIEnv* env, jclass,
                                                                     jstring dataDir,
                                                                     jstring assetDir) {
    // Closed before the writable path changes, so that a store opened under the old path is not
    // carried into the new directory.
    glint::UserDefault::closeShared();
    glint::FileUtils::shared().setWritablePath(text(env, dataDir));
    glint::FileUtils::shared().setSearchPaths({text(env, assetDir)});
    kx_set_platform_log_writer([](const std::string& line) { g_log.push_back(line); });
    // The level is dropped; only the text of the line is kept.
    glint::setLogSink([](glint::LogLevel, const std::string& line) { g_log.push_back(line); });
}

JNIEXPORT jstring JNICALL Java_org_orvanta_bridgetest_BridgeProbe_encode(JNIEnv* env, jclass,
                                                                         jstring plain) {
    // The length passed on counts UTF-8 bytes, not characters: a single é is encoded as 2 bytes.
    const std::string bytes = text(env, plain);
    return __kx_jni_string(env, kxBase64Encode(bytes.data(), int(bytes.size())).c_str());
}

JNIEXPORT jobjectArray JNICALL Java_org_orvanta_bridgetest_BridgeProbe_facts(JNIEnv* env, jclass) {
    std::vector<std::string> items;
    // The values are GBK text and are converted first, because strings() expects UTF-8. Each item
    // reads key=value.
    for (const auto& [key, value] : kx_manager_fields())
        items.push_back(key + "=" + kx_gbk_to_utf8(value));
    return strings(env, items);
}

JNIEXPORT jboolean JNICALL Java_org_orvanta_bridgetest_BridgeProbe_isPaused(JNIEnv*, jclass) {
    return glint::Director::instance().isPaused();
}

JNIEXPORT jboolean JNICALL Java_org_orvanta_bridgetest_BridgeProbe_neverRateStored(JNIEnv*,
                                                                                   jclass) {
    glint::UserDefault::closeShared();  // what is on disk, not what is in memory
    // The call to shared() has to open the store again, so a flag that was set but not written out
    // is not seen.
    return glint::UserDefault::shared().getBool(kx_rate_never_key());
}

JNIEXPORT void JNICALL Java_org_orvanta_bridgetest_BridgeProbe_confirmAd(JNIEnv* env, jclass,
                                                                         jstring title,
                                                                         jstring body, jstring url,
                                                                         jstring yes, jstring no) {
    // The temporary strings live until the end of the full call expression, so the pointers are
    // valid during the call and not after it.
    kx_platform_confirm_ad(text(env, title).c_str(), text(env, body).c_str(),
                           text(env, url).c_str(), text(env, yes).c_str(), text(env, no).c_str());
}

JNIEXPORT void JNICALL Java_org_orvanta_bridgetest_BridgeProbe_rate(JNIEnv*, jclass) {
    // Name and address come from the framework's own getters, so the Java side passes nothing in.
    kx_platform_rate(kx_get_share_game_name().c_str(), kx_get_share_url().c_str());
}

JNIEXPORT void JNICALL Java_org_orvanta_bridgetest_BridgeProbe_shareImage(JNIEnv*, jclass,
                                                                          jint width, jint height) {
    kx_share_image_utf8("ignored", glint::Image(width, height, {30, 140, 220, 255}));
}

JNIEXPORT void JNICALL Java_org_orvanta_bridgetest_BridgeProbe_moreApps(JNIEnv*, jclass) {
    kx_show_moreapps();
}

JNIEXPORT void JNICALL Java_org_orvanta_bridgetest_BridgeProbe_privacyPolicy(JNIEnv*, jclass) {
    kx_show_privacypolicy();
}

JNIEXPORT jbooleanArray JNICALL Java_org_orvanta_bridgetest_BridgeProbe_adverts(JNIEnv* env,
                                                                                jclass) {
    // Each answer, and whether the game was paused right after it (resumed again between).
    jboolean answers[8];
    bool (*calls[])() = {kx_osShowAnyAd, kx_cb_show_chartboost, kx_cb_show_admob,
                         kx_IsShowingAnyAd};
    // Call i fills slot 2 * i with its answer and slot 2 * i + 1 with the paused state:
    // kx_cb_show_admob, i = 2, fills slots 4 and 5. Without the resume, a pause caused by one call
    // would be reported for the next one too. The array size of 8 is twice the number of calls and
    // has to grow with the table.
    for (int i = 0; i < 4; ++i) {
        answers[2 * i] = calls[i]();
        answers[2 * i + 1] = glint::Director::instance().isPaused();
        glint::Director::instance().resume();
    }
    jbooleanArray array = env->NewBooleanArray(8);
    env->SetBooleanArrayRegion(array, 0, 8, answers);
    return array;
}

JNIEXPORT jstring JNICALL Java_org_orvanta_bridgetest_BridgeProbe_runFrames(JNIEnv* env, jclass,
                                                                            jint n) {
    glint::Director& director = glint::Director::instance();
    // Each step passes a fixed 1/60 second whatever the real time, so n = 60 advances the game by
    // one second.
    for (int i = 0; i < n; ++i) director.mainLoop(1.f / 60.f);
    // The cast gives null both when no scene runs and when the scene is not a KXScene; the answer
    // is then an empty string.
    auto* scene = dynamic_cast<KXScene*>(director.runningScene());
    return __kx_jni_string(env, scene ? scene->getSceneName() : "");
}

JNIEXPORT jfloatArray JNICALL Java_org_orvanta_bridgetest_BridgeProbe_frameSize(JNIEnv* env,
                                                                                jclass) {
    const glint::Size size = glint::Director::instance().frameSize();
    // Width is at index 0 and height at index 1; the Java side relies on this order.
    const jfloat values[2] = {size.width, size.height};
    jfloatArray array = env->NewFloatArray(2);
    env->SetFloatArrayRegion(array, 0, 2, values);
    return array;
}

JNIEXPORT jobjectArray JNICALL Java_org_orvanta_bridgetest_BridgeProbe_messageBoxes(JNIEnv* env,
                                                                                    jclass) {
    std::vector<std::string> items;
    for (const glint::MessageBoxRecord& box : glint::recordedMessageBoxes())
        items.push_back(box.title + "|" + box.text);
    // Cleared once the boxes are copied, so each call reports only those recorded since the last
    // one.
    glint::clearRecordedMessageBoxes();
    return strings(env, items);
}

JNIEXPORT jobjectArray JNICALL Java_org_orvanta_bridgetest_BridgeProbe_log(JNIEnv* env, jclass) {
    // The Java array is filled before the list is emptied, since it is built from the same
    // strings.
    jobjectArray array = strings(env, g_log);
    g_log.clear();
    return array;
}

JNIEXPORT void JNICALL Java_org_orvanta_bridgetest_BridgeProbe_shutDown(JNIEnv*, jclass) {
    // The director goes first, so code that runs during its shutdown still finds the store open.
    glint::Director::instance().shutdown();
    glint::UserDefault::closeShared();
}

}  // extern "C"
