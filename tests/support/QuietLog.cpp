/*
 * Switches the shared log's quiet flag with an object's lifetime; kept lines are cleared at
 * construction, not at destruction.
 */
#include "support/QuietLog.h"

#include "engine/util/Log.h"

namespace testsupport {

QuietLog::QuietLog() {
  engine::Log::setQuiet(true);
  engine::Log::clearRecent();
}

QuietLog::~QuietLog() { engine::Log::setQuiet(false); }

size_t QuietLog::logged(std::string_view needle) { return engine::Log::countContaining(needle); }

}  // namespace testsupport
