#pragma once
// Decoded bitmaps and picture files as the scene's pictures.

#include "platform/DibImage.h"
#include "table/scene/Scene.h"

namespace pallow {

// The pixels of a bitmap of any depth as a 24-bit picture.
Picture24 Picture24FromDib(const DibImage& dib);
// The same, read straight from the bitmap's rows.
Picture24 Picture24FromDib(const DibLayout& dib);

// A bitmap as an 8-bit mask: a paletted bitmap keeps its indices and colour table; a bitmap of
// more colours becomes grey levels, each pixel the index of its luminance in a grey palette
// (black opaque, white 255 transparent).
MaskPicture MaskFromDib(const DibImage& dib);
MaskPicture MaskFromDib(const DibLayout& dib);

// A 24-bit picture as such a grey mask.
MaskPicture MaskFromPicture(const Picture24& picture);

}  // namespace pallow
