// The camera transform: each vertex translated by the camera and turned by heading and pitch, in 1/256 steps.
#include "render/camera.h"

#include <cstring>

#include "platform/arith.h"
#include "platform/xms.h"
#include "render/trig.h"
#include "rules/projection_rule.h"
#include "state/game_state.h"

namespace {

// Slot i of a vertex block: 8 * i formed in 16 bits and widened with its sign, so 4096 and above wrap.
inline int32_t VertexOffset(int32_t i) { return Wrap16(8 * i); }

// Does a 6-byte move at this offset stay inside a block of this size (the move fails otherwise)?
inline bool FitsVertex(int32_t offset, const uint8_t* data, uint32_t size) {
  return data != nullptr && offset >= 0 && static_cast<uint32_t>(offset) + 6u <= size;
}

// After the reduction an angle may still be negative (-359..-1); the table is read at the same angle
// plus 360, never before its first entry.
inline int16_t TableAngle(int16_t angle) { return angle < 0 ? static_cast<int16_t>(angle + 360) : angle; }

}  // namespace

void TransformVertices(int16_t sourceBlock, int16_t destinationBlock, int16_t count) {
  // The three angles are reduced and stored back into the game state, as the game has always done: the
  // renderer's only write to the shared state. Gameplay keeps them in 0..359, so this changes nothing in
  // play; a saved game or a starting state with an angle past 359 is turned back into range here.
  game.cameraPitch = static_cast<int16_t>(game.cameraPitch % 360);
  game.cameraYaw = static_cast<int16_t>(game.cameraYaw % 360);
  game.cameraRoll = static_cast<int16_t>(game.cameraRoll % 360);

  uint32_t sourceSize = 0;
  uint32_t destinationSize = 0;
  const uint8_t* source = XmsBlockData(sourceBlock, &sourceSize);
  uint8_t* destination = XmsBlockData(destinationBlock, &destinationSize);

  // The lookups do not change inside the loop.
  const int32_t headingCos = Cos256(TableAngle(game.cameraYaw));
  const int32_t headingSin = Sin256(TableAngle(game.cameraYaw));
  const bool pitched = game.cameraPitch != 0;
  const int32_t pitchCos = pitched ? Cos256(TableAngle(game.cameraPitch)) : 0;
  const int32_t pitchSin = pitched ? Sin256(TableAngle(game.cameraPitch)) : 0;

  // The work record: a move that would leave its block is refused and leaves the record as it was.
  int16_t work[3] = {0, 0, 0};
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t offset = VertexOffset(i);
    if (FitsVertex(offset, source, sourceSize)) std::memcpy(work, source + offset, 6);

    ViewVertex v = TurnByHeading(work[0], work[1], work[2], game.cameraX, game.cameraY, game.cameraZ, headingCos,
                                 headingSin);
    if (pitched) v = TurnByPitch(v, pitchCos, pitchSin);
    work[0] = v.x;
    work[1] = v.y;
    work[2] = v.z;

    if (FitsVertex(offset, destination, destinationSize)) std::memcpy(destination + offset, work, 6);
  }
}
