// orvanta-cli: the command-line face of the library. See cli.h for the contract.
#include <cstdio>
#include <string>
#include <vector>

#include "cli.h"
#include "glint/log.h"
#include "kexovo.h"

namespace {

// The framework's log would otherwise reach stderr, which belongs to the error line alone.
void quietLog(const std::string&) {}

}  // namespace

int main(int argc, char** argv) {
    kx_set_platform_log_writer(quietLog);
    glint::setLogSink([](glint::LogLevel, const std::string&) {});
    std::string out, err;
    int status = cli::runCommandLine(std::vector<std::string>(argv + 1, argv + argc), out, err);
    std::fwrite(err.data(), 1, err.size(), stderr);
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0 && status == 0) return 1;
    return status;
}
