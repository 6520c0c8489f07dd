#pragma once
// A modal message with a title. Nothing is drawn on this machine: each message
// is logged and kept so tests can read what the player would have seen.
#include <string>
#include <vector>

namespace eng {

struct MessageBoxRecord {
    std::string text;
    std::string title;
};

void messageBox(const std::string& text, const std::string& title);

// Messages shown so far, oldest first.
std::vector<MessageBoxRecord> shownMessageBoxes();
void clearMessageBoxes();

}  // namespace eng
