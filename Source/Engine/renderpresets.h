#pragma once
// The render-state presets a draw selects by number (made at start-up, one per name): how
// a quad's colour and opacity come from its picture and its own colour, and how they
// blend into the screen. There is no preset 16.
#include <cstdint>

inline constexpr std::int32_t passOff = 0;                // a sprite's pass that draws nothing
inline constexpr std::int32_t wrappedAlphaBlend = 1;      // alphaBlend, the picture repeating past its edges
inline constexpr std::int32_t wrappedAdditiveBlend = 2;   // additiveBlend, the picture repeating
inline constexpr std::int32_t alphaBlend = 3;             // the picture over the screen by its opacity
inline constexpr std::int32_t additiveBlend = 4;          // the picture added by its opacity
inline constexpr std::int32_t opaqueBlend = 5;            // the picture replaces the screen
inline constexpr std::int32_t tintedBlend = 6;            // the quad's colour over the screen in the picture's shape
inline constexpr std::int32_t additiveTinted = 7;         // the quad's colour added in the picture's shape
inline constexpr std::int32_t vertexColourBlend = 8;      // the quad's colour by its own opacity
inline constexpr std::int32_t additiveVertexColour = 9;   // the quad's colour added by its own opacity
inline constexpr std::int32_t opaqueVertexColour = 10;    // the quad's colour replaces the screen
inline constexpr std::int32_t untexturedBlend = 11;       // vertexColourBlend for quads without a picture
inline constexpr std::int32_t addedColourBlend = 12;      // the picture plus the quad's colour, over by opacity
inline constexpr std::int32_t signedColourBlend = 13;     // the picture plus the quad's colour less a half, doubled
inline constexpr std::int32_t modulatedBlend = 14;        // the picture times the quad's colour, over by opacity
inline constexpr std::int32_t doubledModulatedBlend = 15; // modulatedBlend doubled
inline constexpr std::int32_t modulatedGlow = 17;         // the picture times the quad's colour, added
inline constexpr std::int32_t colourFilterBlend = 18;     // the quad's colour by opacity plus the screen times it
inline constexpr std::int32_t secondAlphaBlend = 19;      // the same states as alphaBlend
inline constexpr std::int32_t multiplyBlend = 20;         // the screen times the picture
inline constexpr std::int32_t multiplyTinted = 21;        // the screen times the quad's colour
inline constexpr std::int32_t subtractTinted = 22;        // the complement of the quad's colour taken off by opacity
