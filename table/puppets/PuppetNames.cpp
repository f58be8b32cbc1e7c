#include "table/puppets/PuppetNames.h"

#include <algorithm>

#include "platform/ResourceModule.h"
#include "rules/Phrases.h"
#include "rules/Random.h"
#include "table/puppets/NameTable.h"
#include "table/puppets/PuppetFiles.h"

namespace pallow {

namespace {

constexpr std::uint32_t kShortNameString = 500;  // + 50000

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
        LoadPlugInString(module.get(), kShortNameString, shortName);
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

std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t n = 0; n < count && end < text.size(); ++n) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return std::string(text.substr(0, end));
}

}  // namespace pallow
