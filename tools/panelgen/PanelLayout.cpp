/*
 * Reads layout rectangles out of a resource script into a map keyed by id, which Rect looks up and
 * PanelSize checks for a real extent before a picture is sized by it.
 */
#include "tools/panelgen/PanelLayout.h"

#include <fstream>
#include <regex>
#include <stdexcept>

namespace pallow::panelgen {

PanelLayout PanelLayout::FromResourceScript(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("can't read " + path);
    static const std::regex line(R"re(^\s*(8[0-3]\d\d)\s*,\s*"(-?\d+),(-?\d+),(-?\d+),(-?\d+)")re");
    PanelLayout layout;
    std::string text;
    while (std::getline(file, text)) {
        std::smatch m;
        if (!std::regex_search(text, m, line)) continue;
        // The script gives top before left: "10,20,50,100" becomes x 20..99 and y 10..49, a size
        // of 80 by 40. A later line with the same id replaces the earlier one.
        const int top = std::stoi(m[2]);
        const int left = std::stoi(m[3]);
        const int bottom = std::stoi(m[4]);
        const int right = std::stoi(m[5]);
        // QRect's right and bottom are inclusive.
        layout.rects_[std::stoi(m[1])] = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    return layout;
}

QRect PanelLayout::Rect(int id) const {
    const auto it = rects_.find(id);
    if (it == rects_.end())
        throw std::runtime_error("the resource script has no layout rectangle " +
                                 std::to_string(id));
    return it->second;
}

QSize PanelLayout::PanelSize(int id) const {
    const QRect r = Rect(id);
    // A rectangle whose opposite edges are equal passes Rect but has width or height 0 here.
    if (r.width() <= 0 || r.height() <= 0)
        throw std::runtime_error("layout rectangle " + std::to_string(id) + " has no size");
    return r.size();
}

}  // namespace pallow::panelgen
