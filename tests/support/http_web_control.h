// A web control for native tests that really asks an HTTP server: each request reads its URL with
// HTTP/1.0 over a POSIX socket on a worker thread of its own, which Process starts and whose end
// it collects. Only "http://host:port/path" URLs of numeric IPv4 hosts; the body is what follows
// the headers.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/url_request_steps.h"

namespace Vorn {
namespace Testing {

class HttpUrlRequest : public SteppedRequestBase
{
public:
    explicit HttpUrlRequest(const String& url) : SteppedRequestBase(url) {}
    // A read that still waits on the server is cut off, then the worker joins.
    ~HttpUrlRequest() override
    {
        mStopping = true;
        const int socket = mSocket.exchange(-1);
        if (socket >= 0)
            ::shutdown(socket, SHUT_RDWR);
        if (mWorker.joinable())
            mWorker.join();
        if (socket >= 0)
            ::close(socket);
    }

    void Process()
    {
        if (mState == kStartRequested) {
            mWorker = std::thread([this, url = std::string(mUrl.GetText())] {
                mBody = Fetch(url);
                mDone = true;
            });
            mState = kRunning;
        } else if (mState == kRunning && mDone) {
            mWorker.join();
            EndWith(mBody);
        }
    }

private:
    // The reply's body; empty when the URL is not understood, nothing answers or the reply has
    // no body.
    std::string Fetch(const std::string& url)
    {
        const std::string scheme = "http://";
        if (url.compare(0, scheme.size(), scheme) != 0)
            return std::string();
        const size_t pathStart = url.find('/', scheme.size());
        const std::string hostPort = url.substr(scheme.size(), pathStart - scheme.size());
        const std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
        const size_t colon = hostPort.find(':');
        const std::string host = hostPort.substr(0, colon);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(colon == std::string::npos ? 80 : UInt16(std::atoi(hostPort.c_str() + colon + 1)));
        if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
            return std::string();
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (socket < 0)
            return std::string();
        mSocket = socket;
        std::string reply;
        // Whoever takes the socket back closes it: the worker here, or the destructor that cut
        // the read off.
        if (!mStopping && ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
            const std::string request = "GET " + path + " HTTP/1.0\r\nHost: " + hostPort + "\r\n\r\n";
            if (::send(socket, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
                char chunk[4096];
                for (ssize_t got; (got = ::recv(socket, chunk, sizeof(chunk), 0)) > 0;)
                    reply.append(chunk, size_t(got));
            }
        }
        if (mSocket.exchange(-1) >= 0)
            ::close(socket);
        const size_t headersEnd = reply.find("\r\n\r\n");
        return headersEnd == std::string::npos ? std::string() : reply.substr(headersEnd + 4);
    }

    std::thread mWorker;
    std::string mBody;
    std::atomic<Bool> mDone{false};
    std::atomic<Bool> mStopping{false};
    std::atomic<int> mSocket{-1};
};

class HttpWebControl : public SteppedWebControlBase<HttpUrlRequest>
{
protected:
    void ProcessRequest(HttpUrlRequest& request) override { request.Process(); }
};

} // namespace Testing
} // namespace Vorn
