/*
 * Merges the rectangles the script gives with those derived from the art, then tests the result in
 * two stages. The first looks for unreadable, doubled or missing rectangles and for missing or
 * overlong strings. The second builds a SceneLayout from the merged map and compares the drawn
 * elements with the scene, the puppet areas and one another. Each stage gathers its problems in
 * one list and throws them together, so a single build shows the whole stage's findings.
 */
#include "tools/locgen/LayoutCheck.h"

#include <set>
#include <stdexcept>
#include <utility>

#include "tools/locgen/RoomArt.h"
#include "tools/locgen/SceneLayout.h"
#include "tools/locgen/SpriteIds.h"

namespace pallow::locgen {

std::vector<int> RequiredRectIds() {
    std::vector<int> ids = {kHandOrigin,   kHandStep,    kDeckPlace,   kBannerAnchor,
                            kAmbientPlace, kHandSuitTop, kHandRankTop, kViewCorner,
                            kDeckSprite,   kHandFace,    kCardBack};
    // Families of sprites take consecutive ids from a base, so base plus index names one sprite.
    for (int f = 0; f < 3; ++f) ids.push_back(kAmbientSprite + f);
    for (int i = 0; i < 4; ++i) ids.push_back(kHandSuit + i);
    for (int i = 0; i < 13; ++i) ids.push_back(kHandRank + i);
    for (int pos = 1; pos <= 4; ++pos) {
        ids.push_back(TrickPlace(pos));
        ids.push_back(TrickSuitOffset(pos));
        ids.push_back(TrickRankOffset(pos));
        ids.push_back(PilePlace(pos));
        ids.push_back(PileCountOffset(pos));
        ids.push_back(PileSprite(pos));
        ids.push_back(TrickFace(pos));
        for (int i = 0; i < 4; ++i) ids.push_back(TrickSuit(pos) + i);
        for (int i = 0; i < 13; ++i) ids.push_back(TrickRank(pos) + i);
        // Chip ids count from base + 1, matching the number on the chip; the base id itself is not
        // required.
        for (int n = 1; n <= kMaxTricksShown; ++n) ids.push_back(PileCountBase(pos) + n);
    }
    return ids;
}

namespace {

std::string Name(int id) { return "rectangle " + std::to_string(id); }

struct Element {
    std::string name;
    Rect rect;
    bool keepsOffPuppets;
};

}  // namespace

std::map<int, Rect> CheckLayout(const std::map<int, std::string>& script,
                                const std::map<int, Rect>& generated, int views) {
    std::vector<std::string> problems;
    // Starting from the generated map lets the emplace below notice an id that the script gives as
    // well.
    std::map<int, Rect> rects = generated;
    std::set<int> required;
    for (int id : RequiredRectIds()) required.insert(id);
    for (const auto& [id, text] : script) {
        // Other ids hold names, captions and descriptions, which must not be parsed as rectangles.
        if (!required.count(id)) continue;
        const auto r = ParseLocationRect(text);
        if (!r) {
            problems.push_back(Name(id) + " \"" + text + "\" is not top,left,bottom,right");
        } else if (!rects.emplace(id, *r).second) {
            problems.push_back(Name(id) + " is given by the script and by the generator");
        }
    }
    // A rectangle that failed to parse was not stored, so it is listed here too unless the
    // generator supplies it.
    for (int id : required) {
        if (!rects.count(id)) problems.push_back(Name(id) + " is missing");
    }

    // Length is counted in bytes, not characters: 254 passes and 255 is reported.
    const auto stringOk = [&](int id, const std::string& what) {
        const auto it = script.find(id);
        if (it == script.end() || it->second.empty()) {
            problems.push_back(what + " (string " + std::to_string(id) + ") is missing");
        } else if (it->second.size() > 254) {
            problems.push_back(what + " (string " + std::to_string(id) +
                               ") is longer than 254 bytes");
        }
    };
    stringOk(kLocationName, "the location's name");
    stringOk(kFirstDescription, "the description");
    // Further description lines are optional and end at the first unused id, so here only an empty
    // or overlong line can be reported.
    for (int id = kFirstDescription + 1; script.count(id); ++id) stringOk(id, "a description line");
    for (int v = 0; v < views; ++v) stringOk(kFirstView + v, "a view's caption");
    // The geometry below looks up required ids, so it must not run on an incomplete map. Passing
    // this point also means the list is empty for the second stage.
    if (!problems.empty()) {
        std::string all;
        for (const auto& p : problems) all += "\n  " + p;
        throw std::runtime_error("the location's rectangles are incomplete:" + all);
    }

    const SceneLayout layout(rects);
    const Rect scene{0, 0, kSceneWidth, kSceneHeight};
    std::vector<Element> elements;
    for (int pos = 1; pos <= 4; ++pos) {
        elements.push_back({"trick card " + std::to_string(pos), layout.TrickCard(pos), true});
        elements.push_back({"pile " + std::to_string(pos), layout.Pile(pos), true});
        for (int n = 1; n <= kMaxTricksShown; ++n) {
            // Each number has its own chip rectangle, so every count is tested rather than one per
            // pile.
            if (!layout.Pile(pos).Contains(layout.PileCount(pos, n))) {
                problems.push_back(
                    "the count " + std::to_string(n) + " of pile " + std::to_string(pos) +
                    " lies outside the pile, so the pile's own repaint would not show it");
            }
        }
    }
    elements.push_back({"ambient element", layout.Ambient(), true});
    elements.push_back({"deck", layout.Deck(), true});
    // Hand cards are drawn in front of the puppets, so they may reach into their areas.
    for (int s = 0; s < 6; ++s)
        elements.push_back({"hand slot " + std::to_string(s), layout.HandSlot(s), false});

    // The step is an offset whose left is the distance between neighbouring slots. With a step of
    // 50 and a face 47 wide the gap is 3 and passes; a step of 49 leaves 2 and is reported.
    const int gap = layout.Get(kHandStep).left - layout.Get(kHandFace).Width();
    if (gap < 3) {
        problems.push_back("hand slots are " + std::to_string(gap) +
                           " pixels apart; removing a Tutor frame clears 3 pixels around a slot");
    }
    for (const Element& e : elements) {
        if (!scene.Contains(e.rect)) problems.push_back(e.name + " reaches outside the scene");
        if (!e.keepsOffPuppets) continue;
        for (const Rect& area : PuppetAreas()) {
            if (e.rect.Intersects(area)) problems.push_back(e.name + " lies in a puppet's area");
        }
    }
    // Starting j after i compares each pair once and no element with itself: 16 elements make 120
    // pairs, hand slots included.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            if (elements[i].rect.Intersects(elements[j].rect)) {
                problems.push_back(elements[i].name + " and " + elements[j].name + " overlap");
            }
        }
    }
    // Only the top left corner is tested, not how far a view reaches; a left equal to the scene's
    // width already counts as outside.
    const Rect view = layout.Get(kViewCorner);
    if (view.left < 0 || view.top < 0 || view.left >= kSceneWidth || view.top >= kSceneHeight) {
        problems.push_back("the view corner lies outside the scene");
    }
    if (!problems.empty()) {
        std::string all;
        for (const auto& p : problems) all += "\n  " + p;
        throw std::runtime_error("the location's layout does not hold together:" + all);
    }
    // Holds every generated rectangle plus the required ones from the script; the script's other
    // entries are not carried over.
    return rects;
}

}  // namespace pallow::locgen
