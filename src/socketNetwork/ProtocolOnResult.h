// The game-server protocol's constants (message numbers, field widths, result codes, event ids,
// item kinds) and the reply dispatcher that applies each received packet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/net/ByteArray.h"

namespace fw {

struct STRUCT_TIME_STAMP;

class ProtocolOnResult {
 public:
  ProtocolOnResult() = delete;

  // ---- Client messages, counted from PN_Start ----
  static constexpr int32_t PN_Start = 1;
  static constexpr int32_t PN_ApplicationBroker_Start = 1;
  static constexpr int32_t PN_ApplicationBroker_Login = 2;
  static constexpr int32_t PN_ApplicationBroker_BuyItem = 3;
  static constexpr int32_t PN_ApplicationBroker_StageRank = 4;
  static constexpr int32_t PN_ApplicationBroker_StageAchievement = 5;
  static constexpr int32_t PN_ApplicationBroker_EnterShop = 6;
  static constexpr int32_t PN_ApplicationBroker_SchoolList = 7;
  static constexpr int32_t PN_ApplicationBroker_FriendList = 8;
  static constexpr int32_t PN_ApplicationBroker_SavePlayData = 9;
  static constexpr int32_t PN_ApplicationBroker_SaveKey = 10;
  static constexpr int32_t PN_ApplicationBroker_SaveCar = 11;
  static constexpr int32_t PN_ApplicationBroker_SaveDriver = 12;
  static constexpr int32_t PN_ApplicationBroker_SaveAssist = 13;
  static constexpr int32_t PN_ApplicationBroker_SavePet = 14;
  static constexpr int32_t PN_ApplicationBroker_SaveItem = 15;
  static constexpr int32_t PN_ApplicationBroker_SaveUsedItemData = 16;
  static constexpr int32_t PN_ApplicationBroker_PlayerData = 17;
  static constexpr int32_t PN_ApplicationBroker_MailBox = 18;
  static constexpr int32_t PN_ApplicationBroker_GetAttached = 19;
  static constexpr int32_t PN_ApplicationBroker_SaveGameOver = 20;
  static constexpr int32_t PN_ApplicationBroker_Unsubscribe = 21;
  static constexpr int32_t PN_ApplicationBroker_ChangeProfile = 22;
  static constexpr int32_t PN_ApplicationBroker_StageRankDetail = 23;
  static constexpr int32_t PN_ApplicationBroker_StageRoulette = 24;
  static constexpr int32_t PN_ApplicationBroker_DeveloperPayload = 25;
  static constexpr int32_t PN_ApplicationBroker_HistoryOfDiamond = 26;
  static constexpr int32_t PN_ApplicationBroker_PaymentGoogle = 27;
  static constexpr int32_t PN_ApplicationBroker_PaymentApple = 28;
  static constexpr int32_t PN_ApplicationBroker_NominationFriend = 29;
  static constexpr int32_t PN_ApplicationBroker_PresentKey = 30;
  static constexpr int32_t PN_ApplicationBroker_RegisterCoupon = 31;
  static constexpr int32_t PN_ApplicationBroker_EventInfo = 32;
  static constexpr int32_t PN_ApplicationBroker_EventResult = 33;
  static constexpr int32_t PN_ApplicationBroker_ChangeAccount = 34;
  static constexpr int32_t PN_ApplicationBroker_End = 35;
  // The reply to ChangeAccount takes the next client number, not one of the reply range.
  static constexpr int32_t PN_ApplicationObserver_ChangeAccount = 36;

  // ---- Server messages, counted from G2C ----
  static constexpr int32_t G2C = 1000;
  static constexpr int32_t PN_ApplicationObserver_Start = 1000;
  static constexpr int32_t PN_ApplicationObserver_Login = 1001;
  static constexpr int32_t PN_ApplicationObserver_BuyItem = 1002;
  static constexpr int32_t PN_ApplicationObserver_StageRank = 1003;
  static constexpr int32_t PN_ApplicationObserver_StageAchievement = 1004;
  static constexpr int32_t PN_ApplicationObserver_EnterShop = 1005;
  static constexpr int32_t PN_ApplicationObserver_SchoolList = 1006;
  static constexpr int32_t PN_ApplicationObserver_FriendList = 1007;
  static constexpr int32_t PN_ApplicationObserver_SavePlayData = 1008;
  static constexpr int32_t PN_ApplicationObserver_SaveUsedItemData = 1009;
  static constexpr int32_t PN_ApplicationObserver_PlayerData = 1010;
  static constexpr int32_t PN_ApplicationObserver_MailBox = 1011;
  static constexpr int32_t PN_ApplicationObserver_GetAttached = 1012;
  static constexpr int32_t PN_ApplicationObserver_NoticeError = 1013;
  static constexpr int32_t PN_ApplicationObserver_SaveGameOver = 1014;
  static constexpr int32_t PN_ApplicationObserver_Unsubscribe = 1015;
  static constexpr int32_t PN_ApplicationObserver_ChangeProfile = 1016;
  static constexpr int32_t PN_ApplicationObserver_StageRankDetail = 1017;
  static constexpr int32_t PN_ApplicationObserver_StageRoulette = 1018;
  static constexpr int32_t PN_ApplicationObserver_DeveloperPayload = 1019;
  static constexpr int32_t PN_ApplicationObserver_HistoryOfDiamond = 1020;
  static constexpr int32_t PN_ApplicationObserver_Payment = 1021;
  static constexpr int32_t PN_ApplicationObserver_NominationFriend = 1022;
  static constexpr int32_t PN_ApplicationObserver_PresentKey = 1023;
  static constexpr int32_t PN_ApplicationObserver_RegisterCoupon = 1024;
  static constexpr int32_t PN_ApplicationObserver_EventInfo = 1025;
  static constexpr int32_t PN_ApplicationObserver_EventResult = 1026;
  static constexpr int32_t PN_ApplicationObserver_End = 1027;

