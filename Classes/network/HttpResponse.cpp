/*
 * Builds a response by moving the body and error text in, and keeps its request alive through a
 * counted pointer.
 */
#include "network/HttpResponse.h"

#include <utility>

HttpResponse::HttpResponse(HttpRequest* request, bool succeed, std::vector<char> data, int status,
                           std::string error)
    : m_request(request),
      m_succeed(succeed),
      m_data(std::move(data)),
      m_status(status),
      m_error(std::move(error)) {}
