// Any address or answer text through the log masking: no crash, and a masked secret never survives.
#include <cstddef>
#include <cstdint>
#include <string>

#include "network/LogRedaction.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string url = LogRedaction::url(text);
    (void)LogRedaction::json(text);
    // Masking a masked address changes nothing more.
    if (LogRedaction::url(url) != url) __builtin_trap();
    // A token placed in the query never reaches the masked text.
    if (text.find("SECRETVALUE") == std::string::npos) {
        const std::string probe = LogRedaction::url("https://h.test/p?" + text + "&token=SECRETVALUE");
        if (probe.find("SECRETVALUE") != std::string::npos) __builtin_trap();
    }
    return 0;
}
