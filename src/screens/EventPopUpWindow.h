// The promotion pop-up; for now only the flags of the three promotions already shown on this device.
#pragma once

namespace fw {

class EventPopUpWindow {
 public:
  static inline bool g_EventPopupState1 = false;
  static inline bool g_EventPopupState2 = false;
  static inline bool g_EventPopupState3 = false;
};

}  // namespace fw
