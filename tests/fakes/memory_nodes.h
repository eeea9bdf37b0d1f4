#pragma once
// The entries of the in-memory file system, how it carries names between
// GBK text and UTF-16, and how it compares exact names.
#include "common/file_tree.h"
#include "common/folded_names.h"
#include "common/gbk_text.h"
#include "tests/fakes/memory_files.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zc::testing {

// The stand-in's own carrying of GBK into UTF-16: ASCII as it is, each
// double-byte character to one character of U+4E00 and above.
constexpr char16_t kFirstWideOfGbk = 0x4E00;
constexpr int kTrailBytes = 0xFF - 0x40;

inline FileName WideOf(const std::string& text) {
    FileName wide;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (IsGbkLeadByte(byte) && i + 1 < text.size()) {
            const unsigned char trail = static_cast<unsigned char>(text[++i]);
            wide.push_back(
                static_cast<char16_t>(kFirstWideOfGbk + (byte - 0x81) * kTrailBytes + (trail - 0x40)));
        } else {
            wide.push_back(byte);
        }
    }
    return wide;
}

inline std::string TextOf(const FileName& wide) {
    std::string text;
    for (const char16_t character : wide) {
        const int index = character - kFirstWideOfGbk;
        if (character < 0x80) {
            text.push_back(static_cast<char>(character));
        } else if (index >= 0 && index < (0xFF - 0x81) * kTrailBytes) {
            text.push_back(static_cast<char>(0x81 + index / kTrailBytes));
            text.push_back(static_cast<char>(0x40 + index % kTrailBytes));
        } else {
            text.push_back('?');
        }
    }
    return text;
}

inline char16_t FoldedWide(char16_t character) {
    return character >= u'a' && character <= u'z' ? static_cast<char16_t>(character - u'a' + u'A')
                                                  : character;
}

inline bool SameExactName(const FileName& a, const FileName& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return FoldedWide(x) == FoldedWide(y);
           });
}

struct MemoryFiles::Node {
    Removal::Kind kind = Removal::Kind::Directory;
    std::string name;      // "C:" for a drive root
    std::string shortName; // upper case; "" when the name is a valid 8.3 name itself
    FileName exactName;    // the name as listings give it
    bool readOnly = false;
    bool cloudPlaceholder = false;
    bool finalPathHidden = false;
    RemovalFailure denied = RemovalFailure::None; // why removals and moves of it fail
    std::uint64_t size = 0;
    FileTimes times;
    std::uint64_t number = 0;
    Node* parent = nullptr; // none for a drive root
    std::string target;     // a link's canonical target path
    std::vector<std::unique_ptr<Node>> children;

    Node* ExactChild(const FileName& wanted) const;

    Node* Child(const std::string& wanted) const {
        const std::string folded = FoldCase(wanted);
        for (const auto& child : children) {
            if (FoldCase(child->name) == folded || child->shortName == folded) {
                return child.get();
            }
        }
        return nullptr;
    }
};

struct MemoryFiles::Located {
    Node* parent = nullptr;
    Node* node = nullptr;
    std::string canonical;
    std::vector<std::string> links;
    bool endsInSeparator = false;
};

} // namespace zc::testing
