// IMsgHandler: what CHttpServer hands a reply body to, registered under a request tag.
#pragma once

#include <string>

class IMsgHandler {
public:
    virtual ~IMsgHandler() = default;
    // body is the reply's text, or "HttpError" when the request failed.
    virtual void dealWith(const std::string& body) = 0;
    // Whether this handler calls into receiver (so a receiver going away can drop its handlers).
    virtual bool isFor(const void* receiver) const = 0;
};
