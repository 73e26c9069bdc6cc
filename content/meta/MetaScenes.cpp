/*
 * Gives callers one call that registers the offer, leaderboard, boss and widgets scenes, in that
 * order.
 */
#include "content/meta/MetaScenes.h"

#include "content/meta/BossContent.h"
#include "content/meta/LeaderboardContent.h"
#include "content/meta/OfferContent.h"
#include "content/meta/WidgetsContent.h"

namespace vellmark::content {

void RegisterMetaScenes() {
    RegisterOfferScene();
    RegisterLeaderboardScene();
    RegisterBossScene();
    RegisterWidgetsScene();
}

}  // namespace vellmark::content
