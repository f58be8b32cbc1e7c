// pupcheck: reads a built puppet plug-in back with the program's own resource reader and
// checks that the table finds everything it reads: every layer bitmap of every view in the
// size its rectangle and cells give, 8-bit masks, the names, and every phrase's ten texts
// (as written in Phrases.txt) and voice clips.
//
//   pupcheck PLUGIN.dll Phrases.txt
//
// Prints one line per fault and exits with 1 when there is any.

#include <cstdio>
#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PeFormat.h"
#include "platform/ResourceModule.h"
#include "platform/WaveFile.h"
#include "tools/pupgen/PhraseBook.h"

namespace {

using pallow::ResourceModule;

// Counts faults instead of stopping at the first, so that one run reports as much as it can. It
// only refers to the module, which must outlive it.
struct Checker {
    const ResourceModule& module;
    int faults = 0;
    int faces = 0;  // views with a picture face

    // Each fault found has to pass through here, because the count decides the exit code. The text
    // goes to stderr, which leaves stdout to the closing summary.
    void Fault(const std::string& text) {
        std::fprintf(stderr, "pupcheck: %s\n", text.c_str());
        ++faults;
    }

    // Reports a missing string itself; a caller that gets nothing back just skips what depends on
    // it.
    std::optional<std::string> String(int id) {
        auto s = module.LoadString(static_cast<std::uint32_t>(id), 256);
        if (!s) Fault("string " + std::to_string(id) + " is missing");
        return s;
    }

    // "top,left,bottom,right" as width and height.
    bool RectSize(int id, int& left, int& top, int& width, int& height) {
        // The outputs come as left, top although the text starts with top: "31,1,366,218" gives
        // left 1, top 31, width 217, height 335. On false the fault is already reported and the
        // outputs are untouched, so callers must not read them.
        const auto s = String(id);
        if (!s) return false;
        int t, l, b, r;
        char c1, c2, c3;
        std::istringstream in(*s);
        // The separators are compared only after all seven reads succeeded, so none is used unset.
        // An empty or reversed rectangle is refused too.
        if (!(in >> t >> c1 >> l >> c2 >> b >> c3 >> r) || c1 != ',' || c2 != ',' || c3 != ',' ||
            b <= t || r <= l) {
            Fault("string " + std::to_string(id) + " \"" + *s + "\" is not a rectangle");
            return false;
        }
        left = l;
        top = t;
        width = r - l;
        height = b - t;
        return true;
    }

    // With `bits` 0 any depth will do. A wrong depth is a fault, yet the picture is still returned
    // so that its size gets checked as well.
    std::optional<pallow::DibImage> Bitmap(int id, int bits) {
        std::string error;
        auto dib = module.LoadBitmap(static_cast<std::uint32_t>(id), &error);
        if (!dib) {
            Fault("bitmap " + std::to_string(id) + ": " + error);
            return std::nullopt;
        }
        if (bits && dib->bitsPerPixel != bits)
            Fault("bitmap " + std::to_string(id) + " has " + std::to_string(dib->bitsPerPixel) +
                  " bits per pixel, not " + std::to_string(bits));
        return dib;
    }

    void Size(int id, const pallow::DibImage& dib, int width, int height) {
        if (dib.width != width || dib.height != height) {
            Fault("bitmap " + std::to_string(id) + " is " + std::to_string(dib.width) + " x " +
                  std::to_string(dib.height) + ", its rectangle wants " + std::to_string(width) +
                  " x " + std::to_string(height));
        }
    }

    // A picture and its mask, both of one size.
    std::optional<pallow::DibImage> Pair(int id) {
        // Both are loaded before either is tested, so a missing picture and a missing mask each
        // get their own line. Only the picture is returned: without its mask, the size checks
        // still go on.
        auto colour = Bitmap(id, 0);
        auto mask = Bitmap(id + 1, 8);
        if (colour && mask && (colour->width != mask->width || colour->height != mask->height)) {
            Fault("mask " + std::to_string(id + 1) + " differs in size from bitmap " +
                  std::to_string(id));
        }
        return colour;
    }

