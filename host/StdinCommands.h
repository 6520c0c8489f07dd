#pragma once
// Commands typed on standard input, one a line, read without blocking once per frame.
#include <string>
#include <vector>

class StdinCommands {
public:
    // The complete lines that arrived since the last call (blank lines dropped, ends trimmed).
    // Nothing more once standard input has ended.
    std::vector<std::string> poll();

private:
    std::string m_pending;
    bool m_closed = false;
};
