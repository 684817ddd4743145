// SPDX-License-Identifier: MIT
#include "support/reset.h"

#include "cpu/runs.h"
#include "game/state.h"
#include "mouse/mouse.h"
#include "platform/backend.h"
#include "toolkit/dialogs.h"
#include "toolkit/panels.h"

void ResetAllState() {
  // The panels first: their records are freed on the heap that the platform's reset forgets.
  ResetPanelState();
  ResetPlatformState();
  ResetMouseState();
  ResetDialogState();
  ResetCpuState();
  ResetGameState();
}
