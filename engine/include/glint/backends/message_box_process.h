// Shows message boxes in a helper process so that the game's frame loop never waits for the
// player to press OK.
//
// A native box blocks the thread that shows it, and a thread cannot be stopped while its box is
// open, which would hold up a clean shutdown. The helper is forked at start-up, before any
// other thread exists, and reads boxes from a socket; each box is shown by a process of its own
// (in a process group of its own, with whatever the native box starts beside it).
//
// Nothing of it outlives the game: the helper ends when the game's process does, however it
// ends (the system signals it when its parent dies), and takes the box on screen with it; it
// holds none of the game's files (the data folder's lock among them). At a normal end the game
// stops it at once; at an end that a box explains (a failure), the game first lets the player
// read the boxes still queued, for a bounded time (finish).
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
    // Ends the helper and the box it shows now, and waits for it to be gone.
    void stop();
    // Lets the helper show what is still queued and waits until the player has closed it all,
    // at most `seconds`; then stop().
    void finish(double seconds);
    bool running() const { return child_ > 0; }
    // The helper's process id while running, else -1.
    pid_t helperPid() const { return child_; }

  private:
    int socket_ = -1;
    pid_t child_ = -1;
};

}  // namespace glint::sdl
