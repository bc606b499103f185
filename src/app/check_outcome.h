// The outcome of one mail check lives with the mail checks.
#pragma once

#include "mail/check_outcome.h"
