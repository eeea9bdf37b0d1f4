#pragma once
// The handles of the registry roots as Winapp2 paths name them, and the view
// each is read in: HKLM in its 64-bit view whatever the program's own width
// (KEY_WOW64_64KEY is ignored on 32-bit Windows).
#include "common/winapp2/registry_path.h"

#include <windows.h>

namespace zc {

HKEY RegistryRootKey(winapp2::RegistryRoot root);
REGSAM RegistryView(winapp2::RegistryRoot root);

} // namespace zc
