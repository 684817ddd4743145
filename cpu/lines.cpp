// SPDX-License-Identifier: MIT
#include "cpu/lines.h"

namespace {

// Not constexpr on purpose: as a constant the table would be stored in the program.
std::array<uint16_t, kScanCellCount> MakeOffsets() {
  std::array<uint16_t, kScanCellCount> offsets{};
  for (int n = 0; n < kScanCellCount; ++n)
    offsets[n] = uint16_t(kScanCells[n].column * (kBoardSize + 1) + kScanCells[n].row);
  return offsets;
}

}  // namespace

const std::array<uint16_t, kScanCellCount> kScanOffsets = MakeOffsets();
