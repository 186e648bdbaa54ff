// The command registry: each command group's file registers itself at start-up, kept in name
// order. Apart from main() so other programs (the fuzz target) can run the commands in-process.
#include <string>
#include <vector>

#include "cli.h"

namespace cli {

namespace {

std::vector<Command>& registry() {
    static std::vector<Command> list;
    return list;
}

}  // namespace

const std::vector<Command>& commands() { return registry(); }

CommandRegistrar::CommandRegistrar(Command command) {
    auto& list = registry();
    auto pos = list.begin();
    while (pos != list.end() && std::string(pos->name) < command.name) ++pos;
    list.insert(pos, command);
}

}  // namespace cli
