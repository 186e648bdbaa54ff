// orvanta-configserver: the reference configuration server (config_server.h).
//   orvanta-configserver --rules FILE [--host H] [--port N] [--path P] [--halt]
// Point the game at it with the setting config_url (settings.ini in the data folder, or the
// environment variable ORVANTA_CONFIG_URL), e.g. http://127.0.0.1:8080/config.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "config_server.h"

namespace {

// A signal handler receives no context of its own, so it finds the server through this pointer.
configserver::Server* g_server = nullptr;

// Only ends the listening; the join is left to wait() on the main thread.
void onSignal(int) {
    if (g_server) g_server->interrupt();
}

const char* const kUsage =
    "usage: orvanta-configserver --rules FILE [--host H] [--port N] [--path P] [--halt]\n"
    "  answers the game's configuration post with the key=value lines of FILE\n"
    "  (read again for every answer); --halt adds the remote stop to every answer\n";

// One line on stderr and the exit code of bad arguments.
int bad(const std::string& what) {
    std::fprintf(stderr, "orvanta-configserver: %s (orvanta-configserver --help)\n", what.c_str());
    return 2;
}

}  // namespace

static int serve(int argc, char** argv) {
    configserver::Options options;
    options.port = 8080;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--halt") {
            options.halt = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg != "--rules" && arg != "--host" && arg != "--path" && arg != "--port")
            return bad("unknown option '" + arg + "'");
        if (i + 1 >= argc) return bad(arg + " needs a value");
        std::string value = argv[++i];
        if (arg == "--rules") {
            options.rulesPath = value;
        } else if (arg == "--host") {
            options.host = value;
        } else if (arg == "--path") {
            options.path = value;
        } else if (arg == "--port") {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || port < 0 || port > 65535) {
                std::fprintf(stderr, "orvanta-configserver: bad port '%s'\n", value.c_str());
                return 2;
            }
            options.port = int(port);
        }
    }
    if (options.rulesPath.empty()) return bad("--rules FILE is needed");
    if (options.path.empty() || options.path[0] != '/')
        return bad("--path must start with '/', not '" + options.path + "'");
    std::string error;
    if (!configserver::loadRules(options.rulesPath, &error)) {
        std::fprintf(stderr, "orvanta-configserver: %s\n", error.c_str());
        return 2;
    }
    configserver::Server server(options);
    if (!server.start(&error)) {
        std::fprintf(stderr, "orvanta-configserver: %s\n", error.c_str());
        return 1;
    }
    g_server = &server;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("orvanta-configserver: answering on %s\n", server.url().c_str());
    std::fflush(stdout);
    server.wait();
    return 0;
}

int main(int argc, char** argv) {
    // Memory that cannot be had is a message and an exit status, not an abort.
    try {
        return serve(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("orvanta-configserver: not enough memory to go on\n", stderr);
        return 1;
    }
}
