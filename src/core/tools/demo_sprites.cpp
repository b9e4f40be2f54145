/*
 * Draws the demo pictures by calculation and encodes them. For most pixels a shape or noise
 * function gives a brightness, often through Lit, and Shade turns that into a palette index from a
 * ramp; a few details use fixed indices. Shapes are painted over one another, so the order of the
 * paint calls decides what stays visible. Noise comes from fixed seeds and coordinates, not from a
 * random generator, so a picture does not depend on what was drawn before it.
 */
#include "tools/demo_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "sprite/indexed_surface.h"

namespace quilmark {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Palette indices from dark to light, picked from the built-in colours.
using Ramp = std::vector<std::uint8_t>;
const Ramp kOliveRamp = {211, 212, 213, 214, 215, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53};
const Ramp kGreyRamp = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
const Ramp kFireRamp = {138, 136, 134, 131, 128, 125, 121, 119, 117, 115, 113, 111, 109, 107, 106};
const Ramp kWaterRamp = {203, 202, 201, 200, 199, 198, 197, 196, 195};
const Ramp kSandRamp = {93, 94, 95, 87, 99, 100, 101, 102};
const Ramp kGrassRamp = {60, 59, 58, 57, 56, 55, 54, 53, 52};
const Ramp kWoodRamp = {211, 210, 212, 213, 214, 62, 61};
const Ramp kHillRamp = {32, 33, 34, 35, 36, 37, 38, 39, 40, 41};
const Ramp kRockRamp = {11, 10, 9, 8, 7, 6, 5, 4};
const Ramp kKhakiRamp = {32, 34, 36, 38, 40, 42, 44, 46};
const Ramp kPurpleRamp = {175, 173, 171, 169, 167, 165, 163, 161};
const Ramp kTealRamp = {207, 205, 203, 201, 199, 197, 195, 193};
const Ramp kRedRamp = {67, 75, 77, 79, 81, 83, 85, 87};

struct Vector3 {
    double X, Y, Z;
};

// v must not be the zero vector, as dividing by its length would give NaN.
Vector3 Normalized(Vector3 v) {
    const double length = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    return {v.X / length, v.Y / length, v.Z / length};
}

// Light from the upper left, as map symbols are usually lit.
const Vector3 kLight = Normalized({-0.55, -0.65, 0.52});

// The cosine of the angle between surface and light, with 0 for surfaces turned away. Picture y
// grows downwards, so a normal with negative x and y faces the upper left.
double Lit(Vector3 normal) {
    const Vector3 n = Normalized(normal);
    return std::clamp(n.X * kLight.X + n.Y * kLight.Y + n.Z * kLight.Z, 0.0, 1.0);
}

// The ramp needs at least one entry, since size() - 1 would wrap round on an empty one. Callers
// may pass levels outside 0 to 1, which end up at the ramp's ends. Level 0.5 on the 15 entries of
// kOliveRamp gives position 7, index 60.
std::uint8_t Shade(const Ramp& ramp, double level) {
    const double clamped = std::clamp(level, 0.0, 1.0);
    return ramp[static_cast<std::size_t>(std::lround(clamped * static_cast<double>(ramp.size() - 1)))];
}

// A hash of whole numbers to [0, 1), the same on every machine.
double Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps round by definition, so negative coordinates and large products
    // are fine here.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits and divides by 2 to the 24th, so the result stays below 1.
    return static_cast<double>(h & 0xFFFFFF) / 16777216.0;
}

// Flat at both ends, so neighbouring noise cells join without a visible crease.
double SmoothStep(double t) { return t * t * (3 - 2 * t); }

// Value noise in [0, 1) with a lattice of the given period.
double ValueNoise(double x, double y, double period, int seed) {
    const double u = x / period;
    const double v = y / period;
    // floor, not a plain cast, keeps the fraction between 0 and 1 for negative coordinates too,
    // which ExplosionFrame passes. With x 24 and period 16, u is 1.5, so the value lies halfway
    // between columns 1 and 2.
    const int i = static_cast<int>(std::floor(u));
    const int j = static_cast<int>(std::floor(v));
    const double fu = SmoothStep(u - i);
    const double fv = SmoothStep(v - j);
    const double top = Hash(i, j, seed) + (Hash(i + 1, j, seed) - Hash(i, j, seed)) * fu;
    const double bottom = Hash(i, j + 1, seed) + (Hash(i + 1, j + 1, seed) - Hash(i, j + 1, seed)) * fu;
    return top + (bottom - top) * fv;
}

