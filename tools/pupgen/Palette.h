#pragma once
// One colour table for all the pictures of a view: the layers of a puppet are cut from
// renderings that agree pixel for pixel outside what changes, and one table maps equal colours
// to equal indexes, so a layer laid over the base shows no seam.

#include <QImage>
#include <QRgb>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pallow::pupgen {

class SharedPalette {
  public:
    // Counts the colours of the pixels that are not fully transparent.
    void Add(const QImage& image);
    // Median cut into at most 256 colours, refined by a few rounds of k-means.
    void Build();
    const std::vector<QRgb>& Colours() const { return colours_; }
    std::uint8_t IndexOf(QRgb colour);  // the nearest colour of the table

  private:
    std::unordered_map<QRgb, std::uint32_t> histogram_;
    std::vector<QRgb> colours_;
    std::unordered_map<QRgb, std::uint8_t> cache_;
};

}  // namespace pallow::pupgen
