// Glint message box: tells the player (or the developer) something went wrong, without ever
// stopping the frame loop.
//
// Every box is logged as a warning and kept in a short record (the last kMaxRecordedBoxes) that
// headless runs and tests read. A window backend installs a presenter that shows the box without
// blocking the caller (for example by handing it to another thread or queueing it for the next
// frame); with no presenter installed the box is only logged and recorded.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace glint {

inline constexpr size_t kMaxRecordedBoxes = 256;

struct MessageBoxRecord {
    std::string title;
    std::string text;
    bool operator==(const MessageBoxRecord&) const = default;
};

// Shows a message box (UTF-8 title and text). Safe to call from any thread; returns at once.
void showMessageBox(const std::string& title, const std::string& text);

// Receives every box; must not block. nullptr removes the presenter.
using MessageBoxPresenter = std::function<void(const MessageBoxRecord&)>;
void setMessageBoxPresenter(MessageBoxPresenter presenter);

// The boxes shown so far, oldest first, and a way to start afresh.
std::vector<MessageBoxRecord> recordedMessageBoxes();
void clearRecordedMessageBoxes();

}  // namespace glint
