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

// Fail and leave: when `cond` holds, the same two lines as a failed ENG_ASSERT, then the calling
// function returns `result` (ENG_FAIL_IF_VOID returns nothing).
#define ENG_FAIL_IF(cond, message, result)                                \
    do {                                                                  \
        if (cond) {                                                       \
            ::eng::assertFailed((message), __FILE__, __func__, __LINE__); \
            return result;                                                \
        }                                                                 \
    } while (0)

#define ENG_FAIL_IF_VOID(cond, message)                                   \
    do {                                                                  \
        if (cond) {                                                       \
            ::eng::assertFailed((message), __FILE__, __func__, __LINE__); \
            return;                                                       \
        }                                                                 \
    } while (0)
