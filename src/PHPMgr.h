// The HTTP client of the account, score and rank servers. For now it only sets up its two loaders;
// the requests come with the server link.
#pragma once

#include <memory>
#include <string>

#include "engine/net/HttpClient.h"

namespace fw {

class PHPMgr {
 public:
  PHPMgr() = delete;

  // Creates the two loaders; the first reports its failures to onIOErrorEvent.
  static void init();
  static void onIOErrorEvent(const std::string& reason);

  static inline std::unique_ptr<engine::HttpClient> urlLoader;
  static inline std::unique_ptr<engine::HttpClient> urlLoader2;
  static inline engine::HttpClient::ErrorHandler urlLoaderError;
};

}  // namespace fw
