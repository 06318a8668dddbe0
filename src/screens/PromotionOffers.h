// The garage's three promotions by type: the server event each one is, its pictures, how its buttons
// stand and the diamonds it grants. The window pictures say that reward in every language; the art
// tests hold them to this one table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "socketNetwork/ProtocolOnResult.h"

namespace fw {

struct PromotionOffer {
  int32_t event;
  std::string_view window, link, decline;
  bool fromGlobal;     // the review art lives in the locale pack, the others in the title-menu pack
  bool linkAboveExit;  // type 1 stacks its buttons; 0 and 2 put them side by side
  int32_t diamonds;
};

inline constexpr std::array<PromotionOffer, 3> kPromotionOffers = {{
    {ProtocolOnResult::EVENT_TutorialEvent, "카톡초대창", "카톡초대버튼", "카톡초대포기버튼", false, false, 10},
    {ProtocolOnResult::EVENT_FaceBookLikeEvent, "페이스북 이벤트 창", "페이스북 이벤트 버튼", "페이스북 포기 버튼",
     false, true, 30},
    {ProtocolOnResult::EVENT_StoreReviewEvent, "리뷰 창", "리뷰 쓰기 버튼", "리뷰 포기 버튼", true, false, 5},
}};

// The offer of a server event; null for any other event.
constexpr const PromotionOffer* promotionOfEvent(int32_t event) {
  for (const PromotionOffer& offer : kPromotionOffers)
    if (offer.event == event) return &offer;
  return nullptr;
}

}  // namespace fw
