/*
 * Writes one attempt's result as fields into a JSON object that the caller has already opened and
 * closes afterwards.
 */
#include "attempt_json.h"

namespace cli {

void attemptFields(JsonWriter& out, const AttemptResult& r) {
    // Booleans go through key and boolean because field would hand a bool to number, which prints
    // 1 or 0 instead of true or false.
    out.key("won").boolean(r.won);
    out.field("stars", r.stars).field("score", r.score).field("used", r.used);
    out.field("budget", r.budget).field("target", r.target);
    out.field("frames", r.frames).field("moves", r.moves).field("reshuffles", r.reshuffles);
    out.field("boostersUsed", r.boostersUsed);
    out.field("panel", r.panel);
    out.key("violations").beginArray();
    for (const std::string& v : r.violations) out.string(v);
    out.endArray();
    out.field("violationCount", static_cast<uint64_t>(r.violationCount));
    out.field("endCause", endCauseName(r.endCause));
    out.key("goalReached").boolean(r.goalReached);
    out.field("specialsMade", r.specialsMade).field("specialsFired", r.specialsFired);
}

}  // namespace cli
