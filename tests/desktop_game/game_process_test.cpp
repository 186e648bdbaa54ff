// The desktop game as a player runs it, as real processes: two games on one data folder, the
// exit codes and one-line messages of what fails, the data folder it picks, files that are no
// files, and the message-box helpers that end with the game.
#include "child_process.h"
#include "config_server.h"
#include "glint/user_default.h"
#include "record/PageData.h"
#include "temp_dir.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using glint_test::TempDir;

const std::string kAssets = "ORVANTA_ASSET_DIR=" ORVANTA_ASSET_DIR;

std::vector<std::string> game(std::vector<std::string> args) {
    args.insert(args.begin(), ORVANTA_GAME);
    args.push_back("--allow-offscreen");
    return args;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits for a started child at most `seconds`, killing it after; its exit status (-1: killed).
int waitAtMost(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// The record stored in a data folder ("level" is the field the two games below differ in).
std::optional<PlayerRecord> storedRecord(const std::string& folder) {
    glint::UserDefault store(folder + "/" + glint::UserDefault::kFileName);
    std::string text;
    PlayerRecord r{};
    if (store.readString(PageData::kStoreKey, text) != glint::UserDefault::ReadResult::Found ||
        !PageData::decode(text, r))
        return std::nullopt;
    return r;
}

TEST(GameProcess, ASecondGameOnAFolderSaysSoAndSavesNothingOverTheFirst) {
    TempDir dir;
    const std::string data = dir.file("data");
    pid_t first = startChild(
        game({"--data-dir", data, "--level", "0", "0", "0", "42", "--bot", "--frames", "150"}),
        {kAssets}, dir.file("first.out"), dir.file("first.err"));
    ASSERT_GT(first, 0);
    // The first game owns the folder once its lock file names it.
    const std::string owner = "process " + std::to_string(first) + ",";
    for (int waited = 0; waited < 20000 && slurp(data + "/Orvanta.lock").rfind(owner, 0) != 0;
         waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(slurp(data + "/Orvanta.lock").rfind(owner, 0), 0u) << slurp(dir.file("first.err"));

    // The second plays another level, for longer: without the lock it would save last.
    ChildRun second = runChild(
        game({"--data-dir", data, "--level", "2", "0", "0", "1", "--bot", "--frames", "300"}),
        {kAssets});
    EXPECT_EQ(waitAtMost(first, 60), 0) << slurp(dir.file("first.err"));
    EXPECT_EQ(second.status, 0) << second.err;
    // Said to the player in words, and logged with the detail an engineer needs.
    EXPECT_NE(second.err.find("already running with this saved progress"), std::string::npos)
        << second.err;
    EXPECT_NE(second.err.find("is in use by another game (" + owner), std::string::npos)
        << second.err;
    std::optional<PlayerRecord> stored = storedRecord(data);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->level, 0) << "the second game saved over the first one's record";
}

TEST(GameProcess, FailuresEndWithANonZeroStatusAndOneClearLine) {
    TempDir dir;
    const std::string fifo = dir.file("shot.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(dir.file("folder"));
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> env;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"a shot into a folder",
         {"--frames", "5", "--shot", dir.file("folder")},
         {},
         1,
         "orvanta: cannot write"},
        {"a shot into no folder",
         {"--frames", "5", "--shot", dir.file("no/such/x.png")},
         {},
         1,
         "orvanta: cannot write"},
        {"a shot onto a FIFO", {"--frames", "5", "--shot", fifo}, {}, 1, "refusing to replace"},
        {"no asset pack",
         {"--frames", "5"},
         {"ORVANTA_ASSET_DIR=/nonexistent"},
         1,
         "orvanta: the asset pack is not in /nonexistent"},
        {"an advertising identifier that does not decode",
         {"--frames", "30"},
         {"ORVANTA_ADMOB_ID=not base64!"},
         1,
         "The advertising identifier in the setting admob_id is not valid"},
        {"an empty data folder name",
         {"--data-dir", ""},
         {},
         2,
         "orvanta: --data-dir needs a folder, not an empty name"},
        {"an unknown option", {"--nope"}, {}, 2, "orvanta: unknown option '--nope'"},
        {"a level out of range",
         {"--level", "200", "0", "0", "0"},
         {},
         2,
         "orvanta: --level needs LEVEL MODE VARIANT SEED within their ranges"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        if (c.args[0] != "--data-dir") args.insert(args.begin(), {"--data-dir", dir.file("data")});
        // The first entry of a name counts: the case's own before the usual ones.
        std::vector<std::string> env = c.env;
        env.push_back(kAssets);
        ChildRun run = runChild(game(args), env);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        if (c.status == 2) {
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        }
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(GameProcess, AnEmptyOrRelativeXdgDataHomeCountsAsUnset) {
    for (const char* xdg : {"", "relative/share"}) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME='") + xdg + "'");
        TempDir home;
        ChildRun run = runChild(game({"--frames", "5"}),
                                {kAssets, "HOME=" + home.path(),
                                 std::string("XDG_DATA_HOME=") + xdg, "ORVANTA_WRITABLE_DIR="});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::exists(home.file(".local/share/Orvanta/Orvanta Burst/UserDefault.sqlite")))
            << run.err;
    }
}

TEST(GameProcess, ASettingsFileThatIsNoFileNeitherHangsNorEndsTheGame) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0600); }},
        {"a sparse file of 64 GiB",
         [](const std::string& path) {
             std::ofstream(path) << "";
             fs::resize_file(path, uintmax_t(64) << 30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directories(dir.file("data"));
        c.make(dir.file("data/settings.ini"));
        pid_t pid = startChild(game({"--data-dir", dir.file("data"), "--frames", "30"}), {kAssets},
                               dir.file("out"), dir.file("err"));
        EXPECT_EQ(waitAtMost(pid, 60), 0) << slurp(dir.file("err"));
        EXPECT_NE(slurp(dir.file("out")).find("30 frames drawn"), std::string::npos);
        EXPECT_NE(slurp(dir.file("err")).find("settings: cannot read"), std::string::npos)
            << slurp(dir.file("err"));
    }
}

// ---------------------------------------------------------------------------------------------
// Message-box helpers

// The live descendants of `root`, each with its parent.
std::map<pid_t, pid_t> descendantsOf(pid_t root) {
    std::map<pid_t, pid_t> parent;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* e = readdir(proc)) {
            const pid_t pid = atoi(e->d_name);
            if (pid <= 0) continue;
            std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
            const size_t close = stat.rfind(')');
            if (close == std::string::npos || close + 4 > stat.size() || stat[close + 2] == 'Z')
                continue;
            parent[pid] = atoi(stat.c_str() + close + 4);
        }
        closedir(proc);
    }
    std::map<pid_t, pid_t> found;
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, ppid] : parent)
            if ((ppid == root || found.count(ppid)) && found.emplace(pid, ppid).second) grew = true;
    }
    return found;
}

