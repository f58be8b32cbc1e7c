/*
 * Reduces the pixels of several images to one table of at most 256 opaque colours and maps colours
 * to table positions. Images are counted into a histogram first, then the table is built from the
 * whole histogram, and only then can lookups run, since they read the table's first entry
 * unconditionally. Lookups remember their answers in a cache that a rebuild empties, because old
 * positions mean nothing in a new table. The histogram survives a build, so adding more images and
 * building again covers old and new alike.
 */
#include "tools/pupgen/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace pallow::pupgen {
namespace {

// One distinct colour and how many pixels have it. The histogram's keys are unique, so no two
// entries share an rgb.
struct Entry {
    std::array<int, 3> rgb;
    std::uint32_t count;
};

// Differences in green show most, in blue least.
int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    // Squared differences, with no root, as only the order of distances matters. A step of 10
    // costs 400 in green, 300 in red and 200 in blue; the largest possible sum, 9 * 255 * 255 =
    // 585225, fits an int.
    const int dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

std::array<int, 3> Rgb(QRgb c) { return {qRed(c), qGreen(c), qBlue(c)}; }

}  // namespace

void SharedPalette::Add(const QImage& image) {
    // Format_ARGB32 holds colours not multiplied by alpha, so a half-transparent pixel is counted
    // under its full colour, and each row can be read as QRgb.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) == 0) continue;
            // Forcing alpha to 255 lets pixels that differ only in opacity share a count. IndexOf
            // does the same to its key.
            ++histogram_[row[x] | 0xFF000000u];
        }
    }
}

void SharedPalette::Build() {
    std::vector<Entry> entries;
    entries.reserve(histogram_.size());
    for (const auto& [colour, count] : histogram_) entries.push_back({Rgb(colour), count});
    if (entries.empty()) throw std::runtime_error("a view without any visible pixel");
    // Deterministic order whatever the hash map did.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.rgb < b.rgb; });

    // A half-open range of `entries`. The boxes partition the array, so splitting one needs no
    // copying of colours.
    struct Box {
        std::size_t begin, end;
    };
    std::vector<Box> boxes{{0, entries.size()}};
    // Finds the box's widest channel and returns its split priority, range times the root of the
    // pixel count. A range of 100 over 400 pixels scores 2000 and goes before a range of 200 over
    // 25 pixels, which scores 1000.
    auto spread = [&](const Box& b, int& axis) {
        std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
        std::uint64_t weight = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) {
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], entries[i].rgb[c]);
                hi[c] = std::max(hi[c], entries[i].rgb[c]);
            }
            weight += entries[i].count;
        }
        axis = 0;
        for (int c = 1; c < 3; ++c)
            if (hi[c] - lo[c] > hi[axis] - lo[axis]) axis = c;
        // Big boxes of many pixels are split first.
        return static_cast<double>(hi[axis] - lo[axis]) * std::sqrt(static_cast<double>(weight));
    };
    while (boxes.size() < 256) {
        int bestAxis = 0;
        double best = 0;
        std::size_t bestBox = boxes.size();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // A single colour can't be split. With 256 distinct colours or fewer, the loop ends
            // when every box holds one, and the table reproduces them exactly.
            if (boxes[i].end - boxes[i].begin < 2) continue;
            int axis = 0;
            const double s = spread(boxes[i], axis);
            if (s > best) {
                best = s;
                bestBox = i;
                bestAxis = axis;
            }
        }
        if (bestBox == boxes.size()) break;
        Box b = boxes[bestBox];
        // Sorting stays inside this box's range, so the other boxes remain valid. Ties fall back
        // to the full rgb, which keeps the result repeatable.
        std::sort(entries.begin() + b.begin, entries.begin() + b.end,
                  [&](const Entry& x, const Entry& y) {
                      return x.rgb[bestAxis] != y.rgb[bestAxis] ? x.rgb[bestAxis] < y.rgb[bestAxis]
                                                                : x.rgb < y.rgb;
                  });
        std::uint64_t total = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) total += entries[i].count;
        std::uint64_t run = 0;
        std::size_t cut = b.begin + 1;
        // Cuts where half the pixels are reached, not half the colours. Counts 1, 1, 5, 1 total 8;
        // the running sum 7 passes half at the third, so three colours go left and one right.
        // Stopping before the last entry leaves both halves non-empty.
        for (std::size_t i = b.begin; i < b.end - 1; ++i) {
            run += entries[i].count;
            cut = i + 1;
            if (run * 2 >= total) break;
        }
        boxes[bestBox] = {b.begin, cut};
        boxes.push_back({cut, b.end});
    }

    std::vector<std::array<double, 3>> centres;
    for (const Box& b : boxes) {
        std::array<double, 3> sum{0, 0, 0};
        double weight = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) {
            for (int c = 0; c < 3; ++c)
                sum[c] += entries[i].rgb[c] * static_cast<double>(entries[i].count);
            weight += entries[i].count;
        }
        centres.push_back({sum[0] / weight, sum[1] / weight, sum[2] / weight});
    }

    // Adding 0.5 before truncation rounds to nearest, as channels are never negative: 127.5
    // becomes 128.
    auto rounded = [](const std::array<double, 3>& c) {
        return std::array<int, 3>{static_cast<int>(c[0] + 0.5), static_cast<int>(c[1] + 0.5),
                                  static_cast<int>(c[2] + 0.5)};
    };
    for (int round = 0; round < 4; ++round) {
        std::vector<std::array<double, 4>> sums(centres.size(), {0, 0, 0, 0});
        std::vector<std::array<int, 3>> ints;
        // Colours are assigned by the rounded centres, the values the table will hold, while the
        // centres themselves keep their fractions between rounds.
        for (const auto& c : centres) ints.push_back(rounded(c));
        for (const Entry& e : entries) {
            std::size_t best = 0;
            int bestD = Distance(e.rgb, ints[0]);
            for (std::size_t i = 1; i < ints.size(); ++i) {
                const int d = Distance(e.rgb, ints[i]);
                if (d < bestD) {
                    bestD = d;
                    best = i;
                }
            }
            for (int c = 0; c < 3; ++c) sums[best][c] += e.rgb[c] * static_cast<double>(e.count);
            sums[best][3] += e.count;
        }
        for (std::size_t i = 0; i < centres.size(); ++i) {
            // A centre that attracted no colour keeps its place, which also avoids dividing by
            // zero.
            if (sums[i][3] > 0)
                centres[i] = {sums[i][0] / sums[i][3], sums[i][1] / sums[i][3],
                              sums[i][2] / sums[i][3]};
        }
    }
    colours_.clear();
    for (const auto& c : centres) {
        const auto v = rounded(c);
        colours_.push_back(qRgb(v[0], v[1], v[2]));
    }
    cache_.clear();
}

std::uint8_t SharedPalette::IndexOf(QRgb colour) {
    colour |= 0xFF000000u;
    const auto it = cache_.find(colour);
    if (it != cache_.end()) return it->second;
    const auto rgb = Rgb(colour);
    std::size_t best = 0;
    int bestD = Distance(rgb, Rgb(colours_[0]));
    for (std::size_t i = 1; i < colours_.size(); ++i) {
        const int d = Distance(rgb, Rgb(colours_[i]));
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    // The table has at most 256 colours, so the position fits a byte. On equal distances the lower
    // position wins, because the comparison above is strict.
    cache_[colour] = static_cast<std::uint8_t>(best);
    return static_cast<std::uint8_t>(best);
}

}  // namespace pallow::pupgen
