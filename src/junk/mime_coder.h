// MIME decoders for the junk rules: base64, quoted-printable and RFC 2047 encoded words. Each
// Decode is one pass into a caller's buffer, never writes past its capacity and never fails:
// malformed input ends that part of the decoding with what was decoded so far.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kitemail {

class MimeCoder {
 public:
  explicit MimeCoder(std::string_view input) : input_(input) {}
  virtual ~MimeCoder() = default;

  // Upper bounds of the encoded and decoded sizes of the input.
  virtual std::size_t GetEncodedLength() const = 0;
  virtual std::size_t GetDecodedLength() const { return input_.size(); }
  // Writes at most `capacity` bytes to `out`; returns the count written.
  virtual std::size_t Encode(char* out, std::size_t capacity) const = 0;
  virtual std::size_t Decode(char* out, std::size_t capacity) const = 0;

  // Decodes into a string of at most `capacity` bytes.
  std::string Decoded(std::size_t capacity) const;
  std::string Encoded() const;

 protected:
  std::string_view input_;
};

class QuotedPrintableCoder : public MimeCoder {
 public:
  // `header_mode`: the Q encoding of encoded words, where "_" stands for a space.
  explicit QuotedPrintableCoder(std::string_view input, bool header_mode = false)
      : MimeCoder(input), header_mode_(header_mode) {}
  std::size_t GetEncodedLength() const override { return input_.size() * 3; }
  std::size_t Encode(char* out, std::size_t capacity) const override;
  std::size_t Decode(char* out, std::size_t capacity) const override;

 private:
  bool header_mode_;
};

class Base64Coder : public MimeCoder {
 public:
  // `line_breaks`: break encoded output into lines of 76 characters.
  explicit Base64Coder(std::string_view input, bool line_breaks = false)
      : MimeCoder(input), line_breaks_(line_breaks) {}
  std::size_t GetEncodedLength() const override;
  std::size_t GetDecodedLength() const override { return input_.size() * 3 / 4 + 2; }
  std::size_t Encode(char* out, std::size_t capacity) const override;
  std::size_t Decode(char* out, std::size_t capacity) const override;

 private:
  bool line_breaks_;
};

// Header text with "=?charset?B|Q?text?=" words. Words in UTF-8 or EUC-JP come out in code page
// 932 (characters it cannot hold become "?"); Shift_JIS, ISO-2022-JP and other words come out
// as their raw bytes. White space between two words vanishes.
class EncodedWordCoder : public MimeCoder {
 public:
  // The encoding side writes one word in `charset` with `letter` ('B' or 'Q').
  explicit EncodedWordCoder(std::string_view input, char letter = 'B',
                            std::string_view charset = "ISO-2022-JP")
      : MimeCoder(input), letter_(letter), charset_(charset) {}
  std::size_t GetEncodedLength() const override;
  std::size_t Encode(char* out, std::size_t capacity) const override;
  std::size_t Decode(char* out, std::size_t capacity) const override;

 private:
  char letter_;
  std::string charset_;
};

}  // namespace kitemail