  // ---- System messages, counted from PN_System ----
  static constexpr int32_t PN_System = 5000;
  static constexpr int32_t PN_System_Start = 5000;
  static constexpr int32_t PN_ApplicationBroker_KeepAlive = 5001;
  static constexpr int32_t PN_System_Notice_DuplicateLogin = 5002;
  static constexpr int32_t PN_System_End = 5003;

  // ---- Field widths (text: UTF-16 units) and row counts ----
  static constexpr int32_t MAX_CAR = 13;
  static constexpr int32_t MAX_NICK = 20;
  static constexpr int32_t MAX_ID = 20;
  static constexpr int32_t MAX_MAINDRIVER = 10;
  static constexpr int32_t MAX_ASSISTDRIVER = 10;
  static constexpr int32_t MAX_ITEM = 12;
  static constexpr int32_t MAX_KEY = 5;
  static constexpr int32_t MAX_HALF_ITEM = 6;
  static constexpr int32_t MAX_PET = 11;
  static constexpr int32_t STAGEINPAGE = 20;
  static constexpr int32_t MAX_REWARDBOX = 3;
  static constexpr int32_t MAX_RANKUSER = 4;
  static constexpr int32_t MAX_QUID = 40;
  static constexpr int32_t MAX_PAYMENTRECIPT = 448;
  static constexpr int32_t MAX_PAYLOAD = 24;
  static constexpr int32_t MAX_STAGE = 20;
  static constexpr int32_t MAX_JSON_SIGNATURE = 384;
  static constexpr int32_t MAX_PAYMENTIOS = 1024;
  static constexpr int32_t MAX_SCHOOLPACK = 4;
  static constexpr int32_t MAX_ADDRESSCODE = 10;
  static constexpr int32_t MAX_SCHOOLNAME = 20;
  static constexpr int32_t MAX_THIMAGE = 150;
  static constexpr int32_t MAX_FRIENDPACK = 4;
  static constexpr int32_t MAX_TOKEN = 24;
  static constexpr int32_t MAX_PRODUCTID = 48;
  static constexpr int32_t MAX_DEVICETOKEN = 256;
  static constexpr int32_t MAX_NOMINATION = 3;
  static constexpr int32_t MAX_MAILPACK = 5;
  static constexpr int32_t MAX_COUPON = 24;
  static constexpr int32_t MAX_EVENT = 10;
  static constexpr int32_t MAX_LINKADDRESS = 256;

  // ---- Result codes, counted by RETURN_CODE (there is no 8) ----
  static constexpr int32_t RETURN_CODE = 0;
  static constexpr int32_t Success = 0;
  static constexpr int32_t NoPlayerFound = 1;
  static constexpr int32_t NotDefinedValue = 2;
  static constexpr int32_t DuplicateLogin = 3;
  static constexpr int32_t NotExistKeyBox = 4;
  static constexpr int32_t NotExistPlayerInfo = 5;
  static constexpr int32_t NotExistToken = 6;
  static constexpr int32_t ExpiredToken = 7;
  static constexpr int32_t NotMatchProtocolVersion = 9;
  static constexpr int32_t HaveNotaCar = 10;
  static constexpr int32_t HaveNotaDriver = 20;
  static constexpr int32_t NotExistReceverPlayerInfo = 50;
  static constexpr int32_t NotExistsMail = 60;
  static constexpr int32_t AlreadyRecvAttached = 61;
  static constexpr int32_t NoRecordStage = 70;
  static constexpr int32_t ExistPurchase = 80;
  static constexpr int32_t RegularInspection = 1000;
  static constexpr int32_t UrgencyInspection = 1001;
  static constexpr int32_t EventInspection = 1002;
  static constexpr int32_t DayInspection = 1003;
  static constexpr int32_t WeakInspection = 1004;

