/*
 * Builds a sprite entry file from a manifest and the PNG files it names. The manifest is read and
 * the output path checked against the inputs first; then the pictures are taken in order, each
 * turned into a header and codes by the importer and appended to the output at once, so that one
 * picture's data is held at a time. The running size of the entry links the two halves: it gives
 * the offset of the next picture and limits how large that picture may be. The picture table is
 * written last, over room left for it, and the output is committed after that.
 */
#include "convert/sprite_import.h"


#include <algorithm>
#include <optional>

#include "archive/dat_format.h"
#include "convert/png_reader.h"
#include "shared/binary_file.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "sprite/shp_encoder.h"
#include "tools/replacing_file.h"
#include "tools/tool_progress.h"

namespace quilmark {

namespace {

namespace key = manifest_key;

// An entry's offsets are signed 32-bit.
constexpr std::int64_t kMaxEntryBytes = 0x7FFFFFFF;

// Puts a manifest key in quotes for messages.
std::string Field(const char* name) { return std::string("\"") + name + "\""; }

// Turns manifest pictures into encoded ones. It keeps a reference to the manifest, which must
// outlive it, and where_, which Import sets for the messages of the other methods.
class PictureImporter {
public:
    PictureImporter(const SpriteManifest& manifest, const std::string& manifestPath, ColourMatching matching)
        : manifest_(manifest),
          shownManifest_(ShownName(manifestPath)),
          folder_(FolderOf(manifestPath)),
          matching_(matching),
          colours_(manifest.Colours.value_or(BuiltinPalette())) {}

    // Picture `number` (from 1); bytesLeft is what the entry may still grow by. Colour changes of
    // nearest and dither matching go to colourChanges.
    EncodedPicture Import(const ManifestPicture& picture, int number, std::int64_t bytesLeft,
                          std::vector<std::string>& colourChanges) {
        // Set before anything can fail, since FailInManifest, TooLarge and FromPng name the
        // picture by it.
        where_ = "picture " + std::to_string(number);
        if (picture.Number && *picture.Number != number) {
            FailInManifest(Field(key::kNumber) + " is " + std::to_string(*picture.Number) +
                           ", but the picture is number " + std::to_string(number) + " in the list");
        }
        EncodedPicture encoded;
        encoded.SecondOffset = static_cast<std::int32_t>(picture.SecondOffset.value_or(0));
        // Three ways in: a stated format-error picture keeps its fields and codes as they are, one
        // without a file is made from its fields alone, and one with a file is encoded from the
        // PNG.
        if (picture.State == PictureJudgement::FormatErrors) {
            FromHeaderFields(picture, encoded);
            // The fields must really make such a picture; otherwise its raw codes would be stored
            // behind a header that the viewer reads as well formed.
            if (JudgePicture(encoded.Header) != PictureKind::FormatErrors) {
                FailInManifest("its header fields make no picture with format errors");
            }
            if (picture.File) FailInManifest("a picture with format errors is kept without a file; it has " + Field(key::kFile));
            if (picture.Codes) encoded.Codes = *picture.Codes;
        } else if (!picture.File) {
            FromHeaderFields(picture, encoded);
            // Fields that make a format-error picture also end here unless the manifest states
            // that kind, so a mistyped header is not taken silently.
            if (!HasNoCodes(encoded.Header)) {
                FailInManifest("it has no " + Field(key::kFile) +
                               "; only empty pictures and pictures with format errors are made without one");
            }
        } else {
            FromPng(picture, bytesLeft, encoded, colourChanges);
        }
        // Checked after the header is final, as a PNG's painted box and the manifest's fields both
        // shape it. Without a stated kind there is nothing to compare.
        if (const PictureJudgement made = JudgementOf(encoded.Header); picture.State && made != *picture.State) {
            FailInManifest(Field(key::kState) + " is \"" + JudgementName(*picture.State) +
                           "\", but its header fields make a picture that is " + JudgementName(made));
        }
        // Catches what the encoder's own limit does not cover: codes copied from the manifest, and
        // pictures that are a header without codes.
        if (static_cast<std::int64_t>(kPictureHeaderSize + encoded.Codes.size()) > bytesLeft) TooLarge();
        return encoded;
    }

