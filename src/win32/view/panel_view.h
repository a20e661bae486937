// The panel form on screen: a window per windowed control (those out of sight at start made after the
// first paint, between messages), labels, images and a board's keys painted by their parent, model
// changes mirrored at once, window messages turned into the panel's named events.
#pragma once
#include "../windows_api.h"


#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "../handles.h"
#include "../win_application.h"
#include "../win_shell.h"
#include "fonts.h"
#include "paint.h"
#include "access/scan.h"
#include "layout/scale.h"
#include "panel/panel.h"

namespace ziziz::win32 {

// A mouse button going down (a double click's second press too).
bool IsPress(UINT message);

class PanelView final : public FormHost {
 public:
  PanelView(Panel& panel, WinApplication& app, WinFeedback& feedback);
  static constexpr UINT_PTR kDwellTimerId = 900;
  static constexpr UINT_PTR kFirstTimerId = 1000;  // the timer components', in creation order
  static constexpr UINT_PTR kHintTimerId = 901;
  static constexpr UINT_PTR kScanTimerId = 902;
  PanelView(const PanelView&) = delete;
  PanelView& operator=(const PanelView&) = delete;
  ~PanelView() override;

  void FormCreated(const std::string& name, HWND window) override;
  bool FormMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  bool PreTranslate(MSG& message) override;
  HWND ControlWindow(const std::string& control) override;
  // Makes one window out of sight, or at last the tooltips.
  bool IdleStep() override;
  bool BuildPending() const override { return !deferred_.empty() || !tooltipsAdded_; }

  std::string FontReport() const { return fonts_.Report(); }
  // The zoom the panel asked for; before the form is built it only sets the size it is built at.
  void SetZoom(int percent) override;
  int FontCellHeight(const std::string& face, int height, bool bold) override;