// Adds layers of noise, each with half the weight and half the period of the one before and a seed
// of its own. octaves must be at least 1, or the final division is 0 by 0.
double FractalNoise(double x, double y, double period, int octaves, int seed) {
    double sum = 0;
    double weight = 0.5;
    double total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * ValueNoise(x, y, period, seed + octave);
        total += weight;
        weight *= 0.5;
        period *= 0.5;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875; dividing by that brings the sum back to the
    // range of a single layer.
    return sum / total;
}

// Coordinates of a pixel's centre along a direction and across it, from an origin.
struct Frame2 {
    double OriginX, OriginY;
    double AlongX, AlongY;  // unit vector

    double Along(int x, int y) const { return (x + 0.5 - OriginX) * AlongX + (y + 0.5 - OriginY) * AlongY; }
    // Positive values lie to the right when looking along the direction: for a frame pointing up,
    // (0, -1), this is simply x + 0.5 - OriginX.
    double Across(int x, int y) const { return -(x + 0.5 - OriginX) * AlongY + (y + 0.5 - OriginY) * AlongX; }
};

// A box lying along the frame's direction, lit as a cylinder across it.
void PaintCylinder(IndexedSurface& picture, const Frame2& frame, double from, double to, double halfWidth,
                   const Ramp& ramp) {
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const double along = frame.Along(x, y);
            const double s = frame.Across(x, y) / halfWidth;
            // Pixels with s beyond 1 must be dropped before the square root below, which would
            // otherwise get a negative number.
            if (along < from || along > to || std::abs(s) > 1) continue;
            // The across direction is (-AlongY, AlongX). Scaled by s, with the root as height, it
            // gives a normal of length 1 that points straight up on the middle line and sideways
            // at the edges.
            const Vector3 normal = {-frame.AlongY * s, frame.AlongX * s, std::sqrt(1 - s * s)};
            picture.SetPixel(x, y, Shade(ramp, 0.15 + 0.85 * Lit(normal)));
        }
    }
}

// A flat box along the frame's direction whose edges slope away over bevel pixels.
void PaintBevelledBox(IndexedSurface& picture, const Frame2& frame, double from, double to, double halfWidth,
                      double bevel, const Ramp& ramp) {
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const double along = frame.Along(x, y);
            const double across = frame.Across(x, y);
            if (along < from || along > to || std::abs(across) > halfWidth) continue;
            const double toFront = to - along, toBack = along - from;
            const double toSide = halfWidth - std::abs(across);
            double slopeAlong = 0, slopeAcross = 0;
            const double toEnd = std::min(toFront, toBack);
            // The tilt grows from 0 at bevel pixels inside the edge to 1 at the edge itself, where
            // the normal leans 45 degrees outwards. With bevel 3, a pixel 1.5 from the front end
            // gets 0.5.
            if (toEnd < bevel) slopeAlong = (toFront < toBack ? 1 : -1) * (1 - toEnd / bevel);
            if (toSide < bevel) slopeAcross = (across < 0 ? -1 : 1) * (1 - toSide / bevel);
            const Vector3 normal = {frame.AlongX * slopeAlong - frame.AlongY * slopeAcross,
                                    frame.AlongY * slopeAlong + frame.AlongX * slopeAcross, 1};
            picture.SetPixel(x, y, Shade(ramp, 0.1 + 0.9 * Lit(normal)));
        }
    }
}

