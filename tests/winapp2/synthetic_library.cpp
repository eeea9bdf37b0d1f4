/*
 * Builds a Winapp2 text from a seeded xorshift generator, so one entry count always gives the same
 * bytes. SyntheticWinapp2 writes the header and calls Entry for each index, and Entry draws each
 * section's lines, using FileKey and Root for paths. All of them share one Dice, so adding,
 * removing or reordering any draw changes everything drawn after it.
 */
#include "tests/winapp2/synthetic_library.h"

#include <cstdint>
#include <cstdio>

namespace zc::winapp2 {
namespace {

// A small fixed generator: the same file on every compiler and library.
class Dice {
  public:
    // A number in [0, 1000).
    int Permille() { return static_cast<int>(Next() % 1000); }
    bool Chance(int permille) { return Permille() < permille; }
    int Between(int lowest, int highest) {
        // Inclusive at both ends, so highest must be at least lowest: Between(0, 5) takes Next() %
        // 6.
        return lowest + static_cast<int>(Next() % (highest - lowest + 1));
    }

  private:
    // Three xorshift steps on the state; the top 53 bits are returned.
    std::uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_ >> 11;
    }
    std::uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

std::string Number(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

std::string Root(Dice& dice) {
    const int roll = dice.Permille();
    // Rolls 0-569 give 57%, 570-779 give 21% and 780-864 give 8.5%, and the last 13.5% is spread
    // over six others; a roll of 600 gives %AppData%.
    if (roll < 570) {
        return "%LocalAppData%";
    }
    if (roll < 780) {
        return "%AppData%";
    }
    if (roll < 865) {
        return "%ProgramFiles%";
    }
    static const char* const kOthers[] = {"%ProgramData%", "%UserProfile%",     "%WinDir%",
                                          "%Documents%",   "%LocalLowAppData%", "%CommonAppData%"};
    return kOthers[dice.Between(0, 5)];
}

std::string FileKey(Dice& dice, const std::string& vendor, int number) {
    std::string path = Root(dice) + "\\" + vendor;
    // 41% of paths end in a wildcard folder and the rest in one of seven fixed folders: key 9
    // gives \Data2, since 9 % 7 is 2.
    path += dice.Chance(410) ? "\\*\\Cache" : "\\Data" + std::to_string(number % 7);
    static const char* const kMasks[] = {"*.log", "*.tmp", "*", "LOG", "*.dmp", "thumbs.db", "*FontCache*"};
    std::string masks = kMasks[dice.Between(0, 6)];
    if (dice.Chance(90)) {
        masks += ";*.old;LOCK";
    }
    const int flag = dice.Permille();
    // Rolls below 390 (39%) remove the folder, 390-539 (15%) recurse, and the rest carry no flag.
    const char* suffix = flag < 390 ? "|REMOVESELF" : flag < 540 ? "|RECURSE" : "";
    return "FileKey" + std::to_string(number) + "=" + path + "|" + masks + suffix + "\r\n";
}

std::string Entry(Dice& dice, int index, int entries) {
    static const int kCategories[] = {3021, 3022, 3023, 3024, 3025, 3029, 3026};
    // A few names hold letters outside ASCII, as in the published file.
    const std::string vendor = "App" + Number(index, 5) + (index % 97 == 5 ? " BokorB\xC3\xA9la" : "");
    std::string text = "[" + vendor + " App *]\r\n";
    text += "LangSecRef=" + std::to_string(kCategories[dice.Between(0, 6)]) + "\r\n";
    if (dice.Between(0, 799) == 0) {
        text += "Warning=This entry deletes saved sessions.\r\n";
    }
    // The sum of two draws gives 0 to 2 keys, averaging 0.816; the key is numbered only when there
    // are two.
    const int detectFiles = dice.Chance(700) + dice.Chance(116);
    for (int i = 1; i <= detectFiles; ++i) {
        text += "DetectFile" + (detectFiles > 1 ? std::to_string(i) : "") + "=" + Root(dice) + "\\" + vendor +
                "\r\n";
    }
    const int detects = dice.Chance(300) + dice.Chance(55);
    for (int i = 1; i <= detects; ++i) {
        text += "Detect" + (detects > 1 ? std::to_string(i) : "") + "=HKCU\\Software\\" + vendor + "\r\n";
    }
    if (dice.Chance(21)) {
        const int kind = dice.Between(1, 86);
        text += "ExcludeKey1=" +
                (kind <= 51   ? "FILE|" + Root(dice) + "\\" + vendor + "\\|install.log"
                 : kind <= 82 ? "PATH|" + Root(dice) + "\\" + vendor + "\\Keep\\|*.ini"
                              : "REG|HKCU\\Software\\" + vendor + "\\Keep") +
                "\r\n";
    }
    // The middle entry, index 2000 of 4000, gets the 134-key outlier; the others get 1 to 6,
    // averaging 3.5.
    const int fileKeys = index == entries / 2 ? 134 : dice.Between(1, 6);
    for (int i = 1; i <= fileKeys; ++i) {
        text += FileKey(dice, vendor, i);
    }
    if (dice.Chance(151)) {
        const int regKeys = dice.Between(1, 11);
        for (int i = 1; i <= regKeys; ++i) {
            text += "RegKey" + std::to_string(i) + "=HKCU\\Software\\" + vendor + "\\Recent" +
                    (dice.Chance(667) ? "|Item" + std::to_string(i) : "") + "\r\n";
        }
    }
    return text + "\r\n";
}

} // namespace

// A fresh Dice per call makes the text depend only on entries.
std::string SyntheticWinapp2(int entries) {
    Dice dice;
    std::string text =
        "\xEF\xBB\xBF; Version: 000000\r\n; # of entries: " + std::to_string(entries) + "\r\n\r\n";
    for (int index = 0; index < entries; ++index) {
        text += Entry(dice, index, entries);
    }
    return text;
}

} // namespace zc::winapp2
