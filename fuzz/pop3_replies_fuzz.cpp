// Any bytes a POP3 server may send, in any segmentation: the client must neither crash nor read
// out of bounds, every capture must be in the captured form (no LF), and a STAT count must never
// be negative.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "mail/pop3_client.h"

namespace {

// Plays the fuzz input as the server's side. The first byte of each segment gives its length.
class FuzzTransport : public kitemail::Transport {
 public:
  FuzzTransport(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Connect(std::string_view, int) override { return true; }
  long Send(std::string_view bytes) override { return static_cast<long>(bytes.size()); }
  long Receive(char* buffer, std::size_t length) override {
    if (pos_ >= size_) return 0;
    std::size_t n = std::max<std::size_t>(1, data_[pos_++]);
    n = std::min({n, length, size_ - pos_});
    for (std::size_t i = 0; i < n; ++i) buffer[i] = static_cast<char>(data_[pos_ + i]);
    pos_ += n;
    return static_cast<long>(n);
  }
  void Close() override {}

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

void CheckCapture(const std::string& text) {
  if (text.find('\n') != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kitemail::Pop3Client client(size > 0 && data[0] & 1 ? 2 : 0, false,
                              std::make_unique<FuzzTransport>(data, size));
  if (!client.Login("user", "password", "host", 110)) return 0;
  if (client.Stat() && client.GetMessageCount() < 0) std::abort();
  CheckCapture(client.Get(kitemail::Pop3Client::kUidl));
  CheckCapture(client.Get(kitemail::Pop3Client::kTop, 1, 30));
  CheckCapture(client.Get(kitemail::Pop3Client::kRetr, 1));
  CheckCapture(client.Get(kitemail::Pop3Client::kList));
  client.Dele(1);
  client.Quit();
  return 0;
}
