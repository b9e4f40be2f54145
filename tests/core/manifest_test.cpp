/*
 * Checks the manifest's text form in both directions. A manifest built in memory is written,
 * parsed again and compared as a whole, with a few exact fragments pinned so that writer and
 * parser cannot drift together unnoticed. Faulty texts then go to the parser alone, which has to
 * throw a message that begins with the file name it was given and names the picture or key at
 * fault. The limits on pictures, field ranges and nesting are tried just beyond their ends.
 */
#include <gtest/gtest.h>

#include "convert/sprite_manifest.h"
#include "error_message.h"

namespace quilmark {
namespace {

using testing::ErrorMessageOf;

TEST(SpriteManifest, ItsTextReadsBackAsWritten) {
    SpriteManifest manifest;
    manifest.Name = "\xC3\x84RGER.SHP";
    // The tag is four raw bytes, written as Latin-1 characters: 0 becomes an escape, 0xE9 becomes
    // the two UTF-8 bytes C3 A9, and 0x7F stands as it is.
    manifest.Tag = {'1', 0, 0xE9, '\x7F'};
    manifest.PaletteSource = kArchivePaletteSource;
    manifest.Colours.emplace();
    // Red i and blue 255 - i differ for each i, so swapped channels cannot read back as equal.
    for (int i = 0; i < 256; ++i) (*manifest.Colours)[static_cast<std::size_t>(i)] = MakeColour(i, 0xAB, 255 - i);
    ManifestPicture first;
    first.Number = 1;
    first.File = "\xC3\x84RGER_0001.png";
    first.State = PictureJudgement::Ok;
    // Each field has its own value, so the text below shows which one lands under which key. The
    // unused 0x7F00FF01 is written lowest byte first, as "01ff007f".
    SetPictureFields(first, {4, 5, 0x7F00FF01, 1, 2, 3, 4}, -7);
    first.TransparentIndex = 17;
    ManifestPicture second;
    second.Number = 2;
    second.State = PictureJudgement::FormatErrors;
    // The ends of the ranges: 16 bits for rows and cols, 32 bits for the others. The lowest int is
    // written as a subtraction because the literal 2147483648 does not fit an int.
    SetPictureFields(second, {-32768, 32767, -1, -2147483647 - 1, 0, 2147483647, 0}, 2147483647);
    // 0x05 and 0x00 need their leading zero, or the hexadecimal text would no longer split into
    // bytes.
    second.Codes = std::vector<std::uint8_t>{0x05, 0xFF, 0x00};
    manifest.Pictures = {first, second, ManifestPicture{}};

    const std::string text = ManifestText(manifest);
    EXPECT_EQ(ParseManifest(text, "M.json"), manifest) << text;
    EXPECT_NE(text.find("{\"number\": 1, \"file\": \"\xC3\x84RGER_0001.png\", \"state\": \"ok\", \"rows\": 4, \"cols\": 5, "
                        "\"col_start\": 1, \"row_start\": 2, \"col_end\": 3, \"row_end\": 4, \"unused\": \"01ff007f\", "
                        "\"second_offset\": -7, \"transparent_index\": 17}"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"tag\": \"1\\u0000\xC3\xA9\x7F\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"transparent_index\": null"), std::string::npos);

    // 255 is the last palette index, and here it is set for the whole manifest rather than for one
    // picture.
    manifest.TransparentIndex = 255;
    EXPECT_EQ(ParseManifest(ManifestText(manifest), "M.json"), manifest);
}

TEST(SpriteManifest, FaultsAreNamedWithTheirPlace) {
    std::string manyPictures = "{\"pictures\": [";
    // One picture more than the 5000 allowed.
    for (int i = 0; i < 5001; ++i) manyPictures += i == 0 ? "\"a.png\"" : ", \"a.png\"";
    manyPictures += "]}";
    struct Case {
        std::string text;
        std::string problem;  // after "M.json: "
    };
    // Pictures are counted from 1 in the messages. 18446744073709551615 is the largest unsigned
    // 64-bit number; it has to be reported in full, not wrapped to -1 and accepted.
    const Case cases[] = {
        {"{", "is not valid JSON: parse error at line 1, column 2: "},
        {"{\"pictures\": [\"a.png\",]}", "is not valid JSON: parse error at line 1, column 23: "},
        {"[]", "must hold one JSON object, not an array"},
        {"{\"pictures\": [{\"rows\": 3e0004380839063}]}", "is not valid JSON: number overflow parsing '3e0004380839063'"},
        {"{}", "has no \"pictures\""},
        {"{\"pictures\": []}", "\"pictures\" is empty; an entry has 1 to 5000 pictures"},
        {manyPictures, "\"pictures\" has 5001 pictures, more than the 5000 an entry may have"},
        {"{\"pictures\": {}}", "\"pictures\" must be an array, not an object"},
        {"{\"pictures\": [7]}", "picture 1: must be an object or a file name, not a number"},
        {"{\"pictures\": [\"a.png\", {\"rows\": 40000}]}",
         "picture 2: \"rows\" is 40000, beyond the format's 16-bit field (from -32768 to 32767)"},
        {"{\"pictures\": [{\"cols\": -32769}]}",
         "picture 1: \"cols\" is -32769, beyond the format's 16-bit field (from -32768 to 32767)"},
        {"{\"pictures\": [{\"second_offset\": 18446744073709551615}]}",
         "picture 1: \"second_offset\" is 18446744073709551615, beyond the format's 32-bit field (from -2147483648 to "
         "2147483647)"},
        {"{\"pictures\": [{\"number\": 0}]}", "picture 1: \"number\" is 0, beyond the picture numbers (from 1 to 5000)"},
        {"{\"pictures\": [{\"rows\": \"3\"}]}", "picture 1: \"rows\" must be an integer, not a string"},
        {"{\"pictures\": [{\"col_end\": 3.0}]}", "picture 1: \"col_end\" must be an integer, not a fraction"},
        {"{\"pictures\": [{\"file\": null}]}", "picture 1: \"file\" must be a string, not null"},
        {"{\"pictures\": [{\"file\": \"\"}]}", "picture 1: \"file\" is empty"},
        {"{\"pictures\": [\"a.png\", \"\"]}", "picture 2: is an empty file name"},
        {"{\"pictures\": [{\"col_strat\": 3}]}", "picture 1: has the key \"col_strat\", which a manifest does not have"},
        {"{\"pictures\": [\"a.png\"], \"second_offset\": 3}", "has the key \"second_offset\", which a manifest does not have"},
        {"{\"pictures\": [{\"state\": \"invalid-position\"}]}",
         "picture 1: \"state\" must be \"ok\", \"empty\" or \"format-errors\""},
        {"{\"pictures\": [{\"unused\": \"0000\"}]}",
         "picture 1: \"unused\" must be four bytes in hexadecimal, such as \"00000000\""},
        {"{\"pictures\": [{\"codes\": \"0g\"}]}", "picture 1: \"codes\" must be bytes in hexadecimal"},
        {"{\"pictures\": [{\"transparent_index\": 256}]}",
         "picture 1: \"transparent_index\" is 256, beyond the palette's indices (from 0 to 255)"},
        {"{\"pictures\": [\"a.png\"], \"palette\": [\"#000000\"]}", "\"palette\" must hold 256 colours, not 1"},
        {"{\"pictures\": [\"a.png\"], \"tag\": \"abc\"}", "\"tag\" must be four Latin-1 characters"},
        {"{\"pictures\": [\"a.png\"], \"tag\": \"ab\xE2\x82\xAC\"}", "\"tag\" must be four Latin-1 characters"},
        {"{\"pictures\": [[[[[[[[[[]]]]]]]]]]}", "is no manifest: its values nest more than 8 deep"},
    };
    for (const Case& c : cases) {
        const std::string message = ErrorMessageOf([&] { ParseManifest(c.text, "M.json"); });
        // "M.json: " is 8 characters long. Comparing only that much plus the problem leaves out
        // what the JSON parser adds after its position.
        EXPECT_EQ(message.substr(0, 8 + c.problem.size()), "M.json: " + c.problem) << c.text.substr(0, 80);
    }
    std::string palette = "[";
    // All 256 colours are present, so the count passes and the bad digit in the first is what gets
    // reported. Colours are counted from 0, unlike pictures.
    for (int i = 0; i < 256; ++i) palette += i == 0 ? "\"#00000g\"" : ", \"#000000\"";
    EXPECT_EQ(ErrorMessageOf([&] { ParseManifest("{\"pictures\": [\"a\"], \"palette\": " + palette + "]}", "M.json"); }),
              "M.json: colour 0 of \"palette\" must be \"#RRGGBB\"");
    // A file name alone is a picture of its own.
    EXPECT_EQ(*ParseManifest("{\"pictures\": [\"a.png\"]}", "M.json").Pictures.at(0).File, "a.png");
}

TEST(SpriteManifest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    // A million open brackets: the depth has to be refused while reading, since code that recursed
    // once per bracket would run out of stack before it could report anything.
    const std::string deep = "{\"pictures\": " + std::string(1000000, '[') + std::string(1000000, ']') + "}";
    EXPECT_EQ(ErrorMessageOf([&] { ParseManifest(deep, "M.json"); }),
              "M.json: is no manifest: its values nest more than 8 deep");
}

}  // namespace
}  // namespace quilmark
