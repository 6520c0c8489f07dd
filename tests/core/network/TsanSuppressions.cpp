// The loopback servers run inside cpp-httplib from Debian's compiled library, which ThreadSanitizer
// cannot see into: its function-local statics are read on a fast path the sanitizer does not know
// synchronises, so memcpy/memcmp calls made from that library between two of its own worker threads
// look like races. Only interceptor calls made from that library are ignored; races in the tests'
// route handlers and in our code are still reported.
extern "C" const char* __tsan_default_suppressions() { return "called_from_lib:libcpp-httplib.so\n"; }
