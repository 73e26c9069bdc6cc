/*
 * Plays back scripted outcomes in place of a network. Answer, Fail and Hang queue steps; Begin
 * records the request and moves the front step into a Transfer, which counts down its polls before
 * giving the outcome.
 */
#include "engine/net/FakeHttpTransport.h"

namespace engine {

class FakeHttpTransport::Transfer : public HttpTransfer {
public:
    // Counts itself in the transport's own active_ through a reference, so the transport must
    // outlive its transfers.
    Transfer(Step step, int& active) : step_(std::move(step)), active_(active) { ++active_; }
    ~Transfer() override { --active_; }
    bool Poll(HttpOutcome& out) override {
        if (step_.hang) return false;
        // With polls = 2 the first two calls return false and the third delivers; with 0 the first
        // call does.
        if (step_.polls-- > 0) return false;
        out = std::move(step_.outcome);
        return true;
    }

private:
    Step step_;
    int& active_;
};

void FakeHttpTransport::Answer(long status, std::string body, int pollsBeforeDone) {
    Step step;
    step.outcome.kind = HttpOutcome::Kind::Answered;
    step.outcome.status = status;
    step.outcome.body = std::move(body);
    step.polls = pollsBeforeDone;
    steps_.push_back(std::move(step));
}

void FakeHttpTransport::Fail(std::string error, int pollsBeforeDone) {
    Step step;
    step.outcome.kind = HttpOutcome::Kind::ConnectionError;
    step.outcome.error = std::move(error);
    step.polls = pollsBeforeDone;
    steps_.push_back(std::move(step));
}

void FakeHttpTransport::Hang() {
    Step step;
    step.hang = true;
    steps_.push_back(std::move(step));
}

std::unique_ptr<HttpTransfer> FakeHttpTransport::Begin(const HttpGetRequest& request) {
    requests_.push_back(request);
    Step step;
    // The default when the script has run out; a queued step replaces it.
    step.hang = true;
    if (!steps_.empty()) {
        step = std::move(steps_.front());
        steps_.pop_front();
    }
    return std::make_unique<Transfer>(std::move(step), active_);
}

}  // namespace engine
