#pragma once
// Where the users' own files are: an elevated run of the machine-wide part
// must leave every one of them alone, the administrator's own included.
#include <string>
#include <vector>

namespace zc {

// The folder that holds the profiles ("C:\Users"), every profile's folder the
// system lists (wherever it lies) and this user's profile, without final
// separators; those the system does not tell are left out.
std::vector<std::u16string> UserProfileFolders();

} // namespace zc
