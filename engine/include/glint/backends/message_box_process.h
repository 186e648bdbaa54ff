// Shows message boxes in a helper process so that the game's frame loop never waits for the
// player to press OK.
//
// A native box blocks the thread that shows it, and a thread cannot be stopped while its box is
// open, which would hold up a clean shutdown. The helper is forked at start-up, before any
// other thread exists, and reads boxes from a socket; when the game closes the socket the helper
// shows what is still queued (a box explaining why the game ended stays readable after its
// window has gone) and exits.
#pragma once

#include "glint/message_box.h"

#include <sys/types.h>
#include <string>

namespace glint::sdl {

class MessageBoxProcess {
  public:
    MessageBoxProcess() = default;
    ~MessageBoxProcess() { stop(); }
    MessageBoxProcess(const MessageBoxProcess&) = delete;
    MessageBoxProcess& operator=(const MessageBoxProcess&) = delete;

    // How the helper shows one box; the default is SDL's native message box.
    using ShowFunction = void (*)(const std::string& title, const std::string& text);

    // Forks the helper; false (after a warning) when it cannot, and boxes are then only logged.
    bool start(ShowFunction show = nullptr);
    // Queues a box without blocking; a box that does not fit in the queue is dropped. Any thread.
    void present(const MessageBoxRecord& box);
    // Lets the helper finish the queued boxes on its own; the game does not wait for it.
    void stop();
    bool running() const { return socket_ >= 0; }
    // The helper's process id while running, else -1.
    pid_t helperPid() const { return child_; }

  private:
    int socket_ = -1;
    pid_t child_ = -1;
};

}  // namespace glint::sdl