  // Entry points of the window procedures of the panel's own classes and subclassed controls.
  static LRESULT CALLBACK OwnClassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                      DWORD_PTR self);
  static LRESULT OwnClassMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT ControlMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, PanelView* view);

 private:
  struct View {
    Control* control = nullptr;
    View* parent = nullptr;
    HWND window = nullptr;            // own window; null for labels and images
    RECT rect{};                      // place in the parent's client area
    std::vector<View*> graphics;      // labels and images this view paints, in creation order
    std::vector<View*> keys;          // board keys this view paints above its labels, in creation order
    Bitmap picture;
    Timer timer;
    UINT_PTR timerId = 0;
    bool pressed = false;             // left button went down on it and is still held
    int top = 0;                      // grids: the first row shown
    bool deferred = false;            // windowed, but its window is made at idle (out of sight at start)
    bool boardKey = false;            // a panel its board paints: no window of its own
  };

  void Build(HWND form);
  // The client area in layout units: the form's, grown down to hold the visible controls of the form
  // placed below it (the prediction strip).
  SIZE ClientUnits() const;
  // The frame around the scaled client area.
  SIZE FrameSize() const;
  // The window to its client area's size now, kept whole on the work area of its monitor.
  void FitForm();
  // Every window, font, picture and row at a new DPI or zoom.
  void Rescale(int dpi, const RECT* suggested);
  // The panel's corner into the settings, when it moved.
  void SavePlace();
  // Dwell clicking: the sampling timer's tick, and the progress mark.
  void DwellTick();
  std::uintptr_t DwellTargetAt(POINT screen, HWND& window, POINT& client, RECT& mark);
  // A button of a box the panel shows, under the pointer (0: none).
  std::uintptr_t BoxButtonAt(POINT screen, HWND& button, RECT& mark);
  void ShowDwellMark(HWND window, const RECT& mark, double progress);
  void ClearDwellMark();
  void UpdateDwellTimer();
  // A click on the panel's own window as the mouse gives it (client coordinates of that window).
  void SendClick(HWND window, POINT client, bool right);
  // Switch scanning: the timer's tick (the highlight steps and is drawn as dwell's progress is, a bar
  // under each target it covers), the timer running only while scanning is on, and a pick clicked as
  // dwell clicks.
  void ScanTick();
  void UpdateScanTimer();
  bool ScanItemAt(const access::ScanItem& item, HWND& window, RECT& mark);
  void ScanClick(const access::ScanItem& item, bool right);
  void ShowScanMarks();
  void ClearScanMarks();
  // A button went down on one of the panel's windows: the dwell waits for the pointer to leave or move.
  void PressSeen();
  // Hints, shown in a tip outside the panel, never over a key.
  void ShowHint(View& view);
  void HideHint();
  bool InSightAtStart(const View& view) const;
  void CreateWindowFor(View& view);
  void EnsureWindow(View& view);
  void AddTooltips();
  TTTOOLINFOW HintTool() const;
  void UpdateHint(View& view);
  void OnModelChange(const Control& control, Property property);
  void UpdateTimer(View& view);
  void LoadPicture(View& view);
  void FillList(View& view);
  void ApplyListSelection(View& view);
  void Invalidate(View& view);

  // Messages.
  LRESULT Container(View& view, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT StandardControl(View& view, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  bool Mouse(View& host, UINT message, WPARAM wparam, LPARAM lparam);
  bool ColorMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
  void Command(WPARAM wparam, LPARAM lparam);
  void Paint(View& view, HWND window);
  void PaintGraphic(HDC dc, View& graphic);
  void PaintPanelFace(HDC dc, const View& panel, RECT rect);
  bool Keyboard(View& view, UINT message, WPARAM& wparam);
  // The list item under a point of a list's window; -1 below the last one.
  int ItemAt(View& view, POINT point);
  void ActivateForTyping();
  void GridClick(View& view, HWND window, POINT point);
  // Grids: their rows at the panel's scale in the font they are painted with; the rows that fit
  // whole below the title row, the first row shown, the scroll bar.
  GridGeometry GridRowsOf(const View& view);
  int GridVisibleRows(View& view);
  void ShowGridRows(View& view, int top);
  void KeepCurrentRowInView(View& view);
  void GridScroll(View& view, WPARAM request);
  // The rows a grid shows, one a line.
  std::wstring GridText(View& view);

  // The label or image under a point of a container, else the container itself.
  View& HitTest(View& host, POINT point);
  View* ViewOf(HWND window);
  View* ViewOf(const Control& control);
  HFONT FontOf(const View& view);
  COLORREF TextColorOf(const View& view);
  bool Fire(View& view, EventKind kind, EventArgs args = {});
  HWND TopLevel() const { return form_; }

  Panel& panel_;
  WinApplication& app_;
  WinFeedback& feedback_;
  Scale scale_;
  int zoom_ = kDefaultZoom;
  Timer dwellTimer_;
  Timer scanTimer_;
  std::vector<std::pair<HWND, RECT>> scanMarks_;  // where the scan's highlight is drawn
  std::vector<HWND> scanBoxButtons_;               // the buttons of the panel's box that waits, if one does
  HWND dwellMarkWindow_ = nullptr;  // the window the progress mark was drawn on
  RECT dwellMark_{};                // and where, in its client area
  std::map<std::pair<const View*, int>, std::uintptr_t> dwellIds_;  // a dwell target: a view, a row of it
  View* hinted_ = nullptr;          // the view whose hint the tip shows
  Timer hintTimer_;
  FontCache fonts_;
  BrushCache brushes_;
  Canvas canvas_;
  HWND form_ = nullptr;
  HWND tooltip_ = nullptr;
  std::vector<std::unique_ptr<View>> views_;
  // The timer components by their timer id, from kFirstTimerId on: a WM_TIMER finds its view at once.
  std::vector<View*> timerViews_;
  // The clipboard capture's timer: while it is on, a tick runs when the clipboard changes (the
  // system's notice) and, for what a notice cannot tell (a clipboard held when it came, the capture
  // let again after it), once every kCaptureLookMs.
  View* captureView_ = nullptr;
  bool clipboardListening_ = false;
  static constexpr UINT kCaptureLookMs = 1000;
  std::vector<View*> deferred_;  // windows still to make, in creation order
  bool tooltipsAdded_ = false;
  bool subclassFailed_ = false;  // one error box for the first control that could not be attached
  std::unordered_map<HWND, View*> byWindow_;
  std::unordered_map<const Control*, View*> byControl_;
  int syncing_ = 0;  // > 0 while the view itself writes a window, so its notifications are not user changes
  // The edit whose typed text its Change event is taking, and that text: it is in the window already.
  const Control* typedInto_ = nullptr;
  const std::string* typed_ = nullptr;
  Form::Subscription subscription_ = 0;  // the view's subscription to the model's changes
  View* captured_ = nullptr;
};

}  // namespace ziziz::win32
