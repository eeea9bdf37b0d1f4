#pragma once
// A run's record read back: its pane lines (which all begin with "[") apart
// from the lines of deleted files ("path<TAB>size").
#include <string>
#include <vector>

namespace zc::testing {

struct RecordText {
    std::string pane;               // the pane lines, with their line breaks
    std::vector<std::string> files; // the file lines, without them
};

inline RecordText SplitRecord(const std::string& record) {
    RecordText split;
    for (std::size_t start = 0; start < record.size();) {
        const std::size_t end = record.find("\r\n", start);
        const std::size_t next = end == std::string::npos ? record.size() : end + 2;
        if (record[start] == '[') {
            split.pane += record.substr(start, next - start);
        } else {
            split.files.push_back(
                record.substr(start, (end == std::string::npos ? record.size() : end) - start));
        }
        start = next;
    }
    return split;
}

} // namespace zc::testing
