// One whole command line, as main() runs it: the command found by name, its object or its one
// error line. Apart from main() so the fuzz target runs exactly what a user runs.
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "cli.h"

namespace cli {

namespace {

// "a, b, c": the command names for the unknown/missing command message.
std::string commandNames() {
    std::string names;
    for (const Command& c : commands()) names += (names.empty() ? "" : ", ") + std::string(c.name);
    return names;
}

}  // namespace

int runCommandLine(const std::vector<std::string>& args, std::string& out, std::string& err) {
    out.clear();
    err.clear();
    try {
        if (args.empty()) throw CliError("missing subcommand (one of: " + commandNames() + ")");
        const std::string& name = args[0];
        const Command* command = nullptr;
        for (const Command& c : commands())
            if (name == c.name) command = &c;
        if (!command)
            throw CliError("unknown subcommand '" + name + "' (one of: " + commandNames() + ")");
        JsonWriter json;
        try {
            command->run(std::vector<std::string>(args.begin() + 1, args.end()), json);
        } catch (const CliError& e) {
            throw CliError(std::string(e.what()) + " (usage: " + command->usage + ")");
        }
        out = json.text() + "\n";
        return json.exitStatus();
    } catch (const CliError& e) {
        err = std::string("orvanta-cli: ") + e.what() + "\n";
    } catch (const std::bad_alloc&) {
        err = "orvanta-cli: not enough memory for this command\n";
    } catch (const std::exception& e) {
        err = "orvanta-cli: failed: " + oneLine(e.what()) + "\n";
    }
    return 2;
}

}  // namespace cli
