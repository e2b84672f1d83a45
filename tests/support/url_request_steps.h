// What the test web controls share with the platform's: a request is asked to start, its worker
// is started by Process (the main loop's step) and ends with a body, and Update (the logic step's
// boundary) publishes busy, finished and failed, so that finished or failed holds for exactly one
// update. An empty body counts as a failure, as on the platform. The controls keep their requests
// in a list and record every URL asked for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/web_control.h"

namespace Vorn {
namespace Testing {

class SteppedRequestBase : public IUrlRequest
{
public:
    enum State
    {
        kIdle,
        kStartRequested,
        kRunning,
        kSucceeded,
        kFailed,
    };

    explicit SteppedRequestBase(const String& url) : mUrl(url) {}
    Bool SetUrl(const String& url) override
    {
        mUrl = url;
        return true;
    }
    const String& GetUrl() const override { return mUrl; }
    const Data& GetData() const override { return mResult; }
    Bool Start() override
    {
        if (mState != kIdle)
            return false;
        mState = kStartRequested;
        mFinished = false;
        mFailed = false;
        mBusy = true;
        return true;
    }
    Bool IsBusy() const override { return mBusy; }
    Bool HasData() const override { return mResult.GetData() != nullptr; }
    Bool IsFinished() const override { return mFinished; }
    Bool IsFailed() const override { return mFailed; }

    void Update()
    {
        mBusy = mState == kStartRequested || mState == kRunning;
        mFinished = mState == kSucceeded && mPreviousState != kSucceeded;
        mFailed = mState == kFailed && mPreviousState != kFailed;
        mPreviousState = mState;
    }
    State GetState() const { return mState; }

protected:
    // The worker's end with the reply's body.
    void EndWith(const std::string& body)
    {
        if (!body.empty())
            mResult.Set(body.data(), UInt32(body.size()));
        mState = body.empty() ? kFailed : kSucceeded;
    }

    String mUrl;
    Data mResult;
    State mState = kIdle;
    State mPreviousState = kIdle;
    Bool mBusy = false;
    Bool mFinished = false;
    Bool mFailed = false;
};

// A web control over requests of one kind; ProcessRequest is the main loop's step of one request.
template <typename Request>
class SteppedWebControlBase : public IWebControl
{
public:
    // Every URL asked for, in order.
    std::vector<std::string> mUrls;

    void Process() override
    {
        for (const std::unique_ptr<Request>& request : mRequests) {
            if (request)
                ProcessRequest(*request);
        }
    }
    void Update() override
    {
        for (const std::unique_ptr<Request>& request : mRequests) {
            if (request)
                request->Update();
        }
    }
    void ConfigChanged(IConfiguration*, UInt32) override {}
    Bool OpenUrl(const String&) override { return false; }
    IUrlRequest* CreateUrlRequest(const String& url) override
    {
        mUrls.push_back(url.GetText());
        mRequests.push_back(std::make_unique<Request>(url));
        return mRequests.back().get();
    }
    void DestroyUrlRequest(IUrlRequest* request) override
    {
        for (std::unique_ptr<Request>& owned : mRequests) {
            if (owned.get() == request)
                owned.reset();
        }
    }
    IEMail* CreateEMail(const String&, const String&, const String&) override { return nullptr; }
    IEMail* CreateEMail(const String&, const String&) override { return nullptr; }
    void DestroyEMail(IEMail*) override {}

    // Requests made and not destroyed.
    UInt32 GetNumberOfLiveRequests() const
    {
        UInt32 count = 0;
        for (const std::unique_ptr<Request>& request : mRequests)
            count += request ? 1 : 0;
        return count;
    }

protected:
    virtual void ProcessRequest(Request& request) = 0;

    std::vector<std::unique_ptr<Request>> mRequests;
};

} // namespace Testing
} // namespace Vorn
