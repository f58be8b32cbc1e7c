/*
 * Hands out the program's linked-in resources as a pointer that is resolved on first use.
 */
#include "table/ProgramResources.h"

#include <stdexcept>

#include "platform/ErrorBox.h"
#include "resources/ProgramResources.h"

namespace pallow {

const ResourceModule* ProgramResourceModule() {
    // The static keeps a null result too, so the error box isn't repeated.
    static const ResourceModule* const module = []() -> const ResourceModule* {
        try {
            return &ProgramResources();
        } catch (const std::runtime_error& error) {
            ShowErrorBox(error.what());
            return nullptr;
        }
    }();
    return module;
}

}  // namespace pallow
