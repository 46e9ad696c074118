#pragma once
// Web requests that never hold up a frame: a GET runs on a worker thread, and its reply is handed
// over on the main thread once per frame (after the component Updates), so game code only ever
// sees a request change while it is not looking. Plain http and https only, no redirects (a reply
// cannot send the request to another host), a timeout and a cap on the reply's size. The reply
// is text for the caller to compare, never something to run.
#include <memory>
#include <string>

struct WebRequestOptions {
    float timeoutSeconds = 10;       // whole request, connection included
    size_t maxReplyBytes = 64 * 1024;  // a longer reply fails the request
};

class WebRequest {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    /// Starts a GET of `url` (http:// or https:// only); the request fails at once otherwise.
    /// Needs a world: the reply arrives through its frame loop.
    static std::shared_ptr<WebRequest> Get(const std::string& url, const WebRequestOptions& options = {});

    bool isDone() const { return result != Result::InProgress; }
    /// No reply: refused, unreachable, timed out, not an address this facility serves.
    bool isNetworkError() const { return result == Result::ConnectionError; }
    /// A reply with an error status (400 and above).
    bool isHttpError() const { return result == Result::ProtocolError; }
    /// The reply was larger than allowed.
    bool isDataError() const { return result == Result::DataProcessingError; }

    Result result = Result::InProgress;
    long responseCode = 0;
    std::string text;   // the body of a successful reply
    std::string error;  // what went wrong, for the log
    std::string url;
};
