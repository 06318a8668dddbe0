#include "log.h"

#include "engine/util/Log.h"

namespace fw::logdetail {

void sink(const std::string& line) { engine::Log::write(line); }

}  // namespace fw::logdetail
