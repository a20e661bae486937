// Captions another program can write, read as numbers: the signal caption of mipForm2 (target poll,
// commit, phrase delivery) and the panel's own caption (Timer1), and the number parser itself.
#include "fuzz_desktop.h"
#include "text/gbk.h"
#include "tracking/state.h"
#include "output/commit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ziziz;
  const std::string caption(fuzz::AsText(data, size));
  if (const auto number = text::ParseDecimal(caption)) {
    if (text::ParseDecimal(text::Decimal(*number)) != number) std::abort();
  }
  fuzz::FuzzPanel f;
  fuzz::WriteUserFiles(f.files);
  if (!f.Start()) return 0;
  const WindowHandle signal = f.memory.FormWindow("mipForm2");
  const WindowHandle position = f.memory.FormWindow("mipForm3");
  if (signal) f.memory.SetWindowText(signal, caption);
  if (position) f.memory.SetWindowText(position, caption);
  f.Fire("Timer6", EventKind::Timer);
  f.Fire("l6", EventKind::MouseDown, MouseButton::Left);
  output::SetReadyText((*f.panel), "中");
  f.Fire("Panel2", EventKind::Click);
  f.Fire("Panel22", EventKind::Click);
  if (f.panel->FormWindow()) f.memory.SetWindowText(f.panel->FormWindow(), caption);
  tracking::StateOf(*f.panel).CloseAtSignalTick = false;
  f.Fire("Timer1", EventKind::Timer);
  return 0;
}
