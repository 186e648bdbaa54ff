// orvanta-cli shared pieces: the command registry, the argument parser and the JSON writer.
//
// Contract (every command): one JSON object on stdout and exit 0; on bad input one line
// "orvanta-cli: <what is wrong>" on stderr, nothing on stdout, exit 2. A command whose object
// reports a failed check (replay's hashes that differ) exits 1 with the object printed all the
// same. Commands never print:
// they fill a JsonWriter, which main() prints only after the command returned, so a failure
// half-way never leaves a partial object. A command reports bad input by throwing CliError.
//
// A command group is one source file that registers itself with ORVANTA_CLI_COMMAND; adding a
// file to this folder adds its commands, with no change elsewhere.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The text with its control characters written as escapes (\n, \r, \t, \xNN), so a message
// quoting an argument stays on one line whatever the argument holds.
std::string oneLine(std::string_view text);

// Bad input: the message becomes the "orvanta-cli: ..." line (always a single line).
class CliError : public std::runtime_error {
  public:
    explicit CliError(const std::string& what) : std::runtime_error(oneLine(what)) {}
};

// ---------------------------------------------------------------------------------------------
// JSON writer

// Streams one JSON document; commas are placed automatically. Strings are bytes: valid UTF-8
// passes through, every byte of an invalid sequence becomes U+FFFD, control characters are
// escaped. Non-finite numbers are written as null.
class JsonWriter {
  public:
    JsonWriter& beginObject() { return open('{'); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open('['); }
    JsonWriter& endArray() { return close(']'); }
    JsonWriter& key(std::string_view name);
    JsonWriter& string(std::string_view bytes);
    JsonWriter& number(int64_t v);
    JsonWriter& number(uint64_t v);
    JsonWriter& number(int v) { return number(static_cast<int64_t>(v)); }
    JsonWriter& number(unsigned v) { return number(static_cast<uint64_t>(v)); }
    // Shortest text that reads back as the same float / double.
    JsonWriter& number(float v);
    JsonWriter& number(double v);
    JsonWriter& boolean(bool v);
    JsonWriter& null();

    // key(name) followed by one value.
    template <typename T>
    JsonWriter& field(std::string_view name, const T& v) {
        key(name);
        return value(v);
    }

    const std::string& text() const { return out_; }
    // The exit status that goes with the object: 0, or 1 when the object reports a failed check.
    void setExitStatus(int status) { exitStatus_ = status; }
    int exitStatus() const { return exitStatus_; }

  private:
    JsonWriter& value(std::string_view v) { return string(v); }
    JsonWriter& value(const std::string& v) { return string(v); }
    JsonWriter& value(const char* v) { return string(v); }
    template <typename T>
    JsonWriter& value(const T& v) {
        return number(v);
    }
    void separate();
    JsonWriter& open(char bracket);
    JsonWriter& close(char bracket);

    std::string out_;
    std::vector<bool> first_;  // per open container: no element written yet
    bool afterKey_ = false;
    int exitStatus_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Arguments

// The tokens after the command name. Options ("--name") are declared with the number of values
// they take; everything else is positional. "--" ends the options.
class Args {
  public:
    Args(std::vector<std::string> tokens, const std::map<std::string, int>& options);

    // The next positional argument; CliError "missing <what>" when there is none.
    std::string next(const char* what);
    // True when another positional argument is waiting.
    bool hasNext() const { return nextPositional_ < positionals_.size(); }
    // Whether a (value-less or valued) option was given.
    bool has(const std::string& option) const { return given_.count(option) != 0; }
    // The values of an option, or nullopt when it was not given.
    std::optional<std::vector<std::string>> values(const std::string& option) const;
    std::optional<std::string> value(const std::string& option) const;
    // CliError for a positional argument nobody took.
    void finish() const;

  private:
    std::vector<std::string> positionals_;
    size_t nextPositional_ = 0;
    std::map<std::string, std::vector<std::string>> given_;
};

// Typed parsing of one argument; `what` names it in the error message.
int64_t parseInteger(const std::string& text, const char* what, int64_t min, int64_t max);
float parseFloat(const std::string& text, const char* what);
// Even-length hex of 0-9a-f in either case.
std::string parseHex(const std::string& text, const char* what);
// Lower-case hex of the bytes.
std::string toHex(std::string_view bytes);

// ---------------------------------------------------------------------------------------------
// Command registry

using CommandFn = void (*)(std::vector<std::string> tokens, JsonWriter& out);

struct Command {
    const char* name;
    const char* usage;  // one line, shown in the error for an unknown or missing command
    CommandFn run;
};

const std::vector<Command>& commands();

// Runs a whole command line (args[0] names the command) as orvanta-cli does: status 0 (or the
// 1 of a failed check) with the object and a newline in out, or status 2 with the one
// "orvanta-cli: ..." line in err.
int runCommandLine(const std::vector<std::string>& args, std::string& out, std::string& err);

struct CommandRegistrar {
    explicit CommandRegistrar(Command command);
};

#define ORVANTA_CLI_COMMAND(ident, name, usage, fn)          \
    static const ::cli::CommandRegistrar ident##_registrar { \
        ::cli::Command { name, usage, fn }                   \
    }

}  // namespace cli