    // Checks one view, whose ids are all shifted by `off`. The same four variables are refilled by
    // each RectSize call, so every use must follow its own successful read.
    void View(int off) {
        int l, t, w, h;
        if (auto base = Pair(5000 + off); base && RectSize(5000 + off, l, t, w, h))
            Size(5000 + off, *base, w, h);
        if (auto pose = Pair(5300 + off); pose && RectSize(5300 + off, l, t, w, h)) {
            Size(5300 + off, *pose, w, h);
            // Pose 2 has no rectangle string and is held against the size just read for pose 1;
            // this must stay inside that branch, where `w` and `h` are set.
            if (auto pose2 = Pair(5310 + off)) Size(5310 + off, *pose2, w, h);
        }
        for (int eyes : {5200, 5210}) {
            if (auto pic = Pair(eyes + off); pic && RectSize(eyes + off, l, t, w, h))
                Size(eyes + off, *pic, w, h);
        }
        // Strips: every cell inside the strip, the mouth frames of one size.
        auto cellsInside = [&](int strip, std::vector<int> cells) {
            auto pic = Pair(strip + off);
            if (!pic) return;
            // -1 marks that no cell has been measured yet, so the first mouth frame has nothing to
            // be compared with.
            int w0 = -1, h0 = -1;
            for (int cell : cells) {
                if (!RectSize(cell + off, l, t, w, h)) continue;
                // Right and bottom edges are exclusive, so a cell may end exactly at the border.
                // For mouths 20 high the strip is 41 high and the second cell starts at 21: 21 +
                // 20 = 41 passes.
                if (l < 0 || t < 0 || l + w > pic->width || t + h > pic->height) {
                    Fault("cell " + std::to_string(cell + off) + " lies outside bitmap " +
                          std::to_string(strip + off));
                }
                if (strip == 5400) {
                    if (w0 >= 0 && (w != w0 || h != h0))
                        Fault("mouth cells " + std::to_string(6400 + off) + " and " +
                              std::to_string(6410 + off) + " differ in size");
                    w0 = w;
                    h0 = h;
                }
            }
        };
        cellsInside(5100, {6100, 6105, 6110});
        cellsInside(5400, {6400, 6410});
        // Comparing with the first frame is enough for the mouth, since the strip check above
        // already holds the two frames to one size.
        int mx, my, mw, mh, ex, ey, ew, eh;
        if (RectSize(5400 + off, mx, my, mw, mh) && RectSize(6400 + off, l, t, w, h) &&
            (mw != w || mh != h)) {
            Fault("mouth place " + std::to_string(5400 + off) + " differs in size from its cell");
        }
        if (RectSize(5100 + off, ex, ey, ew, eh) && RectSize(6105 + off, l, t, w, h) &&
            (ew != w || eh != h)) {
            Fault("expression place " + std::to_string(5100 + off) +
                  " differs in size from its cell");
        }
        // Called for its report alone; the values are not used.
        RectSize(6500 + off, l, t, w, h);
        // Only looked up, not measured: the anchor is written with no width or height, which
        // RectSize would refuse.
        String(6510 + off);
        // A picture puppet's face: its mask fills the face place, which lies on the base.
        if (module.HasResource(pallow::pe::kResourceTypeBitmap,
                               static_cast<std::uint32_t>(6600 + off))) {
            // The face place is relative to the base's top left, so it is compared with the base's
            // width and height and not with its scene position.
            int bl, bt, bw, bh;
            auto mask = Bitmap(6600 + off, 8);
            if (mask && RectSize(6600 + off, l, t, w, h)) {
                Size(6600 + off, *mask, w, h);
                if (RectSize(5000 + off, bl, bt, bw, bh) &&
                    (l < 0 || t < 0 || l + w > bw || t + h > bh))
                    Fault("face place " + std::to_string(6600 + off) + " leaves the base");
            }
            // Counts that the bitmap is present, even if it failed a check, so a faulty face is
            // not also reported as a missing one.
            ++faces;
        }
        for (int flag : {45300, 45310}) {
            if (auto s = String(flag + off); s && *s != "1")
                Fault("pose flag " + std::to_string(flag + off) + " is not set");
        }
    }
};

}  // namespace

