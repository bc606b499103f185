// An HTTP server's side played without a network: every connection the client opens gets the
// next scripted response, handed out in small pieces, then the server closes. The bytes the
// client sent on each connection are recorded, so tests can compare them byte for byte.
#pragma once

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "mail/http_mail_client.h"

namespace kitemail::test {

class ScriptedHttp {
 public:
  // A response of kStop makes the connection's first receive fail as a stop request would.
  static constexpr char kStop[] = "<stop>";

  explicit ScriptedHttp(std::vector<std::string> responses) : responses_(std::move(responses)) {}

  HttpConnector connector() {
    return [this] { return std::make_unique<Connection>(*this); };
  }
  const std::vector<std::string>& requests() const { return requests_; }
  const std::vector<std::string>& places() const { return places_; }

 private:
  class Connection final : public Transport {
   public:
    explicit Connection(ScriptedHttp& script) : script_(script) {}
    bool Connect(std::string_view host, int port) override {
      script_.places_.push_back(std::string(host) + ":" + std::to_string(port));
      if (script_.next_ >= script_.responses_.size()) {
        error_ = ECONNREFUSED;
        return false;
      }
      response_ = script_.responses_[script_.next_++];
      index_ = script_.requests_.size();
      script_.requests_.emplace_back();
      return true;
    }
    long Send(std::string_view bytes) override {
      script_.requests_[index_].append(bytes);
      return static_cast<long>(bytes.size());
    }
    long Receive(char* buffer, std::size_t length) override {
      if (response_ == kStop) {
        error_ = ECANCELED;
        return -1;
      }
      const std::size_t n = std::min({length, response_.size() - sent_, std::size_t{7}});
      std::copy_n(response_.data() + sent_, n, buffer);
      sent_ += n;
      return static_cast<long>(n);
    }
    void Close() override {}
    int last_error() const override { return error_; }
    std::string failure_reason() const override {
      return error_ == ECANCELED ? "stopped" : error_ != 0 ? "connection refused" : "";
    }

   private:
    ScriptedHttp& script_;
    std::string response_;
    std::size_t sent_ = 0;
    std::size_t index_ = 0;
    int error_ = 0;
  };

  std::vector<std::string> responses_;
  std::size_t next_ = 0;
  std::vector<std::string> requests_;
  std::vector<std::string> places_;
};

}  // namespace kitemail::test
