// The framework's host on Android: every call is a call of the KXAdmob object's Java method of
// that name (kx_jni.h keeps the rules of the crossing).
#pragma once

#include "kexovo.h"

class KXJniHost : public KXPlatformHost {
  public:
    bool callString(const char* method, const char* arg, std::string* utf8) override;
    void callVoid(const char* method, std::span<const char* const> args) override;
    bool callBoolean(const char* method) override;
};
