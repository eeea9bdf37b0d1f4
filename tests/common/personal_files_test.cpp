// Which files are a person's own.
#include "common/personal_files.h"
#include "common/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zc {
namespace {

TEST(PersonalFiles, KindsByExtension) {
    const struct {
        std::u16string name;
        PersonalKind kind;
    } cases[] = {
        // One of each kind, the shapes of chat stores, converters and cameras among them.
        {u"合同.docx", PersonalKind::Document},
        {u"报表.ET", PersonalKind::Document},
        {u"notes.txt", PersonalKind::Document},
        {u"contacts.csv", PersonalKind::Document},
        {u"book.epub", PersonalKind::Document},
        {u"IMG_0001.HEIC", PersonalKind::Image},
        {u"DSC_0001.NEF", PersonalKind::Image},
        {u"poster.psd", PersonalKind::Image},
        {u"film.DivX", PersonalKind::Video},
        {u"clip.mp4", PersonalKind::Video},
        {u"voice.silk", PersonalKind::Audio},
        {u"song.flac", PersonalKind::Audio},
        {u"backup.tar.gz", PersonalKind::Archive},
        {u"Windows.iso", PersonalKind::Archive},
        {u"Msg3.0.db", PersonalKind::Store},
        {u"passwords.kdbx", PersonalKind::Store},
        {u"Outlook.pst", PersonalKind::Store},
        {u"main.cpp", PersonalKind::Source},
        {u"App.sln", PersonalKind::Source},
        // What caches, logs and temporary files are made of.
        {u"f_000001", PersonalKind::None},
        {u"index", PersonalKind::None},
        {u"setup.log", PersonalKind::None},
        {u"data_0.tmp", PersonalKind::None},
        {u"thumbcache_256.dat", PersonalKind::None},
        {u"icon.ico", PersonalKind::None},
        {u"name.", PersonalKind::None},
        {u".jpg.part", PersonalKind::None},
        // An extension is a whole word: neither a prefix nor a longer one of the table counts.
        {u"a.jp", PersonalKind::None},
        {u"a.jpgx", PersonalKind::None},
        {u"a.docxx", PersonalKind::None},
        // Non-ASCII letters are not folded into ASCII ones.
        {u"a.\xFF4A\xFF50\xFF47", PersonalKind::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PersonalKindOf(c.name), c.kind) << Utf16ToUtf8(c.name);
    }
}

} // namespace
} // namespace zc
