// kexovo on Android: the JNI side of the platform bridge. The virtual machine and the KXAdmob
// object the host handed over, thread attachment, method lookup, and calls of KXAdmob's Java
// methods.
//
// Depends on: jni.h (the JDK's on the desktop, the NDK's on Android), the framework's Java
// signatures (kx_jni_sig.h).
//
// Rules every call here keeps:
// - The calling thread is attached to the virtual machine before use (JNI 1.4) and stays
//   attached; the engine's thread is attached once, for the life of the process.
// - Text crosses as UTF-16 (NewString, GetStringRegion), never as the JVM's modified UTF-8, so
//   any text survives and no check of the JNI layer trips over it.
// - A Java exception thrown by a called method, or a method that is missing, is logged and
//   cleared; the call then answers null, false or nothing. No exception is left pending.
// - Local references made here are deleted before returning, except the objects returned to
//   the caller (which then owns them).
#pragma once

#include <jni.h>

#include <string>

// The stored virtual machine and KXAdmob object (a global reference); null until init.
JavaVM* kx_android_get_javaVM();
jobject kx_android_get_kxadmob();
// Stores the virtual machine and a new global reference to admob (dropping an earlier one).
void __kx_android_set_bridge(JNIEnv* env, jobject admob);
// The calling thread's environment, attaching the thread when needed; null without a machine.
JNIEnv* __kx_android_env();

// A method id of target: a class, or an object (its class); static methods through the static
// lookup. Null (the exception cleared and logged) when there is no such method.
jmethodID jni_get_methodID(JNIEnv* env, jobject target, const char* name, bool isStatic,
                           const char* signature);
// The same with the class named (dotted or slashed).
jmethodID jni_get_methodID(JNIEnv* env, const char* className, const char* name, bool isStatic,
                           const char* signature);
// The same with the signature built from n (type, depth, class) triples.
jmethodID jni_get_methodID_args(JNIEnv* env, jobject target, const char* name, bool isStatic, int n,
                                ...);

// True (and the exception described, cleared and logged with what) when one is pending.
bool __kx_jni_exception(JNIEnv* env, const char* what);
// A new local Java string of UTF-8 text; null for null.
jstring __kx_jni_string(JNIEnv* env, const char* utf8);
// The UTF-8 text of a Java string (empty for null).
std::string __kx_jni_utf8(JNIEnv* env, jstring text);

// Calls KXAdmob's named method that returns an object of className; returns the local
// reference (the caller deletes it), or null.
jobject __kx_platform_call_kxadmob_object(const char* name, const char* className);

// Raw variants: the same-named ()Ljava/lang/String; method of the given object, its answer
// returned unconverted (a local reference the caller deletes).
jobject kxadmob__getAppID(JNIEnv* env, jobject admob);
jobject kxadmob_getDeviceID(JNIEnv* env, jobject admob);
jobject kxadmob_getAppVersionName(JNIEnv* env, jobject admob);
jobject kxadmob_getAppTitle(JNIEnv* env, jobject admob);
jobject kxadmob_getAndroidOSType(JNIEnv* env, jobject admob);
jobject kxadmob_getAndroidOSVersion(JNIEnv* env, jobject admob);
jobject kxadmob_getAndroidModelType(JNIEnv* env, jobject admob);
jobject kxadmob_getExeFile(JNIEnv* env, jobject admob);
