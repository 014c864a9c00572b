/*
 * Writes spacing into the metrics that GetMetrics hands out by reference, and supplies zero
 * kerning for fonts that do not override it.
 */
#include "Strevan/Graphics/font.h"

void Font::SetSpacing(float letterSpacing, float lineHeight)
{
    metrics.letterSpacing = letterSpacing;
    metrics.lineHeight = lineHeight;
}

void Font::SetLetterSpacing(float value) { metrics.letterSpacing = value; }

void Font::SetLineHeight(float value) { metrics.lineHeight = value; }

const FontMetrics& Font::GetMetrics() const { return metrics; }

float Font::GetKerning(char16_t, char16_t) const { return 0; }
