#pragma once
// The one assertion helper: a failed check on unexpected data logs two lines
// and execution goes on. It never aborts.

namespace eng {
void assertFailed(const char* message, const char* file, const char* function, int line);
}

#define ENG_ASSERT(cond, message)                                                  \
    do {                                                                           \
        if (!(cond)) ::eng::assertFailed((message), __FILE__, __func__, __LINE__); \
    } while (0)
