/*
 * Runs the version check and bare web requests against a small HTTP server on its own thread, so
 * no outside network is needed. The fixture points the online settings at the server, creates a
 * check with a dialog to show, and runs frames until the check reports an answer. The tests then
 * judge the dialog, the log and the request the server received; the last two call WebRequest
 * directly. Frames get a fixed step of 1/60 second, but the waits follow the real clock because
 * the reply comes from another thread.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "frontend/CheckVersion.h"
#include "frontend/OnlineSettings.h"
#include "helpers/TestWorld.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/WebRequest.h"

namespace {
// A one-request-at-a-time HTTP server on the loopback interface with a fixed reply.
class LoopbackServer {
public:
    // With NeverEnds the reply text is not used, so the tests pass an empty string.
    enum class Mode { Reply, NeverEnds };
    LoopbackServer(std::string reply, Mode mode = Mode::Reply) : reply_(std::move(reply)), mode_(mode) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, which getsockname reads back below. A fixed
        // number could clash with another process.
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, because Serve needs the listening socket. A client may connect before the
        // thread reaches accept, as the listen queue holds the connection until then.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // Set before the socket is shut down, so both loops in Serve see it once they wake. The
        // shutdown releases a thread blocked in accept, and the join keeps the members alive until
        // Serve has returned.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string lastRequest() const { return request_; }

    /// A port nothing listens on.
    static int ClosedPort() {
        // The socket is bound to get a free port number and closed without listening, so a
        // connection to that number is refused.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        return ntohs(a.sin_port);
    }

private:
    void Serve() {
        while (!stop_) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char buf[2048];
            // One read of at most 2048 bytes is kept as the request; the tests look at how it
            // begins.
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n > 0) request_.assign(buf, size_t(n));
            if (mode_ == Mode::Reply) {
                ::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            } else {
                // Headers without a length and then a trickle of body that never ends.
                std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
                ::send(c, head.data(), head.size(), MSG_NOSIGNAL);
                // Ends when the client hangs up or the server is being destroyed. MSG_NOSIGNAL
                // turns a write to a closed connection into an error return, where a SIGPIPE would
                // kill the test process.
                while (!stop_ && ::send(c, "1", 1, MSG_NOSIGNAL) == 1)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            ::close(c);
        }
    }
    std::string reply_;
    Mode mode_;
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::string request_;
    std::thread thread_;
};

// The length is counted from the body, 2 for "1\n" and 0 for an empty one, so the client knows
// where the reply ends without waiting for the connection to close.
std::string HttpReply(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

class CheckVersionTest : public WorldTest {
protected:
    // The override is shared by the whole process, so it is dropped here to keep a dead server's
    // address out of later tests.
    ~CheckVersionTest() override { OnlineSettings::Override(std::nullopt); }
    /// A version check in a world of its own, run until its request is answered (real time).
    bool DialogShownFor(const std::string& host, float timeout = 5) {
        OnlineSettings s;
        s.versionHost = host;
        OnlineSettings::Override(s);
        GameObject* dialog = GameObject::Create("UpdateDialog");
        auto* check = GameObject::Create("VersionCheck")->AddComponent<CheckVersion>();
        check->popup = dialog;
        check->timeoutSeconds = timeout;
        engine.Frame(1 / 60.0f);
        EXPECT_FALSE(dialog->activeSelf());
        // An empty host should give no answer, so that case waits out its full 200 ms. Otherwise
        // the limit of 8 seconds exceeds the default timeout of 5, leaving time for a timeout to
        // be reported as the answer.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(host.empty() ? 200 : 8000);
        while (std::chrono::steady_clock::now() < until && !check->answered()) {
            engine.Frame(1 / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Kept apart from the return value, because a hidden dialog can mean "up to date", a
        // failed request or no request at all.
        answered = check->answered();
        return dialog->activeSelf();
    }
    LogCapture log;
    bool answered = false;
};
}  // namespace

TEST_F(CheckVersionTest, OnlyTheReplyOneKeepsTheDialogHidden) {
    // The body is compared whole, so "1\n" counts as a newer version. The status matters too: an
    // empty body shows the dialog with 200 but not with 404.
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool shown;
    } cases[] = {{"up to date", 200, "1", false},
                 {"newer version", 200, "2", true},
                 {"empty body", 200, "", true},
                 {"one with a newline", 200, "1\n", true},
                 {"server error", 500, "1", false},
                 {"not found", 404, "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        LoopbackServer server(HttpReply(c.status, c.body));
        EXPECT_EQ(DialogShownFor(server.host()), c.shown);
        EXPECT_TRUE(answered);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(server.lastRequest().rfind("GET /skarnvaleversion.php HTTP/1.1\r\n", 0), 0u)
            << server.lastRequest();
    }
}

TEST_F(CheckVersionTest, NoServerOrAReplyThatNeverEndsShowsNothing) {
    EXPECT_FALSE(DialogShownFor("http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort())));
    EXPECT_TRUE(log.Contains("version check: "));
    log.Clear();
    LoopbackServer endless("", LoopbackServer::Mode::NeverEnds);
    // A byte arrives about every 100 ms, so the connection is never idle for long. The one-second
    // limit must therefore cover the whole request and not the gap between bytes.
    EXPECT_FALSE(DialogShownFor(endless.host(), 1));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(log.Contains("timed out"));
}

TEST_F(CheckVersionTest, AnEmptyHostSkipsTheCheck) {
    // The timeout of 0.1 seconds is shorter than the 200 ms wait, so a request sent by mistake
    // would have time to end and set the answer.
    EXPECT_FALSE(DialogShownFor("", 0.1f));
    EXPECT_FALSE(answered);  // nothing was asked
    EXPECT_FALSE(log.Contains("version check"));
}

TEST_F(CheckVersionTest, ARequestNeverBlocksAFrameAndOnlyTakesWebAddresses) {
    LoopbackServer endless("", LoopbackServer::Mode::NeverEnds);
    WebRequestOptions slow;
    slow.timeoutSeconds = 1;
    auto pending = WebRequest::Get(endless.host() + "/x", slow);
    engine.Frame(1 / 60.0f);
    EXPECT_FALSE(pending->isDone());  // the frame went on without the reply
    for (const char* bad : {"file:///etc/passwd", "ftp://127.0.0.1/", "http://a b/", "javascript:alert(1)"}) {
        auto r = WebRequest::Get(bad);
        EXPECT_TRUE(r->isDone() && r->isNetworkError()) << bad;
    }
}

TEST_F(CheckVersionTest, AnOversizedReplyFailsTheRequest) {
    // The body of 5000 bytes is well over the 1024 allowed. The request must end as a data error
    // with no text, not with the first 1024 bytes.
    LoopbackServer big(HttpReply(200, std::string(5000, '2')));
    WebRequestOptions small;
    small.maxReplyBytes = 1024;
    auto r = WebRequest::Get(big.host() + "/v", small);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!r->isDone() && std::chrono::steady_clock::now() < until) {
        engine.Frame(1 / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(r->isDataError());
    EXPECT_TRUE(r->text.empty());
}