  // ---- Event ids ----
  static constexpr int32_t EVENT_TutorialEvent = 100;
  static constexpr int32_t EVENT_QobeloEvent = 101;
  static constexpr int32_t EVENT_HambergerEvent1 = 102;
  static constexpr int32_t EVENT_HambergerEvent2 = 103;
  static constexpr int32_t EVENT_HambergerEvent3 = 104;
  static constexpr int32_t EVENT_HambergerEvent4 = 105;
  static constexpr int32_t EVENT_TutorialReward = 106;
  static constexpr int32_t EVENT_discountEvent1 = 107;
  static constexpr int32_t EVENT_StoreReviewEvent = 108;
  static constexpr int32_t EVENT_FaceBookLikeEvent = 109;

  // ---- Item kinds on the wire, counted by ITEM_NUMBER (equal to gachaMgr's first seven kinds) ----
  static constexpr int32_t ITEM_NUMBER = 1;
  static constexpr int32_t coin = 1;
  static constexpr int32_t assist = 2;
  static constexpr int32_t car = 3;
  static constexpr int32_t driver = 4;
  static constexpr int32_t pet = 5;
  static constexpr int32_t item = 6;
  static constexpr int32_t key = 7;

  // ---- Headers ----
  static constexpr size_t CLIENT_HEADER_SIZE = 6;  // size, number, protocol version
  static constexpr size_t SERVER_HEADER_SIZE = 8;  // size, number, result code
  static constexpr size_t TIME_STAMP_SIZE = 16;
  static constexpr size_t CAR_ROW_SIZE = 14;

  // ---- Reply dispatch ----

  // What a reply does to the client's awaited-reply state once its handler has run; the
  // dispatcher hands it back and the client applies it.
  enum class SendStateRule {
    ClearAndStamp,  // clear isSendState and stamp the send time (every reply but the two below)
    ClearOnly,      // the duplicate-login notice: the wait ends, the send time keeps its stamp
    Leave,          // Start, numbers without a handler: nothing changes (and handlers that settle
                    // the state themselves)
  };

  struct Handler {
    // Bytes (header included) that the handler reads for this result code; a shorter packet is
    // refused before the handler runs. Empty: the header alone.
    std::function<size_t(int32_t result)> layoutSize;
    // Reads the body: the packet's position stands after the result code (after the number for
    // messages that carry none); `result` is 0 for those.
    std::function<void(engine::ByteArray& packet, int32_t result)> run;
    SendStateRule rule = SendStateRule::ClearAndStamp;
    // When set, decides the rule as the packet arrives, in place of `rule`.
    std::function<SendStateRule()> ruleNow;
    bool hasResult = true;
  };

  // A handler for a reply that always takes `size` bytes.
  static Handler fixedSize(size_t size, std::function<void(engine::ByteArray&, int32_t)> run,
                           SendStateRule rule = SendStateRule::ClearAndStamp);
  // A handler whose success branch reads `successSize` bytes and whose failure branch reads
  // `failureSize` (the header and result alone by default).
  static Handler bySuccess(size_t successSize, std::function<void(engine::ByteArray&, int32_t)> run,
                           size_t failureSize = SERVER_HEADER_SIZE);

  // The reply handlers, by message number. The handlers of each reply register here at start-up.
  static void setHandler(int32_t protocolNum, Handler handler);
  static void removeHandler(int32_t protocolNum);
  static bool hasHandler(int32_t protocolNum);
  // Back to the built-in table (tests).
  static void resetHandlers();

  // The reply dispatcher: one whole server packet, read from its first byte. Returns what the
  // client must do with its awaited-reply state (a refused short reply counts as handled).
  [[nodiscard]] static SendStateRule onProcess(engine::ByteArray& packet);

  // ---- Reply text rules ----
  // UTF-16 field of `units` units: ends at the first zero unit or the field's end.
  static std::string readUtf16Text(engine::ByteArray& packet, size_t units);
  // Half-read field of `units` units: the first `units` bytes as UTF-8 to the first zero byte;
  // the other `units` bytes are skipped.
  static std::string readHalfText(engine::ByteArray& packet, size_t units);
  // UTF-8 field of `bytes` bytes, to the first zero byte.
  static std::string readUtf8Text(engine::ByteArray& packet, size_t bytes);

  // Does nothing: replies that carry a time stamp read it in place.
  static void readTimeStamp(STRUCT_TIME_STAMP& stamp, engine::ByteArray& packet);
  // Runs the PlayerData connect step directly, past the send stack (defined with the client).
  static void onCom();
};

}  // namespace fw