void PaintDome(IndexedSurface& picture, double centreX, double centreY, double radius, double flatness,
               const Ramp& ramp) {
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const double dx = (x + 0.5 - centreX) / radius;
            const double dy = (y + 0.5 - centreY) / radius;
            const double r2 = dx * dx + dy * dy;
            if (r2 > 1) continue;
            // A smaller flatness shortens the upward part of the normal, so the surface leans
            // outwards more and the light contrast across the dome grows.
            picture.SetPixel(x, y, Shade(ramp, 0.1 + 0.9 * Lit({dx, dy, flatness * std::sqrt(1 - r2)})));
        }
    }
}

// The hull and tracks, the same in every frame.
void PaintTankBody(IndexedSurface& picture) {
    for (int y = 6; y <= 57; ++y) {
        for (int x : {11, 43}) {
            for (int column = x; column < x + 10; ++column) {
                const bool corner = (y == 6 || y == 57) && (column == x || column == x + 9);
                if (corner) continue;
                const bool edge = column == x || column == x + 9;
                const bool gap = y % 4 == 0;
                const int side = x == 11 ? 1 : 0;  // the left track catches the light
                std::uint8_t index = static_cast<std::uint8_t>(12 - side - (column - x) % 2);
                // The gap is set before the edge, so the edge columns keep index 14 through the
                // gaps and the track has an unbroken rim.
                if (gap) index = 15;
                if (edge) index = 14;
                picture.SetPixel(column, y, index);
            }
        }
    }
    // Painted after the tracks because it covers columns 18 to 45 and so hides their inner three
    // columns. The frame points up, which puts the tank's front at the top.
    PaintBevelledBox(picture, {32, 32, 0, -1}, -27, 27, 13.5, 3, kOliveRamp);
    // Engine deck grille at the rear, headlights at the front.
    for (int y = 45; y <= 53; y += 2) {
        for (int x = 24; x <= 40; ++x) picture.SetPixel(x, y, 212);
    }
    // Row 6 lies on the hull, so the headlights have to follow it.
    for (int x : {20, 21, 42, 43}) picture.SetPixel(x, 6, 109);
}

IndexedSurface TankFrame(int frame) {
    IndexedSurface picture(64, 64);
    PaintTankBody(picture);
    // Frame 0 points up and a quarter turn points right. Frame kTankFrames would equal frame 0, so
    // the series loops without a repeated picture.
    const double angle = 2 * kPi * frame / kTankFrames;
    const Frame2 turret = {32, 30, std::sin(angle), -std::cos(angle)};  // forward first, then clockwise
    // With a single entry, Shade gives 211 at whatever level. The two outline shapes are a pixel
    // larger than the bustle and dome painted over them, which leaves a dark rim.
    const Ramp outline = {211};
    PaintBevelledBox(picture, turret, -16, -4, 8, 1, outline);
    PaintDome(picture, 32, 30, 11.5, 1, outline);
    PaintBevelledBox(picture, turret, -15, -5, 7, 2.5, kOliveRamp);  // the bustle
    PaintDome(picture, 32, 30, 10.5, 0.9, kOliveRamp);
    PaintBevelledBox(picture, turret, 6, 12, 4, 1.5, kOliveRamp);  // the mantlet
    PaintCylinder(picture, turret, 8, 27, 1.8, kGreyRamp);
    // The gun reaches 30 pixels from the turret's centre at (32, 30), so in frame 0 it ends
    // exactly at the top edge; a longer one would be cut off.
    PaintCylinder(picture, turret, 25, 30, 2.8, kGreyRamp);  // the muzzle brake
    // Three pixels behind the turret's centre and four to its right, turning with it: (36, 33) in
    // frame 0.
    const double hatchX = 32 - 3 * turret.AlongX - 4 * turret.AlongY;
    const double hatchY = 30 - 3 * turret.AlongY + 4 * turret.AlongX;
    PaintDome(picture, hatchX, hatchY, 3.2, 0.5, kOliveRamp);
    return picture;
}

