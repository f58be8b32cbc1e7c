/*
 * Parses an ini-style file of key = value lines into one Character and refuses it unless it is
 * complete and consistent. Each known key of [puppet] and [look] is tied to a small setter that
 * checks the value and stores it in the result. The line loop picks the table of the current
 * section, looks the key up and hands the setter the value with its file and line for the error
 * text. Checks that span several keys wait until the whole file is read, so the keys may come in
 * any order. Bad input ends in a std::runtime_error, so a caller never gets a half-filled
 * Character.
 */
#include "tools/pupgen/Character.h"

#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

namespace pallow::pupgen {
namespace {

// The carriage return is in the set because getline cuts at the line feed only and can leave one
// at the end of each line. Blanks inside the text stay, and a string of nothing but blanks gives
// an empty one.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// E cannot be deduced from a braced list, so callers name it, as in Choose<HairStyle>(...). The
// match is exact and case-sensitive. The words are tied to the enum only in the caller's list, so
// a new enumerator cannot be read from a file until it is added there.
template <typename E>
E Choose(const std::string& value, const std::map<std::string, E>& names,
         const std::string& where) {
    const auto it = names.find(value);
    if (it == names.end()) throw std::runtime_error(where + ": unknown value \"" + value + "\"");
    return it->second;
}

QColor Colour(const std::string& value, const std::string& where) {
    const QColor c(QString::fromStdString(value));
    // QColor takes more spellings than the file may use: "red" and "#abc" are valid to it but fail
    // the length test. The other way round, "#12345g" has the right length and is caught by
    // isValid.
    if (value.size() != 7 || value[0] != '#' || !c.isValid()) {
        throw std::runtime_error(where + ": \"" + value + "\" is not a colour #rrggbb");
    }
    return c;
}

// Only these exact lower-case words count: "Yes", "1" and "true" throw instead of being taken for
// a no.
bool Flag(const std::string& value, const std::string& where) {
    if (value == "yes") return true;
    if (value == "no") return false;
    throw std::runtime_error(where + ": expected yes or no, not \"" + value + "\"");
}

// Names and descriptions go into the string table and the file name: keep them in the limits
// the program reads them with.
void CheckText(const std::string& text, std::size_t limit, const std::string& where) {
    // The size is counted in bytes, so a letter that takes two bytes in UTF-8 uses up two of the
    // limit. The setters that go on to check single letters rely on the empty test here, since
    // their loops would let an empty value through.
    if (text.empty() || text.size() > limit) {
        throw std::runtime_error(where + ": text must have 1 to " + std::to_string(limit) +
                                 " characters");
    }
    // The unsigned type matters: bytes from 0x80 up, as in UTF-8 letters, would be negative in a
    // signed char and fall under the 0x20 test.
    for (unsigned char ch : text) {
        if (ch < 0x20 || ch == '"' || ch == '\\') {
            throw std::runtime_error(
                where + ": control characters, quotes and backslashes are not allowed");
        }
    }
}

}  // namespace

// The order of the stages after the line loop matters: first the keys that are always required,
// then those a chosen style calls for, then the derived lip colour, which needs the skin to be
// set.
Character ReadCharacter(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);

