/*
 * Makes autoreleased request records, which the caller must retain to keep beyond the release
 * pool, and fills in their body and upload file.
 */
#include "network/HttpRequest.h"

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

// Copies the bytes; null data or a zero length empties the body.
void HttpRequest::setRequestData(const char* data, size_t length) {
    if (data && length > 0) {
        m_data.assign(data, data + length);
    } else {
        m_data.clear();
    }
}

void HttpRequest::setUploadFile(const std::string& fieldName, const std::string& path) {
    m_uploadFieldName = fieldName;
    m_uploadFilePath = path;
}
