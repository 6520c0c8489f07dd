#pragma once
// The ThreadSanitizer suppressions of every test program, in one list. Two
// objects define the hook (the harness and the loopback servers), each weak
// and each answering this list, so a program gets it whichever it links.
//
// - Debian's compiled cpp-httplib, which ThreadSanitizer cannot see into: its
//   internal statics and the hand-over through the loopback socket look like
//   races.
// - The font stack under the renderer: pango starts fontconfig's set-up on a
//   thread of its own and hands it over inside uninstrumented libraries.
// The code under test is still checked in full.
#define QH_TSAN_SUPPRESSIONS      \
    "race:libcpp-httplib.so\n"    \
    "race:libfontconfig.so\n"     \
    "race:libglib-2.0.so\n"       \
    "race:libgobject-2.0.so\n"    \
    "race:libpango-1.0.so\n"      \
    "race:libpangoft2-1.0.so\n"   \
    "race:libpangocairo-1.0.so\n" \
    "race:libharfbuzz.so\n"       \
    "race:libfreetype.so\n"       \
    "race:libcairo.so\n"

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QH_TSAN_BUILD 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(QH_TSAN_BUILD)
#define QH_DEFINE_TSAN_SUPPRESSIONS                                              \
    extern "C" __attribute__((weak)) const char* __tsan_default_suppressions() { \
        return QH_TSAN_SUPPRESSIONS;                                             \
    }
#else
#define QH_DEFINE_TSAN_SUPPRESSIONS
#endif
