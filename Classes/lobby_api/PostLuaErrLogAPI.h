#pragma once
// Uploads the scripts' saved error log to the lobby server. When the request was made from the saved
// file, the file is removed only once the server took the upload (HTTP 200), so a failed upload is
// tried again at the next launch.
#include <string>

#include "base/Create.h"
#include "network/BaseNetworkRequest.h"

class PostLuaErrLogAPI : public BaseNetworkRequest {
public:
    [[nodiscard]] static PostLuaErrLogAPI* create(ZQHTTPRequestDelegate* delegate, const std::string& errLog);
    // The upload of the log saved at `path`; null (nothing to send) when the file is missing or empty.
    [[nodiscard]] static PostLuaErrLogAPI* createFromFile(ZQHTTPRequestDelegate* delegate,
                                                          const std::string& path);

    // The form field "log": {"appVer":622,"device":1,"errLog":...,"uid":...} on one line, then "\n".
    static std::string logBody(const std::string& errLog);

    void requestFinished(ZQHTTPRequest* request) override;

protected:
    friend class eng::Creation;
    PostLuaErrLogAPI() = default;

private:
    std::string m_savedFile;
};
