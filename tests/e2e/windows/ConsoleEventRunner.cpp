// A test helper for the end-to-end tests of the Windows build: runs a program on the same
// console and, when a file named "send-ctrl-break" or "send-ctrl-close" appears in the current
// folder, delivers that control event to it the way the console itself does: a new thread in
// the program that runs the system's control routine, which calls the program's handlers.
// Wine sends Ctrl-Break to no program, so the tests need this. A file named after one of the
// key-record runs below puts those records into the console's input, as a console window
// delivers those keys (a terminal behind Wine cannot type them). Ends with the program's exit
// code, and removes the file once the event is sent.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD kLookEvery = 20;  // milliseconds

struct EventFile {
  const wchar_t* name;
  DWORD event;
};
constexpr EventFile kEventFiles[] = {{L"send-ctrl-break", CTRL_BREAK_EVENT},
                                     {L"send-ctrl-close", CTRL_CLOSE_EVENT}};

KEY_EVENT_RECORD Key(WORD virtualKey, WORD scan, WCHAR ch, DWORD state, bool down) {
  KEY_EVENT_RECORD key{};
  key.bKeyDown = down;
  key.wRepeatCount = 1;
  key.wVirtualKeyCode = virtualKey;
  key.wVirtualScanCode = scan;
  key.uChar.UnicodeChar = ch;
  key.dwControlKeyState = state;
  return key;
}

struct KeyRun {
  const wchar_t* name;
  KEY_EVENT_RECORD keys[4];
};
// Ctrl-Break in a console window; Alt with K where Alt is let go first, whose release carries
// the letter.
const KeyRun kKeyRuns[] = {
    {L"send-break-key",
     {Key(VK_CONTROL, 29, 0, LEFT_CTRL_PRESSED, true),
      Key(VK_CANCEL, 70, 0, LEFT_CTRL_PRESSED, true),
      Key(VK_CANCEL, 70, 0, LEFT_CTRL_PRESSED, false), Key(VK_CONTROL, 29, 0, 0, false)}},
    {L"send-alt-k",
     {Key(VK_MENU, 56, 0, LEFT_ALT_PRESSED, true), Key('K', 37, L'k', LEFT_ALT_PRESSED, true),
      Key(VK_MENU, 56, L'k', 0, false), Key('K', 37, L'k', 0, false)}},
};

bool WriteKeys(const KeyRun& run) {
  INPUT_RECORD records[4]{};
  for (int i = 0; i < 4; ++i) {
    records[i].EventType = KEY_EVENT;
    records[i].Event.KeyEvent = run.keys[i];
  }
  DWORD written = 0;
  return ::WriteConsoleInputW(::GetStdHandle(STD_INPUT_HANDLE), records, 4, &written) &&
         written == 4;
}

BOOL WINAPI IgnoreControlEvents(DWORD) {
  return TRUE;
}

bool SendControlEvent(HANDLE process, DWORD event) {
  // The routine lies at the same address in every process, as the system's DLLs do.
  void* const routine =
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "CtrlRoutine"));
  if (routine == nullptr) return false;
  HANDLE thread =
      ::CreateRemoteThread(process, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(routine),
                           reinterpret_cast<void*>(static_cast<ULONG_PTR>(event)), 0, nullptr);
  if (thread == nullptr) return false;
  ::CloseHandle(thread);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: v5console-event-runner PROGRAM.exe [ARGUMENTS]\n", stderr);
    return 125;
  }
  std::wstring command;
  for (int i = 1; i < argc; ++i) command += std::wstring(i > 1 ? L" \"" : L"\"") + argv[i] + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &child)) {
    std::fprintf(stderr, "cannot start the program: error %lu\n", ::GetLastError());
    return 126;
  }
  ::SetConsoleCtrlHandler(IgnoreControlEvents, TRUE);
  while (::WaitForSingleObject(child.hProcess, kLookEvery) == WAIT_TIMEOUT) {
    for (const EventFile& file : kEventFiles) {
      if (::GetFileAttributesW(file.name) == INVALID_FILE_ATTRIBUTES) continue;
      if (!SendControlEvent(child.hProcess, file.event)) {
        std::fprintf(stderr, "cannot send the event: error %lu\n", ::GetLastError());
      }
      ::DeleteFileW(file.name);
    }
    for (const KeyRun& run : kKeyRuns) {
      if (::GetFileAttributesW(run.name) == INVALID_FILE_ATTRIBUTES) continue;
      if (!WriteKeys(run))
        std::fprintf(stderr, "cannot write the keys: error %lu\n", ::GetLastError());
      ::DeleteFileW(run.name);
    }
  }
  DWORD code = 0;
  ::GetExitCodeProcess(child.hProcess, &code);
  return static_cast<int>(code);
}
