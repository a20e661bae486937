/*
 * Loads a table of words and their successors into one byte string and answers lookups straight
 * from those bytes. Open reads the file and hands it to FromBytes, which checks every section,
 * successor and word before it gives out a Model. The lookups rely on that check and read entries
 * without testing offsets again. NextWords and ContextOf both go through Context, which tries ends
 * of the text with the binary search in Find; WordScore calls Find directly. Lookups change
 * nothing in the model.
 */
#include "predict/model.h"

#include <array>
#include <exception>
#include <utility>

namespace ziziz::predict {
namespace {

// The caller must make sure that four bytes exist at this position. The cast through unsigned char
// keeps bytes of 0x80 and above from being sign-extended into the higher bits.
std::uint32_t ReadU32(std::string_view s, std::size_t at) {
  const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])); };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// Two-byte GBK characters only: a lead byte 0x81-0xFE and a trail byte 0x40-0xFE other than 0x7F.
bool DoubleByteOnly(std::string_view word) {
  // An even length guarantees that word[i + 1] exists in the loop.
  if (word.empty() || word.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < word.size(); i += 2) {
    const auto lead = static_cast<unsigned char>(word[i]);
    const auto trail = static_cast<unsigned char>(word[i + 1]);
    if (lead < 0x81 || lead == 0xFF || trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
  }
  return true;
}

// begin + count * width <= limit, without overflow.
bool Fits(std::uint64_t begin, std::uint64_t count, std::uint64_t width, std::uint64_t limit) {
  // Dividing the room left avoids a product that could wrap, and begin <= limit is tested first so
  // the subtraction cannot. With begin 40, count 3 and width 12, a limit of 76 fits (36 / 12 = 3)
  // and 75 does not (35 / 12 = 2).
  return begin <= limit && count <= (limit - begin) / width;
}

}  // namespace

std::optional<Model> Model::Open(FileService& files, const std::string& name, std::string* whyNot) {
  const auto refuse = [&](const std::string& reason) -> std::optional<Model> {
    if (whyNot) *whyNot = reason;
    return std::nullopt;
  };
  std::string bytes;
  try {
    const std::unique_ptr<DataFile> file = files.OpenData(name);
    const std::uint64_t size = file->Size();
    if (size > kMaxFileBytes) return refuse(name + ": 文件太大，不是预测词表");
    bytes = file->Read(0, static_cast<std::size_t>(size));
    // Each read resumes where the last one ended. An empty chunk stops the loop, and FromBytes
    // then compares what arrived with the length in the header.
    while (bytes.size() < size) {  // a read that gave less
      const std::string chunk = file->Read(bytes.size(), static_cast<std::size_t>(size - bytes.size()));
      if (chunk.empty()) break;
      bytes += chunk;
    }
  } catch (const std::exception& error) {
    return refuse(error.what());
  }
  std::string reason;
  std::optional<Model> model = FromBytes(std::move(bytes), &reason);
  if (!model) return refuse(name + ": " + reason);
  return model;
}

std::optional<Model> Model::FromBytes(std::string bytes, std::string* whyNot) {
  const auto refuse = [&](const std::string& reason) -> std::optional<Model> {
    if (whyNot) *whyNot = reason;
    return std::nullopt;
  };
  // This view and the words cut from it point into bytes, so none of them may be used once bytes
  // is moved into the model at the end.
  const std::string_view s = bytes;
  if (s.size() < kHeaderBytes) return refuse("文件不完整（没有文件头）");
  if (s.substr(0, kMagic.size()) != kMagic) return refuse("不是预测词表（文件头不对）");
  const std::uint32_t version = ReadU32(s, 8);
  if (version != kFormatVersion)
    return refuse("预测词表的格式版本 " + std::to_string(version) + " 不对（应为 " +
                  std::to_string(kFormatVersion) + "）");
  Model m;
  m.words_ = ReadU32(s, 12);
  const std::uint32_t indexAt = ReadU32(s, 16);
  const std::uint32_t stringsAt = ReadU32(s, 20);
  const std::uint32_t stringsSize = ReadU32(s, 24);
  const std::uint32_t successorsAt = ReadU32(s, 28);
  m.successorCount_ = ReadU32(s, 32);
  const std::uint32_t size = ReadU32(s, 36);
  // From here on size is the true length, so the section checks below hold for the real bytes.
  if (size != s.size())
    return refuse("文件不完整或已损坏（长度 " + std::to_string(s.size()) + " 字节，应为 " +
                  std::to_string(size) + "）");
  if (indexAt < kHeaderBytes || successorsAt < kHeaderBytes || stringsAt < kHeaderBytes ||
      !Fits(indexAt, m.words_, kEntryBytes, size) ||
      !Fits(successorsAt, m.successorCount_, kSuccessorBytes, size) || !Fits(stringsAt, stringsSize, 1, size))
    return refuse("文件已损坏（区段超出文件）");
  if (m.successorCount_ > 0 && m.words_ == 0) return refuse("文件已损坏（有后续词而没有词）");
  m.indexAt_ = indexAt;
  m.stringsAt_ = stringsAt;
  m.successorsAt_ = successorsAt;

  for (std::uint32_t k = 0; k < m.successorCount_; ++k) {
    // Checked here so that NextWords gets a real word from WordAt for every successor.
    if ((ReadU32(s, successorsAt + std::size_t{k} * kSuccessorBytes) & 0xFFFFFF) >= m.words_)
      return refuse("文件已损坏（第 " + std::to_string(k + 1) + " 个后续词不在词表里）");
  }
  std::string_view previous;
  for (std::uint32_t i = 0; i < m.words_; ++i) {
    const std::size_t e = m.EntryAt(i);
    const std::uint32_t at = ReadU32(s, e);
    const std::size_t length = static_cast<unsigned char>(s[e + 4]);
    const std::size_t count = static_cast<unsigned char>(s[e + 6]) | static_cast<unsigned char>(s[e + 7]) << 8;
    const std::uint32_t first = ReadU32(s, e + 8);
    const auto where = [i] { return "第 " + std::to_string(i + 1) + " 个词"; };  // made on a fault only
    // The word's offset counts from the start of the word bytes, not of the file, so it is tested
    // against stringsSize.
    if (!Fits(at, length, 1, stringsSize)) return refuse("文件已损坏（" + where() + "超出词区）");
    const std::string_view word = s.substr(stringsAt + at, length);
    if (!DoubleByteOnly(word)) return refuse("文件已损坏（" + where() + "不是汉字词）");
    // Strictly ascending order rules out duplicates as well; the binary search in Find depends on
    // it.
    if (i > 0 && !(previous < word)) return refuse("文件已损坏（" + where() + "次序不对或重复）");
    previous = word;
    if (!Fits(first, count, 1, m.successorCount_)) return refuse("文件已损坏（" + where() + "的后续词超出范围）");
    if (count > 0) {
      ++m.contexts_;
      // Only words with successors count, as Context looks for no others. The length is one byte
      // and even, so this is at most 254 / 2 = 127 and fits the 128 slots in Context.
      if (length / 2 > m.longestContext_) m.longestContext_ = length / 2;
    }
  }
  m.bytes_ = std::move(bytes);
  return m;
}

