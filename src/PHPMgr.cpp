#include "PHPMgr.h"

#include "log.h"

namespace fw {

void PHPMgr::init() {
  urlLoader = std::make_unique<engine::HttpClient>();
  urlLoader2 = std::make_unique<engine::HttpClient>();
  urlLoaderError = &PHPMgr::onIOErrorEvent;
}

void PHPMgr::onIOErrorEvent(const std::string& reason) { log("PHPMgr io error", reason); }

}  // namespace fw