    // Names the picture where_ holds, the one at which the entry went over the limit.
    [[noreturn]] void TooLarge() const {
        FailInManifest("the entry would be larger than the " + std::to_string(kMaxEntryBytes) +
                       " bytes its offsets can reach");
    }

private:
    // Pictures that the viewer paints nothing of, so that no code bytes follow their header.
    static bool HasNoCodes(const PictureHeader& header) {
        // A well-formed header with, say, RowStart 5 and RowEnd 4 spans no rows, so it needs no
        // codes either.
        const PictureKind kind = JudgePicture(header);
        return kind == PictureKind::Empty || (kind == PictureKind::WellFormed && header.RowStart > header.RowEnd);
    }

    [[noreturn]] void FailInManifest(const std::string& problem) const {
        throw QuilmarkError(shownManifest_ + ": " + where_ + ": " + problem);
    }

    void FromHeaderFields(const ManifestPicture& picture, EncodedPicture& encoded) const {
        // No field is filled in by default here, because without a PNG there is no size or painted
        // box to derive it from.
        if (!picture.HasWholeHeader()) {
            FailInManifest("without a PNG file it needs all six header fields " + Field(key::kRows) + ", " +
                           Field(key::kCols) + ", " + Field(key::kColStart) + ", " + Field(key::kRowStart) + ", " +
                           Field(key::kColEnd) + " and " + Field(key::kRowEnd));
        }
        encoded.Header = HeaderOf(picture);
    }

    // Reads the PNG, matches its colours to palette indices, derives the data rectangle and
    // encodes it. The size is compared before the matching, so a wrong file is reported as such
    // and not by its colours.
    void FromPng(const ManifestPicture& picture, std::int64_t bytesLeft, EncodedPicture& encoded,
                 std::vector<std::string>& colourChanges) {
        const std::string path = folder_ + *picture.File;
        const std::string shownPath = ShownName(path);
        const PngPicture png = ReadPng(path, kMaxPictureSide);
        // Cols and Rows are last positions: cols 31 and rows 15 ask for 32 x 16 pixels. A field
        // the manifest leaves out is not checked, and the message shows the PNG's own side for it.
        if ((picture.Cols && *picture.Cols + 1 != png.Width) || (picture.Rows && *picture.Rows + 1 != png.Height)) {
            throw QuilmarkError(shownPath + ": the picture is " + std::to_string(png.Width) + " x " +
                                std::to_string(png.Height) + " pixels, but " + where_ + " of " + shownManifest_ +
                                " is " + std::to_string(picture.Cols.value_or(png.Width - 1) + 1) + " x " +
                                std::to_string(picture.Rows.value_or(png.Height - 1) + 1) + " (cols + 1 x rows + 1)");
        }
        // The picture's own transparent index goes before the entry's, which serves where the
        // picture has none.
        PaletteMatcher matcher(colours_, picture.TransparentIndex ? picture.TransparentIndex : manifest_.TransparentIndex);
        const PngIndices indices = IndicesOfPng(png, matcher, matching_, shownPath);
        if (indices.ChangedPixels > 0 && matching_ != ColourMatching::Exact) {
            colourChanges.push_back(shownPath + ": " + CountOf(indices.ChangedPixels, "pixel", "pixels") +
                                          " changed colour");
        }
        const IndexedSurface& surface = indices.Picture;

        PictureHeader& header = encoded.Header;
        header = EmptyPictureHeader(png.Width, png.Height);
        header.Unused = UnusedOf(picture);
        // No value when nothing is painted; the header then keeps the rectangle of an empty
        // picture unless the manifest gives one.
        const std::optional<PaintedBox> box = surface.PaintedBoundingBox();
        if (box) {
            header.ColStart = box->ColStart;
            header.RowStart = box->RowStart;
            header.ColEnd = box->ColEnd;
            header.RowEnd = box->RowEnd;
        }
        // Must run after the box is copied, since a given field replaces the derived one, each on
        // its own. A box of columns 3 to 10 with a given ColEnd of 12 becomes 3 to 12.
        const auto take = [](const std::optional<std::int64_t>& given, std::int32_t& field) {
            if (given) field = static_cast<std::int32_t>(*given);
        };
        take(picture.ColStart, header.ColStart);
        take(picture.RowStart, header.RowStart);
        take(picture.ColEnd, header.ColEnd);
        take(picture.RowEnd, header.RowEnd);

        // A given rectangle may be larger than the painted box but not cut into it, as the pixels
        // outside would be lost.
        if (box && (box->ColStart < header.ColStart || box->ColEnd > header.ColEnd || box->RowStart < header.RowStart ||
                    box->RowEnd > header.RowEnd)) {
            const auto [column, row] = FirstPaintedOutside(surface, header);
            throw QuilmarkError(shownPath + ": pixel (" + std::to_string(column) + ", " + std::to_string(row) +
                                ") is painted, but lies outside the data rectangle of " + where_ + " of " +
                                shownManifest_ + " (columns " + std::to_string(header.ColStart) + " to " +
                                std::to_string(header.ColEnd) + ", rows " + std::to_string(header.RowStart) + " to " +
                                std::to_string(header.RowEnd) + ")");
        }
        // The painted box lies within the picture, so a rectangle that fails here got its bounds
        // from the manifest.
        if (JudgePicture(header) == PictureKind::FormatErrors) {
            FailInManifest("its data rectangle (columns " + std::to_string(header.ColStart) + " to " +
                           std::to_string(header.ColEnd) + ", rows " + std::to_string(header.RowStart) + " to " +
                           std::to_string(header.RowEnd) + ") reaches beyond the " + std::to_string(png.Width) +
                           " x " + std::to_string(png.Height) + " pixels of " + shownPath);
        }
        // An empty picture is complete with its header; encoded.Codes stays empty.
        if (JudgePicture(header) == PictureKind::Empty) return;
        // The header takes its share of bytesLeft first. The lower bound of 0 matters because a
        // negative number would turn into a huge size_t and lift the limit.
        const auto budget = static_cast<std::size_t>(std::max<std::int64_t>(bytesLeft - kPictureHeaderSize, 0));
        std::optional<std::vector<std::uint8_t>> codes = EncodeCodes(surface, header, budget);
        if (!codes) TooLarge();
        encoded.Codes = std::move(*codes);
    }

