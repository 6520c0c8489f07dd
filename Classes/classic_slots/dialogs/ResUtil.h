#pragma once
// Files of a machine's theme folder in the downloaded art: the pay-table pages and the collection
// dialogs name them by the machine's theme word, "/" and the file name.
#include <string>

class ResUtil {
public:
    // The download root followed directly by `name`.
    static std::string getResPath(const std::string& name);

    ResUtil() = delete;
};