IndexedSurface ExplosionFrame(int frame) {
    IndexedSurface picture(64, 64);
    // Runs from 0 in the first frame to 1 in the last, so kExplosionFrames must be more than 1.
    const double t = static_cast<double>(frame) / (kExplosionFrames - 1);
    // Grows fast, then slows down: 5 at the start, 23.75 halfway and 30 at the end.
    const double radius = 5 + 25 * (1 - (1 - t) * (1 - t));
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
            const double distance = std::sqrt(dx * dx + dy * dy);
            // The noise scales the radius by 0.75 to 1.1, and its sampling point drifts with t, so
            // the rim changes shape from frame to frame. The result stays above 0, which the
            // division for heat relies on.
            const double ragged = radius * (0.75 + 0.35 * FractalNoise(x + 40 * t, y - 30 * t, 16, 3, 11));
            if (distance > ragged) continue;
            // Drops no pixel in the first frame and about 70 percent of them in the last. The
            // frame number is the seed, so the holes differ in each frame.
            if (Hash(x, y, frame) < 0.7 * t * t) continue;  // the smoke thins out
            // At t 1 the first term stays below 0.1 and the second below 0.25, so heat is under
            // 0.35 for every pixel and the last frame is all smoke.
            const double heat = (1 - distance / ragged) * (1.1 - t) + 0.25 * FractalNoise(x, y + 20 * t, 8, 2, 5);
            if (t > 0.45 && heat < 0.35) {
                picture.SetPixel(x, y, Shade(kGreyRamp, 0.2 + 0.4 * FractalNoise(x, y, 6, 2, 17 + frame)));
            } else {
                picture.SetPixel(x, y, Shade(kFireRamp, 0.15 + heat));
            }
        }
    }
    return picture;
}

double LandHeight(int x, int y) { return FractalNoise(x, y, 160, 5, 3); }

std::uint8_t LandscapeIndex(int x, int y) {
    const double height = LandHeight(x, y);
    // Slopes facing the upper left are lit, the others shaded.
    const double slope = (LandHeight(x + 2, y + 2) - LandHeight(x - 2, y - 2)) * 12;
    const double roadY = 250 + 70 * std::sin(x / 95.0) + 25 * std::sin(x / 31.0);
    // Heights from 0.2 to 0.4 run through the whole ramp, with lower ones at its dark end. The
    // whole-number divisions give blocks of 6 by 2 pixels the same hash, which makes short flat
    // ripples.
    if (height < 0.40) return Shade(kWaterRamp, (height - 0.2) / 0.2 + 0.1 * Hash(x / 6, y / 2, 23));
    // Tested after the water, so the road stops at heights below 0.40, and before the land bands,
    // so it covers sand, grass, woods, hills and rock alike.
    if (std::abs(y + 0.5 - roadY) < 2.2) return height < 0.43 ? 12 : 97;  // a bridge where the road meets the sea
    if (height < 0.43) return Shade(kSandRamp, 0.6 - slope + 0.2 * Hash(x, y, 29));
    if (height < 0.62) {
        // A second noise with its own seed places the woods, so they form patches within the grass
        // band that do not follow the height.
        if (FractalNoise(x, y, 40, 3, 41) > 0.58) return Shade(kWoodRamp, 0.5 - slope + 0.5 * Hash(x / 2, y / 2, 43));
        return Shade(kGrassRamp, 0.55 - slope + 0.15 * FractalNoise(x, y, 12, 2, 47));
    }
    if (height < 0.72) return Shade(kHillRamp, 0.5 - slope);
    return Shade(kRockRamp, 0.5 - slope + 0.1 * Hash(x, y, 53));
}

// Digits of 3 x 5 pixels, one row of three bits per entry, top row first.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};

void PaintNumber(IndexedSurface& picture, int number, int centreX, int top) {
    const std::string digits = std::to_string(number);
    // Each digit takes 3 columns and a gap, without a gap after the last: 360 is 11 wide, so
    // centred on 12 it starts at column 7. number must not be negative, as a minus sign has no
    // glyph.
    const int left = centreX - (4 * static_cast<int>(digits.size()) - 1) / 2;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const auto& glyph = kDigits[static_cast<std::size_t>(digits[i] - '0')];
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                // The highest of the three bits is the left column: 6, the second row of the digit
                // 1, sets the left and middle pixels.
                if ((glyph[static_cast<std::size_t>(row)] >> (2 - column) & 1) == 0) continue;
                const int x = left + 4 * static_cast<int>(i) + column;
                // A shadow falls on the next row, which is painted later, so the digit's own
                // pixels cover it there. On the right it reaches no further than the gap column
                // and leaves the next digit alone.
                picture.SetPixel(x + 1, top + row + 1, 0);  // the shadow
                picture.SetPixel(x, top + row, 1);
            }
        }
    }
}

