// Asserts for our own mistakes: a state the code itself can never reach when it is right (a
// broadcast ended twice, the stage held by no shared pointer). They print file:line and the
// condition, then abort. On in debug and sanitizer builds, compiled out in release builds (the
// condition is then not evaluated). Bad input from outside (the server, files, the player) is
// never asserted: it gets a log line and a safe value.
#pragma once

#ifndef FW_ASSERTS
#define FW_ASSERTS 0
#endif

namespace engine {

// Prints "file:line: assertion failed: condition[: message]" to the error output and aborts.
[[noreturn]] void assertFailed(const char* file, int line, const char* condition, const char* message);

}  // namespace engine

#if FW_ASSERTS
#define FW_ASSERT(cond) ((cond) ? static_cast<void>(0) : ::engine::assertFailed(__FILE__, __LINE__, #cond, nullptr))
#define FW_ASSERT_MSG(cond, msg) \
  ((cond) ? static_cast<void>(0) : ::engine::assertFailed(__FILE__, __LINE__, #cond, msg))
#else
// Still compiled, so the condition's names stay checked, but never evaluated.
#define FW_ASSERT(cond) static_cast<void>(sizeof((cond) ? 1 : 0))
#define FW_ASSERT_MSG(cond, msg) static_cast<void>(sizeof((cond) ? 1 : 0))
#endif
