#include "services/ThirdPartySdks.h"

#include "engine/core/World.h"

namespace services {

ThirdPartySdks::ThirdPartySdks(engine::World& world)
    : callbacks_(world),
      mediation_(journal_, callbacks_),
      bidding_(journal_, callbacks_),
      analytics_(journal_, callbacks_),
      attribution_(journal_),
      gameAnalytics_(journal_, callbacks_),
      social_(journal_, callbacks_) {}

// The body runs before any member is destroyed, so workers inside Use finish first.
ThirdPartySdks::~ThirdPartySdks() { lifetime_->End(); }

ThirdPartySdks& ThirdPartySdks::Current() { return engine::World::Require().Service<ThirdPartySdks>(); }

}  // namespace services
