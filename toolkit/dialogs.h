// SPDX-License-Identifier: MIT
// Modal dialogs: message box, yes/no question and text entry. Each saves the
// screen it covers, polls mouse and keyboard until answered, and puts the
// screen back exactly as it was.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/text.h"

// What a text entry returns when it is ended with Escape.
inline constexpr std::string_view kCancelText = "esc";

struct DialogState {
  Text lastEntry;  // the result of the latest TextEntry
};

extern DialogState gDialogs;
void ResetDialogState();

// The colours of a message box or a yes/no question: its face and text, and those of its
// buttons.
struct DialogColours {
  int face;
  int text;
  int buttonFace;
  int buttonText;
};

void MessageBox(int x, int y, const DialogColours& colours, std::string_view text);
void ErrorBox(std::string_view text);
bool YesNo(int x, int y, const DialogColours& colours, std::string_view question);
Text TextEntry(int x, int y, int width, int height, int face, int textColour, uint8_t entryColour,
               std::string_view title, std::string_view initial, uint8_t maxLength);
Text TextEntryField(int x, int y, uint8_t maxLength, uint8_t textColour, uint8_t backgroundColour,
                    std::string_view initial);
