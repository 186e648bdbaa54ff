// orvanta-cli: the command-line face of the library. See cli.h for the contract.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli.h"
#include "glint/log.h"
#include "kexovo.h"

namespace {

// The framework's log would otherwise reach stderr, which belongs to the error line alone.
void quietLog(const std::string&) {}

// "a, b, c": the command names for the unknown/missing command message.
std::string commandNames() {
    std::string names;
    for (const cli::Command& c : cli::commands())
        names += (names.empty() ? "" : ", ") + std::string(c.name);
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace cli;
    kx_set_platform_log_writer(quietLog);
    glint::setLogSink([](glint::LogLevel, const std::string&) {});
    try {
        if (argc < 2) throw CliError("missing subcommand (one of: " + commandNames() + ")");
        std::string name = argv[1];
        const Command* command = nullptr;
        for (const Command& c : commands())
            if (name == c.name) command = &c;
        if (!command)
            throw CliError("unknown subcommand '" + name + "' (one of: " + commandNames() + ")");
        JsonWriter out;
        try {
            command->run(std::vector<std::string>(argv + 2, argv + argc), out);
        } catch (const CliError& e) {
            throw CliError(std::string(e.what()) + " (usage: " + command->usage + ")");
        }
        std::string text = out.text() + "\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const CliError& e) {
        std::fprintf(stderr, "orvanta-cli: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvanta-cli: failed: %s\n", cli::oneLine(e.what()).c_str());
    }
    return 2;
}
