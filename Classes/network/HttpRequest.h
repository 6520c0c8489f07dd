#pragma once
// One request record for the game's HTTP client: built by the caller, queued by the client, answered on
// the main thread through the response operation.
#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"

class HttpClient;
class HttpResponse;

class HttpRequest : public eng::Ref {
public:
    enum Type {
        kTypeGet = 0,
        kTypePost = 1,
        kTypeUpload = 2,  // a multipart form with one file part
        kTypeUnknown = 3  // transfers nothing and answers a success with an empty body
    };
    using ResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

    static HttpRequest* create();

    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }
    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    void setRequestData(const char* data, size_t length);
    const std::vector<char>& getRequestData() const { return m_data; }
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    void setHeaders(const std::vector<std::string>& lines) { m_headers = lines; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }
    void setUploadFile(const std::string& fieldName, const std::string& path);
    const std::string& getUploadFieldName() const { return m_uploadFieldName; }
    const std::string& getUploadFilePath() const { return m_uploadFilePath; }
    // Whole seconds for a GET; 0 or less leaves the client's read time-out.
    void setTimeout(int seconds) { m_timeout = seconds; }
    int getTimeout() const { return m_timeout; }

    // The operation called on the main thread with the client and the response. The target is not
    // retained: a target that may go away keeps itself alive while its request is out.
    template <class T>
    void setResponseCallback(T* target, void (T::*operation)(HttpClient*, HttpResponse*)) {
        m_target = target;
        m_callback = target && operation
                         ? ResponseCallback([target, operation](HttpClient* c, HttpResponse* r) {
                               (target->*operation)(c, r);
                           })
                         : ResponseCallback();
    }
    eng::Ref* getTarget() const { return m_target; }
    const ResponseCallback& getCallback() const { return m_callback; }

private:
    HttpRequest() = default;

    Type m_type = kTypeUnknown;
    std::string m_url;
    std::vector<char> m_data;
    std::string m_tag;
    eng::Ref* m_target = nullptr;
    ResponseCallback m_callback;
    void* m_userData = nullptr;
    std::vector<std::string> m_headers;
    std::string m_uploadFieldName;
    std::string m_uploadFilePath;
    int m_timeout = -1;
};
