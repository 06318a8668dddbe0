// The fifteen banks of the town, by stage: the key of each bank's art. The stage map's buildings
// are the frames "<key>-건물" (intact) and "<key>-파손" (robbed), its name label the picture "<key>".
// The art manifest draws these same keys; the art tests hold the two to this one list.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace fw {

inline constexpr std::array<std::string_view, 15> kMapBankKeys = {
    "01-퐁다은행",   "02-루네은행", "03-다람쥐은행", "04-금빛은행", "05-하늘은행",
    "06-바다은행",   "07-숲속은행", "08-사막은행",   "09-눈꽃은행", "10-별빛은행",
    "11-무지개은행", "12-황금은행", "13-다이아은행", "14-왕관은행", "15-퐁다루네은행"};

// The key of a bank stage 0..14; any other stage number shows the last bank.
constexpr std::string_view mapBankKey(int32_t stage) {
  return stage >= 0 && stage < static_cast<int32_t>(kMapBankKeys.size()) ? kMapBankKeys[static_cast<size_t>(stage)]
                                                                         : kMapBankKeys.back();
}

}  // namespace fw
