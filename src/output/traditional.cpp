#include "output/traditional.h"

#include <string_view>
#include <utility>

#include "layout/roles.h"
#include "platform/errors.h"
#include "output/deliver.h"
#include "output/state.h"
#include "output/went_out.h"
#include "traditional/table.h"

namespace ziziz::output {
namespace {

// The bytes of the table file, and the table read from them; none and the reason when the file
// cannot be opened or read, or is damaged.
traditional::Loaded ReadTable(Panel& panel) {
  traditional::Loaded loaded;
  std::string bytes;
  try {
    const std::unique_ptr<DataFile> file = panel.desktop.files.OpenData(kTraditionalTableFile);
    const std::uint64_t size = file->Size();
    bytes = file->Read(0, static_cast<std::size_t>(size));
    while (bytes.size() < size) {  // a read that gave less
      const std::string chunk = file->Read(bytes.size(), static_cast<std::size_t>(size - bytes.size()));
      if (chunk.empty()) break;
      bytes += chunk;
    }
  } catch (const FileError& error) {
    loaded.reason = error.what();
    return loaded;
  }
  loaded = traditional::Table::Load(std::move(bytes));
  if (!loaded.table) loaded.reason = std::string(kTraditionalTableFile) + ": " + loaded.reason;
  return loaded;
}

void Show(Panel& panel, bool on) {
  panel[role::kTraditionalSwitch].SetChecked(on);
  panel[role::kTraditionalMenuItem].SetChecked(on);
}

}  // namespace

void SetTraditional(Panel& panel, bool on) {
  State& state = StateOf(panel);
  if (on && !state.TraditionalTable) {
    traditional::Loaded loaded = ReadTable(panel);
    if (loaded.table) {
      state.TraditionalTable = std::move(loaded.table);
    } else {
      on = false;
      panel[role::kTraceLine].SetText(kTraditionalTableUnusable);
      panel.desktop.feedback.Message(std::string(kTraditionalTableUnusable) + "\n" + loaded.reason);
    }
  }
  state.Traditional = on;
  // What went out before the switch is none of the conversion's.
  MarkRecent(panel);
  Show(panel, on);
}

bool TraditionalOn(Panel& panel) { return StateOf(panel).Traditional; }

std::string ConvertedFor(Panel& panel, WindowHandle target, const std::string& text, Delivery delivery) {
  State& state = StateOf(panel);
  if (!state.Traditional) return text;
  // The tail of another window is none of this one's.
  std::string_view before = RecentInto(panel, target, kTailCharacters, true);
  if (delivery == Delivery::ReplacesLast && !before.empty()) before.remove_suffix(2);
  return state.TraditionalTable->ConvertAfter(before, text);
}

void RegisterTraditionalHandlers(HandlerTable& table) {
  // The view has turned the box over already when its click comes.
  table.Add("CheckBox3Click", "output::SetTraditional",
            [](Panel& panel, Control&, EventArgs&) { SetTraditional(panel, panel[role::kTraditionalSwitch].Checked()); });
  table.Add("Traditional1Click", "output::SetTraditional", [](Panel& panel, Control&, EventArgs&) {
    SetTraditional(panel, !TraditionalOn(panel));
  });
}

}  // namespace ziziz::output
