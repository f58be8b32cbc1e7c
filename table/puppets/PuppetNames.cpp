/*
 * Answers what a puppet is called and which gender it has, working from the text of its reference.
 * The name and gender functions test for "ZK " first: a custom puppet is answered from that text
 * or by a random draw, without opening a file. Short names and genders of plug-ins go through
 * OpenPuppetPlugIn, which locates the file and opens it for the length of the call. Nothing is
 * remembered between calls, so asking twice for a custom puppet's gender can give two answers; a
 * caller that needs a steady one has to store it.
 */
#include "table/puppets/PuppetNames.h"

#include <algorithm>

#include "common/ResourceIds.h"
#include "common/TextCodec.h"
#include "platform/ResourceModule.h"
#include "rules/Phrases.h"
#include "rules/Random.h"
#include "table/puppets/NameTable.h"
#include "table/puppets/PuppetFiles.h"

namespace pallow {

namespace {

// Works because female and male are neighbouring numbers, 1 and 2, and the range includes both
// ends.
std::uint8_t EvenOddsGender() {
    return static_cast<std::uint8_t>(RandomRange(kPlugInKindFemale, kPlugInKindMale));
}

}  // namespace

std::unique_ptr<ResourceModule> OpenPuppetPlugIn(const PuppetFolders& folders,
                                                 std::string_view reference) {
    const PuppetLocation location = folders.Locate(reference);
    if (location.place != PuppetPlace::PlugIn) return nullptr;
    std::string error;
    return ResourceModule::OpenFile(location.path, error);
}

std::string PuppetNameOf(const PuppetFolders& folders, std::string_view fileOrName) {
    if (IsZKPuppet(fileOrName)) return ZKPuppetNameOf(folders.RelativeText(fileOrName));
    if (fileOrName.size() >= 3 && SameTextIgnoringCase(fileOrName.substr(0, 3), "pla")) {
        std::string name(fileOrName.substr(3));
        // Without a "." the find gives npos and the whole rest is kept. "plaOld_Tom.dll" becomes
        // "Old_Tom" here and "Old Tom" after the blanks.
        name = name.substr(0, name.find('.'));
        std::replace(name.begin(), name.end(), '_', ' ');
        return name;
    }
    return std::string(fileOrName);
}

std::string PuppetShortNameOf(const PuppetFolders& folders, std::string_view name) {
    if (IsZKPuppet(name)) {
        const std::string zkName = ZKPuppetNameOf(folders.RelativeText(name));
        return FirstCharacters(std::string_view(zkName).substr(kZKPuppetMarker.size()), 3);
    }
    std::string shortName;
    if (auto module = OpenPuppetPlugIn(folders, name))
        LoadPlugInString(module.get(), kPlugInShortNameString, shortName);
    return shortName;
}

std::uint8_t PuppetGenderOf(const PuppetFolders& folders, std::string_view file) {
    if (IsZKPuppet(file)) return EvenOddsGender();
    const auto module = OpenPuppetPlugIn(folders, file);
    if (!module) return EvenOddsGender();
    const int kind = PlugInStringKind(module.get(), kPlugInKindStringId);
    if (kind == kPlugInKindOther) return GenderFromNameTable(folders, file);
    return static_cast<std::uint8_t>(kind);
}

}  // namespace pallow