    Character ch;
    // An alias into ch, so the look setters write straight into the value returned at the end. The
    // setters hold references to ch and k and are of use only during this call.
    Look& k = ch.look;
    using Setter = std::function<void(const std::string&, const std::string&)>;
    const std::map<std::string, Setter> puppetKeys = {
        {"file",
         [&](auto& v, auto& w) {
             CheckText(v, 60, w);
             for (char c : v) {
                 const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                 (c >= '0' && c <= '9') || c == '_';
                 if (!ok)
                     throw std::runtime_error(w +
                                              ": a file name takes letters, digits and \"_\" only");
             }
             ch.file_name = v;
         }},
        {"short",
         [&](auto& v, auto& w) {
             CheckText(v, 31, w);
             ch.short_name = v;
         }},
        {"name",
         [&](auto& v, auto& w) {
             CheckText(v, 63, w);
             ch.display_name = v;
         }},
        {"gender",
         [&](auto& v, auto& w) {
             if (v != "female" && v != "male" && v != "private")
                 throw std::runtime_error(w + ": gender is female, male or private");
             ch.gender = v;
         }},
        {"description",
         [&](auto& v, auto& w) {
             CheckText(v, 253, w);
             // Appended, not assigned: this is the one key that may be repeated, and its lines
             // keep the order they have in the file.
             ch.description.push_back(v);
         }},
        {"phrases",
         [&](auto& v, auto& w) {
             CheckText(v, 60, w);
             for (char c : v) {
                 const bool ok =
                     (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
                 if (!ok)
                     throw std::runtime_error(w +
                                              ": phrases names a puppet folder: letters and "
                                              "digits only");
             }
             ch.phrases_of = v;
         }},
    };
    // A key left out keeps what Look starts with. For a colour that is an invalid QColor, which
    // the fallback for the lips tests for.
    const std::map<std::string, Setter> lookKeys = {
        {"skin", [&](auto& v, auto& w) { k.skin = Colour(v, w); }},
        {"cheek", [&](auto& v, auto& w) { k.cheek = Colour(v, w); }},
        {"hair", [&](auto& v, auto& w) { k.hair = Colour(v, w); }},
        {"brows", [&](auto& v, auto& w) { k.brows = Colour(v, w); }},
        {"eyes", [&](auto& v, auto& w) { k.eyes = Colour(v, w); }},
        {"lips", [&](auto& v, auto& w) { k.lips = Colour(v, w); }},
        {"glasses", [&](auto& v, auto& w) { k.glasses = Colour(v, w); }},
        {"hat", [&](auto& v, auto& w) { k.hat = Colour(v, w); }},
        {"hat-band", [&](auto& v, auto& w) { k.hatBand = Colour(v, w); }},
        {"beard", [&](auto& v, auto& w) { k.beard = Colour(v, w); }},
        {"outfit", [&](auto& v, auto& w) { k.outfit = Colour(v, w); }},
        {"outfit2", [&](auto& v, auto& w) { k.outfit2 = Colour(v, w); }},
        {"accent", [&](auto& v, auto& w) { k.accent = Colour(v, w); }},
        {"backdrop", [&](auto& v, auto& w) { k.backdrop = Colour(v, w); }},
        {"hair-style",
         [&](auto& v, auto& w) {
             k.hair_style = Choose<HairStyle>(v,
                                              {{"bun", HairStyle::kBun},
                                               {"side-part", HairStyle::kSidePart},
                                               {"side-tufts", HairStyle::kSideTufts},
                                               {"curls", HairStyle::kCurls},
                                               {"crop", HairStyle::kCrop},
                                               {"bob", HairStyle::kBob}},
                                              w);
         }},
        {"hat-style",
         [&](auto& v, auto& w) {
             k.hat_style = Choose<HatStyle>(v,
                                            {{"none", HatStyle::kNone},
                                             {"captain-cap", HatStyle::kCaptainCap},
                                             {"beret", HatStyle::kBeret},
                                             {"straw-hat", HatStyle::kStrawHat}},
                                            w);
         }},
        {"beard-style",
         [&](auto& v, auto& w) {
             k.beard_style = Choose<BeardStyle>(v,
                                                {{"none", BeardStyle::kNone},
                                                 {"full", BeardStyle::kFull},
                                                 {"moustache", BeardStyle::kMoustache}},
                                                w);
         }},
        {"glasses-style",
         [&](auto& v, auto& w) {
             k.glasses_style = Choose<GlassesStyle>(v,
                                                    {{"none", GlassesStyle::kNone},
                                                     {"oval", GlassesStyle::kOval},
                                                     {"round", GlassesStyle::kRound},
                                                     {"half-moon", GlassesStyle::kHalfMoon}},
                                                    w);
         }},
        {"outfit-style",
         [&](auto& v, auto& w) {
             k.outfit_style = Choose<Outfit>(v,
                                             {{"cardigan", Outfit::kCardigan},
                                              {"suit", Outfit::kSuit},
                                              {"stripes", Outfit::kStripes},
                                              {"turtleneck", Outfit::kTurtleneck},
                                              {"overalls", Outfit::kOveralls},
                                              {"blouse", Outfit::kBlouse}},
                                             w);
         }},
        {"accessory",
         [&](auto& v, auto& w) {
             k.accessory = Choose<Accessory>(v,
                                             {{"none", Accessory::kNone},
                                              {"pearls", Accessory::kPearls},
                                              {"earring", Accessory::kEarring},
                                              {"pendant", Accessory::kPendant},
                                              {"brooch", Accessory::kBrooch}},
                                             w);
         }},
        {"gesture",
         [&](auto& v, auto& w) {
             k.gesture = Choose<Gesture>(v,
                                         {{"wave", Gesture::kWave},
                                          {"point", Gesture::kPoint},
                                          {"thumb", Gesture::kThumb},
                                          {"fist", Gesture::kFist}},
                                         w);
         }},
        {"lashes", [&](auto& v, auto& w) { k.lashes = Flag(v, w); }},
        {"wrinkles", [&](auto& v, auto& w) { k.wrinkles = Flag(v, w); }},
        {"freckles", [&](auto& v, auto& w) { k.freckles = Flag(v, w); }},
        {"picture-face", [&](auto& v, auto& w) { k.picture_face = Flag(v, w); }},
        {"face", [&](auto& v, auto& w) { k.face = Colour(v, w); }},
        {"nose",
         [&](auto& v, auto& w) {
             try {
                 // Text that is no number and a number too large for a double raise different
                 // exception types; both derive from std::exception and end in the same message.
                 k.nose = std::stod(v);
             } catch (const std::exception&) {
                 throw std::runtime_error(w + ": nose is a number");
             }
             // Both ends of the range pass. The drawing multiplies the nose's shape by this value,
             // so the half width of 8 of a nose seen from the front runs from 4.8 to 14.4.
             if (k.nose < 0.6 || k.nose > 1.8)
                 throw std::runtime_error(w + ": nose lies within 0.6..1.8");
         }},
    };
    // Stands in for the key table before the first section header: the lookup finds nothing, and
    // the line is reported as an unknown key in "[]".
    const std::map<std::string, Setter> none;

    std::string section;
    // Counted under "section.key" over the whole file, so splitting [look] into two blocks does
    // not let a key appear twice. The checks after the loop read it to learn which keys were
    // given.
    std::map<std::string, int> seen;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = path + ":" + std::to_string(number);
        const std::string text = Trim(line);
        // A '#' opens a comment only as the first character of the trimmed line; in "skin =
        // #f0c8a0" it belongs to the value.
        if (text.empty() || text[0] == '#') continue;
        if (text.front() == '[' && text.back() == ']') {
            // The name is taken as it stands between the brackets: "[look]" gives "look", while "[
            // look ]" keeps its blanks and is refused as unknown.
            section = text.substr(1, text.size() - 2);
            if (section != "puppet" && section != "look" && section != "voice") {
                throw std::runtime_error(where + ": unknown section [" + section + "]");
            }
            continue;
        }
        // The first '=' splits the line, so the value may hold more of them: "name = A = B" gives
        // the key "name" and the value "A = B".
        const auto eq = text.find('=');
        if (eq == std::string::npos) throw std::runtime_error(where + ": expected key = value");
        const std::string key = Trim(text.substr(0, eq));
        const std::string value = Trim(text.substr(eq + 1));
        // This comes after the test for '=', so a line in [voice] must still be a key = value
        // pair, although neither half is looked at.
        if (section == "voice") continue;
        // The three operands are maps of one type, so the reference binds to one of them and
        // nothing is copied.
        const auto& keys = section == "puppet" ? puppetKeys : section == "look" ? lookKeys : none;
        const auto it = keys.find(key);
        if (it == keys.end())
            throw std::runtime_error(where + ": unknown key \"" + key + "\" in [" + section + "]");
        // The count is 0 the first time, and the same step records the key. A description never
        // reaches the count because the && stops before it, which is why it has its own test after
        // the loop instead of a place in the required list.
        if (key != "description" && seen[section + "." + key]++)
            throw std::runtime_error(where + ": \"" + key + "\" given twice");
        it->second(value, where);
    }

