#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "archive/dat_directory_reader.h"
#include "archive/palette.h"
#include "scratch_folder.h"
#include "shared/latin1_text.h"
#include "sprite/indexed_surface.h"
#include "sprite/shp_decoder.h"
#include "sprite/shp_format.h"
#include "tools/demo_archive.h"

namespace quilmark {
namespace {

// What the demo archive must offer the program's views.
TEST(DemoArchive, HasSomethingForEveryView) {
    const std::vector<ArchiveMember> members = DemoArchiveMembers();
    std::map<std::string, std::vector<std::uint8_t>> entries;
    for (const ArchiveMember& member : members) {
        EXPECT_LE(member.Name.size(), 13u) << member.Name;
        EXPECT_EQ(member.Name, Latin1UpperText(member.Name));
        EXPECT_TRUE(entries.emplace(member.Name, member.Bytes).second) << member.Name << " twice";
    }

    Palette builtin{};
    LoadBuiltinPalette(builtin);
    ASSERT_EQ(entries["GAME.PAL"].size(), 1024u);
    PaletteBytes paletteBytes{};
    std::copy_n(entries["GAME.PAL"].begin(), kPaletteByteCount, paletteBytes.begin());
    EXPECT_EQ(PaletteFromBytes(paletteBytes), builtin);

    std::multiset<PictureJudgement> judgements;
    int widest = 0, highest = 0, largestCount = 0;
    for (const auto& [name, bytes] : entries) {
        if (!name.ends_with(".SHP")) continue;
        const ShpEntryView view(bytes, name);
        largestCount = std::max(largestCount, view.PictureCount());
        for (int number = 1; number <= view.PictureCount(); ++number) {
            const PictureJudgement judgement = view.Judge(number);
            judgements.insert(judgement);
            if (judgement != PictureJudgement::Ok) continue;
            const PictureHeader header = *view.Header(number);
            widest = std::max(widest, header.Cols + 1);
            highest = std::max(highest, header.Rows + 1);
            IndexedSurface surface(header.Cols + 1, header.Rows + 1);
            EXPECT_FALSE(DecodePicture(header, view.Codes(number), surface).CodesRanOut) << name << " " << number;
        }
    }
    const ShpEntryView tank(entries["TANK.SHP"], "TANK.SHP");
    EXPECT_GE(tank.PictureCount(), 24);
    EXPECT_GT(widest, 497);  // wider and higher than the picture frame
    EXPECT_GT(highest, 438);
    EXPECT_GE(largestCount, 300);
    EXPECT_GE(judgements.count(PictureJudgement::Empty), 1u);
    EXPECT_GE(judgements.count(PictureJudgement::FormatErrors), 1u);
    EXPECT_EQ(judgements.count(PictureJudgement::InvalidPosition), 0u);

    const std::string text(entries["README.TXT"].begin(), entries["README.TXT"].end());
    EXPECT_TRUE(text.ends_with("\r\n"));
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        EXPECT_EQ(text[at - 1], '\r') << "line end at " << at;
    }
    for (const char* other : {"NIGHT.PAL", "ENGINE.WAV", "LEVEL1.MAP"}) EXPECT_FALSE(entries[other].empty()) << other;
}

TEST(DemoArchive, IsWrittenAsPanzer2Dat) {
    const testing::ScratchFolder folder;
    const std::string path = WriteDemoArchive(folder.Path());
    EXPECT_EQ(path, folder.File("PANZER2.DAT"));
    std::vector<std::string> names;
    ReadDatDirectory(path, [&](int, std::int32_t, const std::string& listText) { names.push_back(listText); });
    std::vector<std::string> expected;
    for (const ArchiveMember& member : DemoArchiveMembers()) expected.push_back(member.Name);
    expected.push_back("");  // the EndRecord
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace quilmark
