// AnswerSentMessages: a window thread that waits for another thread still answers what that
// thread sends to its windows, and leaves what is posted queued.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "vcl/SentMessages.h"

namespace {

std::atomic<int> sentSeen{0};

LRESULT CALLBACK CountingProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_APP) return ++sentSeen;
  return DefWindowProcW(window, msg, wParam, lParam);
}

TEST(SentMessages, AWaitAnswersWhatAnotherThreadSendsAndLeavesThePostedQueued) {
  WNDCLASSW type{};
  type.lpfnWndProc = &CountingProc;
  type.hInstance = GetModuleHandleW(nullptr);
  type.lpszClassName = L"SentMessagesTest";
  ASSERT_TRUE(RegisterClassW(&type));
  const HWND window = CreateWindowExW(0, type.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      type.hInstance, nullptr);
  ASSERT_TRUE(window);
  PostMessageW(window, WM_APP + 1, 0, 0);
  std::atomic<LRESULT> answer{0};
  std::thread sender([&] {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(window, WM_APP, 0, 0, SMTO_NORMAL, 5000, &result)) answer = result;
  });
  const DWORD start = GetTickCount();
  while (answer == 0 && GetTickCount() - start < 6000) vcl::AnswerSentMessages(50);
  sender.join();
  EXPECT_EQ(answer, 1);
  MSG posted;
  EXPECT_TRUE(PeekMessageW(&posted, window, WM_APP + 1, WM_APP + 1, PM_REMOVE))
      << "the posted one stays queued";
  DestroyWindow(window);
}

}  // namespace
