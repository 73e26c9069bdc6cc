#pragma once
// The attribution SDK: started once with an app token, it tracks events (a token and
// callback parameters, in the order added) and ad-revenue records, and knows the install's
// attribution record. Events tracked before it starts are queued and sent when it starts,
// so an event made early in start-up is not lost.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

struct AttributionEvent {
    std::string token;
    std::vector<std::pair<std::string, std::string>> callbackParameters;

    explicit AttributionEvent(std::string eventToken) : token(std::move(eventToken)) {}
    void AddCallbackParameter(std::string name, std::string value) {
        callbackParameters.emplace_back(std::move(name), std::move(value));
    }
};

// An impression's revenue is reported once; records that describe an ad without paying
// for it carry no revenue.
struct AdRevenueRecord {
    std::string source;
    std::optional<double> revenue;
    std::string currency;
    std::string network;
    std::string adUnit;
    std::string placement;
    std::vector<std::pair<std::string, std::string>> callbackParameters;

    void AddCallbackParameter(std::string name, std::string value) {
        callbackParameters.emplace_back(std::move(name), std::move(value));
    }
};

struct AttributionRecord {
    std::string network;
    std::optional<std::string> campaign;
};

enum class AttributionEnvironment { Sandbox, Production };

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
};

class Attribution {
public:
    virtual ~Attribution() = default;
    virtual void Start(const AttributionConfig& config) = 0;
    virtual bool started() const = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
    virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
    virtual std::optional<AttributionRecord> GetAttribution() const = 0;
};

}  // namespace services
