#include "glint/platform_pumps.h"

#include "glint/audio.h"
#include "glint/director.h"
#include "glint/http_client.h"
#include "glint/user_default.h"

namespace glint {

void installPlatformPumps(Director& director) {
    // The director outlives every backend and keeps its pumps across reset(), so once is enough.
    static Director* installedOn = nullptr;
    if (installedOn == &director) return;
    installedOn = &director;
    director.addFramePump(PumpPhase::BeforeUpdate,
                          [] { HttpClient::shared().dispatchCompleted(); });
}

void shutdownPlatformServices() {
    UserDefault::closeShared();
    AudioEngine::shared().shutdown();
    HttpClient::shared().shutdown();
}

}  // namespace glint
