#include "components/ControllerInput.h"

#include <ntdef.h>

// MinGW's HID headers declare C functions without saying so.
extern "C" {
#include <hidusage.h>

#include <hidpi.h>
}

#include <future>
#include <map>
#include <vector>

namespace {

constexpr wchar_t kReaderClass[] = L"TControllerInput";

// Joysticks, gamepads and multi-axis controllers (HID usages 4, 5 and 8 of the desktop page), all
// with the same flags and target.
bool RegisterControllers(DWORD flags, HWND target) {
  RAWINPUTDEVICE devices[3];
  const USHORT usages[] = {HID_USAGE_GENERIC_JOYSTICK, HID_USAGE_GENERIC_GAMEPAD, USHORT{0x08}};
  for (int i = 0; i < 3; ++i) devices[i] = {HID_USAGE_PAGE_GENERIC, usages[i], flags, target};
  return RegisterRawInputDevices(devices, 3, sizeof devices[0]) != FALSE;
}

// What the reader keeps of one controller while it is plugged in.
struct Controller {
  Controllers::DeviceIdentity identity;
  std::vector<unsigned char> preparsed;  // the HID parser's description of its reports
  bool readable = false;                 // a controller with buttons
};

Controller ReadController(HANDLE device) {
  Controller controller;
  RID_DEVICE_INFO info{};
  info.cbSize = sizeof info;
  UINT size = sizeof info;
  if (GetRawInputDeviceInfoW(device, RIDI_DEVICEINFO, &info, &size) == static_cast<UINT>(-1) ||
      info.dwType != RIM_TYPEHID)
    return controller;
  controller.identity = {static_cast<std::uint16_t>(info.hid.dwVendorId),
                         static_cast<std::uint16_t>(info.hid.dwProductId)};
  size = 0;
  if (GetRawInputDeviceInfoW(device, RIDI_PREPARSEDDATA, nullptr, &size) != 0 || size == 0) return controller;
  controller.preparsed.resize(size);
  if (GetRawInputDeviceInfoW(device, RIDI_PREPARSEDDATA, controller.preparsed.data(), &size) !=
      controller.preparsed.size())
    return controller;
  controller.readable = true;
  return controller;
}

}  // namespace

// The reader's state, owned by its thread.
class TControllerInput::Reader {
 public:
  explicit Reader(TControllerInput& owner) : owner_(owner) {}

  void Input(HRAWINPUT handle) {
    UINT size = 0;
    if (GetRawInputData(handle, RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER)) != 0 || size == 0) return;
    buffer_.resize(size);
    if (GetRawInputData(handle, RID_INPUT, buffer_.data(), &size, sizeof(RAWINPUTHEADER)) != buffer_.size())
      return;
    const auto* input = reinterpret_cast<const RAWINPUT*>(buffer_.data());
    if (input->header.dwType != RIM_TYPEHID) return;
    auto found = controllers_.find(input->header.hDevice);
    if (found == controllers_.end())
      found = controllers_.emplace(input->header.hDevice, ReadController(input->header.hDevice)).first;
    const Controller& controller = found->second;
    if (!controller.readable) return;
    const auto preparsed =
        reinterpret_cast<PHIDP_PREPARSED_DATA>(const_cast<unsigned char*>(controller.preparsed.data()));
    const RAWHID& hid = input->data.hid;
    // A report is one state of the controller; several may come at once.
    const std::size_t reportsEnd =
        offsetof(RAWINPUT, data.hid.bRawData) + std::size_t{hid.dwSizeHid} * hid.dwCount;
    if (hid.dwSizeHid == 0 || reportsEnd > buffer_.size()) return;
    const ULONG most = HidP_MaxUsageListLength(HidP_Input, HID_USAGE_PAGE_BUTTON, preparsed);
    if (most == 0) return;
    usages_.resize(most);
    for (DWORD i = 0; i < hid.dwCount; ++i) {
      auto* report =
          reinterpret_cast<PCHAR>(const_cast<BYTE*>(hid.bRawData + std::size_t{i} * hid.dwSizeHid));
      ULONG count = most;
      // A report of another report ID, without the buttons, says nothing about them.
      if (HidP_GetUsages(HidP_Input, HID_USAGE_PAGE_BUTTON, 0, usages_.data(), &count, preparsed, report,
                         hid.dwSizeHid) != HIDP_STATUS_SUCCESS)
        continue;
      std::vector<int> down(usages_.begin(), usages_.begin() + count);
      for (const Controllers::ButtonChoice& press :
           presses_.Report(reinterpret_cast<std::uintptr_t>(input->header.hDevice), controller.identity, down,
                           GetTickCount64())) {
        std::lock_guard lock(owner_.mutex_);
        owner_.presses_.push_back(press);
        owner_.post_();
      }
    }
  }

  void Removed(HANDLE device) {
    controllers_.erase(device);
    presses_.Removed(reinterpret_cast<std::uintptr_t>(device));
  }

 private:
  TControllerInput& owner_;
  std::map<HANDLE, Controller> controllers_;
  Controllers::ControllerPresses presses_;
  std::vector<unsigned char> buffer_;
  std::vector<USAGE> usages_;
};

namespace {

LRESULT CALLBACK ReaderProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* reader = reinterpret_cast<TControllerInput::Reader*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (msg) {
    case WM_INPUT:
      if (reader) reader->Input(reinterpret_cast<HRAWINPUT>(lParam));
      break;  // on to DefWindowProc, which frees the input
    case WM_INPUT_DEVICE_CHANGE:
      if (reader && wParam == GIDC_REMOVAL) reader->Removed(reinterpret_cast<HANDLE>(lParam));
      return 0;
    case WM_CLOSE: {
      // The registration names this window: it goes before the window does.
      RegisterControllers(RIDEV_REMOVE, nullptr);
      DestroyWindow(window);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, msg, wParam, lParam);
}

}  // namespace

TControllerInput::TControllerInput() : post_(notice_.Poster()) {
  notice_.OnNotice = [this] { Deliver(); };
}

TControllerInput::~TControllerInput() {
  if (thread_.joinable()) {
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
  }
}

bool TControllerInput::Start() {
  if (thread_.joinable()) return window_ != nullptr;
  std::promise<HWND> started;
  std::future<HWND> window = started.get_future();
  thread_ = std::thread([this, &started] { Run(started); });
  window_ = window.get();
  return window_ != nullptr;
}

void TControllerInput::Run(std::promise<HWND>& started) {
  // Nothing may escape a thread: whatever fails here leaves the reading off.
  try {
    Reader reader(*this);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ReaderProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kReaderClass;
    RegisterClassExW(&wc);  // fails harmlessly when an earlier reader registered it
    HWND window = CreateWindowExW(0, kReaderClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window) {
      started.set_value(nullptr);
      return;
    }
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&reader));
    if (!RegisterControllers(RIDEV_INPUTSINK | RIDEV_DEVNOTIFY, window)) {
      DestroyWindow(window);
      started.set_value(nullptr);
      return;
    }
    started.set_value(window);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  } catch (...) {
    try {
      started.set_value(nullptr);
    } catch (const std::future_error&) {  // the window was made; the reading just ends
    }
  }
}

void TControllerInput::Deliver() {
  for (;;) {
    Controllers::ButtonChoice press;
    {
      std::lock_guard lock(mutex_);
      if (presses_.empty()) return;
      press = presses_.front();
      presses_.pop_front();
    }
    if (OnPress) OnPress(press);
  }
}
