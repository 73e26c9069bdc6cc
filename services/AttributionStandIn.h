#pragma once
// In-process stand-in for the attribution SDK. What it sends is journaled as "sent" when it
// is started (events tracked earlier wait in a queue and go at the start, in order); the
// attribution record is what a test sets (none by default).
#include <optional>
#include <vector>

#include "services/Attribution.h"

namespace services {

class ServiceJournal;

class AttributionStandIn final : public Attribution {
public:
    explicit AttributionStandIn(ServiceJournal& journal);

    void Start(const AttributionConfig& config) override;
    bool started() const override { return started_; }
    void TrackEvent(const AttributionEvent& event) override;
    void TrackAdRevenue(const AdRevenueRecord& record) override;
    std::optional<AttributionRecord> GetAttribution() const override { return record_; }

    void SetAttribution(std::optional<AttributionRecord> record) { record_ = std::move(record); }
    // What reached the attribution servers, in order.
    const std::vector<AttributionEvent>& sentEvents() const { return sent_; }
    const std::vector<AdRevenueRecord>& sentRevenue() const { return revenue_; }
    int queued() const { return static_cast<int>(queue_.size()); }

private:
    void Send(const AttributionEvent& event);

    ServiceJournal& journal_;
    bool started_ = false;
    std::vector<AttributionEvent> queue_;
    std::vector<AttributionEvent> sent_;
    std::vector<AdRevenueRecord> revenue_;
    std::optional<AttributionRecord> record_;
};

}  // namespace services
