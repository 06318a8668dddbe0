// The HTTP client of the account, score and rank servers: JSON posts to the account server, form
// posts to the score server, and the world ranking fetched from the rank server into the shared
// ranking rows, after which the stage map shows the world-rank window. Nothing in the game calls a
// request yet; start-up only creates the loaders. Addresses and secrets are build settings, never
// logged; replies are checked for their shape before any row is written.
#pragma once

#include <memory>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/util/Json.h"

namespace fw {

class PHPMgr {
 public:
  PHPMgr() = delete;

  // Creates both loaders; `loader`'s transport errors go to errorHandler.
  static void init();
  // Swallows a transport error of the account and score-save requests.
  static void errorHandler(const std::string& reason);

  // ---- Account server: JSON posts, replies decoded and not acted on ----
  static void start();
  static void join(const std::string& qudid, const std::string& email, const std::string& countryCode,
                   const std::string& phoneNumber);
  static void login(const std::string& appId, const std::string& appSecret, const std::string& accessToken);
  static void refresh(const std::string& appId, const std::string& refreshToken);
  static void agree(const std::string& oneTimeToken, const std::string& appId);
  // "friend" is a word of the language: the friend-list request goes by this name.
  static void friendList(const std::string& qId, const std::string& appId, const std::string& contacts,
                         const std::string& phoneNumber);
  static void recommend(const std::string& qId, const std::string& appId, const std::string& contacts,
                        const std::string& phoneNumber);
  static void profile(const std::string& qId, const std::string& appId, const std::string& targetQId);

  // ---- Score server: form posts ----
  static void save();
  static void skillUp(int32_t skillNumber);
  // A reply of 1 (text or number) pays the pending upgrade and raises its level; any reply clears
  // the pending price.
  static void completeSkillUpHandler(const std::string& body);

  // ---- Rank server ----
  // The top list, then the player's neighbourhood; then the map shows the world-rank window.
  static void requestWorldRank();
  static void requestWorldMyRank();
  // Posts the same body as start(); `data` does not enter the request.
  static void requestSendGameScore(const engine::json::Value& data = {});
  static void completeWorldRankHandler(const std::string& body);
  static void completeWorldMyRankHandler(const std::string& body);

  // The body of an account request: the JSON of a one-element array without its brackets, and a
  // newline.
  static std::string MakeJsonStr(const engine::json::Value& value);

  static inline std::unique_ptr<engine::HttpClient> loader;
  static inline std::unique_ptr<engine::HttpClient> loader2;
  // The form fields of the last score-server request.
  static inline engine::HttpClient::Fields variables;
  // Base addresses (build settings; tests point them at a local server). The rank server's is the
  // command line's --rank-server when it is given.
  static std::string serverIp;
  static std::string scoreServer;
  static std::string rankServer;
  static std::string myName;
  // The whole-transfer limit of each request.
  static inline int timeoutMs = 30000;

 private:
  // `base` + `path` when `base` is a plain web address; else logs which server is unset and
  // answers empty.
  static std::string address(const std::string& base, const char* server, const std::string& path);
  static void postAccount(const char* path, const engine::json::Value& object);
  static void getRank(const std::string& path, void (*onReply)(const std::string& body));
};

}  // namespace fw
