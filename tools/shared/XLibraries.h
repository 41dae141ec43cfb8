#pragma once

#include <dlfcn.h>

// The framework loads the X libraries at run time and unloads them at the
// end; what they keep for the whole process would then be reported as leaks
// of an unknown module. Held open here, such reports name the library and
// the leak checker's suppressions apply.
inline void keepXLibrariesLoaded()
{
    for (auto name :
         {"libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXinerama.so.1", "libXrandr.so.2", "libXrender.so.1"})
        dlopen (name, RTLD_LAZY | RTLD_GLOBAL);
}
