#pragma once

// Pictures of the sample installation, drawn with Qt: level shots and player
// icons, as the toolkit-free pictures that the JPEG and TGA writers take.

#include <string>

#include "archive/Picture.h"

namespace kv::sample {

// A 640 x 480 view into an arena. `style` 0 is a walled courtyard, 1 a space
// platform, 2 a castle keep, 3 a foundry hall; `hue` tints it.
Picture LevelShot(int style, int hue, int seed);

// A 64 x 64 head of a fighter: `seed` gives the helmet, `skin` ("red",
// "blue", "default" or any other name) the colours.
Picture PlayerIcon(int seed, const std::string& skin);

}  // namespace kv::sample