    // The hair and outfit styles are demanded although Look holds defaults for them, while hat,
    // beard, glasses and accessory may be left out and then mean none.
    const char* required[] = {
        "puppet.file",  "puppet.short", "puppet.name",   "puppet.gender",   "look.skin",
        "look.cheek",   "look.hair",    "look.brows",    "look.eyes",       "look.outfit",
        "look.outfit2", "look.accent",  "look.backdrop", "look.hair-style", "look.outfit-style"};
    for (const char* r : required) {
        if (!seen.count(r)) throw std::runtime_error(path + ": \"" + r + "\" is missing");
    }
    if (ch.description.empty()) throw std::runtime_error(path + ": a description is missing");
    // Colours a style needs.
    auto need = [&](bool when, const char* key) {
        if (when && !seen.count(key))
            throw std::runtime_error(path + ": \"" + std::string(key) + "\" is needed by the look");
    };
    // A hat needs both its colours. The rule runs one way only: a hat colour given without a hat
    // style is accepted.
    need(k.hat_style != HatStyle::kNone, "look.hat");
    need(k.hat_style != HatStyle::kNone, "look.hat-band");
    need(k.beard_style != BeardStyle::kNone, "look.beard");
    need(k.glasses_style != GlassesStyle::kNone, "look.glasses");
    need(k.picture_face, "look.face");
    // A picture is laid over the whole face place: glasses and a beard would only show round it.
    if (k.picture_face &&
        (k.glasses_style != GlassesStyle::kNone || k.beard_style != BeardStyle::kNone))
        throw std::runtime_error(path + ": a picture face has no glasses and no beard");
    // The required check has run, so the skin is known to be set here. Qt divides the brightness
    // by 1.4 for a factor of 140.
    if (!k.lips.isValid()) k.lips = k.skin.darker(140);
    // The file name must give back the display name, since the program resolves a puppet by
    // either.
    std::string fromFile = ch.file_name;
    // "Old_Tom" becomes "Old Tom" and must equal the display name letter for letter. As the file
    // name takes only letters, digits and "_", the display name is in effect held to letters,
    // digits and blanks, and to the file name's 60 characters.
    for (char& c : fromFile)
        if (c == '_') c = ' ';
    if (fromFile != ch.display_name) {
        throw std::runtime_error(path + ": the file name \"" + ch.file_name +
                                 "\" does not spell the name \"" + ch.display_name + "\"");
    }
    return ch;
}

}  // namespace pallow::pupgen
