/*
 * Gives each test an empty directory, a controllable wall clock and a platform log kept in memory.
 * Clock and log are hooked in as plain functions with no test object, so their state is static and
 * set-up resets it each time. Tear-down unhooks them before deleting the directory.
 */
#include "services_fixture.h"

#include <unistd.h>

#include <fstream>

#include "glint/clock.h"
#include "glint/file_utils.h"
#include "glint/log.h"
#include "kexovo.h"

int64_t ServicesTest::clockNow = 0;
int64_t ServicesTest::clockStep = 0;

namespace {

// Returns the time before advancing it, so the first reading after set-up is exactly the start
// value and the second is 1000000 microseconds later.
int64_t testClock() {
    int64_t now = ServicesTest::clockNow;
    ServicesTest::clockNow += ServicesTest::clockStep;
    return now;
}

void captureLog(const std::string& line) { ServicesTest::logLines().push_back(line); }

}  // namespace

std::vector<std::string>& ServicesTest::logLines() {
    static std::vector<std::string> lines;
    return lines;
}

void ServicesTest::SetUp() {
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    dir = std::filesystem::temp_directory_path() /
          ("kx-services-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left under the same name, so the test starts with an empty directory.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    glint::FileUtils::shared().setSearchPaths({dir.string()});
    glint::FileUtils::shared().setWritablePath(dir.string());
    clockNow = 1700000000LL * 1000000;
    clockStep = 1000000;
    glint::setWallClockSource(testClock);
    glint::setLogSink([](glint::LogLevel, const std::string&) {});
    logLines().clear();
    kx_set_platform_log_writer(captureLog);
    glint::clearRecordedMessageBoxes();
    __kx_ini_reset();
    kx_set_blur_params(1.0f, 0.0f);
}

void ServicesTest::TearDown() {
    kx_set_platform_log_writer(nullptr);
    glint::setLogSink(nullptr);
    glint::setWallClockSource(nullptr);
    glint::FileUtils::shared().setSearchPaths({});
    std::filesystem::remove_all(dir);
}

std::string ServicesTest::writeFile(const std::string& name, const std::string& bytes) {
    std::filesystem::path path = dir / name;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned. A subdirectory in name must already exist.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

std::vector<std::string> ServicesTest::boxes() const {
    std::vector<std::string> out;
    for (const glint::MessageBoxRecord& box : glint::recordedMessageBoxes())
        out.push_back(box.title + "|" + box.text);
    return out;
}
