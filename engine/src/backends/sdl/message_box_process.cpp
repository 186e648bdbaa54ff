#include "glint/backends/message_box_process.h"

#include "glint/folder_lock.h"
#include "glint/log.h"

#include <SDL.h>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

namespace glint::sdl {
namespace {

// One datagram per box keeps boxes whole without framing; the text is cut to what fits in one.
constexpr size_t kMaxPacket = 8192;

void showNative(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr);
}

// The process group of the box on screen (the box's process and whatever it started), for the
// helper's signal handler.
volatile sig_atomic_t g_boxGroup = 0;

// The helper is told to end (the game stopped it, or the game's process is gone): the box on
// screen goes with it.
void endHelper(int) {
    if (g_boxGroup > 0) ::kill(-pid_t(g_boxGroup), SIGKILL);
    _exit(0);
}

// Shows one box in a process of its own and waits for the player to close it.
void showInOwnProcess(MessageBoxProcess::ShowFunction show, const std::string& title,
                      const std::string& text) {
    const pid_t helper = getpid();
    pid_t box = fork();
    if (box < 0) return show(title, text);
    if (box == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != helper) _exit(0);
        signal(SIGTERM, SIG_DFL);
        show(title, text);
        _exit(0);
    }
    setpgid(box, box);
    g_boxGroup = box;
    while (waitpid(box, nullptr, 0) < 0 && errno == EINTR) {}
    g_boxGroup = 0;
}

[[noreturn]] void helperMain(pid_t game, int socket, MessageBoxProcess::ShowFunction show) {
    // Gone with the game, however the game ends (a kill included).
    signal(SIGTERM, endHelper);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != game) _exit(0);
    // A Ctrl-C in the terminal is meant for the game; the game ends the helper.
    signal(SIGINT, SIG_IGN);
    // The data folder is the game's: a helper that lives on must not keep it claimed.
    closeInheritedFolderLock();
    std::string packet(kMaxPacket, '\0');
    for (;;) {
        ssize_t n = recv(socket, packet.data(), packet.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        std::string box(packet.data(), size_t(n));
        size_t split = box.find('\0');
        std::string title = split == std::string::npos ? std::string() : box.substr(0, split);
        std::string text = split == std::string::npos ? box : box.substr(split + 1);
        showInOwnProcess(show, title, text);
    }
    // _exit: the parent's atexit handlers and static destructors are not ours to run.
    _exit(0);
}

}  // namespace

bool MessageBoxProcess::start(ShowFunction show) {
    if (running()) return true;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) {
        logWarning("message boxes: no socket pair (%s); boxes are only logged",
                   std::strerror(errno));
        return false;
    }
    const pid_t game = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        logWarning("message boxes: cannot fork the helper (%s); boxes are only logged",
                   std::strerror(errno));
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        helperMain(game, fds[1], show ? show : showNative);
    }
    close(fds[1]);
    socket_ = fds[0];
    child_ = pid;
    return true;
}

void MessageBoxProcess::present(const MessageBoxRecord& box) {
    if (socket_ < 0) return;
    std::string packet = box.title.substr(0, 256);
    packet.push_back('\0');
    packet += box.text;
    if (packet.size() > kMaxPacket) packet.resize(kMaxPacket);
    // MSG_NOSIGNAL: a helper that died must not take the game down with SIGPIPE.
    send(socket_, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

void MessageBoxProcess::stop() {
    if (socket_ >= 0) close(socket_);
    socket_ = -1;
    if (child_ <= 0) return;
    kill(child_, SIGTERM);
    while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {}
    child_ = -1;
}

void MessageBoxProcess::finish(double seconds) {
    // Without its socket the helper shows what is queued, then ends by itself.
    if (socket_ >= 0) close(socket_);
    socket_ = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (child_ > 0 && std::chrono::steady_clock::now() < until) {
        if (waitpid(child_, nullptr, WNOHANG) == child_) {
            child_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stop();
}

}  // namespace glint::sdl
