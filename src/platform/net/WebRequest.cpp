// libcurl backend of WebRequest: one worker thread per request (they are rare: a version check
// at start-up), the finished reply queued under a lock and moved into the request by the world's
// frame loop.
#include "platform/WebRequest.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/Engine.h"

namespace {
struct Reply {
    WebRequest::Result result = WebRequest::Result::ConnectionError;
    long responseCode = 0;
    std::string body, error;
};

// The weak pointer lets a caller drop its request while the transfer runs; the reply is then
// discarded on delivery.
struct Finished {
    std::weak_ptr<WebRequest> request;
    Reply reply;
};

// Shared between the worker threads and the frame loop; outlives both.
struct Mailbox {
    std::mutex lock;
    std::vector<Finished> finished;
};
Mailbox& Box() {
    static Mailbox* box = new Mailbox;  // never destroyed: a worker may still finish at exit
    return *box;
}

bool IsWebAddress(const std::string& url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

struct Body {
    std::string text;
    size_t cap;
    bool overflow = false;
};

// Called by curl for each piece of the reply. Returning fewer bytes than were offered makes curl
// stop, and the overflow flag tells Fetch that the size cap was the reason.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    size_t n = size * count;
    if (body->text.size() + n > body->cap) {
        body->overflow = true;
        return 0;  // aborts the transfer
    }
    body->text.append(data, n);
    return n;
}

// Runs on the worker thread and blocks until the transfer ends. It touches only its arguments and
// locals, never the request itself, so the transfer needs no lock.
Reply Fetch(const std::string& url, const WebRequestOptions& options) {
    Reply r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "curl could not start";
        return r;
    }
    Body body{{}, options.maxReplyBytes};
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed, so a 302 comes back as a Success with its own body, being below
    // 400.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its timeouts, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(options.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(options.timeoutSeconds * 1000));
    // Refuses a reply whose announced size is over the cap before reading it; Collect covers
    // replies that announce no size.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxReplyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.responseCode);
    curl_easy_cleanup(curl);
    // Tested first because an abort from Collect also yields an error code, which the next branch
    // would report as a connection error.
    if (body.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        r.result = WebRequest::Result::DataProcessingError;
        r.error = "reply larger than " + std::to_string(options.maxReplyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        r.result = WebRequest::Result::ConnectionError;
        // The buffer holds curl's detailed message when there is one; otherwise the general text
        // for the code is used.
        r.error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else if (r.responseCode >= 400) {
        r.result = WebRequest::Result::ProtocolError;
        r.error = "HTTP status " + std::to_string(r.responseCode);
    } else {
        r.result = WebRequest::Result::Success;
        r.body = std::move(body.text);
    }
    return r;
}

// Runs on the frame loop's side, so the request's fields are written without a lock. The text is
// replaced only on success; a failed request gets the error and the response code.
void Apply(WebRequest& request, Reply& reply) {
    request.responseCode = reply.responseCode;
    request.error = std::move(reply.error);
    if (reply.result == WebRequest::Result::Success) request.text = std::move(reply.body);
    request.result = reply.result;
}

// Hands finished replies to their requests once per frame.
class WebRequestSystem : public EngineSubsystem {
public:
    void Update() override {
        std::vector<Finished> done;
        {
            // The lock covers only the swap, so workers are not held up while replies are applied.
            std::lock_guard<std::mutex> hold(Box().lock);
            done.swap(Box().finished);
        }
        for (Finished& f : done)
            if (auto request = f.request.lock()) Apply(*request, f.reply);
    }
};

std::once_flag curlStarted;
}  // namespace

// Returns at once. A refused address or a missing world gives a request that has already failed;
// otherwise the result arrives in a later update of the subsystem.
std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const WebRequestOptions& options) {
    auto request = std::make_shared<WebRequest>();
    request->url = url;
    Engine* world = Engine::Current();
    if (!world || !IsWebAddress(url)) {
        request->result = Result::ConnectionError;
        request->error = world ? "not an http or https address: " + url : "no world to deliver the reply";
        return request;
    }
    world->GetSubsystem<WebRequestSystem>();
    // Global set-up must be finished before a worker uses curl, and call_once keeps it to a single
    // run even when requests start together.
    std::call_once(curlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::weak_ptr<WebRequest> weak = request;
    std::thread([weak, url, options] {
        // The transfer finishes before the lock is taken, so a slow server cannot stall the frame
        // loop.
        Reply reply = Fetch(url, options);
        std::lock_guard<std::mutex> hold(Box().lock);
        Box().finished.push_back({weak, std::move(reply)});
    }).detach();
    return request;
}
