/*
 * Turns the finished findings of an archive comparison into lines for a person and into a JSON
 * document; nothing here opens an archive. Both forms walk the same ArchiveDiff in the same order:
 * entries only in A, entries only in B, then changed entries with their sprite or colour findings
 * where those were looked into. The text form puts the entry's name on each detail line so that
 * the line can be read alone, while the JSON form nests the details inside the entry.
 */
#include "reports/archive_diff_forms.h"

#include <nlohmann/json.hpp>

#include "shared/latin1_text.h"
#include "shared/number_forms.h"
#include "shared/shown_text.h"

namespace quilmark {
namespace {

std::string Shown(const DiffEntry& entry) { return ShownName(Latin1ToUtf8(entry.Name)); }

std::string Bytes(std::int64_t size) { return CountOf(size, "byte", "bytes"); }

// Runs of following numbers as "first to last": "2, 5 to 9".
std::string Numbers(const std::vector<int>& numbers) {
    std::string text;
    // The loop has no step of its own: k jumps to end, the first number past the run, so 3, 4, 8
    // gives "3 to 4, 8". Only numbers that rise by one are joined, so the input has to be
    // ascending for runs to fold.
    for (std::size_t k = 0; k < numbers.size();) {
        std::size_t end = k + 1;
        while (end < numbers.size() && numbers[end] == numbers[end - 1] + 1) ++end;
        text += (text.empty() ? "" : ", ") + std::to_string(numbers[k]);
        if (end - k > 1) text += " to " + std::to_string(numbers[end - 1]);
        k = end;
    }
    return text;
}

std::string EntryLine(const ChangedEntry& entry) {
    std::string line = "changed: " + Shown(entry.A) + " (#" + std::to_string(entry.A.Index) + " in A, #" +
                       std::to_string(entry.B.Index) + " in B): ";
    // The bytes of a changed entry differ even when its sizes agree; two equal sizes alone would
    // read as no change, hence "other bytes".
    if (entry.A.Size == entry.B.Size) return line + Bytes(entry.A.Size) + " in both, other bytes";
    return line + Bytes(entry.A.Size) + " in A, " + Bytes(entry.B.Size) + " in B";
}

std::string PictureLine(const std::string& prefix, const PictureChange& picture) {
    std::string line = prefix + "picture " + std::to_string(picture.Number) + ": ";
    if (picture.EncodingOnly) return line + "only the encoding differs; it decodes the same";
    std::string fields;
    for (const HeaderFieldChange& field : picture.Fields) {
        fields += (fields.empty() ? "" : ", ") + field.Field + " " + std::to_string(field.A) + " -> " + std::to_string(field.B);
    }
    // Header changes share the line with the pixel result: Rows going from 40 to 42 gives "Rows 40
    // -> 42; ", then the pixel count or the reason why there is none.
    if (!fields.empty()) line += fields + "; ";
    if (!picture.NotDecoded.empty()) return line + "pixels not compared: " + picture.NotDecoded;
    return line + CountOf(picture.PixelsDiffer, "pixel differs", "pixels differ");
}

void AddSpriteLines(std::vector<std::string>& lines, const std::string& prefix, const SpriteChanges& sprite) {
    // This check has to come first: with Unreadable set nothing else was compared, so the empty
    // lists and zero counts are not findings.
    if (!sprite.Unreadable.empty()) {
        lines.push_back(prefix + "not compared as a sprite: " + sprite.Unreadable);
        return;
    }
    if (sprite.EncodingOnly()) {
        lines.push_back(prefix + "only the encoding differs; every picture decodes the same");
        return;
    }
    const std::string counts = " (A has " + std::to_string(sprite.PicturesA) + ", B " + std::to_string(sprite.PicturesB) + ")";
    if (!sprite.Added.empty()) lines.push_back(prefix + "pictures added in B: " + Numbers(sprite.Added) + counts);
    if (!sprite.Removed.empty()) lines.push_back(prefix + "pictures removed in B: " + Numbers(sprite.Removed) + counts);
    for (const PictureChange& picture : sprite.Pictures) lines.push_back(PictureLine(prefix, picture));
}

void AddColourLines(std::vector<std::string>& lines, const std::string& prefix, const std::vector<ColourChange>& colours) {
    // An empty list still gets a line; without it the entry would stand as changed with no hint
    // that its colours agree.
    if (colours.empty()) lines.push_back(prefix + "no colour differs, only bytes that hold none");
    for (const ColourChange& colour : colours) {
        lines.push_back(prefix + "colour " + std::to_string(colour.Index) + ": " + ColourDigits(colour.A) + " -> " +
                        ColourDigits(colour.B));
    }
}

nlohmann::ordered_json EntryJson(const DiffEntry& entry) {
    // Each inner pair starts with a string, which makes nlohmann build an object rather than an
    // array. The name is converted because the library by default throws on bytes that are not
    // UTF-8 when the document is written out.
    return {{"index", entry.Index}, {"name", Latin1ToUtf8(entry.Name)}, {"size", entry.Size}};
}

const char* KindName(EntryKind kind) {
    switch (kind) {
        case EntryKind::Sprite: return "sprite";
        case EntryKind::Palette: return "palette";
        case EntryKind::Text: return "text";
        case EntryKind::Other: return "other";
    }
    // Reached only by a value that is no enumerator. Having no default case lets a compiler warn
    // when a new EntryKind gets no name here.
    return "other";
}

nlohmann::ordered_json SpriteJson(const SpriteChanges& sprite) {
    nlohmann::ordered_json json = {{"pictures_a", sprite.PicturesA}, {"pictures_b", sprite.PicturesB},
                           {"added", sprite.Added},         {"removed", sprite.Removed},
                           {"encoding_only", sprite.EncodingOnly()}, {"pictures", nlohmann::ordered_json::array()}};
    if (!sprite.Unreadable.empty()) json["unreadable"] = sprite.Unreadable;
    for (const PictureChange& picture : sprite.Pictures) {
        nlohmann::ordered_json fields = nlohmann::ordered_json::array();
        for (const HeaderFieldChange& field : picture.Fields) fields.push_back({{"field", field.Field}, {"a", field.A}, {"b", field.B}});
        nlohmann::ordered_json item = {{"number", picture.Number}, {"fields", fields}, {"encoding_only", picture.EncodingOnly}};
        // Just one of the two keys is written, so a reader can tell zero differing pixels from
        // pixels that were not compared.
        if (picture.NotDecoded.empty()) item["pixels_differ"] = picture.PixelsDiffer;
        else item["not_decoded"] = picture.NotDecoded;
        json["pictures"].push_back(std::move(item));
    }
    return json;
}

}  // namespace

std::vector<std::string> DiffTextLines(const ArchiveDiff& diff) {
    std::vector<std::string> lines;
    for (const DiffEntry& entry : diff.OnlyInA) {
        lines.push_back("only in A: " + Shown(entry) + " (#" + std::to_string(entry.Index) + ", " + Bytes(entry.Size) + ")");
    }
    for (const DiffEntry& entry : diff.OnlyInB) {
        lines.push_back("only in B: " + Shown(entry) + " (#" + std::to_string(entry.Index) + ", " + Bytes(entry.Size) + ")");
    }
    for (const ChangedEntry& entry : diff.Changed) {
        lines.push_back(EntryLine(entry));
        const std::string prefix = "changed: " + Shown(entry.A) + ": ";
        if (entry.Sprite) AddSpriteLines(lines, prefix, *entry.Sprite);
        if (entry.Colours) AddColourLines(lines, prefix, *entry.Colours);
    }
    const std::string archives = ShownName(diff.PathA) + " (A) and " + ShownName(diff.PathB) + " (B)";
    // An entry whose encoding alone differs still sits in Changed, so it counts as a difference
    // here although its pictures decode the same.
    if (!diff.HasDifferences()) {
        lines.push_back("no differences: " + archives + " hold the same " + CountOf(diff.Same, "entry", "entries"));
    } else {
        lines.push_back("differences: " + std::to_string(diff.OnlyInA.size()) + " only in A, " +
                        std::to_string(diff.OnlyInB.size()) + " only in B, " + std::to_string(diff.Changed.size()) +
                        " changed, " + std::to_string(diff.Same) + " the same, between " + archives);
    }
    return lines;
}

nlohmann::ordered_json DiffJson(const ArchiveDiff& diff) {
    nlohmann::ordered_json json = {{"a", ShownName(diff.PathA)},
                           {"b", ShownName(diff.PathB)},
                           {"differences", diff.HasDifferences()},
                           {"only_in_a", nlohmann::ordered_json::array()},
                           {"only_in_b", nlohmann::ordered_json::array()},
                           {"changed", nlohmann::ordered_json::array()},
                           {"same", diff.Same}};
    for (const DiffEntry& entry : diff.OnlyInA) json["only_in_a"].push_back(EntryJson(entry));
    for (const DiffEntry& entry : diff.OnlyInB) json["only_in_b"].push_back(EntryJson(entry));
    for (const ChangedEntry& entry : diff.Changed) {
        // The outer name is A's. Names are matched trimmed and in upper case, so B's may be
        // spelled differently; each side keeps its own inside "a" and "b".
        nlohmann::ordered_json item = {{"name", Latin1ToUtf8(entry.A.Name)}, {"kind", KindName(entry.Kind)},
                               {"a", EntryJson(entry.A)}, {"b", EntryJson(entry.B)}};
        if (entry.Sprite) item["sprite"] = SpriteJson(*entry.Sprite);
        if (entry.Colours) {
            // Set before the loop so that a palette with no colour change shows an empty list,
            // while an entry whose colours were not looked into has no such key.
            item["colours"] = nlohmann::ordered_json::array();
            for (const ColourChange& colour : *entry.Colours) {
                item["colours"].push_back({{"index", colour.Index}, {"a", ColourDigits(colour.A)}, {"b", ColourDigits(colour.B)}});
            }
        }
        json["changed"].push_back(std::move(item));
    }
    return json;
}

}  // namespace quilmark
