/*
 * One constant table ties each client message to its size and to the number and size of its reply,
 * and the lookups scan it from the top. Requests are unique in it but replies repeat, so the two
 * directions are searched separately. A number that isn't found gives 0, or -1 for a token offset,
 * instead of an error.
 */
#include "peer/PeerLayouts.h"

namespace peer {
namespace {

struct Layout {
  int32_t request;
  size_t requestBytes;
  int32_t reply;
  size_t replyBytes;
};

// Message sizes as the protocol document gives them (the client's numbers and the answers).
constexpr Layout kLayouts[] = {
    {2, 600, 1001, 86},   {4, 56, 1003, 1404},  {5, 56, 1004, 250},  {7, 470, 1006, 8},    {8, 1734, 1007, 8},
    {9, 134, 1008, 10},   {10, 66, 1008, 10},   {11, 236, 1008, 10}, {12, 154, 1008, 10},  {13, 154, 1008, 10},
    {14, 142, 1008, 10},  {15, 126, 1008, 10},  {16, 82, 1009, 8},   {17, 54, 1010, 644},  {18, 56, 1011, 282},
    {19, 60, 1012, 20},   {20, 122, 1014, 12},  {21, 134, 1015, 8},  {22, 394, 1016, 8},   {23, 56, 1017, 1394},
    {24, 58, 1018, 8},    {25, 150, 1019, 152}, {26, 94, 1020, 8},   {27, 1848, 1021, 10}, {28, 2234, 1021, 10},
    {29, 56, 1022, 1268}, {30, 474, 1023, 8},   {31, 102, 1024, 14}, {32, 54, 1025, 304},  {33, 62, 1026, 524},
    {34, 728, 36, 72},    {5001, 4, 0, 0},
};

const Layout* byRequest(int32_t number) {
  for (const Layout& l : kLayouts) {
    if (l.request == number) return &l;
  }
  return nullptr;
}

}  // namespace

size_t requestSize(int32_t number) {
  const Layout* l = byRequest(number);
  return l ? l->requestBytes : 0;
}

size_t replySize(int32_t number) {
  if (number == 1013) return 520;  // NoticeError with its link
  if (number == 5002) return 92;   // duplicate-login notice
  for (const Layout& l : kLayouts) {
    // Requests 9 to 15 all share reply 1008; rows sharing a reply must agree on its size, because
    // the first match wins.
    if (l.reply == number && number != 0) return l.replyBytes;
  }
  return 0;
}

int32_t replyNumberFor(int32_t request) {
  const Layout* l = byRequest(request);
  return l ? l->reply : 0;
}

int tokenOffset(int32_t request) {
  if (request == 2 || request == kKeepAlive || requestSize(request) == 0) return -1;
  if (request == 34) return 680;
  // Size, number and version take two bytes each, so the token starts at 6; in request 32 its 24
  // two-byte units end exactly at 54.
  return 6;
}

}  // namespace peer
