/*
 * Logs each message box, keeps the latest ones in a bounded list and hands each to a presenter if
 * one is set. The list and the presenter share one state behind a mutex, so boxes can be shown and
 * read from different threads.
 */
#include "glint/message_box.h"

#include "glint/log.h"

#include <deque>
#include <mutex>

namespace glint {
namespace {

struct State {
    std::mutex mutex;
    std::deque<MessageBoxRecord> recorded;
    MessageBoxPresenter presenter;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void showMessageBox(const std::string& title, const std::string& text) {
    logWarning("message box \"%s\": %s", title.c_str(), text.c_str());
    MessageBoxRecord box{title, text};
    MessageBoxPresenter presenter;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        auto& recorded = state().recorded;
        recorded.push_back(box);
        while (recorded.size() > kMaxRecordedBoxes) recorded.pop_front();
        // Copied so that the call below works even if another thread replaces the presenter
        // meanwhile.
        presenter = state().presenter;
    }
    // Called outside the lock so a presenter may show a box of its own.
    if (presenter) presenter(box);
}

void setMessageBoxPresenter(MessageBoxPresenter presenter) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().presenter = std::move(presenter);
}

std::vector<MessageBoxRecord> recordedMessageBoxes() {
    std::lock_guard<std::mutex> lock(state().mutex);
    // Returns a copy, oldest first.
    return {state().recorded.begin(), state().recorded.end()};
}

void clearRecordedMessageBoxes() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().recorded.clear();
}

}  // namespace glint
