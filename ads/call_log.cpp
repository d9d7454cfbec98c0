/*
 * Keeps the process-wide call log and the clock that stamps its entries, both reached through the
 * accessors log() and clock().
 */
#include "ads/call_log.h"

#include <utility>

namespace ads {
namespace {

// Constructed on first use, so static initialisation order cannot matter.
engine::RecentLog<AdCall>& log() {
    static engine::RecentLog<AdCall> calls;
    return calls;
}

std::function<double()>& clock() {
    static std::function<double()> installed;
    return installed;
}

} // namespace

const engine::RecentLog<AdCall>& callLog() { return log(); }

void clearCallLog() { log().clear(); }

void setClock(std::function<double()> clockFunction) { clock() = std::move(clockFunction); }

double clockNow() { return clock() ? clock()() : 0.0; }

void recordCall(std::string call) { log().push_back(AdCall{std::move(call), clockNow()}); }

} // namespace ads
