#pragma once
// The state of one opponent seat's puppet: the plug-in it comes from, its layer pictures and
// their places, its animation state and timers, its speech bubble, and its face for a network
// player's picture.
//
// Layer resources of a puppet exist once per seat position: the id plus the seat offset (0 for
// seat 2 on the left, 2 for seat 3 across, 4 for seat 4 on the right).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ResourceModule.h"
#include "table/puppets/BubbleHistory.h"
#include "table/scene/Scene.h"

namespace pallow {

// PuppetGender: the kinds of the plug-in gender string.
constexpr std::uint8_t kPuppetFemale = 1;
constexpr std::uint8_t kPuppetMale = 2;
constexpr std::uint8_t kPuppetUndecided = 3;
constexpr std::uint8_t kPuppetPrivate = 4;

// Views of a custom puppet's pictures: the seat position they are drawn for.
constexpr int kViewLeft = 0;
constexpr int kViewAcross = 1;
constexpr int kViewRight = 2;

// Field limits, in bytes (the terminator of the fixed fields they stand for not counted).
constexpr std::size_t kPuppetShortNameMax = 31;
constexpr std::size_t kPuppetDisplayNameMax = 255;
constexpr std::size_t kPuppetPlugInFileMax = 254;

// Resource ids of a puppet plug-in; those marked "+ off" are read with the seat offset added.
namespace puppet_id {
constexpr int kBase = 5000;         // + off: picture (24-bit), position
constexpr int kBaseMask = 5001;     // + off (8-bit)
constexpr int kExpressions = 5100;  // + off: strip and the expression's position
constexpr int kExpressionsMask = 5101;
constexpr int kEyesLooking = 5200;  // + off: eye state 2, and its position
constexpr int kEyesLookingMask = 5201;
constexpr int kEyesClosed = 5210;  // + off: eye state 1, and its position
constexpr int kEyesClosedMask = 5211;
constexpr int kPose1 = 5300;  // + off: and the poses' position
constexpr int kPose1Mask = 5301;
constexpr int kPose2 = 5310;
constexpr int kPose2Mask = 5311;
constexpr int kMouths = 5400;  // + off: strip and the mouth's position
constexpr int kMouthsMask = 5401;
constexpr int kThumbnail = 6000;        // no offset
constexpr int kExpressionCell0 = 6100;  // + off: cells of the expression strip
constexpr int kExpressionCell1 = 6105;
constexpr int kExpressionCell2 = 6110;
constexpr int kMouthCell1 = 6400;  // + off: cells of the mouth strip
constexpr int kMouthCell2 = 6410;
constexpr int kInfoHit = 6500;       // + off
constexpr int kBubbleAnchor = 6510;  // + off
constexpr int kFace = 6600;          // + off: face mask bitmap (optional) and rectangle
constexpr int kFlagBase = 40000;     // a flag string's id is the layer's id plus this
constexpr int kBlendFlag = 45500;    // no offset
constexpr int kFaceColour = 36600;   // no offset
}  // namespace puppet_id

struct PuppetRecord {
    // The loaded plug-in (for a custom puppet: its base plug-in); null = none.
    std::unique_ptr<ResourceModule> module;
    // The same module, where voice clips and phrase texts are looked up; null = none.
    const ResourceModule* resourceModule = nullptr;
    std::uint8_t talking = 0;
    std::uint8_t closeEyesNext = 0;            // the next blink toggle closes the eyes
    std::uint8_t zkPuppet = 0;                 // the puppet is a custom puppet folder
    std::array<std::int32_t, 3> contentIds{};  // per view; 0 for a plug-in
    std::uint8_t gender = kPuppetUndecided;
    // Animation deadlines and times, in ticks.
    std::uint32_t expressionChangeDeadline = 0;
    std::uint32_t chatterDeadline = 0;
    std::uint32_t mouthStepTime = 0;
    std::uint32_t blinkTime = 0;
    std::uint32_t expressionHoldDeadline = 0;  // 0 = none

    Picture24 basePicture;
    MaskPicture baseMask;
    Rect baseSize;  // (0, 0, width, height) of the base picture
    Rect basePosition;

    Picture24 pose1Picture;
    Picture24 pose2Picture;
    MaskPicture pose1Mask;
    MaskPicture pose2Mask;
    Rect poseSize;  // of pose 1, for both poses
    Rect posePosition;
    std::uint8_t pose1FullFrame = 0;
    std::uint8_t pose2FullFrame = 0;
    std::int16_t pose = 0;  // 0 none, 1 or 2

    Picture24 expressionStrip;
    MaskPicture expressionMask;
    // Cells 6100, 6105 (expression 1), 6110 (expression 2), then the position 5100 (also the
    // cell of expression 3).
    std::array<Rect, 4> expressionCells{};
    std::array<std::uint8_t, 3> expressionFullFrame{};
    std::uint8_t expression = 0;  // 0 none, 1 pleased, 2 displeased, 3 the third cell

    Picture24 mouthStrip;
    MaskPicture mouthMask;
    std::array<Rect, 2> mouthCells{};
    std::array<std::uint8_t, 3> mouthFullFrame{};
    Rect mouthPosition;
    std::int16_t mouthFrame = 0;  // 0 closed (nothing drawn), 1, 2

    // [0] the eyes looking at the pointer (eye state 2), [1] the closed eyes (eye state 1).
    std::array<Picture24, 2> eyesPictures;
    std::array<MaskPicture, 2> eyesMasks;
    std::array<Rect, 2> eyesSizes{};
    std::array<Rect, 2> eyesPositions{};
    std::uint8_t eyeState = 0;  // 0 open (nothing drawn), 1 closed, 2 looking
    std::uint8_t eyeState2FullFrame = 0;
    std::uint8_t eyeState1FullFrame = 0;

    std::string shortName;    // at most kPuppetShortNameMax bytes
    std::string displayName;  // at most kPuppetDisplayNameMax bytes
    std::string plugInFile;   // the puppet reference it was loaded from, kPuppetPlugInFileMax

    std::uint8_t bubbleShown = 0;
    std::uint32_t bubbleTime = 0;
    Rect speechBubbleAnchor;
    std::optional<std::string> bubbleText;
    BubbleHistory bubbleHistory;
    Rect infoHitRect;  // 6500 as read
    Rect infoAnchor;   // 6510 as read
    std::int16_t lastVoiceClip = -1;
    std::string description;

    Rect faceRect;                 // relative to the base position
    std::uint32_t faceColour = 0;  // 0x00BBGGRR
    std::optional<MaskPicture> faceMask;
    std::uint8_t blendFlag = 0;
};

}  // namespace pallow
