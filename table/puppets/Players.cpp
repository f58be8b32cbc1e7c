/*
 * Loads the puppets of the three opposing seats and answers questions about them: names, content
 * ids, thumbnails, hit areas and received faces. A reference is resolved through PuppetFolders to
 * a plug-in or to a custom picture folder; LoadSeatPuppet then fills the seat's record, reading
 * pictures into a temporary Layers before they replace the old ones. A custom puppet takes
 * pictures from its folder, positions from the program's strings, and its face mask and colour
 * from a base plug-in. LoadSeatPuppetOrAnother wraps this with substitutes. The other methods read
 * these records, the network player table and the shared face cache.
 */
#include "table/puppets/Players.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <initializer_list>
#include <system_error>

#include "common/MessageFormat.h"
#include "common/ResourceIds.h"
#include "common/TextCodec.h"
#include "engine/EngineForms.h"
#include "net/NetPlayers.h"
#include "platform/ErrorBox.h"
#include "platform/PeFormat.h"
#include "platform/PictureFile.h"
#include "prefs/PersonaPuppet.h"
#include "rules/GameState.h"
#include "rules/Phrases.h"
#include "rules/Random.h"
#include "rules/StringSource.h"
#include "table/puppets/NameTable.h"
#include "table/puppets/PuppetNames.h"
#include "table/scene/DibPictures.h"
#include "table/scene/LocationRect.h"

