/*
 * Opens the resource module from the image linked into the program on the first request and
 * returns that same module afterwards; when opening throws, the next request tries again.
 */
#include "resources/ProgramResources.h"

#include <stdexcept>

#include "resources/ProgramResourceImage.h"

namespace pallow {

namespace {

std::unique_ptr<ResourceModule> OpenProgramResources() {
    std::string error;
    auto module = ResourceModule::FromStaticMemory(ProgramResourceImage(), error);
    if (!module) throw std::runtime_error("the program's own resources are damaged: " + error);
    return module;
}

}  // namespace

const ResourceModule& ProgramResources() {
    static const std::unique_ptr<ResourceModule> module = OpenProgramResources();
    return *module;
}

}  // namespace pallow