    // Searches row by row from the top, left to right within a row, so the pixel named is the
    // topmost one outside. With columns 2 to 9 allowed, a painted pixel at (1, 4) is a hit.
    static std::pair<int, int> FirstPaintedOutside(const IndexedSurface& surface, const PictureHeader& header) {
        for (int row = 0; row < surface.Height(); ++row) {
            for (int column = 0; column < surface.Width(); ++column) {
                const bool inside = column >= header.ColStart && column <= header.ColEnd && row >= header.RowStart &&
                                    row <= header.RowEnd;
                if (surface.Painted(column, row) && !inside) return {column, row};
            }
        }
        // Not reached from FromPng, which calls this when the painted box sticks out of the
        // rectangle.
        return {0, 0};
    }

    const SpriteManifest& manifest_;
    const std::string shownManifest_;
    const std::string folder_;
    const ColourMatching matching_;
    Palette colours_{};
    std::string where_;
};

// The PNG files the manifest names, as import reads them.
std::vector<std::string> PngFilesOf(const SpriteManifest& manifest, const std::string& manifestPath) {
    std::vector<std::string> files;
    for (const ManifestPicture& picture : manifest.Pictures) {
        // Joined the same way as in FromPng, so the files compared with the output are the ones
        // that are read.
        if (picture.File) files.push_back(FolderOf(manifestPath) + *picture.File);
    }
    return files;
}

// Throws when the output would replace the manifest or one of its pictures. Files are compared by
// identity, so another spelling of the same path is noticed too.
void RefuseOutputOverInput(const std::string& outputPath, const std::string& manifestPath,
                           const std::vector<std::string>& pngFiles) {
    // A link at outputPath is replaced, not followed, so only the name's own file counts.
    const std::optional<FileIdentity> output = IdentityOfPath(outputPath, false);
    // Where no file exists yet there is no input to overwrite. Past this line output has a value,
    // so an input without an identity does not compare equal to it.
    if (!output) return;
    // Links are followed here because the inputs are read through them.
    const auto same = [&](const std::string& path) { return IdentityOfPath(path, true) == output; };
    if (same(manifestPath)) {
        throw QuilmarkError(ShownName(outputPath) + ": is the manifest itself; the entry needs another file");
    }
    for (const std::string& png : pngFiles) {
        if (same(png)) {
            throw QuilmarkError(ShownName(outputPath) + ": is the picture file " + ShownName(png) +
                                "; the entry needs another file");
        }
    }
}

// A sprite entry written as its pictures come: room for the ShpHeader and the picture table first,
// since their size is known up front, then each picture's header and codes, and the table written
// over that room at the end.
class StreamedShpEntry {
public:
    StreamedShpEntry(ReplacingFile& output, int pictureCount, const std::array<std::uint8_t, 4>& tag)
        : output_(output), head_(BlankShpEntryHead(static_cast<std::size_t>(pictureCount), tag)) {
        // Writes the head with its table still blank, to hold the place; head_ keeps the copy that
        // Add fills in.
        output_.Write(head_);
        size_ = static_cast<std::int64_t>(head_.size());
    }