enum class MarkerShape { Disc, Square, Diamond, Triangle, Cross, Ring };

// dx and dy run from -1 to 1 across the marker, with dy growing downwards.
bool InsideMarker(MarkerShape shape, double dx, double dy) {
    switch (shape) {
        case MarkerShape::Disc: return dx * dx + dy * dy <= 1;
        case MarkerShape::Square: return std::abs(dx) <= 0.85 && std::abs(dy) <= 0.85;
        case MarkerShape::Diamond: return std::abs(dx) + std::abs(dy) <= 1;
        // The tip is at dy -1; at the base, dy 0.8, the half width has grown to 1.
        case MarkerShape::Triangle: return dy <= 0.8 && std::abs(dx) <= (dy + 1) / 1.8;
        case MarkerShape::Cross:
            return (std::abs(dx) <= 0.35 || std::abs(dy) <= 0.35) && std::abs(dx) <= 1 && std::abs(dy) <= 1;
        case MarkerShape::Ring: {
            const double r2 = dx * dx + dy * dy;
            return r2 <= 1 && r2 >= 0.3;
        }
    }
    return false;
}

}  // namespace

std::vector<EncodedPicture> TankPictures() {
    std::vector<EncodedPicture> pictures;
    for (int frame = 0; frame < kTankFrames; ++frame) pictures.push_back(EncodePicture(TankFrame(frame)));
    return pictures;
}

std::vector<EncodedPicture> ExplosionPictures() {
    std::vector<EncodedPicture> pictures;
    for (int frame = 0; frame < kExplosionFrames; ++frame) pictures.push_back(EncodePicture(ExplosionFrame(frame)));
    return pictures;
}

EncodedPicture LandscapePicture() {
    IndexedSurface picture(kLandscapeWidth, kLandscapeHeight);
    for (int y = 0; y < kLandscapeHeight; ++y) {
        for (int x = 0; x < kLandscapeWidth; ++x) picture.SetPixel(x, y, LandscapeIndex(x, y));
    }
    return EncodePicture(picture);
}

EncodedPicture MarkerPicture(int number) {
    // The 6 and 8 used below must match the number of MarkerShape values and of entries here.
    static const Ramp* const kRamps[] = {&kOliveRamp, &kFireRamp,   &kWaterRamp, &kGreyRamp,
                                         &kKhakiRamp, &kPurpleRamp, &kTealRamp,  &kRedRamp};
    // number starts at 1, since 0 would give a negative index. Number 8 has index 7, which makes a
    // square in kFireRamp. Shape and ramp repeat after 48 numbers, so 49 differs from 1 only in
    // its digits.
    const int index = number - 1;
    const auto shape = static_cast<MarkerShape>(index % 6);
    const Ramp& ramp = *kRamps[(index / 6) % 8];
    IndexedSurface picture(24, 24);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            // Dividing by 11.5 puts the centres of the outermost pixels at exactly -1 and 1, so a
            // shape can fill the picture to its edges.
            const double dx = (x + 0.5 - 12) / 11.5;
            const double dy = (y + 0.5 - 12) / 11.5;
            if (!InsideMarker(shape, dx, dy)) continue;
            picture.SetPixel(x, y, Shade(ramp, 0.25 + 0.75 * Lit({dx, dy, 1.2})));
        }
    }
    // Painted last so that the digits stand on top of the shape; where the shape leaves pixels
    // out, as in the ring's hole, they are drawn all the same.
    PaintNumber(picture, number, 12, 10);
    return EncodePicture(picture);
}

std::vector<EncodedPicture> MarkerPictures() {
    std::vector<EncodedPicture> pictures;
    for (int number = 1; number <= kMarkerCount; ++number) pictures.push_back(MarkerPicture(number));
    return pictures;
}

}  // namespace quilmark
