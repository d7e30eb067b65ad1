/*
 * Stands in for the attribution service by writing each tracked call as an event on the
 * Attribution channel of the shared recorder, which is built on first use if need be. Start stores
 * the configuration without calling its callbacks.
 */
#include "services/attribution/IAttributionService.h"

#include "engine/core/Json.h"
#include "services/LiveServices.h"
#include "services/analytics/AnalyticsRecorder.h"

namespace services::attribution {

using analytics::AnalyticsChannel;

void AttributionStandIn::Start(AttributionConfig configuration) {
    ++startCount;
    // A second Start replaces the first configuration, while startCount still shows both calls.
    config = std::move(configuration);
}

void AttributionStandIn::TrackEvent(std::string_view eventId) {
    // The event id becomes the line's name, with empty parameters.
    LiveServices::Recorder().Record(AnalyticsChannel::Attribution, eventId, engine::Json::object());
}

void AttributionStandIn::TrackAdRevenue(std::string_view source, double revenue, std::string_view currency,
                                        std::string_view network, std::string_view adUnit,
                                        std::string_view placement) {
    engine::Json parameters = engine::Json::object();
    parameters["source"] = std::string(source);
    parameters["revenue"] = revenue;
    parameters["currency"] = std::string(currency);
    parameters["network"] = std::string(network);
    parameters["adUnit"] = std::string(adUnit);
    parameters["placement"] = std::string(placement);
    LiveServices::Recorder().Record(AnalyticsChannel::Attribution, "adRevenue", parameters);
}

void AttributionStandIn::AddCallbackParameter(std::string_view key, std::string_view value) {
    engine::Json parameters = engine::Json::object();
    // The key itself is the parameter name, so key a with value b records {"a":"b"}.
    parameters[std::string(key)] = std::string(value);
    LiveServices::Recorder().Record(AnalyticsChannel::Attribution, "callbackParameter", parameters);
}

}  // namespace services::attribution
