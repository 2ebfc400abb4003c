#pragma once

#include "client/serialization/date_time.h"
#include "extensions/health_data.h"
#include "extensions/health_date_range.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace corvane {

class ConfigHandler;

// One fetch of the span of range as computed at now, regrouped and reshaped. Fails with ConfigNotSet
// without a connection and with the call's failures. A span that does not hold the latest checks
// (HealthDateRange::holdsLatestChecks) asks for the last hour too, once, for the tiles' verdict. Holds its
// own reference to the connection.
QCoro::Task<std::shared_ptr<const HealthData>> fetchHealthData(std::shared_ptr<ConfigHandler> config,
                                                               HealthDateRange range, DateTime now);

} // namespace corvane
