#include "board/piece_count.h"

namespace vt {

namespace {
int32_t* registeredCount = nullptr;
}  // namespace

void setPieceCounter(int32_t* piecestogo) { registeredCount = piecestogo; }
int32_t* pieceCounter() { return registeredCount; }

}  // namespace vt
