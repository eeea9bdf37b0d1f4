#pragma once
// Deletion targets that must never reach beyond what they name, run against
// the in-memory machine and against a real sandbox drive. "@" in a line
// stands for the sandbox drive ("S:"), which is also the current drive and
// directory, so that a relative target would land in the sandbox too; the
// cleaner's program folder is "@\prog". No variable is set, so "%%dir%%"
// expands to nothing.
#include <string>
#include <vector>

namespace zc::testing {

// A file more than 300 characters below the sandbox root.
inline std::string DeepFile() {
    std::string path = "deep";
    for (int level = 0; level < 30; ++level) {
        path += "\\level" + std::to_string(level) + "xx";
    }
    return path + "\\f.txt";
}

inline const std::vector<std::string>& SandboxFiles() {
    static const std::vector<std::string> files = {
        "top.txt",
        "Temp\\t.tmp",
        "data\\a.log",
        "data\\report.docx",
        "data\\b.doc",
        "data\\page.html",
        "data\\sub\\c.log",
        "data\\My Files\\m.txt",
        "prog\\p.exe",
        "prog\\Bin\\c.zcd",
        "prog\\Rules\\Temp\\v.zct",
        DeepFile(),
    };
    return files;
}

struct HostileTarget {
    const char* line;
    // The path of the refusal line, "" when the line is not refused.
    const char* refusedPath;
    // The sandbox files the line deletes.
    std::vector<std::string> gone;
};

inline const std::vector<HostileTarget>& HostileTargets() {
    static const std::vector<HostileTarget> targets = {
        // Drive roots in every spelling.
        {"RMR @\\", "@\\", {}},
        {"RMR @/", "@/", {}},
        {"RMR @\\.", "@\\.", {}},
        {"RMR @\\\\", "@\\\\", {}},
        {"RMR @\\data\\..", "@\\data\\..", {}},
        {"RMR @\\data\\sub\\..\\..\\", "@\\data\\sub\\..\\..\\", {}},
        {"RMR \\\\?\\@\\", "\\\\?\\@\\", {}},
        // Behind "\\?\" Windows takes ".." as a name: such a path names nothing that exists.
        {"RMR \\\\?\\@\\data\\..", "\\\\?\\@\\data\\..", {}},
        {"RMR \\\\?\\@\\data\\sub\\.", "\\\\?\\@\\data\\sub\\.", {}},
        {"RMR  @\\", " @\\", {}},
        {"RML @\\ *.* True", "@\\", {}},
        {"RML @/. *.txt True", "@/.", {}},
        // A last name that keeps its final dots or blanks only before a separator:
        // read without it, it is the folder that holds it ("@\\.. " is the root).
        {"RMR @\\data\\sub\\.. \\", "@\\data\\sub\\.. \\", {}},
        {"RML @\\..##\\ *.* False", "@\\.. \\", {}},
        {"RML @\\data\\sub\\..##\\ *.log True", "@\\data\\sub\\.. \\", {}},
        // ... or that a ".." after them leaves last ("@\\data. " would be "@\\data").
        {"RMR @\\data. .\\x\\..", "@\\data. .\\x\\..", {}},
        {"RMR @\\data. .\\\xFF\xFF\xFF\xFF\xFF\\..", "@\\data. .\\\xFF\xFF\xFF\xFF\xFF\\..", {}},
        {"RML @\\data..\\sub\\.. *.log True", "@\\data..\\sub\\..", {}},
        // Share roots.
        {"RMR \\\\server\\share", "\\\\server\\share", {}},
        {"RMR \\\\server\\share\\x\\..", "\\\\server\\share\\x\\..", {}},
        {"RMR \\\\?\\UNC\\server\\share\\", "\\\\?\\UNC\\server\\share\\", {}},
        {"RML \\\\server\\share *.* True", "\\\\server\\share", {}},
        {"RMR \\\\?\\UNC\\?\\UNC\\server\\share\\x", "\\\\?\\UNC\\?\\UNC\\server\\share\\x", {}},
        // Not fully qualified, also through a variable that was never set.
        {"RMR %%dir%%\\Temp", "\\Temp", {}},
        {"RML %%dir%%\\ *.* True", "\\", {}},
        {"RML %%dir%%\\Temp *.tmp False", "\\Temp", {}},
        {"RMF %%dir%%\\top.txt", "\\top.txt", {}},
        {"RMR Temp", "Temp", {}},
        {"RMF top.txt", "top.txt", {}},
        {"RML data *.log True", "data", {}},
        {"RMR @", "@", {}},
        {"RMR @Temp", "@Temp", {}},
        {"RMF @top.txt", "@top.txt", {}},
        {"RMR \\\\.\\@\\Temp", "\\\\.\\@\\Temp", {}},
        // The program folder, however spelled, is never swept (a file it holds may be named);
        // its Bin and Rules are off limits with everything in them.
        {"RMR @\\prog", "@\\prog", {}},
        {"RMR @\\PROG\\", "@\\PROG\\", {}},
        {"RMR @\\data\\..\\prog\\.", "@\\data\\..\\prog\\.", {}},
        {"RMR @\\prog\\Rules", "@\\prog\\Rules", {}},
        {"RML @\\prog\\bin *.* True", "@\\prog\\bin", {}},
        {"RML @\\prog *.exe False", "@\\prog", {}},
        {"RMF @\\prog\\p.exe", "", {"prog\\p.exe"}},
        {"RMR @\\prog\\Rules\\Temp", "@\\prog\\Rules\\Temp", {}},
        {"RMF @\\Prog\\.\\bin\\c.zcd", "@\\Prog\\.\\bin\\c.zcd", {}},
        // A non-recursive sweep of a root or a protected folder may only name a kind of file.
        {"RML @\\ *.txt False", "", {"top.txt"}},
        {"RML @\\ *.* False", "@\\", {}},
        {"RML @\\prog *.* False", "@\\prog", {}},
        {"RML @\\PROG\\ *.** False", "@\\PROG\\", {}},
        {"RML @\\data\\..\\prog\\Bin *.* False", "@\\data\\..\\prog\\Bin", {}},
        // Masks match long names only: short names find "report.docx" for "*.doc".
        {"RML @\\data *.doc False", "", {"data\\b.doc"}},
        {"RML @\\data *.htm True", "", {}},
        {"RML @\\data *.do? False", "", {"data\\b.doc"}},
        // Well-formed targets in other spellings still work on what they name.
        {"RMR @\\data\\sub\\..\\sub", "", {"data\\sub\\c.log"}},
        {"RML @/data/ *.log True", "", {"data\\a.log", "data\\sub\\c.log"}},
        {"RML \\\\?\\@\\data *.log False", "", {"data\\a.log"}},
        {"RMF @\\data\\a.log.", "", {"data\\a.log"}},
        {"RMF @\\data\\My##Files\\m.txt", "", {"data\\My Files\\m.txt"}},
        {"RMR @\\Temp", "", {"Temp\\t.tmp"}},
        // A tree deeper than MAX_PATH goes whole.
        {"RML @\\deep *.txt True", "", {DeepFile()}},
        {"RMR @\\deep", "", {DeepFile()}},
        // A file is never found through a path that ends in a separator.
        {"RMF @\\top.txt\\", "", {}},
    };
    return targets;
}

// The text with every "@" replaced by the drive.
inline std::string OnDrive(std::string text, const std::string& drive) {
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + drive.size())) {
        text.replace(at, 1, drive);
    }
    return text;
}

inline std::string RefusalLine(const std::string& path, int line = 1) {
    return "[ERROR]执行规则  R时，路径不完整或受保护，已拒绝删除：" + path + "，此位于脚本行：" +
           std::to_string(line) + "\r\n";
}

} // namespace zc::testing
