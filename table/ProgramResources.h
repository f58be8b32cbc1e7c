#pragma once
// The program's own resource module as the table reaches it: a pointer, null (after an error box)
// when the resource image linked into the program can't be read.

namespace pallow {

class ResourceModule;

const ResourceModule* ProgramResourceModule();

}  // namespace pallow
