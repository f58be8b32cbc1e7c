/*
 * Collects sprites by id, gives each a place on a sheet of fixed width and renders that sheet
 * twice, as a colour picture and as an 8-bit mask. Add fills images_, and Pack derives rects_ and
 * height_ from it, so Pack has to run after the last Add. Colour and Mask walk the same rectangles
 * and write pixels without bounds checks, which is why Validate belongs between Pack and them.
 * SplitPixel divides each pixel between the two outputs.
 */
#include "tools/locgen/SpriteSheet.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace pallow::locgen {

void SpriteSheet::Add(int id, const QImage& image) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        throw std::runtime_error("sprite " + std::to_string(id) + " is empty");
    }
    // The drawing code reads pixels as premultiplied 32-bit QRgb, so the conversion happens once
    // here. When the id is taken, emplace leaves the first sprite in place.
    if (!images_.emplace(id, image.convertToFormat(QImage::Format_ARGB32_Premultiplied)).second) {
        throw std::runtime_error("sprite " + std::to_string(id) + " added twice");
    }
}

void SpriteSheet::Pack() {
    std::vector<int> order;
    for (const auto& [id, image] : images_) order.push_back(id);
    // The ids come out of the map in ascending order and the sort is stable, so sprites of equal
    // height keep id order and the layout is repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return images_.at(a).height() > images_.at(b).height(); });
    rects_.clear();
    int x = 1;
    int y = 1;  // row 0 stays empty: a rectangle whose top is 0 means something else to one look-up
    int shelf = 0;
    for (int id : order) {
        const QImage& image = images_.at(id);
        // The extra 1 keeps the last column free: in a sheet 100 wide, a sprite 98 wide just fits,
        // in columns 1 to 98. The x > 1 test keeps a sprite too wide for the sheet from skipping a
        // shelf that is still empty; it is placed there and Validate rejects it.
        if (x + image.width() + 1 > width_ && x > 1) {
            y += shelf + 1;
            x = 1;
            shelf = 0;
        }
        rects_[id] = Rect{x, y, x + image.width(), y + image.height()};
        x += image.width() + 1;
        shelf = std::max(shelf, image.height());
    }
    height_ = y + shelf + 1;
}

void SpriteSheet::Validate() const {
    const Rect sheet{0, 0, width_, height_};
    for (const auto& [id, r] : rects_) {
        if (r.Width() <= 0 || r.Height() <= 0 || !sheet.Contains(r)) {
            throw std::runtime_error("sprite " + std::to_string(id) + " at " +
                                     FormatLocationRect(r) + " lies outside the sheet of " +
                                     std::to_string(width_) + " x " + std::to_string(height_));
        }
    }
    for (auto a = rects_.begin(); a != rects_.end(); ++a) {
        for (auto b = std::next(a); b != rects_.end(); ++b) {
            if (a->second.Intersects(b->second)) {
                throw std::runtime_error("sprites " + std::to_string(a->first) + " and " +
                                         std::to_string(b->first) + " overlap in the sheet");
            }
        }
    }
}

Rect SpriteSheet::RectOf(int id) const {
    const auto it = rects_.find(id);
    if (it == rects_.end()) throw std::runtime_error("no sprite " + std::to_string(id));
    return it->second;
}

const QImage& SpriteSheet::ImageOf(int id) const {
    const auto it = images_.find(id);
    if (it == images_.end()) throw std::runtime_error("no sprite " + std::to_string(id));
    return it->second;
}

void SplitPixel(QRgb premultiplied, QRgb& colour, std::uint8_t& maskIndex) {
    const int a = qAlpha(premultiplied);
    // Handled apart because the division below needs a nonzero alpha.
    if (a == 0) {
        colour = qRgb(0, 0, 0);
        maskIndex = 255;
        return;
    }
    // Adding half the divisor rounds to nearest: alpha 128 and channel 64 give (16320 + 64) / 128
    // = 128, with mask index 127. The cap matters only when a channel exceeds its alpha.
    const auto un = [a](int c) { return std::min(255, (c * 255 + a / 2) / a); };
    colour = qRgb(un(qRed(premultiplied)), un(qGreen(premultiplied)), un(qBlue(premultiplied)));
    maskIndex = static_cast<std::uint8_t>(255 - a);
}

QImage SpriteSheet::Colour() const {
    QImage sheet(width_, height_, QImage::Format_RGB32);
    sheet.fill(qRgb(0, 0, 0));
    for (const auto& [id, r] : rects_) {
        const QImage& image = images_.at(id);
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            QRgb* dst = reinterpret_cast<QRgb*>(sheet.scanLine(r.top + y)) + r.left;
            for (int x = 0; x < image.width(); ++x) {
                std::uint8_t m;
                SplitPixel(src[x], dst[x], m);
            }
        }
    }
    return sheet;
}

artkit::IndexedImage SpriteSheet::Mask() const {
    // Filled with 255 first, so the gaps between sprites are transparent.
    artkit::IndexedImage mask{
        width_, height_, std::vector<std::uint8_t>(static_cast<std::size_t>(width_) * height_, 255),
        artkit::MaskPalette()};
    for (const auto& [id, r] : rects_) {
        const QImage& image = images_.at(id);
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            std::uint8_t* dst =
                mask.pixels.data() + static_cast<std::size_t>(r.top + y) * width_ + r.left;
            for (int x = 0; x < image.width(); ++x) {
                QRgb c;
                SplitPixel(src[x], c, dst[x]);
            }
        }
    }
    return mask;
}

}  // namespace pallow::locgen
