#pragma once
// One puppet character as data: its names and gender, its description, and the look that the
// shared drawing code gives it. Read from the puppet's Puppet.ini.

#include <QColor>
#include <string>
#include <vector>

namespace pallow::pupgen {

enum class HairStyle { kBun, kSidePart, kSideTufts, kCurls, kCrop, kBob };
enum class HatStyle { kNone, kCaptainCap, kBeret, kStrawHat };
enum class BeardStyle { kNone, kFull, kMoustache };
enum class GlassesStyle { kNone, kOval, kRound, kHalfMoon };
enum class Outfit { kCardigan, kSuit, kStripes, kTurtleneck, kOveralls, kBlouse };
enum class Accessory { kNone, kPearls, kEarring, kPendant, kBrooch };
enum class Gesture { kWave, kPoint, kThumb, kFist };

struct Look {
    QColor skin, cheek, hair, brows, eyes, lips, glasses, hat, hatBand, beard;
    QColor outfit, outfit2, accent, backdrop;
    HairStyle hair_style = HairStyle::kCrop;
    HatStyle hat_style = HatStyle::kNone;
    BeardStyle beard_style = BeardStyle::kNone;
    GlassesStyle glasses_style = GlassesStyle::kNone;
    Outfit outfit_style = Outfit::kSuit;
    Accessory accessory = Accessory::kNone;
    Gesture gesture = Gesture::kWave;
    bool lashes = false;    // lashes on the lids
    bool wrinkles = false;  // laughter lines of an older face
    bool freckles = false;
    double nose = 1.0;  // nose size, 1 = ordinary
    // A picture puppet: the face is a place where another player's picture is shown, ringed on
    // the base, with `face` the colour round a picture that does not fill it.
    bool picture_face = false;
    QColor face;
};

struct Character {
    std::string file_name;                 // the part of pla<name>.dll, blanks written as "_"
    std::string short_name;                // string 50500
    std::string display_name;              // string 50501
    std::string gender;                    // string 50510: "female", "male" or "private"
    std::vector<std::string> description;  // strings 30000, 30001, ...
    // The puppet folder whose Phrases.txt this puppet says, when not its own (the build reads it).
    std::string phrases_of;
    Look look;
};

// Reads the [puppet] and [look] sections of a Puppet.ini (the [voice] section belongs to the
// voice script). Throws std::runtime_error naming the file and line on anything unknown, missing
// or out of range.
Character ReadCharacter(const std::string& path);

}  // namespace pallow::pupgen
