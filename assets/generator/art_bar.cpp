#include "motifs.h"
#include "painters.h"
#include "scenery.h"

namespace quorvane::assets {

void addBarArt(PainterSet& set) { (void)set; }

} // namespace quorvane::assets
