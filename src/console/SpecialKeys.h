#pragma once

#include <cstdint>

#include "console/KeyCodes.h"

namespace v5 {

// A special key of the PC keyboard in its four forms: the scan code it gives alone (Shift
// gives the same for most), with Shift, with Ctrl and with Alt.
struct SpecialKey {
  uint8_t plain, shift, ctrl, alt;
};

inline constexpr SpecialKey kUp{kScanUp, kScanUp, kScanCtrlUp, kScanAltUp},
    kDown{kScanDown, kScanDown, kScanCtrlDown, kScanAltDown},
    kLeft{kScanLeft, kScanLeft, kScanCtrlLeft, kScanAltLeft},
    kRight{kScanRight, kScanRight, kScanCtrlRight, kScanAltRight},
    kHome{kScanHome, kScanHome, kScanCtrlHome, kScanAltHome},
    kEnd{kScanEnd, kScanEnd, kScanCtrlEnd, kScanAltEnd},
    kPgUp{kScanPgUp, kScanPgUp, kScanCtrlPgUp, kScanAltPgUp},
    kPgDn{kScanPgDn, kScanPgDn, kScanCtrlPgDn, kScanAltPgDn},
    kInsert{kScanInsert, kScanInsert, kScanCtrlInsert, kScanAltInsert},
    kDelete{kScanDelete, kScanDelete, kScanCtrlDelete, kScanAltDelete},
    kF11{kScanF11, kScanShiftF11, kScanCtrlF11, kScanAltF11},
    kF12{kScanF12, kScanShiftF12, kScanCtrlF12, kScanAltF12};

// The key's scan code with the modifiers held: Ctrl counts before Alt, Alt before Shift.
constexpr uint8_t ScanCodeOf(const SpecialKey& key, bool shift, bool ctrl, bool alt) {
  if (ctrl) return key.ctrl;
  if (alt) return key.alt;
  return shift ? key.shift : key.plain;
}

constexpr SpecialKey FunctionKey(int n) {  // F1 to F12
  if (n == 11) return kF11;
  if (n == 12) return kF12;
  const auto i = static_cast<uint8_t>(n - 1);
  return SpecialKey{static_cast<uint8_t>(kScanF1 + i), static_cast<uint8_t>(kScanShiftF1 + i),
                    static_cast<uint8_t>(kScanCtrlF1 + i), static_cast<uint8_t>(kScanAltF1 + i)};
}

}  // namespace v5
