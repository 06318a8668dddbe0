#include "InAppPurchasesAndroidMgr.h"

#include "BuildSettings.h"
#include "engine/platform/native/NativeServices.h"
#include "log.h"

namespace fw {

InAppPurchasesAndroidMgr::InAppPurchasesAndroidMgr() {
  auto& billing = engine::NativeServices::billing();
  if (!billing.isSupported()) {
    log("store billing is not supported on this platform");
    return;
  }
  billing.start(buildSettings::storePublicKey);
  started_ = true;
}

}  // namespace fw
