// One POP3 mailbox check against a server, as a whole process, for timing from a script:
//   pop3_check_once HOST PORT USER PASSWORD
// Prints the message count and the new-mail flag.
#include <cstdio>
#include <cstdlib>

#include "mail/pop3_mailbox_check.h"
#include "mail/socket_transports.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s HOST PORT USER PASSWORD\n", argv[0]);
    return 2;
  }
  kitemail::SeenMessageTable seen;
  kitemail::GlobalOptions options;
  kitemail::Pop3CheckContext context{
      seen, options, nullptr,
      [](bool ssl) { return kitemail::MakeSocketTransport(ssl, kitemail::kDefaultNetLimits); }};
  int count = 0;
  int fresh = 0;
  const int result = kitemail::CheckPop3Mailbox(context, argv[3], argv[4], argv[1],
                                                std::atoi(argv[2]), 0, 0, &count, &fresh);
  std::printf("result %d count %d fresh %d\n", result, count, fresh);
  return result == 0 ? 0 : 1;
}
