/*
 * Puts a finished puppet on disk as bitmap files and one script that names them. Each layer
 * picture is written and listed in the script in one step, while the strings gather in a map as
 * the views, the phrases and the character are walked, and come out as a single table at the end.
 * A view's offset is added to its ids, so the same ids serve all three views without a clash.
 */
#include "tools/pupgen/ResourceScript.h"

#include <fstream>
#include <map>
#include <stdexcept>

namespace pallow::pupgen {
namespace {

// The script names the bare file, without `outDir`, because picture and script lie in the same
// folder.
void Bitmap(std::ofstream& rc, int id, const artkit::IndexedImage& image, const std::string& file,
            const std::string& outDir) {
    artkit::WriteBmp8(image, outDir + "/" + file);
    rc << id << " BITMAP \"" << file << "\"\n";
}

}  // namespace

// `outDir` must exist beforehand: opening a stream creates no folder, so a missing one ends in the
// throw below.
void WritePuppet(const Character& character, const PhraseBook& phrases,
                 const std::array<ViewArt, 3>& views, const QImage& thumbnail,
                 const std::string& voiceDir, const std::string& outDir) {
    const std::string path = outDir + "/Puppet.rc";
    std::ofstream rc(path, std::ios::trunc);
    if (!rc) throw std::runtime_error("cannot write " + path);
    rc << "// " << character.display_name
       << ": made by pupgen from the puppet's Puppet.ini and Phrases.txt.\n"
       << "// UTF-8, compiled with code page 65001. Rectangles are \"top,left,bottom,right\".\n\n";

    // Ordered by id, so the table comes out ascending whatever order the entries are added in.
    // Setting an id twice would keep only the later text.
    std::map<int, std::string> strings;
    for (const ViewArt& v : views) {
        // Offsets go in steps of two to leave the odd id for the mask: with offset 2 the base is
        // 5002 and its mask 5003.
        const int o = v.offset;
        const std::string prefix = std::string(v.name) + "_";
        rc << "// The " << v.name << " view.\n";
        Bitmap(rc, 5000 + o, v.baseLayer.colour, prefix + "base.bmp", outDir);
        Bitmap(rc, 5001 + o, v.baseLayer.mask, prefix + "base_mask.bmp", outDir);
        Bitmap(rc, 5100 + o, v.expressionStrip.colour, prefix + "expressions.bmp", outDir);
        Bitmap(rc, 5101 + o, v.expressionStrip.mask, prefix + "expressions_mask.bmp", outDir);
        Bitmap(rc, 5200 + o, v.eyesLooking.colour, prefix + "eyes_looking.bmp", outDir);
        Bitmap(rc, 5201 + o, v.eyesLooking.mask, prefix + "eyes_looking_mask.bmp", outDir);
        Bitmap(rc, 5210 + o, v.eyesClosed.colour, prefix + "eyes_closed.bmp", outDir);
        Bitmap(rc, 5211 + o, v.eyesClosed.mask, prefix + "eyes_closed_mask.bmp", outDir);
        Bitmap(rc, 5300 + o, v.pose1.colour, prefix + "pose1.bmp", outDir);
        Bitmap(rc, 5301 + o, v.pose1.mask, prefix + "pose1_mask.bmp", outDir);
        Bitmap(rc, 5310 + o, v.pose2.colour, prefix + "pose2.bmp", outDir);
        Bitmap(rc, 5311 + o, v.pose2.mask, prefix + "pose2_mask.bmp", outDir);
        Bitmap(rc, 5400 + o, v.mouthStrip.colour, prefix + "mouths.bmp", outDir);
        Bitmap(rc, 5401 + o, v.mouthStrip.mask, prefix + "mouths_mask.bmp", outDir);
        // The width is 0 unless the puppet has a picture face; then neither bitmap nor rectangle
        // is written. pupcheck tells the two sorts of puppet apart by this bitmap.
        if (v.faceMask.width > 0) {
            Bitmap(rc, 6600 + o, v.faceMask, prefix + "face_mask.bmp", outDir);
            strings[6600 + o] = FormatLocationRect(v.face);
        }
        rc << "\n";

        // A rectangle carries the id of its colour picture; bitmaps and strings are numbered
        // separately. Pose 2 gets none of its own, as it is cut to the same place as pose 1.
        strings[5000 + o] = FormatLocationRect(v.base);
        strings[5100 + o] = FormatLocationRect(v.expression);
        strings[5200 + o] = FormatLocationRect(v.eyes);
        strings[5210 + o] = FormatLocationRect(v.eyes);
        strings[5300 + o] = FormatLocationRect(v.pose);
        strings[5400 + o] = FormatLocationRect(v.mouth);
        // Cells are measured from the strip's top left, not the scene's. The first two ids lie
        // five apart, which just holds three offsets: 6100, 6102, 6104, then 6105.
        strings[6100 + o] = FormatLocationRect(v.expressionCells[0]);
        strings[6105 + o] = FormatLocationRect(v.expressionCells[1]);
        strings[6110 + o] = FormatLocationRect(v.expressionCells[2]);
        strings[6400 + o] = FormatLocationRect(v.mouthCells[0]);
        strings[6410 + o] = FormatLocationRect(v.mouthCells[1]);
        strings[6500 + o] = FormatLocationRect(v.infoHit);
        strings[6510 + o] = FormatLocationRect(v.anchor);
        // The poses are whole puppets; the other layers are laid over the base.
        strings[45300 + o] = "1";
        strings[45310 + o] = "1";
    }
    artkit::WriteBmp24(thumbnail, outDir + "/thumbnail.bmp");
    rc << "6000 BITMAP \"thumbnail.bmp\"\n\n";

    rc << "// Voices: variant v of phrase p is clip 5000 + p + v.\n";
    // A clip may share its number with a bitmap, since a resource is found by type and id
    // together.
    for (const auto& [phrase, variants] : phrases) {
        for (int v = 0; v < kVariants; ++v) {
            const int id = VoiceClipId(phrase, v);
            rc << id << " WAVE \"" << voiceDir << "/" << id << ".wav\"\n";
            strings[PhraseStringId(phrase, v)] = variants[v];
        }
    }

    strings[50500] = character.short_name;
    strings[50501] = character.display_name;
    strings[50510] = character.gender;
    // One string for each piece, with a space after all but the last, so that joined pieces keep
    // their words apart: three pieces become "a ", "b " and "c".
    for (std::size_t i = 0; i < character.description.size(); ++i) {
        strings[30000 + static_cast<int>(i)] =
            character.description[i] + (i + 1 < character.description.size() ? " " : "");
    }
    strings[45500] = "1";  // blend the masks' grey levels: soft edges
    if (character.look.picture_face) {
        const QColor& c = character.look.face;
        strings[36600] = std::to_string(c.red()) + "," + std::to_string(c.green()) + "," +
                         std::to_string(c.blue());
    }

    rc << "\nSTRINGTABLE\nBEGIN\n";
    for (const auto& [id, text] : strings) rc << "    " << id << ", \"" << text << "\"\n";
    rc << "END\n";
    if (!rc) throw std::runtime_error("cannot write " + path);
}

}  // namespace pallow::pupgen