namespace pallow {

namespace pid = puppet_id;

namespace {

constexpr std::size_t kStringBufferSize = 255;  // every puppet string is read into this many
constexpr std::size_t kPathBufferMax = 255;     // characters of a configured puppet reference
constexpr int kLastStringId = 65535;
constexpr const char* kApplicationTitle = "Zorrin's Pallow";

// The face of a network player: its default size, and its offset from the rectangle read, by
// the seat offset / 2.
constexpr int kFaceWidth = 70;
constexpr int kFaceHeight = 82;
constexpr int kFaceOffsetX[3] = {34, 40, 46};
constexpr int kFaceOffsetY[3] = {19, 5, 19};
// How far the looking eyes' rectangle is widened into the info hit rectangle.
constexpr int kInfoHitWiden = 20;
constexpr int kInfoHitHeighten = 35;
constexpr int kInfoAnchorBelowTop = 20;

// Folds three cases into one empty answer: no source, no such string, and a string that is empty.
// Callers can therefore use a missing string as "not given" or as the end of a list.
std::optional<std::string> SourceString(const StringSource* source, int id) {
    if (source == nullptr) return std::nullopt;
    auto text = source->LoadString(static_cast<std::uint32_t>(id), kStringBufferSize);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

Rect SizeOf(const Picture24& picture) { return {0, 0, picture.Width(), picture.Height()}; }

bool IsAllZero(const Rect& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

// "%d,%d,%d" of red, green and blue as 0x00BBGGRR; black when missing or not three numbers.
std::uint32_t ParseFaceColour(const std::optional<std::string>& text) {
    // Numbers may have blanks before them, but not before a comma or after the last number.
    // "255,128,0" gives 255 + 128 * 256 = 33023, which is 0x000080FF with red in the lowest byte.
    if (!text) return 0;
    int channels[3] = {};
    const char* p = text->data();
    const char* end = p + text->size();
    for (int i = 0; i < 3; ++i) {
        while (p < end && *p == ' ') ++p;
        // std::from_chars does not skip leading blanks itself, which is why the loop above does.
        // It accepts a minus sign, and such a value is raised to 0 further down.
        const auto [next, error] = std::from_chars(p, end, channels[i]);
        if (error != std::errc()) return 0;
        p = next;
        if (i < 2) {
            if (p == end || *p != ',') return 0;
            ++p;
        }
    }
    if (p != end) return 0;
    std::uint32_t colour = 0;
    // Values outside a byte are clamped so that they can't spill into the neighbouring channel:
    // "300,-5,10" becomes 255, 0, 10, or 0x000A00FF.
    for (int i = 0; i < 3; ++i)
        colour |= static_cast<std::uint32_t>(std::clamp(channels[i], 0, 255)) << (8 * i);
    return colour;
}

// The file "<id>.jpg" of a custom puppet folder as a picture; empty when it is missing or can't
// be decoded (after the message).
Picture24 LoadFolderPicture(const std::filesystem::path& folder, int id) {
    const std::filesystem::path file = folder / (std::to_string(id) + ".jpg");
    std::error_code error;
    // A missing file is an ordinary case for a custom puppet and gives an empty picture without a
    // message, so a folder lacking some layers still loads.
    if (!std::filesystem::is_regular_file(file, error)) return Picture24();
    return PlayersForm::LoadPictureFile(file.string()).value_or(Picture24());
}

}  // namespace

// The pictures of a puppet's layers, loaded whole before any of them replaces a seat's.
struct PlayersForm::Layers {
    Picture24 base;
    MaskPicture baseMask;
    Picture24 expressions;
    MaskPicture expressionsMask;
    Picture24 mouths;
    MaskPicture mouthsMask;
    std::array<Picture24, 2> eyes;
    std::array<MaskPicture, 2> eyesMasks;
    Picture24 pose1;
    Picture24 pose2;
    MaskPicture pose1Mask;
    MaskPicture pose2Mask;
    std::optional<MaskPicture> faceMask;
};

PlayersForm::PlayersForm(PuppetFolders folders) : folders_(std::move(folders)) {}

// --- Seats --------------------------------------------------------------------------------------

int PlayersForm::SeatOffset(Seat seat) {
    // The offset is added to resource and string ids to reach the seat's own variant, and half of
    // it indexes the records and the face offsets. A seat other than 2 or 3 gives 4, so the index
    // stays within 0 to 2; LoadSeatPuppet and PuppetId check the seat's range before they rely on
    // it.
    if (seat == 2) return 0;
    if (seat == 3) return 2;
    return 4;
}

int PlayersForm::SeatView(Seat seat) {
    if (seat == 3) return kViewAcross;
    if (seat == 4) return kViewRight;
    return kViewLeft;
}

// Returns the seat's own record by reference, so changes go straight into it. The offset is handed
// back as well when the caller passes a place for it.
PuppetRecord& PlayersForm::PuppetOfSeat(Seat seat, int* offset) {
    if (offset != nullptr) *offset = SeatOffset(seat);
    return records_[static_cast<std::size_t>(SeatOffset(seat) / 2)];
}

const PuppetRecord& PlayersForm::PuppetOfSeat(Seat seat, int* offset) const {
    if (offset != nullptr) *offset = SeatOffset(seat);
    return records_[static_cast<std::size_t>(SeatOffset(seat) / 2)];
}

Rect PlayersForm::ReadPuppetRect(const ResourceModule* module, int id, bool zk) const {
    // A custom puppet is a folder of pictures without strings, so its positions are taken from the
    // program's own strings under the same ids.
    const StringSource* source = zk ? ProgramStrings() : module;
    const auto text = SourceString(source, id);
    // A missing or malformed string becomes an all-zero rectangle. LoadSeatPuppet and the info
    // methods take that as "not given" and work out a replacement.
    if (!text) return {};
    return ParseLocationRect(*text).value_or(Rect{});
}

std::uint8_t PlayersForm::ReadPuppetFlag(const ResourceModule* module, int id, bool zk) const {
    const StringSource* source = zk ? ProgramStrings() : module;
    const auto text = SourceString(source, id + pid::kFlagBase);
    // Exactly the text "1" sets the flag; a missing string or a text such as "01" leaves it 0.
    return text && *text == "1" ? 1 : 0;
}

// Fills the caller's Layers and does not touch the seat's record. For a plug-in, module must not
// be null; for a custom puppet it is used for the face mask alone and may be null. False is
// returned just for a plug-in that lacks a bitmap, after a message naming it.
bool PlayersForm::LoadLayers(Seat seat, int offset, const ResourceModule* module,
                             const std::filesystem::path* zkFolder, Layers& layers) const {
    int missing = 0;
    const auto picture = [&](int id, Picture24& out) {
        // After the first missing bitmap the remaining calls do nothing, so the message names the
        // first id that failed rather than the last.
        if (missing != 0) return;
        if (zkFolder != nullptr) {
            out = LoadFolderPicture(*zkFolder, id + offset);
            return;
        }
        const auto dib = module->LoadBitmapLayout(static_cast<std::uint32_t>(id + offset));
        if (dib) {
            out = Picture24FromDib(*dib);
            // Released after the conversion has read the rows; swapping the two lines would read
            // rows that were already given up.
            module->ReleasePages(dib->rows);
        } else {
            missing = id + offset;
        }
    };
    const auto mask = [&](int id, MaskPicture& out) {
        if (missing != 0) return;
        if (zkFolder != nullptr) {
            out = MaskFromPicture(LoadFolderPicture(*zkFolder, id + offset));
            return;
        }
        const auto dib = module->LoadBitmapLayout(static_cast<std::uint32_t>(id + offset));
        if (dib) {
            out = MaskFromDib(*dib);
            module->ReleasePages(dib->rows);
        } else {
            missing = id + offset;
        }
    };
    picture(pid::kBase, layers.base);
    mask(pid::kBaseMask, layers.baseMask);
    picture(pid::kExpressions, layers.expressions);
    mask(pid::kExpressionsMask, layers.expressionsMask);
    picture(pid::kMouths, layers.mouths);
    mask(pid::kMouthsMask, layers.mouthsMask);
    picture(pid::kEyesLooking, layers.eyes[0]);
    mask(pid::kEyesLookingMask, layers.eyesMasks[0]);
    picture(pid::kEyesClosed, layers.eyes[1]);
    mask(pid::kEyesClosedMask, layers.eyesMasks[1]);
    picture(pid::kPose1, layers.pose1);
    mask(pid::kPose1Mask, layers.pose1Mask);
    picture(pid::kPose2, layers.pose2);
    mask(pid::kPose2Mask, layers.pose2Mask);
    if (missing != 0) {
        ShowErrorBox(FormatMessage("Error loading puppet plugin %s: its bitmap %s is missing.",
                                   {PuppetOfSeat(seat).plugInFile, std::to_string(missing)}));
        return false;
    }
    // The face mask comes from the plug-in (for a custom puppet, its base plug-in) when it has one.
    const auto faceId = static_cast<std::uint32_t>(pid::kFace + offset);
    // A face mask is optional. Without one the field stays empty and loading still succeeds.
    if (module != nullptr && module->HasResource(pe::kResourceTypeBitmap, faceId)) {
        if (const auto dib = module->LoadBitmapLayout(faceId)) layers.faceMask = MaskFromDib(*dib);
    }
    return true;
}

// Returns 1 on failure. Names, gender and content ids are written to the record before the
// pictures are read, so after a failure the record can describe the new puppet while its pictures
// and module are still the former ones. A caller that gets 1 should load another puppet, as
// LoadSeatPuppetOrAnother does.
std::uint8_t PlayersForm::LoadSeatPuppet(Seat seat, const std::string& path) {
    if (seat < 2 || seat > 4) return 1;
    int offset = 0;
    PuppetRecord& record = PuppetOfSeat(seat, &offset);
    const bool zk = IsZKPuppet(path);
    record.plugInFile = path;
    TruncateUtf8(record.plugInFile, kPuppetPlugInFileMax);
    record.talking = 0;
    record.lastVoiceClip = -1;
    record.zkPuppet = zk ? 1 : 0;

    std::uint8_t result = 0;
    std::unique_ptr<ResourceModule> library;
    std::filesystem::path zkFolder;
    std::string error;
    if (zk) {
        std::string name = ZKPuppetNameOf(folders_.RelativeText(path));
        // The marker is cut off for display: "ZK Charlotte" is shown as "Charlotte", and its short
        // name is the first four characters, "Char".
        record.displayName = name.substr(kZKPuppetMarker.size());
        TruncateUtf8(record.displayName, kPuppetDisplayNameMax);
        record.shortName = FirstCharacters(record.displayName, 4);
        const int row = SeatToNetPlayerIndex(seat);
        // A network player's own gender is used when the seat has a player row; otherwise one is
        // drawn at random. It has to be known here because the next step picks the base plug-in by
        // it.
        record.gender = row != -1
                            ? GetNetPlayerGender(row)
                            : static_cast<std::uint8_t>(RandomRange(kPuppetFemale, kPuppetMale));
        const PuppetLocation base = folders_.Locate(
            record.gender == kPuppetMale ? kMaleBasePuppetFile : kFemaleBasePuppetFile);
        if (base.place != PuppetPlace::PlugIn) {
            ShowErrorBox(FormatMessage(
                "Could not find the appropriate puppet base to display ZK puppet.  Current "
                "directory is %s.",
                {folders_.Program().string()}));
            return 0;
        }
        const PuppetLocation folder = folders_.Locate(path);
        if (folder.place == PuppetPlace::InstalledZK || folder.place == PuppetPlace::CachedZK) {
            zkFolder = folder.path;
        } else {
            // Noted but not returned at once, so the description is still filled in and the about
            // text still updated before the method gives up.
            result = 1;
        }
        library = ResourceModule::OpenFile(base.path, error);
        if (!library) result = 1;
        // -1 marks a view whose id has not been worked out. Just the view in which this seat shows
        // the puppet is computed below, from the pictures that view uses.
        record.contentIds = {-1, -1, -1};
        if (!zkFolder.empty()) {
            record.contentIds[static_cast<std::size_t>(SeatView(seat))] =
                ComputePuppetId(pid::kBase + offset, zkFolder);
        }
        record.description = kZKPuppetDescription;
    } else {
        const PuppetLocation location = folders_.Locate(path);
        if (location.place == PuppetPlace::PlugIn) {
            library = ResourceModule::OpenFile(location.path, error);
            // An installed file that can't be read says so; one that isn't there is the
            // caller's to replace.
            if (!library)
                ShowErrorBox(FormatMessage("Error loading puppet plugin %s: %s.",
                                           {record.plugInFile, error}));
        }
        if (!library) result = 1;
        LoadPlugInString(library.get(), kPlugInShortNameString, record.shortName);
        TruncateUtf8(record.shortName, kPuppetShortNameMax);
        LoadPlugInString(library.get(), kPlugInDisplayNameString, record.displayName);
        record.description.clear();
        // A long description is spread over consecutive string ids, since one string is read into
        // a limited buffer. The pieces are joined without a separator, and the first missing or
        // empty one ends the text.
        for (int id = kFirstDescriptionString; id <= kLastStringId; ++id) {
            const auto piece = SourceString(library.get(), id);
            if (!piece) break;
            record.description += *piece;
        }
        // A plug-in may state its gender through its kind. For the kind that states none, the name
        // table decides by the puppet's name.
        const int kind = PlugInStringKind(library.get(), kPlugInKindStringId);
        record.gender = kind == kPlugInKindOther ? GenderFromNameTable(folders_, path)
                                                 : static_cast<std::uint8_t>(kind);
        // A plug-in has no content id, and PuppetId likewise answers 0 for a persona that is not a
        // custom puppet.
        record.contentIds = {0, 0, 0};
    }
    // Called before the result is checked, because the names and description have already changed
    // even when loading failed.
    if (events_ != nullptr) events_->UpdateAboutText();
    if (result != 0) return result;

    // The pictures are collected here first. If one is missing, the method returns and the seat
    // keeps the complete set it had, instead of a mix of two puppets.
    Layers layers;
    if (!LoadLayers(seat, offset, library.get(), zk ? &zkFolder : nullptr, layers)) return 1;

    // From here on nothing makes the method fail. The assignment lets go of the previous module,
    // so the raw pointer beside it is renewed at once; it refers to the same object and owns
    // nothing.
    record.module = std::move(library);
    record.resourceModule = record.module.get();
    const ResourceModule* m = record.module.get();
    // Adds the seat's offset, so the ids below are written once for the three seats. The face
    // colour and the blend flag are read without it and are shared by the seats.
    const auto rect = [&](int id) { return ReadPuppetRect(m, id + offset, zk); };
    const auto flag = [&](int id) { return ReadPuppetFlag(m, id + offset, zk); };

    record.basePicture = std::move(layers.base);
    record.baseMask = std::move(layers.baseMask);
    record.baseSize = SizeOf(record.basePicture);
    record.basePosition = rect(pid::kBase);

    record.expressionStrip = std::move(layers.expressions);
    record.expressionMask = std::move(layers.expressionsMask);
    // The first three entries are cells cut out of the strip. The last one is read under the
    // strip's own id, as the positions of the other layers are.
    record.expressionCells = {rect(pid::kExpressionCell0), rect(pid::kExpressionCell1),
                              rect(pid::kExpressionCell2), rect(pid::kExpressions)};
    record.expressionFullFrame.fill(flag(pid::kExpressions));

    record.mouthStrip = std::move(layers.mouths);
    record.mouthMask = std::move(layers.mouthsMask);
    record.mouthCells = {rect(pid::kMouthCell1), rect(pid::kMouthCell2)};
    record.mouthPosition = rect(pid::kMouths);
    record.mouthFullFrame.fill(flag(pid::kMouths));

    for (std::size_t i = 0; i < 2; ++i) {
        record.eyesPictures[i] = std::move(layers.eyes[i]);
        record.eyesMasks[i] = std::move(layers.eyesMasks[i]);
        record.eyesSizes[i] = SizeOf(record.eyesPictures[i]);
    }
    record.eyesPositions[0] = rect(pid::kEyesLooking);
    record.eyesPositions[1] = rect(pid::kEyesClosed);
    // A puppet that gives no place for its closed eyes has them drawn where the looking eyes are.
    if (IsAllZero(record.eyesPositions[1])) record.eyesPositions[1] = record.eyesPositions[0];
    // The numbering differs from the arrays above: index 0 holds the looking eyes, whose flag is
    // eyeState2FullFrame, and index 1 the closed eyes, whose flag is eyeState1FullFrame.
    record.eyeState2FullFrame = flag(pid::kEyesLooking);
    record.eyeState1FullFrame = flag(pid::kEyesClosed);

    record.pose1Picture = std::move(layers.pose1);
    record.pose2Picture = std::move(layers.pose2);
    record.pose1Mask = std::move(layers.pose1Mask);
    record.pose2Mask = std::move(layers.pose2Mask);
    // Both poses share one size and one position, taken from pose 1, so a plug-in's second pose
    // picture should have the same dimensions.
    record.poseSize = SizeOf(record.pose1Picture);
    record.posePosition = rect(pid::kPose1);
    record.pose1FullFrame = flag(pid::kPose1);
    record.pose2FullFrame = flag(pid::kPose2);

    record.infoHitRect = rect(pid::kInfoHit);
    record.infoAnchor = rect(pid::kBubbleAnchor);
    record.speechBubbleAnchor = record.infoAnchor;

    // Clears what the previous puppet was saying and showing, so the new one starts with no bubble
    // and with its pose, mouth, eyes and expression at 0.
    record.bubbleText.reset();
    record.bubbleHistory.Clear();
    record.bubbleShown = 0;
    record.bubbleTime = 0;
    record.pose = 0;
    record.mouthFrame = 0;
    record.eyeState = 0;
    record.expression = 0;
    record.expressionHoldDeadline = 0;

    record.faceMask = std::move(layers.faceMask);
    record.faceColour = ParseFaceColour(SourceString(m, pid::kFaceColour));
    record.faceRect = rect(pid::kFace);
    // A rectangle without area still counts as a starting point. With offset 2 and a rectangle at
    // (10, 20), index 1 adds 40 and 5, giving left 50 and top 25, and the default size gives right
    // 120 and bottom 107.
    if (record.faceRect.Width() == 0 || record.faceRect.Height() == 0) {
        const int left = record.faceRect.left + kFaceOffsetX[offset / 2];
        const int top = record.faceRect.top + kFaceOffsetY[offset / 2];
        record.faceRect = {left, top, left + kFaceWidth, top + kFaceHeight};
    }
    // ReadPuppetFlag adds kFlagBase to the id it is given, so it is subtracted here to read the
    // string kBlendFlag itself. Custom puppets have the flag set without a lookup.
    record.blendFlag = zk ? 1 : ReadPuppetFlag(m, pid::kBlendFlag - pid::kFlagBase, false);
    return 0;
}

bool PlayersForm::LoadSeatPuppetOrAnother(Seat seat, std::string& path,
                                          const std::string& fallback) {
    // The configured puppet comes first, then the fallback, then the installed plug-ins in the
    // order listed. The path changes only when a substitute was loaded, so the caller can tell
    // which puppet sits there; when none loads it keeps its old value.
    if (LoadSeatPuppet(seat, path) == 0) return true;
    std::vector<std::string> candidates{fallback};
    for (std::string& file : ListPuppetFiles(folders_.Program()))
        if (!SameTextIgnoringCase(file, kSubstitutePuppetFile))
            candidates.push_back(std::move(file));
    for (const std::string& candidate : candidates) {
        // Skips an empty fallback, and the reference that has just failed, which would otherwise
        // be tried and reported a second time.
        if (candidate.empty() || SameTextIgnoringCase(candidate, path)) continue;
        if (LoadSeatPuppet(seat, candidate) == 0) {
            path = candidate;
            return true;
        }
    }
    ShowErrorBox(FormatMessage(
        "No puppet plugin could be loaded for the table.  Please make sure the installation "
        "folder holds a working one, and try to start %s again.",
        {kApplicationTitle}));
    return false;
}

void PlayersForm::UnloadSeatPuppet(Seat seat) {
    // The bubble is hidden while the module is still loaded. Afterwards both the owner and the raw
    // pointer are cleared together, so that the pointer does not outlive the module; the pictures
    // and names stay in the record.
    if (events_ != nullptr) events_->HideBubble(seat);
    PuppetRecord& record = PuppetOfSeat(seat);
    record.module.reset();
    record.resourceModule = nullptr;
}

// --- Content ids and thumbnails ----------------------------------------------------------------

std::int32_t PlayersForm::ComputePuppetId(int bitmapId, const std::filesystem::path& folder) {
    // Adds up the sizes of three files: the picture, the one with the next id, and the thumbnail.
    // Sizes of 1000 and 200 with an unreadable third file give 1000 + 200 - 1 = 1199. The sum is
    // unsigned, so it wraps around on overflow instead of being undefined.
    std::uint32_t sum = 0;
    for (const int id : {bitmapId, bitmapId + 1, static_cast<int>(pid::kThumbnail)}) {
        const std::filesystem::path file = folder / (std::to_string(id) + ".jpg");
        std::error_code error;
        bool readable = !folder.empty() && std::filesystem::is_regular_file(file, error);
        std::uintmax_t size = 0;
        if (readable) {
            // The file is opened as well as found, because one that exists but can't be opened has
            // to count as unreadable.
            readable = std::ifstream(file, std::ios::binary).is_open();
            size = std::filesystem::file_size(file, error);
            if (error) readable = false;
        }
        sum += readable ? static_cast<std::uint32_t>(size) : static_cast<std::uint32_t>(-1);
    }
    return static_cast<std::int32_t>(sum);
}

// Seats 2 to 4 answer from the ids stored at loading. Seat 0 is the local player, whose id is
// computed anew from the persona on each call and so follows changes to the files. Other seats and
// views outside 0 to 2 give 0.
std::int32_t PlayersForm::PuppetId(Seat seat, int view) const {
    if (view < 0 || view > 2) return 0;
    if (seat >= 2 && seat <= 4)
        return PuppetOfSeat(seat).contentIds[static_cast<std::size_t>(view)];
    if (seat != 0) return 0;
    const std::string_view persona = PersonaPuppet();
    if (!IsZKPuppet(persona)) return 0;
    const PuppetLocation folder = folders_.Locate(persona);
    // Equals the result of ComputePuppetId when its three files are unreadable, each adding -1, so
    // a missing folder and an empty one give the same id.
    if (folder.place != PuppetPlace::InstalledZK && folder.place != PuppetPlace::CachedZK)
        return -3;  // none of the three files can be read
    // Views 0, 1 and 2 become offsets 0, 2 and 4, the same ones the seats add to their picture
    // ids.
    return ComputePuppetId(pid::kBase + 2 * view, folder.path);
}

bool PlayersForm::LoadPuppetThumbnail(std::string_view nameOrPath, Picture24& bitmap,
                                      Rgb brush) const {
    // Returns false when a thumbnail was found and true when the bitmap was filled with the brush
    // colour instead. The filled one takes the size the bitmap had on entry, so the caller has to
    // give it a size beforehand.
    const PuppetLocation location = folders_.Locate(nameOrPath);
    if (location.place == PuppetPlace::InstalledZK || location.place == PuppetPlace::CachedZK) {
        Picture24 picture = LoadFolderPicture(location.path, pid::kThumbnail);
        // An empty picture is not returned but falls through to the plain fill at the end, as does
        // a plug-in that can't be opened or has no thumbnail.
        if (!picture.IsEmpty()) {
            bitmap = std::move(picture);
            return false;
        }
    } else if (location.place == PuppetPlace::PlugIn) {
        std::string error;
        if (const auto module = ResourceModule::OpenFile(location.path, error)) {
            if (const auto dib = module->LoadBitmapLayout(pid::kThumbnail)) {
                bitmap = Picture24FromDib(*dib);
                return false;
            }
        }
    }
    bitmap = Picture24(bitmap.Width(), bitmap.Height(), brush);
    return true;
}

// --- Configured puppets and picture files --------------------------------------------------------

bool PlayersForm::ValidatePlugInPath(std::string& path, const std::string* fallback,
                                     bool folderAllowed) const {
    // Cuts the text to the configured length before looking it up. On success the path is
    // rewritten as the reference the lookup gave, so different spellings of one puppet end up the
    // same. Custom picture folders count just when the caller allows them.
    TruncateUtf8(path, kPathBufferMax);
    const PuppetLocation location = folders_.Locate(path);
    const bool found = (location.place == PuppetPlace::PlugIn && !IsZKPuppet(path)) ||
                       (folderAllowed && (location.place == PuppetPlace::InstalledZK ||
                                          location.place == PuppetPlace::CachedZK));
    if (found) {
        path = location.reference;
        TruncateUtf8(path, kPathBufferMax);
        return true;
    }
    if (fallback != nullptr) {
        path = *fallback;
        // The second call has no fallback of its own, so this goes one level deep at most. It also
        // refuses custom folders, and a message it shows names the fallback rather than the first
        // path.
        return ValidatePlugInPath(path, nullptr, false);
    }
    std::vector<std::string> installed = ListPuppetFiles(folders_.Program());
    // The substitute puppet is not offered as a replacement, so an installation holding nothing
    // else counts as having none.
    std::erase_if(installed, [](const std::string& file) {
        return SameTextIgnoringCase(file, kSubstitutePuppetFile);
    });
    if (installed.empty()) {
        ShowErrorBox(FormatMessage(
            "The player plugin \"%s\" could not be found.  Please make sure it exists in the "
            "installation folder, and try to start %s again.",
            {path, kApplicationTitle}));
        return false;
    }
    path = installed.front();
    return true;
}

std::optional<Picture24> PlayersForm::LoadPictureFile(const std::string& fileName) {
    DibImage dib;
    std::string error;
    // A file that is missing or is not a picture returns nothing without a message, and the caller
    // decides what that means. The message below is kept for a file that failed while being read.
    switch (ReadPictureFile(fileName, dib, error)) {
        case PictureFileResult::Decoded:
            return Picture24FromDib(dib);
        case PictureFileResult::Missing:
        case PictureFileResult::NotAPicture:
            return std::nullopt;
        case PictureFileResult::Failed:
            break;
    }
    ShowErrorBox(FormatMessage("An error occurred opening the file %s", {fileName}));
    return std::nullopt;
}

// --- Names and places ---------------------------------------------------------------------------

std::string PlayersForm::SeatName(Seat seat, int mode) const {
    // In a network game the names come from the player table and are converted to UTF-8; for a
    // player named Ann with initials A the combined form is "Ann (aka A)". A mode that is neither
    // short nor combined gives the full name. A seat without a player gives an empty text.
    if (gGameMode == kNetworkMode) {
        const int row = SeatToNetPlayerIndex(seat);
        if (row == -1) return {};
        const std::string name = Windows1252ToUtf8(GetNetPlayerName(row));
        const std::string initials = Windows1252ToUtf8(GetNetPlayerInitials(row));
        if (mode == kSeatNameShort) return initials;
        if (mode == kSeatNameBoth) return name + " (aka " + initials + ")";
        return name;
    }
    // Tested after the network case, so this placeholder is for local play while no game is
    // running.
    if (gGamePhase == kPhaseIdle) return "---";
    if (seat == 0 || seat == 1) return "You";
    if (seat >= 2 && seat <= 4) {
        const PuppetRecord& record = PuppetOfSeat(seat);
        return mode == kSeatNameShort ? record.shortName : record.displayName;
    }
    return "eek";
}

Rect PlayersForm::InfoHitRect(Seat seat) const {
    const PuppetRecord& record = PuppetOfSeat(seat);
    // The puppet's own rectangle is preferred. Otherwise the area is built around the looking
    // eyes: at (100, 80) with a size of 40 x 20 it runs from (80, 45) to (160, 135), 20 wider on
    // both sides and 35 higher above and below.
    if (!record.infoHitRect.IsEmpty()) return record.infoHitRect;
    const Rect& at = record.eyesPositions[0];
    const Rect& size = record.eyesSizes[0];
    return {at.left - kInfoHitWiden, at.top - kInfoHitHeighten,
            at.left + size.Width() + kInfoHitWiden, at.top + size.Height() + kInfoHitHeighten};
}

Rect PlayersForm::InfoBubbleAnchor(Seat seat) const {
    const PuppetRecord& record = PuppetOfSeat(seat);
    // The result is a single point, given as a rectangle without area. Just the top left corner of
    // the puppet's own anchor is used.
    if (!IsAllZero(record.infoAnchor)) {
        return {record.infoAnchor.left, record.infoAnchor.top, record.infoAnchor.left,
                record.infoAnchor.top};
    }
    const Rect hit = InfoHitRect(seat);
    // Without an anchor the point lies in the middle of the hit area, 20 below its top. For an
    // area from (80, 45) to (160, 135) that is (120, 65).
    const int x = hit.left + (hit.right - hit.left) / 2;
    const int y = hit.top + kInfoAnchorBelowTop;
    return {x, y, x, y};
}

// --- The face cache -----------------------------------------------------------------------------

void PlayersForm::ClearFaceCache() { gFaceCache.Clear(); }

void PlayersForm::ReserveFaceSlot(std::int32_t playerId) { gFaceCache.Reserve(playerId); }

void PlayersForm::ReleaseFaceSlot(std::int32_t playerId) { gFaceCache.Release(playerId); }

// The common gate to the face cache. A seat has a slot just in a network game, when a player row
// belongs to it, that row's skill is 0 and its id is not 0; otherwise null is returned, and
// SeatFace and StoreSeatFace both allow for that.
FaceCacheSlot* PlayersForm::SlotOfSeat(Seat seat) const {
    if (gGameMode != kNetworkMode) return nullptr;
    const int row = SeatToNetPlayerIndex(seat);
    if (row == -1 || GetNetPlayerSkill(row) != 0) return nullptr;
    const std::int32_t id = GetNetPlayerId(row);
    if (id == 0) return nullptr;
    return gFaceCache.SlotOf(id);
}

const Picture24* PlayersForm::SeatFace(Seat seat) const {
    const FaceCacheSlot* slot = SlotOfSeat(seat);
    // The pointer refers to the picture inside the cache slot, so it must not be kept past a
    // change to that slot, such as a new face stored for the seat.
    return slot != nullptr && slot->picture ? &*slot->picture : nullptr;
}

void PlayersForm::StoreSeatFace(Seat seat, std::optional<Picture24> picture) {
    // An empty picture clears the stored face. When the seat has no slot the picture is dropped
    // silently; slots are made by ReserveFaceSlot, not here.
    if (FaceCacheSlot* slot = SlotOfSeat(seat)) slot->picture = std::move(picture);
}

}  // namespace pallow
