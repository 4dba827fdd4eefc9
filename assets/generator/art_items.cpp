#include "motifs.h"
#include "painters.h"
#include "scenery.h"

namespace quorvane::assets {

void addItemArt(PainterSet& set) { (void)set; }

} // namespace quorvane::assets
