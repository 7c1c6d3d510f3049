#pragma once

#include "present/Display.h"

namespace v5 {

// For a run whose output is no display (a pipe, a file): nothing is drawn, and it is never
// too small.
class NoDisplay : public Display {
 public:
  CellSize size() const override { return {}; }
  bool CheckSize() override { return false; }
  void DrawNotice() override {}
  void DrawScreen(const Screen&, bool) override {}
  void DrawPicture(const Picture&) override {}
  void RemovePicture(bool) override {}
  void Beep() override {}
  void FinishOnScreen(const Screen&) override {}
  void FinishOnPicture(const Picture&, bool) override {}
};

}  // namespace v5
