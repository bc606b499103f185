/*
 * Loads corpus messages from the folder named by KITEMAIL_TEST_CORPUS_DIR, and rebuilds from a
 * message the text that a POP3 TOP capture of it would hold.
 */
#include "stub/message_corpus.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kitemail::test {

std::string CorpusMessage(const std::string& name) {
  std::ifstream in(std::string(KITEMAIL_TEST_CORPUS_DIR) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("no corpus message " + name);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string CapturedTop(const std::string& message, int body_lines) {
  std::string captured;
  bool in_body = false;
  int lines = 0;
  std::size_t pos = 0;
  while (pos < message.size()) {
    std::size_t end = message.find("\r\n", pos);
    if (end == std::string::npos) end = message.size();
    const std::string line = message.substr(pos, end - pos);
    // Lines are counted only once the body has begun. With body_lines 2, the headers, the blank
    // line and two body lines are kept, and the third body line stops the loop.
    if (in_body && lines++ >= body_lines) break;
    captured += line + "\r";
    if (!in_body && line.empty()) in_body = true;
    pos = end + 2;
  }
  // A final "." line is added as the end of the TOP reply.
  return captured + ".\r";
}

}  // namespace kitemail::test
