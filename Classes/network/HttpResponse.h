#pragma once
// The answer to one HttpRequest, made on the main thread when the client hands it to the caller.
#include <string>
#include <vector>

#include "base/Ref.h"
#include "network/HttpRequest.h"

class HttpResponse : public eng::Ref {
public:
    HttpRequest* getHttpRequest() const { return m_request.get(); }
    bool isSucceed() const { return m_succeed; }
    const std::vector<char>& getResponseData() const { return m_data; }
    std::string getResponseString() const { return std::string(m_data.begin(), m_data.end()); }
    // The HTTP status, -1 when no answer arrived.
    int getResponseCode() const { return m_status; }
    const std::string& getErrorBuffer() const { return m_error; }

private:
    friend class HttpClient;
    HttpResponse(HttpRequest* request, bool succeed, std::vector<char> data, int status, std::string error);

    eng::RefPtr<HttpRequest> m_request;
    bool m_succeed = false;
    std::vector<char> m_data;
    int m_status = -1;
    std::string m_error;
};