// Exits with 2 for a wrong call, 1 for a fault, an unreadable plug-in or an exception, and 0 when
// all checks pass.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pupcheck PLUGIN.dll Phrases.txt\n");
        return 2;
    }
    try {
        std::string error;
        auto module = ResourceModule::OpenFile(argv[1], error);
        if (!module) {
            std::fprintf(stderr, "pupcheck: %s: %s\n", argv[1], error.c_str());
            return 1;
        }
        Checker c{*module};
        for (int off : {0, 2, 4}) c.View(off);
        // The face must be in all three views or in none; the face colour is required as soon as
        // one view has it.
        if (c.faces != 0 && c.faces != 3) c.Fault("only some views have a picture face");
        if (c.faces != 0) {
            int r, g, b;
            char c1, c2;
            const auto colour = c.String(36600);
            std::istringstream in(colour.value_or(""));
            if (colour && (!(in >> r >> c1 >> g >> c2 >> b) || c1 != ',' || c2 != ',' || r < 0 ||
                           r > 255 || g < 0 || g > 255 || b < 0 || b > 255))
                c.Fault("face colour 36600 \"" + *colour + "\" is not red,green,blue");
        }
        if (auto thumb = c.Bitmap(6000, 24)) c.Size(6000, *thumb, 160, 100);
        for (int id : {50500, 50501, 50510, 30000, 45500}) c.String(id);
        // Loaded directly because the loop above has already reported a missing gender.
        if (auto g = c.module.LoadString(50510, 256);
            g && *g != "female" && *g != "male" && *g != "private")
            c.Fault("gender \"" + *g + "\"");

        const auto book = pallow::pupgen::ReadPhraseBook(argv[2]);
        double seconds = 0;
        int clips = 0;
        for (const auto& [phrase, variants] : book) {
            for (int v = 0; v < pallow::pupgen::kVariants; ++v) {
                const int sid = pallow::pupgen::PhraseStringId(phrase, v);
                // A missing or wrong text does not skip the clip; the two are checked
                // independently.
                if (auto text = c.String(sid); text && *text != variants[v])
                    c.Fault("string " + std::to_string(sid) + " says \"" + *text + "\"");
                const int wid = pallow::pupgen::VoiceClipId(phrase, v);
                auto raw = module->LoadRawResource("WAVE", static_cast<std::uint32_t>(wid));
                if (!raw) {
                    c.Fault("voice clip " + std::to_string(wid) + " is missing");
                    continue;
                }
                auto wave = pallow::ParseWave(*raw, error);
                if (!wave) {
                    c.Fault("voice clip " + std::to_string(wid) + ": " + error);
                    continue;
                }
                // Size over byte rate: 66150 over 44100 is 1.5 s, within the limits.
                const double length =
                    static_cast<double>(wave->samples.size()) / wave->averageBytesPerSecond;
                if (length < 0.2 || length > 5)
                    c.Fault("voice clip " + std::to_string(wid) + " lasts " +
                            std::to_string(length) + " s");
                // A clip of a bad length is added too, which never shows, as the totals are
                // printed only when there was no fault.
                seconds += length;
                ++clips;
            }
        }
        if (c.faults) return 1;
        std::printf("pupcheck: %s: 3 views, %d voice clips, %.1f s of speech\n", argv[1], clips,
                    seconds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pupcheck: %s\n", e.what());
        return 1;
    }
}
