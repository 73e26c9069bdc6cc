#pragma once
// The mediation waterfall of a loaded or failed ad, written to the log line by line.
// Credentials are never written (the credentials part stays empty).
#include "services/AdTypes.h"

namespace Pellaro::TarskSDK::Internal::Applovin::AdWaterfallLog {

void Loaded(const services::WaterfallInfo& waterfall);
void Failed(const services::WaterfallInfo& waterfall);

}  // namespace Pellaro::TarskSDK::Internal::Applovin::AdWaterfallLog
