// Base of every native-service interface. Its own implementation of each call is the "missing
// service": the call is only logged (by name, never with its arguments) and answers a default.
#pragma once

#include <string>

#include "engine/platform/native/NativeStatus.h"

namespace engine {

class NativeService {
 public:
  virtual ~NativeService() = default;
  const char* serviceName() const { return name_; }

 protected:
  explicit NativeService(const char* name) : name_(name) {}
  void missing(const char* call) const;
  NativeStatus unavailable(const char* call) const;

 private:
  const char* name_;
};

}  // namespace engine