std::uint32_t Model::U32(std::size_t at) const { return ReadU32(bytes_, at); }

std::string_view Model::WordAt(std::uint32_t index) const {
  // The empty view marks an index out of range; it cannot be mistaken for a word, since empty
  // words are refused on loading.
  if (index >= words_) return {};
  const std::size_t e = EntryAt(index);
  return std::string_view(bytes_).substr(stringsAt_ + U32(e), static_cast<unsigned char>(bytes_[e + 4]));
}

std::optional<std::uint32_t> Model::Find(std::string_view word) const {
  // std::string_view compares as unsigned bytes, the order of the index.
  std::uint32_t low = 0;
  std::uint32_t high = words_;
  // The word, if present, lies in [low, high). Among 5 words with the match at 3, mid goes 2 (too
  // small), 4 (too large), 3.
  while (low < high) {
    const std::uint32_t mid = low + (high - low) / 2;
    const int c = WordAt(mid).compare(word);
    if (c == 0) return mid;
    if (c < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> Model::Context(std::string_view text) const {
  // A longestContext_ of 0 must leave here, as it is the divisor of the ring index below.
  if (longestContext_ == 0 || text.empty()) return std::nullopt;
  // Where each of the last longestContext_ characters starts, the latest last: a byte of 0x81 or
  // more with a byte after it starts a two-byte character. The text is walked from its start, as
  // a trail byte alone cannot tell where a character begins.
  std::array<std::size_t, 128> starts{};  // a word is at most 254 bytes
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size();) {
    // starts is used as a ring of longestContext_ slots. With 3 slots and 5 characters, characters
    // 3 and 4 overwrite slots 0 and 1, leaving the starts of characters 2, 3 and 4.
    starts[seen++ % longestContext_] = i;
    i += static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
  }
  const std::size_t n = seen < longestContext_ ? seen : longestContext_;
  // Goes from the longest end to the shortest, so the first hit is the longest. In the example
  // above k = 3 reads slot (5 - 3) % 3 = 2, the start of character 2.
  for (std::size_t k = n; k >= 1; --k) {
    const std::size_t start = starts[(seen - k) % longestContext_];
    if (const auto index = Find(text.substr(start))) {
      const std::size_t e = EntryAt(*index);
      // A word without successors does not end the search; a shorter end may still have some.
      if ((static_cast<unsigned char>(bytes_[e + 6]) | static_cast<unsigned char>(bytes_[e + 7])) != 0) return index;
    }
  }
  return std::nullopt;
}

std::string_view Model::ContextOf(std::string_view textGbk) const {
  const auto index = Context(textGbk);
  // The word found equals the end of the text, so its length gives the position. The view points
  // into the caller's text, not into the model.
  return index ? textGbk.substr(textGbk.size() - WordAt(*index).size()) : std::string_view{};
}

std::vector<Prediction> Model::NextWords(std::string_view textGbk, std::size_t max) const {
  std::vector<Prediction> out;
  const auto index = Context(textGbk);
  if (!index) return out;
  const std::size_t e = EntryAt(*index);
  const std::size_t count = static_cast<unsigned char>(bytes_[e + 6]) | static_cast<unsigned char>(bytes_[e + 7]) << 8;
  const std::uint32_t first = U32(e + 8);
  out.reserve(count < max ? count : max);
  for (std::size_t k = 0; k < count && out.size() < max; ++k) {
    // The low 24 bits are the word's index and the top 8 its cost: 0x14000005 is word 5 with cost
    // 20, given out as score -20. The order is the file's; nothing is sorted here.
    const std::uint32_t v = U32(successorsAt_ + (first + k) * kSuccessorBytes);
    out.push_back(Prediction{std::string(WordAt(v & 0xFFFFFF)), -static_cast<int>(v >> 24)});
  }
  return out;
}

std::optional<int> Model::WordScore(std::string_view wordGbk) const {
  const auto index = Find(wordGbk);
  if (!index) return std::nullopt;
  const auto cost = static_cast<unsigned char>(bytes_[EntryAt(*index) + 5]);
  // The word is in the index but carries no cost of its own, so it is reported like an unknown
  // word and not as a score of -255.
  if (cost == kNoCost) return std::nullopt;
  return -static_cast<int>(cost);
}

}  // namespace ziziz::predict
