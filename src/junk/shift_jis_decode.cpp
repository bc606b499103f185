#include "junk/shift_jis_decode.h"

#include "junk/mime_coder.h"

namespace kitemail {
namespace {

constexpr char kEsc = 0x1B;

// One JIS X 0208 pair to Shift_JIS, sums taken modulo 256.
void ShiftJisPair(unsigned j1, unsigned j2, char* out) {
  unsigned s1, s2;
  if (j1 % 2 == 1) {
    s1 = j1 / 2 + (j1 < 95 ? 113 : 177);
    s2 = j2 + (j2 <= 95 ? 31 : 32);
  } else {
    s1 = j1 / 2 + (j1 <= 95 ? 112 : 176);
    s2 = j2 + 126;
  }
  out[0] = static_cast<char>(s1 & 0xFF);
  out[1] = static_cast<char>(s2 & 0xFF);
}

enum class Mode { kSingleByte, kDoubleByte, kKatakana };

}  // namespace

std::string JisToShiftJis(std::string_view text) {
  if (text.find(kEsc) == std::string_view::npos) return std::string(text);
  std::string out(text.size(), '\0');  // the result is never longer than the input
  std::size_t w = 0;
  Mode mode = Mode::kSingleByte;
  bool run_cut = false;  // a zero byte came out of this run: the rest of it is dropped
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == kEsc) {
      if (text.size() - i < 3) break;  // an escape cut short ends the text
      const std::string_view sequence = text.substr(i + 1, 2);
      if (sequence == "$B" || sequence == "$@") {
        mode = Mode::kDoubleByte;
      } else if (sequence == "(B" || sequence == "(J") {
        mode = Mode::kSingleByte;
      } else if (sequence == "(I") {
        mode = Mode::kKatakana;
      }
      run_cut = false;
      i += 3;
      continue;
    }
    if (mode == Mode::kSingleByte) {  // copy up to the next escape at once
      std::size_t end = text.find(kEsc, i);
      if (end == std::string_view::npos) end = text.size();
      text.copy(out.data() + w, end - i, i);
      w += end - i;
      i = end;
      continue;
    }
    if (mode == Mode::kDoubleByte) {
      if (c == '\r' || c == '\n') {  // a line never continues a run: the sender forgot to close it
        mode = Mode::kSingleByte;
        continue;
      }
      const auto j1 = static_cast<unsigned char>(c);
      const bool paired =
          i + 1 < text.size() && text[i + 1] != kEsc && text[i + 1] != '\r' && text[i + 1] != '\n';
      const unsigned j2 = paired ? static_cast<unsigned char>(text[i + 1]) : 0;  // odd byte: 0
      i += paired ? 2 : 1;
      if (run_cut) continue;
      ShiftJisPair(j1, j2, out.data() + w);
      if (out[w] == '\0') {
        run_cut = true;
      } else if (out[w + 1] == '\0') {
        run_cut = true;
        w += 1;
      } else {
        w += 2;
      }
      continue;
    }
    out[w++] = c >= 0x21 && c <= 0x5F ? static_cast<char>(c + 0x80) : c;  // half-width katakana
    ++i;
  }
  out.resize(w);
  return out;
}

std::string DecodeToShiftJis(std::string_view text) {
  std::string decoded = EncodedWordCoder(text).Decoded(kMaxDecodedText);
  decoded.resize(decoded.find('\0') == std::string::npos ? decoded.size() : decoded.find('\0'));
  return JisToShiftJis(decoded);
}

}  // namespace kitemail
