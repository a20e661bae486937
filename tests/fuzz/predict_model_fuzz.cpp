// The next-word table reader on any bytes: a refused file must say why; an accepted one must answer
// lookups of any text without reading out of bounds. The size field of an even-length input is set
// to its length, so that mutations get past that check into the sections.
#include "fuzz_desktop.h"
#include "predict/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ziziz;
  std::string bytes(fuzz::AsText(data, size));
  if (bytes.size() >= predict::kHeaderBytes && bytes.size() % 2 == 0) {
    for (int i = 0; i < 4; ++i) bytes[36 + i] = static_cast<char>((bytes.size() >> (8 * i)) & 0xFF);
  }
  std::string why;
  const std::optional<predict::Model> model = predict::Model::FromBytes(bytes, &why);
  if (!model) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  // Texts: fixed ones, and every tail of the input's last 16 bytes.
  const std::string texts[] = {"", "a", "中华", "我们的人民", "\xB0", std::string(1, '\xFF')};
  for (const std::string& text : texts) {
    (void)model->NextWords(text, 30);
    (void)model->ContextOf(text);
    (void)model->WordScore(text);
  }
  const std::string_view input = fuzz::AsText(data, size);
  for (std::size_t n = 1; n <= 16 && n <= input.size(); ++n) {
    const std::string_view tail = input.substr(input.size() - n);
    for (const predict::Prediction& p : model->NextWords(tail, 30)) {
      if (p.word.empty() || p.score > 0) __builtin_trap();
      (void)model->WordScore(p.word);
    }
    (void)model->WordScore(tail);
  }
  return 0;
}
