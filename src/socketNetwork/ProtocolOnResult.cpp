/*
 * Routes each server packet to the handler registered for its number. onProcess reads the header,
 * looks the handler up, checks the packet's length against the layout the handler expects, runs it
 * and returns the rule for the awaited state. The table is built on first use, can be changed
 * entry by entry, and resetHandlers restores the built-in set.
 */
#include "socketNetwork/ProtocolOnResult.h"

#include <algorithm>
#include <map>

#include "log.h"
#include "socketNetwork/STURCT_NETWORK/STRUCT_TIME_STAMP.h"
#include "socketNetwork/replies/Replies.h"

namespace fw {
namespace {

using Handlers = std::map<int32_t, ProtocolOnResult::Handler>;

// The handlers that belong to the dispatch frame itself, and every reply of the game.
Handlers builtInHandlers() {
  Handlers h;
  // Start carries nothing, not even a result code, and leaves the awaited state alone.
  ProtocolOnResult::Handler start;
  start.hasResult = false;
  start.rule = ProtocolOnResult::SendStateRule::Leave;
  h[ProtocolOnResult::PN_ApplicationObserver_Start] = start;
  // The replies are added after Start, so a reply with the same number would replace it.
  for (auto& [number, handler] : replies::all()) h[number] = std::move(handler);
  return h;
}

Handlers& handlers() {
  static Handlers h = builtInHandlers();
  return h;
}

}  // namespace

ProtocolOnResult::Handler ProtocolOnResult::fixedSize(size_t size, std::function<void(engine::ByteArray&, int32_t)> run,
                                                      SendStateRule rule) {
  Handler h;
  h.layoutSize = [size](int32_t) { return size; };
  h.run = std::move(run);
  h.rule = rule;
  return h;
}

ProtocolOnResult::Handler ProtocolOnResult::bySuccess(size_t successSize,
                                                      std::function<void(engine::ByteArray&, int32_t)> run,
                                                      size_t failureSize) {
  Handler h;
  // A failed reply may be shorter than a successful one, so the required length depends on the
  // result code.
  h.layoutSize = [successSize, failureSize](int32_t result) { return result == Success ? successSize : failureSize; };
  h.run = std::move(run);
  return h;
}

void ProtocolOnResult::setHandler(int32_t protocolNum, Handler handler) {
  handlers()[protocolNum] = std::move(handler);
}
void ProtocolOnResult::removeHandler(int32_t protocolNum) { handlers().erase(protocolNum); }
bool ProtocolOnResult::hasHandler(int32_t protocolNum) { return handlers().count(protocolNum) > 0; }
void ProtocolOnResult::resetHandlers() { handlers() = builtInHandlers(); }

ProtocolOnResult::SendStateRule ProtocolOnResult::onProcess(engine::ByteArray& packet) {
  log("on Process.. ");
  // Rewinding and clearing the failure flag keeps earlier reads of the same packet from affecting
  // this one.
  packet.setPosition(0);
  packet.clearFailed();
  // The size field is only logged; the check below uses the packet's real length.
  const int32_t size = packet.readShort();
  const int32_t number = packet.readShort();
  log("size", size, "number", number);

  const auto it = handlers().find(number);
  if (it == handlers().end()) {
    log("no handler for server message", number);
    return SendStateRule::Leave;
  }
  // A copy: a handler may replace the table's entries while it runs.
  const Handler handler = it->second;
  // The rule is fixed before the handler runs, so nothing the handler changes can alter it.
  const SendStateRule rule = handler.ruleNow ? handler.ruleNow() : handler.rule;
  int32_t result = 0;
  if (handler.hasResult) result = packet.readInt();
  // Without a result code the header is just the two shorts, 4 bytes.
  const size_t header = handler.hasResult ? SERVER_HEADER_SIZE : 4;
  const size_t layout = handler.layoutSize ? handler.layoutSize(result) : header;
  // The larger size counts: a layout of 20 refuses a 12-byte packet, and a layout below the header
  // size cannot lower the minimum. A failed header read is refused as well.
  if (packet.failed() || packet.length() < std::max(layout, header)) {
    // Never read past a packet: a short reply counts as a failed one.
    log("server message too short, refused", number, packet.length());
    return rule;
  }
  if (handler.run) handler.run(packet, result);
  return rule;
}

std::string ProtocolOnResult::readUtf16Text(engine::ByteArray& packet, size_t units) {
  return packet.readUtf16Field(units);
}

// The field takes two bytes per unit but its text lies in the first half: for 20 units, 20 bytes
// are read and 20 skipped, leaving the position at the next field.
std::string ProtocolOnResult::readHalfText(engine::ByteArray& packet, size_t units) {
  std::string text = packet.readUTFBytes(units);
  packet.skip(units);
  return text;
}

std::string ProtocolOnResult::readUtf8Text(engine::ByteArray& packet, size_t bytes) {
  return packet.readUTFBytes(bytes);
}

void ProtocolOnResult::readTimeStamp(STRUCT_TIME_STAMP&, engine::ByteArray&) {}

}  // namespace fw
