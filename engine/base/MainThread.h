#pragma once
#include "base/Assert.h"
// The engine is single-threaded: tree changes, reference counts and scheduler
// calls belong to the main thread. Debug builds log an assertion when a worker
// makes one of them.

namespace eng {

// Marks the calling thread as the main thread (the director does this).
void markMainThread();
bool isMainThread();

}  // namespace eng

#ifdef NDEBUG
#define ENG_CHECK_MAIN_THREAD() ((void)0)
#else
#define ENG_CHECK_MAIN_THREAD() ENG_ASSERT(::eng::isMainThread(), "called off the main thread")
#endif