bool anyAlive(const std::set<pid_t>& pids) {
    for (pid_t pid : pids) {
        std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
        const size_t close = stat.rfind(')');
        if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z')
            return true;
    }
    return false;
}

// A configuration server that refuses every answer (the game then tells the player in a box).
class RefusingServer {
  public:
    RefusingServer() {
        server_.Post("/config",
                     [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RefusingServer() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST(GameProcess, TheMessageBoxHelpersEndWithTheGameHoweverItEnds) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "native message boxes need a display";
    // The helper (a child of the game) shows each box in a process of its own, which waits until
    // the player closes it. On X11 SDL draws the box in that process; where it asks the desktop's
    // dialog program, zenity, this stand-in is the box the player never closes (and needs no
    // desktop).
    TempDir bin;
    const std::string zenity = bin.file("zenity");
    std::ofstream(zenity) << "#!/bin/sh\n"
                             "[ \"$1\" = --version ] && { echo 3.44.0; exit 0; }\n"
                             "sleep 100000\n";
    fs::permissions(zenity, fs::perms::owner_all);
    const std::string path = "PATH=" + bin.path() + ":" + std::getenv("PATH");
    RefusingServer server;
    for (bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "the game killed" : "the game ending by itself");
        TempDir dir;
        pid_t pid = startChild(game({"--data-dir", dir.file("data"), "--frames", "300"}),
                               {kAssets, path, "ORVANTA_CONFIG_URL=" + server.url()},
                               dir.file("out"), dir.file("err"));
        // On screen: the game has logged the box, and a process of the helper's stays up with it
        // (checked twice, a while apart: a box that failed to show ends at once).
        auto boxUp = [&] {
            if (slurp(dir.file("err")).find("message box \"") == std::string::npos) return false;
            const std::map<pid_t, pid_t> tree = descendantsOf(pid);
            for (const auto& [p, parent] : tree)
                if (parent != pid && tree.count(parent) && tree.at(parent) == pid) return true;
            return false;
        };
        bool shown = false;
        for (int waited = 0; waited < 20000 && !shown; waited += 20) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (boxUp()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                shown = boxUp();
            }
        }
        ASSERT_TRUE(shown) << slurp(dir.file("err"));
        std::set<pid_t> helpers;
        for (const auto& [p, parent] : descendantsOf(pid)) helpers.insert(p);
        EXPECT_GE(helpers.size(), 2u);
        if (killed) kill(pid, SIGKILL);
        waitAtMost(pid, 60);
        bool gone = false;
        for (int waited = 0; waited < 5000 && !gone; waited += 20) {
            gone = !anyAlive(helpers);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(gone) << "a helper or its box outlived the game";
        for (pid_t h : helpers) kill(h, SIGKILL);  // whatever a failure left behind
    }
}

}  // namespace
