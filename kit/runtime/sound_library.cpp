/*
 * Wraps the dynamic loader: unresolved symbols fail at opening, and closing leaves the code mapped
 * in the process.
 */
#include "kit/sound_library.h"

#include <dlfcn.h>

namespace kit {

void* OpenSoundLibrary(const std::string& fileName) {
    return ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}

void CloseSoundLibrary(void* module) { ::dlclose(module); }

void* SoundLibraryCall(void* module, const char* name) { return ::dlsym(module, name); }

}  // namespace kit
