#include "fixture.h"

#include <algorithm>
#include <map>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "predict/model.h"

#include "extras/banner.h"
#include "layout/roles.h"
#include "library/clipboard_capture.h"
#include "output/went_out.h"
#include "shell/startup.h"
#include "text/gbk.h"
#include "text/line_file.h"

namespace ziziz::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ziziz-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, which is why it gets the string's own buffer
  // and why path_ is set only afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The overload with an error code is used because an exception leaving a destructor would end
  // the test program; a directory that cannot be removed is left behind.
  std::filesystem::remove_all(path_, ignored);
}

const std::vector<std::string>& TopLevelCaptions() {
  // In keyboard order, each entry beginning with its key: ten from q to p, ten from a to the
  // semicolon, seven from z to m.
  static const std::vector<std::string> captions = {
      "q求", "w万", "e了", "r软", "t同", "y有", "u出", "i是", "o我", "p平", "a阿", "s嫂", "d电", "f分",
      "g给", "h怀", "j姐", "k夸", "l两", ";为", "z在", "x学", "c村", "v正", "b帮", "n您", "m妙"};
  return captions;
}

// Writes a 32-byte header, 32 bytes for each field, a carriage return, the records and an end
// byte. For the seven fixture phrases in one field of 18 bytes the header length is 32 + 32 + 1 =
// 65 and the record length 19, so the file has 65 + 7 * 19 + 1 = 199 bytes.
std::string DbaseFile(const std::vector<std::pair<std::string, int>>& fields,
                      const std::vector<std::vector<std::string>>& records, const std::string& flags) {
  auto little = [](std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  // Starts at 1 for the deletion flag that precedes the fields of each record.
  int recordLength = 1;
  for (const auto& field : fields) recordLength += field.second;
  std::string out;
  out += '\x03';
  out += std::string("\x7D\x0C\x0F", 3);  // 2025-12-15
  little(out, static_cast<std::uint32_t>(records.size()), 4);
  little(out, static_cast<std::uint32_t>(32 + 32 * fields.size() + 1), 2);
  little(out, static_cast<std::uint32_t>(recordLength), 2);
  out += std::string(20, '\0');
  for (const auto& [name, length] : fields) {
    std::string descriptor = name;
    // The name takes exactly 11 bytes: "CIZU" is filled up with seven zeros, and a longer name is
    // cut.
    descriptor.resize(11, '\0');
    descriptor += 'C';
    descriptor += std::string(4, '\0');
    descriptor += static_cast<char>(length);
    descriptor += std::string(15, '\0');
    out += descriptor;
  }
  out += '\r';
  for (std::size_t r = 0; r < records.size(); ++r) {
    out += r < flags.size() ? flags[r] : ' ';
    for (std::size_t i = 0; i < fields.size(); ++i) {
      std::string value = i < records[r].size() ? records[r][i] : "";
      // Pads with blanks or cuts to the field's width. The width counts bytes, so 18 holds nine
      // two-byte characters, and a cut at an odd byte would split one.
      value.resize(static_cast<std::size_t>(fields[i].second), ' ');
      out += value;
    }
  }
  out += '\x1A';
  return out;
}

std::string FantiFile(const std::vector<std::pair<std::string, std::string>>& lines, long long count) {
  // Any count from 0 up is written as given, even if it disagrees with the lines, so a test can
  // produce a wrong header. The lines are not sorted here.
  std::string out = "ziziz-fanti 1 " + std::to_string(count < 0 ? static_cast<long long>(lines.size()) : count) + "\n";
  for (const auto& [simplified, traditional] : lines) out += simplified + "\t" + traditional + "\n";
  return out;
}

const std::vector<std::pair<std::string, std::string>>& FixtureFantiLines() {
  static const std::vector<std::pair<std::string, std::string>> lines = [] {
    std::vector<std::pair<std::string, std::string>> unsorted = {
        {"发", "發"},     {"头", "頭"},     {"头发", "頭髮"},     {"发展", "發展"}, {"理发", "理髮"},
        {"发型", "髮型"}, {"后", "後"},     {"以后", "以後"},     {"皇后", "皇后"}, {"天后", "天后"},
        {"明天后", "明天後"}, {"干", "幹"}, {"干净", "乾淨"},     {"净", "淨"},     {"国", "國"},
        {"中国", "中國"}, {"钱", "錢"},     {"里", "裡"},         {"这", "這"},     {"这里", "這裡"}};
    // Pairs compare by the simplified text first, and a text sorts before its own extensions: 发
    // comes before 发展.
    std::sort(unsorted.begin(), unsorted.end());  // by the GBK bytes, unsigned
    return unsorted;
  }();
  return lines;
}

const std::vector<std::string>& FixturePhrases() {
  static const std::vector<std::string> phrases = {"你好", "你们", "好人", "爱情", "中国", "中国人", "爱国"};
  return phrases;
}

// The members are built before this body runs, in the order directory, desktop, panel, so the
// panel already exists when its phrase table is written.
PanelFixture::PanelFixture() { WritePhraseTable(FixturePhrases()); }

PanelFixture::~PanelFixture() {
  // The members are still alive in the destructor's body, so the desktop can be asked. These
  // checks do not abort, and the clean-up goes on after a failure.
  EXPECT_EQ(desktop.KeysDown(), std::vector<std::uint8_t>{}) << "keys left down";
  EXPECT_FALSE(desktop.ClipboardOpen()) << "the clipboard was left open";
}

void PanelFixture::WritePhraseTable(const std::vector<std::string>& phrases) {
  std::vector<std::vector<std::string>> records;
  for (const std::string& phrase : phrases) records.push_back({phrase});
  files().Write("cz.dbf", DbaseFile({{"CIZU", 18}}, records));
}

void PanelFixture::WriteLines(const std::string& name, const std::vector<std::string>& lines) {
  files().Write(name, text::JoinLines(lines));
}

void PanelFixture::WriteUserFiles(std::vector<std::string> layout) {
  for (int k = 0; k < 5; ++k) WriteLines("user" + std::to_string(k) + ".txt", {"天", "不"});
  WriteLines("user5.txt", layout);
  WriteLines("email.txt", {"[--临时信息区--]", "[--保存信息区--]"});
  WriteBanner();
}

void PanelFixture::WriteBanner(const std::string& marker) {
  std::string movie = "FWS";
  // Fills with zeros up to the offset, so the marker begins exactly there. The zeros after the
  // marker end it, and with a short marker there are still bytes to read.
  movie.resize(extras::kBannerMarkerOffset, '\0');
  files().Write(extras::kBannerFile, movie + marker + std::string(16, '\0'));
}

void PanelFixture::Start() { shell::StartProcess(*panel); }

WindowHandle PanelFixture::AnnounceNotepad() {
  const WindowHandle notepad = desktop.AddWindow("Notepad", "note");
  desktop.AddWindow("Edit", "", notepad);
  // The handle is passed as decimal text and is that of the top window, not of the edit inside it.
  desktop.window(desktop.FormWindow("mipForm2")).caption = text::Decimal(notepad);
  return notepad;
}

WindowHandle PanelFixture::TakeUpNotepad() {
  const WindowHandle notepad = AnnounceNotepad();
  p().Fire("Timer6", EventKind::Timer);
  EXPECT_EQ(p().context.TargetWindow, notepad);
  return notepad;
}

std::string PanelFixture::WhileCaptureWorks(const std::function<void()>& entry) {
  const std::string copied = "别处" + std::to_string(++captureCopies_);
  library::SetPanelUsesClipboard(p(), false);
  bool ran = false;
  const Form::Subscription watch = p().form.Subscribe(p()[role::kTextWindow], [&](const Control&, Property) {
    if (ran) return;
    ran = true;
    EXPECT_TRUE(library::CaptureBusy(p()));
    entry();
  });
  desktop.OtherProgramCopies(copied);
  p().Fire(role::kCaptureTimer.name, EventKind::Timer);
  p().form.Unsubscribe(watch);
  EXPECT_TRUE(ran) << "no capture tick took the copy in";
  return copied;
}

void PanelFixture::TellClipboardAsked() {
  output::WentOut asked;
  asked.what = output::WentOut::What::ClipboardAsked;
  asked.window = p().context.TargetWindow;
  output::Tell(p(), asked);
}

std::vector<std::string> PanelFixture::Committed() {
  std::vector<std::string> out;
  std::string clip;
  for (const auto& entry : desktop.Log()) {
    // The opening SetClipboardText(" has 18 characters and the closing quote and bracket 2 more,
    // so an entry of 24 yields the 4 bytes between. Cutting by length keeps quotes inside the text
    // intact.
    if (entry.rfind("SetClipboardText(\"", 0) == 0) clip = entry.substr(18, entry.size() - 20);
    // Records the latest text at each V press, so pasting one text twice gives two entries. If the
    // text was set before the log was cleared, the entry is empty.
    if (entry == "keybd_event(86, 47, 1)") out.push_back(clip);
  }
  return out;
}

std::vector<std::string> PanelFixture::Pasted() {
  std::vector<std::string> out;
  for (const auto& paste : desktop.Pastes()) out.push_back(paste.text.value_or("(nothing)"));
  return out;
}

std::vector<std::string> PanelFixture::KeyEvents() {
  std::vector<std::string> out;
  for (const auto& event : desktop.KeyEvents())
    out.push_back(std::string(event.down ? "down " : "up ") + std::to_string(event.virtualKey) + "/" +
                  std::to_string(event.scanCode));
  return out;
}

std::vector<WindowHandle> PanelFixture::KeyWindows() {
  std::vector<WindowHandle> out;
  for (const auto& event : desktop.KeyEvents())
    if (std::find(out.begin(), out.end(), event.window) == out.end()) out.push_back(event.window);
  return out;
}

std::vector<WindowHandle> PanelFixture::Activations() {
  std::vector<WindowHandle> out;
  const std::string call = "SetForegroundWindow(";
  for (const auto& entry : desktop.Log())
    if (entry.rfind(call, 0) == 0) out.push_back(std::stoll(entry.substr(call.size())));
  return out;
}

std::vector<std::string> PanelFixture::KeyCaptions() {
  std::vector<std::string> out;
  for (int i = 1; i <= 27; ++i) out.push_back(p().form["l" + std::to_string(i)].Text());
  return out;
}

std::vector<std::string> PanelFixture::TipCaptions() {
  std::vector<std::string> out;
  // These names count from 0 and the key names from 1, so the same position in both lists means
  // tip0 and l1.
  for (int i = 0; i < 27; ++i) out.push_back(p().form["tip" + std::to_string(i)].Text());
  return out;
}

namespace {

void PutLittle32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

// A file in the layout tools/datagen/predict.py writes: header, index, successors, word bytes.
std::string PredictFile(std::vector<PredictWord> words) {
  // Must come before the index is built, because successors are stored as positions in this sorted
  // order.
  std::sort(words.begin(), words.end(), [](const PredictWord& a, const PredictWord& b) { return a.word < b.word; });
  std::map<std::string, std::uint32_t> index;
  for (std::uint32_t i = 0; i < words.size(); ++i) index[words[i].word] = i;
  std::string entries, successors, strings;
  std::uint32_t count = 0;
  for (const PredictWord& w : words) {
    // Taken before the word's bytes are appended, so it is the word's own start. An entry is 12
    // bytes: this offset, one byte each for length and cost, two for the number of successors, and
    // the position of the first successor.
    PutLittle32(entries, static_cast<std::uint32_t>(strings.size()));
    entries += static_cast<char>(w.word.size());
    entries += static_cast<char>(w.cost);
    entries += static_cast<char>(w.next.size() & 0xFF);
    entries += static_cast<char>(w.next.size() >> 8);
    PutLittle32(entries, count);
    strings += w.word;
    // The position takes the low 24 bits and the cost the top 8: position 2 at cost 5 becomes
    // 0x05000002. A next word that is not itself in the table makes at() throw.
    for (const auto& [next, cost] : w.next) PutLittle32(successors, index.at(next) | std::uint32_t{cost} << 24);
    count += static_cast<std::uint32_t>(w.next.size());
  }
  const auto indexAt = static_cast<std::uint32_t>(predict::kHeaderBytes);
  const auto successorsAt = static_cast<std::uint32_t>(indexAt + entries.size());
  const auto stringsAt = static_cast<std::uint32_t>(successorsAt + successors.size());
  std::string out(predict::kMagic);
  // The strings offset is listed before that of the successors, although the successors come first
  // in the file; the last value is the total size. The offsets hold only if the magic and these
  // eight numbers together fill kHeaderBytes.
  for (std::uint32_t v : {predict::kFormatVersion, static_cast<std::uint32_t>(words.size()), indexAt, stringsAt,
                          static_cast<std::uint32_t>(strings.size()), successorsAt, count,
                          static_cast<std::uint32_t>(stringsAt + strings.size())})
    PutLittle32(out, v);
  return out + entries + successors + strings;
}

}  // namespace ziziz::testing
