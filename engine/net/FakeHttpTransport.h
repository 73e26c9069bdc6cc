#pragma once
// A scripted transport for tests: each request takes the next scripted step, in order.
// A step answers (status and body), fails (connection error text) or hangs (never ends
// until the request is aborted). A step may take some polls before it ends, so a test can
// watch a request in progress over frames. Requests without a step hang. Every request
// is recorded. Single thread.
#include <deque>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace engine {

class FakeHttpTransport : public HttpTransport {
public:
    void Answer(long status, std::string body, int pollsBeforeDone = 0);
    void Fail(std::string error, int pollsBeforeDone = 0);
    void Hang();

    const std::vector<HttpGetRequest>& requests() const { return requests_; }
    // Transfers begun and not yet destroyed (a hung request that was aborted is gone).
    int activeTransfers() const { return active_; }

    std::unique_ptr<HttpTransfer> Begin(const HttpGetRequest& request) override;

private:
    struct Step {
        bool hang = false;
        HttpOutcome outcome;
        int polls = 0;
    };
    class Transfer;

    std::deque<Step> steps_;
    std::vector<HttpGetRequest> requests_;
    int active_ = 0;
};

}  // namespace engine
