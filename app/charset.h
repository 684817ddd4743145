// SPDX-License-Identifier: MIT
// Text for the terminal in the charset of the user's locale. The program's own texts are UTF-8;
// a terminal set up for another charset (ISO-8859-2 under sk_SK, ASCII under the C locale)
// shows them in that charset, and a character the charset lacks as its nearest ASCII.
#pragma once

#include <string>
#include <string_view>

// The charset of the environment's locale for characters (LC_ALL, LC_CTYPE or LANG, as the C
// library reads them), such as "UTF-8", "ISO-8859-2" or, for a locale that is not installed or
// is C, "ANSI_X3.4-1968". The program's own locale is left as it was.
std::string LocaleCharset();

// UTF-8 `text` in `charset`: as it is for UTF-8; else each character the charset holds
// converted, each other one as ASCII (a letter without its accent, typographic quotes and
// dashes as plain ones, "?" for anything else).
std::string InCharset(std::string_view text, const std::string& charset);
