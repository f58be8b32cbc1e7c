/*
 * Keeps one plain pointer to the program's strings, null until SetProgramStrings supplies one.
 */
#include "rules/StringSource.h"

namespace pallow {

static const StringSource* gProgramStrings = nullptr;

void SetProgramStrings(const StringSource* strings) { gProgramStrings = strings; }
const StringSource* ProgramStrings() { return gProgramStrings; }

}  // namespace pallow
