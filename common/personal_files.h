#pragma once
// The files a person makes or receives, told by their extension. The one
// table of personal file types is in personal_files.cpp.
#include <string>

namespace zc {

enum class PersonalKind {
    None,
    Document, // Office, WPS, OpenDocument, PDF, RTF, text, e-books, spreadsheets, CSV
    Image,    // photos (RAW, HEIC), pictures, drawings (PSD)
    Video,
    Audio,
    Archive, // archives and disk images
    Store,   // databases and key stores
    Source,  // source and project files
};

// By the extension after the name's last dot, letters compared without regard
// to ASCII case; None for a name without an extension.
PersonalKind PersonalKindOf(const std::u16string& name);

} // namespace zc
