// Fuzz targets feed input that is bad on purpose; the warnings it earns would flood the run and
// slow it down. silenceLogs() sends the engine's and the framework's logs nowhere, once.
#pragma once

#include <string>

#include "glint/log.h"
#include "kexovo.h"

inline void silenceLogs() {
    static const bool silenced = [] {
        kx_set_platform_log_writer([](const std::string&) {});
        glint::setLogSink([](glint::LogLevel, const std::string&) {});
        return true;
    }();
    (void)silenced;
}
