/*
 * Copies the progress state into the plate and places it in the seven-column grid; index 9 is
 * column 2, row 1, at (330, 345).
 */
#include "TD/Screens/HUDLevelPlate.h"

HUDLevelPlate::HUDLevelPlate(int index_, bool open_, const tdprogress::LevelPlate& state, float width,
                             float height)
    : index(index_), open(open_), completed(state.stars > 0),
      stars(state.stars), active(state.active), showNew(state.showNew), image(state.image)
{
    frame.x = kLeft + kPitch * static_cast<float>(index % kColumns);
    frame.y = kTop + kPitch * static_cast<float>(index / kColumns);
    frame.width = width;
    frame.height = height;
}
