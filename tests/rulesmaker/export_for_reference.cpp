// Exports packages with the rules maker's own export into the folder given as
// the one argument, each X.zcp beside an X.fields file naming the box texts
// (key=hex of the GBK value per line), for the reference reader to rebuild
// every member independently.
#include "platform/file_system.h"
#include "rulesmaker/export_package.h"
#include "tests/rulesmaker/exported_scripts.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Keeps only the latest message as "caption: text", so a failed export can be printed. Every
// yes/no question is answered yes, so a package already in the folder is replaced.
class PrintedMessages : public zc::MakerMessages {
  public:
    void ShowMessage(const std::string& text, const std::string& caption) override {
        last = caption + ": " + text;
    }
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    std::string last;
};

// Lowercase hex, two digits per byte with the high nibble first. For example, the byte 0xA3 gives
// "a3", and an empty value gives nothing after the "=".
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::string FieldsFile(const zc::RuleFields& rule) {
    // The keys and their order here are the lines of each .fields file. Writing the values as hex
    // lets GBK bytes, blanks and the script's CRLF line breaks survive a one-line-per-field
    // format.
    const std::pair<const char*, const std::string*> fields[] = {
        {"name", &rule.name},
        {"author", &rule.author},
        {"version", &rule.version},
        {"specVer", &rule.specVer},
        {"programName", &rule.programName},
        {"processName", &rule.processName},
        {"encryptionId", &rule.encryptionId},
        {"obfuscationId", &rule.obfuscationId},
        {"script", &rule.script},
    };
    std::string text;
    for (const auto& [key, value] : fields) {
        // For example, the name "Plain" becomes the line "name=506c61696e".
        text += std::string(key) + "=" + Hex(*value) + "\n";
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 means a wrong argument count and 1 means a failed export; 0 is returned only
    // after every package and its .fields file are written.
    if (argc != 2) {
        return 2;
    }
    const std::string folder = argv[1];
    // The working place lies inside the output folder, and it is removed at the end only through
    // RemoveEmptyDirectory.
    const std::string work = folder + "\\work";
    zc::CreateOneDirectory(folder);
    zc::CreateOneDirectory(work);
    const std::string script = zc::testing::kReferenceScript;
    std::vector<zc::RuleFields> rules = {
        {"Plain", "作者", "1.5", "", "浏览器", "app.exe", "", "", script},
        {"Locked", "", "", "3", "App", "", "secret id", "", script},
        {"Obfuscated", "", "2", "", "App", "", "", "mix", script},
        {"Both", "甲", "", "", "App", "x.exe", "enc", "obf", script},
        {"EmptyScript", "", "", "", "App", "", "", "", ""},
    };
    PrintedMessages messages;
    for (const zc::RuleFields& rule : rules) {
        zc::ExportPackage(rule, folder, work, messages);
        // The call's outcome is not read here; success is judged by the package file being there
        // afterwards, and the recorded message explains a failure.
        if (!zc::FileExists(folder + "\\" + rule.name + ".zcp")) {
            std::printf("export of %s failed: %s\n", rule.name.c_str(), messages.last.c_str());
            return 1;
        }
        zc::WriteFileBytes(folder + "\\" + rule.name + ".fields", FieldsFile(rule));
    }
    zc::RemoveEmptyDirectory(work);
    return 0;
}
