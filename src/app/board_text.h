// The text of the notification board: one line per account with mail waiting, each line led by
// the six hexadecimal digits of its colour, then a closing line.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "settings/account_settings.h"

namespace kitemail {

// `statuses` holds the mail status of each account of `accounts`, by position. `scheme` is the
// scheme letter of the chosen board. With no accounts the text invites the user to set one up.
std::string BuildBoardText(const std::vector<AccountSettings>& accounts,
                           std::span<const int> statuses, char scheme);

}  // namespace kitemail
