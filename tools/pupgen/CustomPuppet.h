#pragma once
// A custom puppet folder drawn from one of our characters: the JPEG pictures a custom puppet is
// made of, laid out by the program's own custom-puppet layout (the rectangles and full-frame
// flags of its string table), so the table draws them exactly as it draws a player's own.

#include <QImage>
#include <map>
#include <string>
#include <vector>

#include "common/Rect.h"
#include "tools/pupgen/Character.h"

namespace pallow::pupgen {

// The program's layout of a custom puppet, by string id (seat offset included): rectangles as
// the program reads them and the ids whose full-frame flag is set.
struct CustomLayout {
    std::map<int, Rect> rects;
    std::vector<int> fullFrameFlags;  // 45100 + off ..., the ids whose string is "1"

    const Rect& At(int id) const;  // throws std::runtime_error when the id is absent
};

// One picture of the folder: the file "<id>.jpg".
struct CustomPicture {
    int id;
    QImage image;
};

// Every picture of the three views (base, expressions, eyes, poses and mouth, each with its
// mask) and the thumbnail 6000. Throws std::runtime_error when the layout lacks a rectangle or
// a layer leaves the picture it is cut from.
std::vector<CustomPicture> DrawCustomPuppet(const Look& look, const CustomLayout& layout);

// Writes the pictures as JPEG files into the folder (created when missing); its name must
// contain "ZK ", as the program recognises custom puppets by it. Throws on a write error.
void WriteCustomPuppet(const std::vector<CustomPicture>& pictures, const std::string& folder);

}  // namespace pallow::pupgen
