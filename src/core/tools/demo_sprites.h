#pragma once

#include <vector>

#include "sprite/shp_encoder.h"

namespace quilmark {

// Pictures of the demo archive, drawn procedurally in the built-in palette's colours. Each call
// draws the same pictures again.

// A tank seen from above whose turret turns once around: kTankFrames frames of 64 x 64.
inline constexpr int kTankFrames = 32;
std::vector<EncodedPicture> TankPictures();

// A blast that flares up and fades into smoke: kExplosionFrames frames of 64 x 64.
inline constexpr int kExplosionFrames = 20;
std::vector<EncodedPicture> ExplosionPictures();

// A landscape of 620 x 480 with sea, beaches, fields, woods, hills and a road: larger than the
// picture frame.
inline constexpr int kLandscapeWidth = 620;
inline constexpr int kLandscapeHeight = 480;
EncodedPicture LandscapePicture();

// kMarkerCount map markers of 24 x 24, each with its number, in six shapes and eight colours.
inline constexpr int kMarkerCount = 360;
std::vector<EncodedPicture> MarkerPictures();
EncodedPicture MarkerPicture(int number);

}  // namespace quilmark
