// A web control for tests whose requests move through the platform's steps without any network.
// The platform may fail to start the worker: the request then goes back to idle with neither
// flag. The test ends a running request with a reply or a failure.
#pragma once

#include <memory>
#include <string>

#include "tests/support/url_request_steps.h"

namespace Vorn {
namespace Testing {

class SteppedUrlRequest : public SteppedRequestBase
{
public:
    explicit SteppedUrlRequest(const String& url) : SteppedRequestBase(url) {}

    // The main loop's step: starts the worker, or finds that it cannot.
    void Process(Bool workerStarts)
    {
        if (mState == kStartRequested)
            mState = workerStarts ? kRunning : kIdle;
    }
    // The worker's end: a reply (empty counts as a failure) or none.
    void End(const std::string& reply)
    {
        if (mState == kRunning)
            EndWith(reply);
    }
};

class SteppedWebControl : public SteppedWebControlBase<SteppedUrlRequest>
{
public:
    // Whether the platform can start a request's worker.
    Bool mWorkersStart = true;

    // One frame: the main loop's step, then the logic step's boundary.
    void Frame()
    {
        Process();
        Update();
    }
    // Ends every running request with the reply.
    void EndRunning(const std::string& reply)
    {
        for (const std::unique_ptr<SteppedUrlRequest>& request : mRequests) {
            if (request)
                request->End(reply);
        }
    }

protected:
    void ProcessRequest(SteppedUrlRequest& request) override { request.Process(mWorkersStart); }
};

} // namespace Testing
} // namespace Vorn
