// Runs the real orvanta-cli binary and captures what it printed. Linking support_cli also
// builds orvanta-cli first.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"

using CliRun = ChildRun;

CliRun runCli(const std::vector<std::string>& args);

// Checks the bad-input contract for each argument list: exit status 2, nothing on stdout, and
// exactly one line starting "orvanta-cli: " on stderr.
void expectBadInput(const std::vector<std::vector<std::string>>& cases);

// The text of one value of a JSON object printed by the tool, as it stands (strings keep their
// quotes, arrays and objects their brackets); "" when the key is absent.
std::string jsonField(const std::string& json, const std::string& key);
