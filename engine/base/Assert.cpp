/*
 * Logs a failed check through log(), a null message as empty text, and returns.
 */
#include "base/Assert.h"

#include "base/Log.h"

namespace eng {

void assertFailed(const char* message, const char* file, const char* function, int line) {
    log("Assert failed: %s", message ? message : "");
    log("%s function:%s line:%d", file, function, line);
}

}  // namespace eng