    std::int64_t Size() const { return size_; }

    // The order matters: size_ is this picture's offset until it grows at the end. After a head of
    // 100 bytes, a picture of 40 bytes gets offset 100 and the next one 140. The offset fits 32
    // bits because Import has refused whatever would go beyond the limit.
    void Add(const EncodedPicture& picture) {
        SetShpTableEntry(head_, pictures_++, {static_cast<std::int32_t>(size_), picture.SecondOffset});
        output_.Write(EncodePictureHeader(picture.Header));
        output_.Write(picture.Codes);
        size_ += kPictureHeaderSize + static_cast<std::int64_t>(picture.Codes.size());
    }

    // Call once, after the last Add. head_ still has the length written at the start, so it covers
    // exactly the room left and no picture.
    void WriteTable() { output_.WriteAt(0, head_); }

private:
    ReplacingFile& output_;
    std::vector<std::uint8_t> head_;
    std::size_t pictures_ = 0;
    // Bytes of the entry so far, head included, and thus also where the next picture starts.
    std::int64_t size_ = 0;
};

}  // namespace

std::string ImportSummary(const std::string& outputPath, const ImportReport& report) {
    return ShownName(outputPath) + ": " + CountOf(report.Pictures, "picture", "pictures") + ", " +
           CountOf(report.Bytes, "byte", "bytes");
}

// Lists the first colour changes in full and counts the rest, so that a large import does not give
// an endless message. Two changes beyond the limit end it with "... and 2 more files with colours
// changed".
std::string ImportedMessage(const std::string& outputPath, const ImportReport& report) {
    std::string message = ImportSummary(outputPath, report);
    const std::size_t named = std::min(report.ColourChanges.size(), kImportChangesNamed);
    for (std::size_t i = 0; i < named; ++i) message += "\n" + report.ColourChanges[i];
    if (report.ColourChanges.size() > named) {
        message += "\n... and " + std::to_string(report.ColourChanges.size() - named) + " more files with colours changed";
    }
    return message;
}

ImportReport ImportSprite(const std::string& manifestPath, const std::string& outputPath, ColourMatching matching,
                          ProgressWindow& progress) {
    ToolProgress run(progress, "Quilmark - Import", "Quilmark - ");
    const SpriteManifest manifest = ReadManifest(manifestPath);
    // Has to come before the output is opened, so that a refused path is left alone.
    RefuseOutputOverInput(outputPath, manifestPath, PngFilesOf(manifest, manifestPath));

    // An error thrown in the loop leaves before Commit, so the file at outputPath is not replaced
    // by half an entry.
    ReplacingFile output(outputPath, ReplaceMode::ThroughTemporary, std::size_t{1} << 16);
    const int count = static_cast<int>(manifest.Pictures.size());
    StreamedShpEntry entry(output, count, manifest.Tag.value_or(kDefaultShpTag));
    PictureImporter importer(manifest, manifestPath, matching);
    ImportReport report;
    for (int number = 1; number <= count; ++number) {
        const ManifestPicture& picture = manifest.Pictures[static_cast<std::size_t>(number - 1)];
        if (picture.File) {
            progress.SetMessage("Reading " + ShownName(*picture.File) + " (picture " + std::to_string(number) +
                                " of " + std::to_string(count) + ")");
            // Repaints before the import starts, so that the message is visible while the file is
            // read.
            progress.RepaintNow();
        }
        // Import finishes before Add runs, so Size is the size without this picture. With 1000
        // bytes written, 2147483647 - 1000 = 2147482647 are left for it.
        entry.Add(importer.Import(picture, number, kMaxEntryBytes - entry.Size(), report.ColourChanges));
    }
    // Before this the table in the file is blank; it has to be written ahead of the commit.
    entry.WriteTable();
    output.Commit(false);
    report.Pictures = count;
    report.Bytes = entry.Size();
    return report;
}

}  // namespace quilmark
