/*
 * Builds the requests to three servers and sends them through two shared loaders, cancelling
 * whatever is pending on a loader before each send. Account posts, the score save and the ranking
 * fetches share `loader`; the skill upgrade and the game-score post share `loader2`. A request
 * returns without sending when its loader is null, as before init(), or when address() answers
 * empty. The world ranking is a chain: the top list's reply fills the first rows and starts the
 * second request, whose reply fills the player's neighbourhood and opens the window on the map.
 */
#include "PHPMgr.h"

#include <cstdlib>
#include <optional>

#include "Assets.h"
#include "BuildSettings.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Text.h"
#include "log.h"
#include "objects/PlayerCar/CommonChar.h"
#include "screens/Map/MapScreenStage.h"
#include "screens/Rank/WorldRankWindow.h"
#include "screens/store/Store.h"

namespace fw {
namespace {

namespace json = engine::json;

// Rows 0 to 49 of the shared table hold the top list and rows 50 to 54 the neighbourhood, with the
// player at 52. Raising kTopRows alone would let the first list run into the second.
constexpr size_t kTopRows = 50;
constexpr size_t kNeighbourFirstRow = 50;

// Built anew for each request, so a change to timeoutMs takes effect from the next send.
engine::HttpClient::Options options() {
  engine::HttpClient::Options o;
  o.timeoutMs = PHPMgr::timeoutMs;
  return o;
}

// The application id goes to the servers as a number.
json::Value appIdNumber() { return json::Value(std::strtoll(buildSettings::accountAppId, nullptr, 10)); }

// The body of start() and of the score report: secret, application id and device id.
json::Value applicationObject() {
  json::Value o = json::Value::object();
  o["appSecret"] = buildSettings::accountAppSecret;
  o["appId"] = appIdNumber();
  o["qudid"] = buildSettings::accountDeviceId;
  return o;
}

// One ranking row of the rank server: {quid, data: {wave, gold, nick, time}}; nothing when a member
// is missing or of the wrong type.
struct RankRow {
  // rankRow() fills this struct by position. The three numbers have one type, so reordering them
  // here would swap values without a compile error.
  std::string quid;
  int32_t wave = 0, gold = 0, time = 0;
  std::string nick;
};

// Empty when the key is absent or its value is not a number, so a caller can tell a missing member
// from a real 0. `o` is expected to be an object; callers check that first.
std::optional<int32_t> numberAt(const json::Value& o, const char* key) {
  const auto it = o.find(key);
  if (it == o.end()) return std::nullopt;
  const auto n = json::numberOf(*it);
  if (!n) return std::nullopt;
  return json::toInt(*it);
}

// All or nothing: one bad member rejects the whole row, so writeRow() never mixes a new player's
// fields with an old one's. The type of `data` is tested before its members are looked up.
std::optional<RankRow> rankRow(const json::Value& row) {
  if (!row.is_object()) return std::nullopt;
  const auto quid = row.find("quid");
  const auto data = row.find("data");
  if (quid == row.end() || !quid->is_string() || data == row.end() || !data->is_object()) return std::nullopt;
  const auto nick = data->find("nick");
  const auto wave = numberAt(*data, "wave");
  const auto gold = numberAt(*data, "gold");
  const auto time = numberAt(*data, "time");
  if (nick == data->end() || !nick->is_string() || !wave || !gold || !time) return std::nullopt;
  return RankRow{quid->get<std::string>(), *wave, *gold, *time, nick->get<std::string>()};
}

// The table is not grown here, and an index past its end is ignored. The rank is passed separately
// because top rows take it from their position, while neighbourhood rows take it from the reply.
void writeRow(size_t index, const RankRow& row, int32_t rank) {
  auto& table = StageMgr::g_rankInfoGainCoin;
  if (index >= table.size()) return;
  STRUCT_RANK_USER& user = table[index];
  user.id = row.quid;
  user.wave = row.wave;
  user.gainCoin = row.gold;
  user.rank = rank;
  user.name = row.nick;
  user.time = row.time;
}

// `what` labels the log line only; the body itself is not logged here.
std::optional<json::Value> parseReply(const std::string& body, const char* what) {
  auto value = json::parse(body, what);
  if (!value) log(std::string(what) + ": the reply is not JSON; nothing changed");
  return value;
}

bool success(int status) { return status >= 200 && status < 300; }

}  // namespace

std::string PHPMgr::serverIp = buildSettings::accountServer;
std::string PHPMgr::scoreServer = buildSettings::scoreServer;
std::string PHPMgr::rankServer = buildSettings::rankServer;
std::string PHPMgr::myName = buildSettings::scorePlayerName;

// An empty setting keeps the build's rank server. Calling this again replaces both loaders.
void PHPMgr::init() {
  if (const std::string& given = engine::AppConfig::instance().rankServer; !given.empty()) rankServer = given;
  loader = std::make_unique<engine::HttpClient>();
  loader2 = std::make_unique<engine::HttpClient>();
}

void PHPMgr::errorHandler(const std::string&) {}

// The log line names the server by its label and leaves out the rejected base. Callers must treat
// the empty result as "do not send".
std::string PHPMgr::address(const std::string& base, const char* server, const std::string& path) {
  if (!engine::HttpClient::isWebUrl(base)) {
    log(std::string(server) + " address is not set to a web address; request not sent");
    return {};
  }
  // Trailing slashes are dropped because each path passed in begins with one; a base ending in
  // "//" joined to "/rank" thus gets a single slash.
  std::string url = base;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + path;
}

// Wraps the value in an array, dumps it and cuts the first and last character. For {"a":1} the
// dump [{"a":1}] has 9 characters, and substr(1, 7) gives back the object's text.
std::string PHPMgr::MakeJsonStr(const json::Value& value) {
  const std::string text = json::Value::array({value}).dump();
  return text.substr(1, text.size() - 2) + "\n";
}

// ---- Account server ----

void PHPMgr::postAccount(const char* path, const json::Value& object) {
  if (!loader) return;
  const std::string url = address(serverIp, "account server", path);
  if (url.empty()) return;
  loader->cancelAll();  // one request at a time on a loader
  // Captured by value below, since the reply callback can outlive this call and the `path`
  // pointer.
  const std::string what = std::string("account ") + path;
  loader->post(
      url, MakeJsonStr(object), "application/json",
      [what](int status, const std::string& body) {
        // The reply's return code is not acted on.
        if (success(status)) (void)parseReply(body, what.c_str());
      },
      &PHPMgr::errorHandler, options());
}

void PHPMgr::start() { postAccount("/auth/auth", applicationObject()); }

// This and the calls below differ only in path and fields. They check nothing themselves, so empty
// strings are sent as given.
void PHPMgr::join(const std::string& qudid, const std::string& email, const std::string& countryCode,
                  const std::string& phoneNumber) {
  postAccount("/auth/join",
              {{"qudid", qudid}, {"email", email}, {"countryCode", countryCode}, {"phoneNumber", phoneNumber}});
}

void PHPMgr::login(const std::string& appId, const std::string& appSecret, const std::string& accessToken) {
  postAccount("/auth/login", {{"appId", appId}, {"appSecret", appSecret}, {"accessToken", accessToken}});
}

void PHPMgr::refresh(const std::string& appId, const std::string& refreshToken) {
  postAccount("/auth/refresh", {{"appId", appId}, {"refreshToken", refreshToken}});
}

// The token comes first here but second in refresh(). Both parameters are strings, so swapped
// arguments would still compile.
void PHPMgr::agree(const std::string& oneTimeToken, const std::string& appId) {
  postAccount("/auth/agree", {{"appId", appId}, {"oneTimeToken", oneTimeToken}});
}

// Sends the same four fields as recommend(); only the path tells the two requests apart.
void PHPMgr::friendList(const std::string& qId, const std::string& appId, const std::string& contacts,
                        const std::string& phoneNumber) {
  postAccount("/info/friend", {{"qId", qId}, {"appId", appId}, {"contacts", contacts}, {"phoneNumber", phoneNumber}});
}

void PHPMgr::recommend(const std::string& qId, const std::string& appId, const std::string& contacts,
                       const std::string& phoneNumber) {
  postAccount("/info/recommend",
              {{"qId", qId}, {"appId", appId}, {"contacts", contacts}, {"phoneNumber", phoneNumber}});
}

void PHPMgr::profile(const std::string& qId, const std::string& appId, const std::string& targetQId) {
  postAccount("/info/profile", {{"qId", qId}, {"appId", appId}, {"targetQId", targetQId}});
}

// ---- Score server ----

void PHPMgr::save() {
  if (!loader) return;
  const std::string url = address(scoreServer, "score server", "/save.php");
  if (url.empty()) return;
  // Without car data the level is sent as 0 and the save still goes out.
  const CommonChar* common = CarMgr::curCommonCarData.get();
  // `variables` is shared with skillUp() and replaced whole, so no field of an earlier request is
  // left in the form.
  variables = {{"name", myName},
               {"storeLevel", std::to_string(common ? common->price_CurLevel_storeMoneyBank : 0)},
               {"money", std::to_string(LevelMgr::g_CashMoney)}};
  loader->cancelAll();
  loader->postForm(
      url, variables, [](int, const std::string&) {}, &PHPMgr::errorHandler, options());
}

// Nothing is paid here: the price is taken only when the server's reply confirms the upgrade.
// Using `loader2` keeps a score save or ranking fetch from cancelling it.
void PHPMgr::skillUp(int32_t skillNumber) {
  if (!loader2) return;
  const std::string url = address(scoreServer, "score server", "/skill_up.php");
  if (url.empty()) return;
  variables = {{"name", myName},
               {"carNumber", std::to_string(CarMgr::curCarIndex)},
               {"skillNumber", std::to_string(skillNumber)}};
  loader2->cancelAll();
  loader2->postForm(
      url, variables,
      [](int status, const std::string& body) {
        // Another status, like a transport error, leaves the pending price set.
        if (success(status)) completeSkillUpHandler(body);
      },
      [](const std::string&) {}, options());
}

void PHPMgr::completeSkillUpHandler(const std::string& body) {
  // The reply is one bare JSON value, not an object. A body that does not parse counts as a
  // refusal.
  const auto reply = json::parse(body, "skill up");
  const auto n = reply ? json::numberOf(*reply) : std::nullopt;
  CommonChar* common = CarMgr::curCommonCarData.get();
  if (n && *n == 1 && common) {
    // Maps the item number to the level it raises: 3, for example, raises the booster time.
    // Numbers start at 1, so entry 0 is only a filler. The order must match the numbers set in
    // g_price_buyItemNumber.
    int32_t* const levels[] = {nullptr,
                               &common->price_CurLevel_energyIncrease,
                               &common->price_CurLevel_bulletMaxCnt,
                               &common->price_CurLevel_boosterTimeIncrease,
                               &common->price_CurLevel_granadePower,
                               &common->price_CurLevel_bulletSpeed,
                               &common->price_CurLevel_boosterMaxCnt,
                               &common->price_CurLevel_granadeMaxCnt,
                               &common->price_CurLevel_bulletPower};
    LevelMgr::g_CashMoney -= LevelMgr::g_expandItemPrice;
    // The level is chosen by the item number held when the reply arrives, not by the skillNumber
    // that was sent.
    const int32_t kind = LevelMgr::g_price_buyItemNumber;
    // Keeps the null entry 0 and indexes past the table from being dereferenced.
    if (kind >= 1 && kind <= 8) ++*levels[kind];
    if (Assets::inStore) Assets::inStore->updatePriceText();
  }
  LevelMgr::g_expandItemPrice = 0;
}

// ---- Rank server ----

// A GET of the rank server on `loader`; a reply other than 2xx, like a transport error, only logs.
void PHPMgr::getRank(const std::string& path, void (*onReply)(const std::string& body)) {
  if (!loader) return;
  const std::string url = address(rankServer, "rank server", path);
  if (url.empty()) return;
  // Also drops a pending account post or score save, which use the same loader.
  loader->cancelAll();
  loader->get(
      url,
      [onReply](int status, const std::string& body) {
        if (!success(status)) {
          log("world rank error!!", status);
          return;
        }
        onReply(body);
      },
      [](const std::string&) { log("world rank error!!"); }, options());
}

// The open world ranking window's loading image.
static void showRankLoading(bool on) {
  // Does nothing when the window or its image does not exist, so late replies may call it freely.
  if (auto window = WorldRankWindow::g_pWorldRank; window && window->img_dataLoading)
    window->img_dataLoading->setVisible(on);
}

// The loading image stays on across both requests; completeWorldMyRankHandler() hides it just
// before the window is shown.
void PHPMgr::requestWorldRank() {
  showRankLoading(true);
  getRank("/rank", &PHPMgr::completeWorldRankHandler);
}

void PHPMgr::completeWorldRankHandler(const std::string& body) {
  if (!MapScreenStage::g_curMapScreeStage) return;  // the map is gone: nothing changes
  const auto reply = parseReply(body, "world rank");
  if (!reply) return;
  if (!reply->is_array()) {
    log("world rank: the reply is not a list of rows; nothing changed");
    return;
  }
  size_t skipped = 0;
  // An entry's position decides both its row and its rank. If entry 2 is malformed, row 2 keeps
  // its old content and entry 3 still gets rank 4.
  for (size_t i = 0; i < kTopRows && i < reply->size(); ++i) {
    const auto row = rankRow((*reply)[i]);
    if (!row) {
      ++skipped;
      continue;
    }
    writeRow(i, *row, static_cast<int32_t>(i) + 1);
  }
  if (skipped) log("world rank: rows without their members left as they were", skipped);
  // Started only now because both requests use `loader`, and sending them together would cancel
  // the first.
  requestWorldMyRank();
}

void PHPMgr::requestWorldMyRank() {
  // The id is a path segment: sign-in providers' ids may hold any character.
  getRank("/rank/" + engine::text::percentEncode(LevelMgr::g_UDID), &PHPMgr::completeWorldMyRankHandler);
}

void PHPMgr::completeWorldMyRankHandler(const std::string& body) {
  MapScreenStage* page = MapScreenStage::g_curMapScreeStage;
  if (!page) return;
  const auto reply = parseReply(body, "world my rank");
  if (!reply) return;
  if (reply->is_array() && reply->empty()) return;  // the player has no rank yet
  if (!reply->is_object()) {
    log("world my rank: the reply is not an object; nothing changed");
    return;
  }
  // A row from `list`[at] with its own rank; missing rows leave theirs as they were.
  auto fromList = [&](const char* list, size_t at, size_t index) {
    const auto it = reply->find(list);
    if (it == reply->end() || !it->is_array() || at >= it->size()) return;
    const json::Value& source = (*it)[at];
    const auto row = rankRow(source);
    // The rank lies beside "quid" and not inside "data", so rankRow() does not read it.
    const auto rank = source.is_object() ? numberAt(source, "rank") : std::nullopt;
    if (row && rank) writeRow(index, *row, *rank);
  };
  // The "up" list is written in reverse: its entry 0 lands in row 51, directly above the player,
  // and entry 1 in row 50. The "down" entries follow the player in their own order.
  fromList("up", 1, kNeighbourFirstRow);
  fromList("up", 0, kNeighbourFirstRow + 1);
  if (const auto my = reply->find("my"); my != reply->end()) {
    const auto row = rankRow(*my);
    // The player's rank is read from the top level of the reply, while the neighbours carry theirs
    // in their own entries.
    const auto rank = numberAt(*reply, "rank");
    if (row && rank) writeRow(kNeighbourFirstRow + 2, *row, *rank);
  }
  fromList("down", 0, kNeighbourFirstRow + 3);
  fromList("down", 1, kNeighbourFirstRow + 4);
  showRankLoading(false);
  page->showWorldRankWindow();
}

void PHPMgr::requestSendGameScore(const json::Value&) {
  if (!loader2) return;
  const std::string url = address(rankServer, "rank server", "/rank");
  if (url.empty()) return;
  // Shares `loader2` with skillUp(), so a pending upgrade request is cancelled.
  loader2->cancelAll();
  loader2->post(
      url, MakeJsonStr(applicationObject()), "application/json", [](int, const std::string&) {},
      [](const std::string&) { log("gameScore rank error!!"); }, options());
}

}  // namespace fw
