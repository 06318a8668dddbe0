// An event of the game-server client that carries a request data object.
#pragma once

#include <memory>
#include <string>

#include "engine/display/Event.h"
#include "socketNetwork/STURCT_NETWORK/STRUCT_SENDQUEUE.h"

namespace fw {

class SocketEvent : public engine::Event {
 public:
  static inline const std::string CONNECT_COMPLETE = "connect";

  explicit SocketEvent(std::string type, SocketData data = nullptr, bool bubbles = false, bool cancelable = false)
      : engine::Event(std::move(type), bubbles),
        data_(std::make_shared<const SocketData>(std::move(data))),
        cancelable_(cancelable) {}

  // The carried object; a copy of the event shares it.
  const SocketData& data() const { return *data_; }
  bool cancelable() const { return cancelable_; }
  SocketEvent clone() const { return *this; }

 private:
  std::shared_ptr<const SocketData> data_;
  bool cancelable_ = false;
};

}  // namespace fw
