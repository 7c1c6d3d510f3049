#pragma once

#include "PageHost.h"

namespace v5 {

// The page's side reached from WebAssembly: each call goes to the page's `v5host` object
// (page/host.js), the waiting ones as awaits that suspend the program until they settle.
class EmscriptenPage : public PageHost, public UserFiles {
 public:
  void WriteToTerminal(std::string_view bytes) override;
  void ShowPicture(const Picture& picture) override;
  void HidePicture() override;
  std::string WaitInput() override;
  void Sleep(int milliseconds) override;
  void DiscardInput() override;

  TransferStatus Read(const std::string& name, std::vector<uint8_t>& bytes) override;
  TransferStatus Write(const std::string& name, std::span<const uint8_t> bytes) override;

  // The program has ended; the report is empty unless a file operation failed.
  void Ended(int exitCode, const std::string& report);

 private:
  bool toldUnsaved_ = false;  // what the page was last told of unsaved changes
};

}  // namespace v5
