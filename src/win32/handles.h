// Owning wrappers for the Win32 handles the panel holds: GDI objects, device contexts, bitmaps, hooks,
// files, windows, global memory and its locks, timers.
#pragma once
#include "windows_api.h"


#include <type_traits>
#include <utility>

namespace ziziz::win32 {

// Owns one handle and releases it with Close when it goes out of scope. A kernel HANDLE has two
// empty values: null and INVALID_HANDLE_VALUE (what CreateFile returns on failure); both mean "none".
template <typename Handle, auto Close>
class Owned {
 public:
  static bool IsEmpty(Handle handle) {
    if constexpr (std::is_same_v<Handle, HANDLE>) return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    return handle == nullptr;
  }

  Owned() = default;
  explicit Owned(Handle handle) : handle_(IsEmpty(handle) ? nullptr : handle) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  ~Owned() { Reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset(Handle handle = nullptr) {
    if (handle_) Close(handle_);
    handle_ = IsEmpty(handle) ? nullptr : handle;
  }
  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  Handle handle_ = nullptr;
};

inline BOOL WINAPI DeleteGdiObject(HGDIOBJ object) { return DeleteObject(object); }
inline BOOL WINAPI DeleteFontObject(HFONT font) { return DeleteObject(font); }
inline BOOL WINAPI DeleteBrushObject(HBRUSH brush) { return DeleteObject(brush); }
inline BOOL WINAPI DeleteBitmapObject(HBITMAP bitmap) { return DeleteObject(bitmap); }
inline BOOL WINAPI DeletePenObject(HPEN pen) { return DeleteObject(pen); }
inline BOOL WINAPI FreeGlobal(HGLOBAL block) { return GlobalFree(block) == nullptr; }

using Font = Owned<HFONT, DeleteFontObject>;
using Brush = Owned<HBRUSH, DeleteBrushObject>;
using Pen = Owned<HPEN, DeletePenObject>;
using Bitmap = Owned<HBITMAP, DeleteBitmapObject>;
using MemoryDC = Owned<HDC, DeleteDC>;  // CreateCompatibleDC
using Hook = Owned<HHOOK, UnhookWindowsHookEx>;
using File = Owned<HANDLE, CloseHandle>;  // files, processes, threads, mutexes
using Icon = Owned<HICON, DestroyIcon>;
using Window = Owned<HWND, DestroyWindow>;
using GlobalBlock = Owned<HGLOBAL, FreeGlobal>;  // Release() when the clipboard takes it over

// GetDC .. ReleaseDC.
class WindowDC {
 public:
  explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  ~WindowDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// GlobalLock .. GlobalUnlock.
class GlobalLocked {
 public:
  explicit GlobalLocked(HGLOBAL block) : block_(block), data_(block ? GlobalLock(block) : nullptr) {}
  GlobalLocked(const GlobalLocked&) = delete;
  GlobalLocked& operator=(const GlobalLocked&) = delete;
  ~GlobalLocked() {
    if (data_) GlobalUnlock(block_);
  }
  void* get() const { return data_; }
  std::size_t size() const { return data_ ? GlobalSize(block_) : 0; }

 private:
  HGLOBAL block_;
  void* data_;
};

// A window timer that is killed when the owner goes away or the timer is stopped.
class Timer {
 public:
  Timer() = default;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() { Stop(); }

  void Start(HWND window, UINT_PTR id, UINT milliseconds) {
    Stop();
    if (SetTimer(window, id, milliseconds, nullptr)) {
      window_ = window;
      id_ = id;
    }
  }
  void Stop() {
    if (window_) KillTimer(window_, id_);
    window_ = nullptr;
  }
  bool Running() const { return window_ != nullptr; }

 private:
  HWND window_ = nullptr;
  UINT_PTR id_ = 0;
};

// Selects a GDI object into a device context for one scope and puts the old one back.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  ~Selected() {
    if (old_) SelectObject(dc_, old_);
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// BeginPaint .. EndPaint.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window, &ps_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(window_, &ps_); }
  HDC dc() const { return dc_; }
  const RECT& dirty() const { return ps_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

}  // namespace ziziz::win32
