#pragma once
// RML's worker: deletes the files of a directory whose names match a
// wildcard mask, optionally in every subdirectory too.
#include "cleaner/engine/deletion_guard.h"
#include "cleaner/script/script_host.h"
#include "common/tree_walk.h"

#include <string>

namespace zc {

inline constexpr const char* kWrongMaskMessage = "扩展名有错,请返回检查,格式请看参数说明";

// A bare file-name pattern with a ".": a mask with a "\" or "/" would make
// the search look into another directory than the one the found names are
// joined to.
bool IsFileNameMask(const std::string& mask);

// Deletes the files whose long names match the mask; a file that the
// directory search would find only through its short 8.3 name ("*.doc" and
// "report.docx", which is "REPORT~1.DOC") stays. Subdirectories whose names
// begin with "." and links are never entered; directories themselves are
// never deleted, nor anything in a protected folder below. A protected
// directory or a root is refused for a recursive deletion, and for a flat
// one when the mask matches every name. A mask that is no file-name mask
// deletes nothing. Files are removed through the walk's disposal, which may
// end the walk early, and what its keep hook keeps stays.
WalkResult DeleteMatchingFiles(const Walk& walk, const AdmittedPath& directory, const std::string& mask,
                               bool recurse);
// Deletes them; returns count plus the number of files removed.
int DeleteMatchingFiles(ScriptHost& host, const AdmittedPath& directory, const std::string& mask,
                        bool recurse, int count = 0);

} // namespace zc
