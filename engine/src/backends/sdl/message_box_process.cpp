#include "glint/backends/message_box_process.h"

#include "glint/log.h"

#include <SDL.h>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

namespace glint::sdl {
namespace {

// One datagram per box keeps boxes whole without framing; the text is cut to what fits in one.
constexpr size_t kMaxPacket = 8192;

void showNative(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr);
}

[[noreturn]] void helperMain(int socket, MessageBoxProcess::ShowFunction show) {
    std::string packet(kMaxPacket, '\0');
    for (;;) {
        ssize_t n = recv(socket, packet.data(), packet.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        std::string box(packet.data(), size_t(n));
        size_t split = box.find('\0');
        std::string title = split == std::string::npos ? std::string() : box.substr(0, split);
        std::string text = split == std::string::npos ? box : box.substr(split + 1);
        show(title, text);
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
        // A Ctrl-C in the terminal is meant for the game; the helper goes when its socket does.
        signal(SIGINT, SIG_IGN);
        helperMain(fds[1], show ? show : showNative);
    }
    close(fds[1]);
    socket_ = fds[0];
    child_ = pid;
    return true;
}

void MessageBoxProcess::present(const MessageBoxRecord& box) {
    if (!running()) return;
    std::string packet = box.title.substr(0, 256);
    packet.push_back('\0');
    packet += box.text;
    if (packet.size() > kMaxPacket) packet.resize(kMaxPacket);
    // MSG_NOSIGNAL: a helper that died must not take the game down with SIGPIPE.
    send(socket_, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

void MessageBoxProcess::stop() {
    if (!running()) return;
    close(socket_);
    socket_ = -1;
    // Reap the helper if it is already done; otherwise it finishes on its own and init adopts it.
    waitpid(child_, nullptr, WNOHANG);
    child_ = -1;
}

}  // namespace glint::sdl
