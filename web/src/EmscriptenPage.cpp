/*
 * Passes the program's calls to the page's JavaScript object and brings its answers back through
 * WebAssembly memory. An answer of unknown length takes two steps: the awaiting call parks the
 * bytes in a field of Module, and a second call copies them into a buffer that C++ has sized by
 * then and clears the field. Each field holds one answer, so it must be taken before the next wait
 * or read.
 */
#include "EmscriptenPage.h"

#include <emscripten.h>

#include "savedgame/SavedGameFile.h"

namespace {

// clang-format off
EM_JS(void, v5_write_terminal, (const char* bytes, size_t size), {
  Module.v5host.writeToTerminal(HEAPU8.slice(bytes, bytes + size));
});

// HEAPU32 counts in 4-byte words, so the byte address is divided by four: address 4096 is index
// 1024. The slice is a copy, which later changes to the program's memory do not touch.
EM_JS(void, v5_show_picture, (const uint32_t* pixels, int width, int height), {
  Module.v5host.showPicture(HEAPU32.slice(pixels >> 2, (pixels >> 2) + width * height), width,
                            height);
});

EM_JS(void, v5_hide_picture, (), { Module.v5host.hidePicture(); });

// The input waits in the page until v5_take_input copies it.
EM_ASYNC_JS(size_t, v5_wait_input, (), {
  Module.v5input = await Module.v5host.nextInput();
  return Module.v5input.length;
});

EM_JS(void, v5_take_input, (char* into), {
  HEAPU8.set(Module.v5input, into);
  Module.v5input = null;
});

EM_JS(void, v5_unsaved_changes, (bool changed), { Module.v5host.unsavedChanges(!!changed); });

EM_JS(void, v5_discard_input, (), { Module.v5host.discardInput(); });

EM_ASYNC_JS(int, v5_read_user_file, (const char* name), {
  const result = await Module.v5host.readUserFile(UTF8ToString(name));
  Module.v5read = result.bytes;
  return result.status;
});

// A read that brought no bytes counts as size 0, so the caller can size its buffer without looking
// at the status.
EM_JS(size_t, v5_read_size, (), { return Module.v5read ? Module.v5read.length : 0; });

EM_JS(void, v5_take_read, (uint8_t* into), {
  if (Module.v5read) HEAPU8.set(Module.v5read, into);
  Module.v5read = null;
});

EM_ASYNC_JS(int, v5_write_user_file, (const char* name, const uint8_t* bytes, size_t size), {
  return await Module.v5host.writeUserFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});

EM_JS(void, v5_ended, (int exitCode, const char* report), {
  Module.v5host.ended(exitCode, UTF8ToString(report));
});
// clang-format on

}  // namespace

namespace v5 {

// The length goes along because a string_view need not end in a zero byte.
void EmscriptenPage::WriteToTerminal(std::string_view bytes) {
  v5_write_terminal(bytes.data(), bytes.size());
}

void EmscriptenPage::ShowPicture(const Picture& picture) {
  v5_show_picture(picture.pixels.data(), picture.width, picture.height);
}

void EmscriptenPage::HidePicture() {
  v5_hide_picture();
}

// Each wait follows the key before it: the page learns then whether leaving would lose edits.
std::string EmscriptenPage::WaitInput() {
  const bool changed = HasUnsavedChanges();
  // The page hears only of a change: the first wait says nothing while there are no edits.
  if (changed != toldUnsaved_) v5_unsaved_changes(changed);
  toldUnsaved_ = changed;
  std::string input(v5_wait_input(), '\0');
  v5_take_input(input.data());
  return input;
}

void EmscriptenPage::Sleep(int milliseconds) {
  emscripten_sleep(static_cast<unsigned>(milliseconds));
}

void EmscriptenPage::DiscardInput() {
  v5_discard_input();
}

TransferStatus EmscriptenPage::Read(const std::string& name, std::vector<uint8_t>& bytes) {
  const auto status = static_cast<TransferStatus>(v5_read_user_file(name.c_str()));
  // Sized before the take, which clears what is measured here.
  bytes.resize(v5_read_size());
  v5_take_read(bytes.data());
  return status;
}

TransferStatus EmscriptenPage::Write(const std::string& name, std::span<const uint8_t> bytes) {
  return static_cast<TransferStatus>(v5_write_user_file(name.c_str(), bytes.data(), bytes.size()));
}

void EmscriptenPage::Ended(int exitCode, const std::string& report) {
  v5_ended(exitCode, report.c_str());
}

}  // namespace v5
