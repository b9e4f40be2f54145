/*
 * Turns the pictures of one sprite entry into PNG files and a manifest, settling what is written
 * for each picture before the first file is made. One exporter object plans the pictures, decodes
 * them to learn which indices they paint, derives a transparent index from all of them together,
 * then writes the files and last the manifest. The plans, notes and pixel lease are shared state,
 * so these steps must run in that order, once for each exporter. A single picture goes through the
 * same planning, because its transparent index depends on the others. The remaining functions
 * build an export's palette and job and word its result.
 */
#include "convert/sprite_export.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>

#include "convert/export_names.h"
#include "convert/painted_indices.h"
#include "convert/png_writer.h"
#include "convert/sprite_manifest.h"
#include "shared/file_system.h"
#include "shared/latin1_text.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "sprite/export_limit.h"
#include "sprite/indexed_surface.h"
#include "sprite/shp_entry_reader.h"
#include "tools/replacing_file.h"

namespace quilmark {

namespace {

// Planning decodes each picture to learn which indices it paints; the first pictures of an entry,
// up to this many pixels together, keep what it decoded for their files, so that they are decoded
// once. The others are decoded again when their file is written, with only one held at a time.
constexpr std::int64_t kKeptPixels = std::int64_t{1} << 20;

// What export does with one picture, decided before any file is written.
struct PicturePlan {
    PictureHeader Header;
    PictureJudgement State = PictureJudgement::Ok;
    bool WithFile = false;
    std::string Note;  // why a picture without a file has none
    // Set by TakeCensus, and cleared again when the surface cannot be allocated; Pixels then stays
    // null and WriteFile decodes the picture anew.
    bool KeepPixels = false;
    std::unique_ptr<IndexedSurface> Pixels;  // what planning decoded, where it keeps it
    // Filled by TakeCensus for pictures with a file. The others keep the default, which adds no
    // index to the union that ChooseLayouts builds.
    PaintedIndices Painted;
    PngLayout Layout;
    std::optional<std::uint8_t> OwnTransparentIndex;  // for the manifest, where the entry has none
};

// A row's indices with its unpainted pixels at the transparent index, eight pixels at a time.
void FillIndexedRow(const std::uint8_t* indices, const std::uint8_t* painted, std::uint8_t transparent,
                    std::span<std::uint8_t> row) {
    // The multiplication copies the index into all eight bytes: 0xFE gives 0xFEFEFEFEFEFEFEFE.
    const std::uint64_t fill = 0x0101010101010101u * transparent;
    std::size_t at = 0;
    for (; at + 8 <= row.size(); at += 8) {
        std::uint64_t index = 0;
        std::uint64_t shown = 0;
        // memcpy lets the rows start at any alignment. All words are loaded and stored the same
        // way, so the machine's byte order does not matter.
        std::memcpy(&index, indices + at, 8);
        std::memcpy(&shown, painted + at, 8);
        // 1 * 0xFF still fits its byte, so nothing carries into the neighbour. A mask byte of 2
        // would, so this loop needs masks of exactly 0 or 1.
        shown *= 0xFF;  // each mask byte, 0 or 1, becomes 0x00 or 0xFF
        const std::uint64_t pixels = (index & shown) | (fill & ~shown);
        std::memcpy(row.data() + at, &pixels, 8);
    }
    // The pixels left over when the width is no multiple of eight: a row of 21 has two blocks
    // above and five pixels here.
    for (; at < row.size(); ++at) row[at] = painted[at] != 0 ? indices[at] : transparent;
}

// Serves one export: plans_, result_ and keptCodeBytes_ grow during a run and are not cleared, so
// a second Run or RunOne on the same object would add to the first one's state. It keeps
// references to the archive, palette and job, which must outlive it.
class EntryExporter {
public:
    EntryExporter(const InputFile& archive, const SpritePalette& palette, const SpriteExportJob& job, PixelBudget* budget)
        : archive_(archive), palette_(palette), job_(job), budget_(budget), reader_(archive, job.Place, job.Description) {}

    // Plans everything, then writes in picture order. A picture refused for want of memory leaves
    // a note and the loop goes on, while an error thrown by a write ends the export before the
    // manifest.
    SpriteExportResult Run(const std::function<void(int, int)>& beforePicture) {
        result_.PictureCount = reader_.PictureCount();
        const int planned = PlanPictures();
        const std::optional<std::uint8_t> entryTransparent = ChooseLayouts();
        const std::string folder = WithTrailingSeparator(job_.Folder);
        for (int number = 1; number <= planned; ++number) {
            // Planning adds a plan for pictures without a file too, so picture `number` is at
            // number - 1.
            PicturePlan& plan = plans_[static_cast<std::size_t>(number - 1)];
            if (!plan.WithFile) continue;
            if (beforePicture) beforePicture(number, result_.PictureCount);
            if (WriteFile(folder + PictureFileName(job_.Stem, number), number, plan)) ++result_.FilesWritten;
            // Frees the kept pixels as soon as their file is done. Their lease stays until
            // WriteFile first has to decode a picture, or until the exporter goes.
            plan.Pixels.reset();
        }
        // Thrown after the loop, so the pictures before the bad header already have their files.
        if (planned < result_.PictureCount) throw OutsideTheEntry(planned + 1);
        result_.ManifestPath = folder + ManifestFileName(job_.Stem);
        WriteManifest(entryTransparent);
        return result_;
    }

    // The one file of picture `number`, as Run writes it, at path.
    void RunOne(int number, const std::string& path) {
        // Checking the number first keeps the plans_ index below within range; PlanPictures also
        // needs the count.
        result_.PictureCount = reader_.PictureCount();
        if (number < 1 || number > result_.PictureCount) {
            throw QuilmarkError(job_.Description + ": there is no picture " + std::to_string(number) +
                                "; the entry holds " + CountOf(result_.PictureCount, "picture", "pictures"));
        }
        // The transparent index is the entry's, as far as export gets.
        if (PlanPictures() < number) throw OutsideTheEntry(number);
        // Must follow the planning and precede WriteFile, which takes size, colours and
        // transparent index from the layout set here.
        ChooseLayouts();
        const PicturePlan& plan = plans_[static_cast<std::size_t>(number - 1)];
        // The note comes from the plan, as result_.Notes may hold notes of other pictures after
        // this one's.
        if (!plan.WithFile) throw QuilmarkError(plan.Note);
        // WriteFile adds its note just before it returns false, so the last note is the one for
        // this picture.
        if (!WriteFile(path, number, plan)) throw QuilmarkError(result_.Notes.back().Text);
    }

private:
    // Builds the error without throwing it, so that the throw stands at the caller, where the flow
    // visibly ends.
    QuilmarkError OutsideTheEntry(int number) const {
        return QuilmarkError(PictureName(number) + ": its header at offset " +
                             std::to_string(reader_.TableEntry(number).PictureOffset) + " lies outside the entry (" +
                             CountOf(job_.Place.Size, "byte", "bytes") + ")");
    }

    std::string PictureName(int number) const { return job_.Description + " picture " + std::to_string(number); }

    // The pictures up to the first whose header lies outside the entry; gives how many.
    int PlanPictures() {
        int planned = result_.PictureCount;
        for (int number = 1; number <= result_.PictureCount; ++number) {
            const std::optional<PictureHeader> header = reader_.Header(number);
            const PictureJudgement state = JudgementOf(header);
            // Has to come before *header is read: a header outside the entry gives no value to
            // plan with.
            if (state == PictureJudgement::InvalidPosition) {
                planned = number - 1;
                break;
            }
            PicturePlan plan;
            plan.Header = *header;
            plan.State = state;
            // Cols and Rows hold the last column and row, so 31 means 32 pixels. The sum is made
            // in 64 bits because a field of 2147483647 would overflow an int.
            const std::int64_t width = std::int64_t{header->Cols} + 1;
            const std::int64_t height = std::int64_t{header->Rows} + 1;
            const std::string size = std::to_string(width) + " x " + std::to_string(height);
            const auto note = [&](const std::string& text, bool failure) {
                plan.Note = PictureName(number) + ": " + text;
                result_.Notes.push_back({plan.Note, failure});
            };
            if (state == PictureJudgement::FormatErrors) {
                note("format errors, no file written", false);
            } else if (width < 1 || height < 1) {
                note("a size of " + size + " pixels, no file written", false);
            } else if (PicturePixels(*header) > kMaxExportPixels) {
                // The one refusal during planning that counts as a failure; the two above follow
                // from the kind of picture.
                note(size + " pixels, more than the " + std::to_string(kMaxExportPixels) +
                         " an exported picture may have; no file written",
                     true);
            } else {
                plan.WithFile = true;
            }
            plans_.push_back(std::move(plan));
        }
        // Needs the complete list of plans, since the pictures to keep are chosen across all of
        // them.
        TakeCensus();
        return planned;
    }

    // Which indices each picture with a file paints, and whether it leaves any pixel unpainted.
    // The pictures that keep their pixels are the first ones with files, so that all of them are
    // written before any other, and taken from the budget together.
    void TakeCensus() {
        std::int64_t kept = 0;
        bool keeping = true;
        for (PicturePlan& plan : plans_) {
            if (!plan.WithFile) continue;
            // Once one picture does not fit, no later one is kept, even if it would fit. With
            // 600000, 500000 and 100 pixels the first is kept; the second would make 1100000,
            // above 1048576, so the second and third are decoded again.
            keeping = keeping && kept + PicturePixels(plan.Header) <= kKeptPixels;
            plan.KeepPixels = keeping;
            if (keeping) kept += PicturePixels(plan.Header);
        }
        // Taken in one request before any surface is allocated. Taking it piecemeal would mean
        // waiting for budget while already holding some.
        if (budget_ && kept > 0) keptLease_.emplace(budget_->Take(kept));
        for (std::size_t i = 0; i < plans_.size(); ++i) {
            PicturePlan& plan = plans_[i];
            if (!plan.WithFile) continue;
            const int width = plan.Header.Cols + 1;
            const int height = plan.Header.Rows + 1;
            if (plan.KeepPixels) {
                try {
                    plan.Pixels = std::make_unique<IndexedSurface>(width, height);
                } catch (const std::bad_alloc&) {
                    // These and the rest are decoded again for their files, which say so if
                    // memory stays short.
                    for (std::size_t k = i; k < plans_.size(); ++k) plans_[k].KeepPixels = false;
                }
            }
            PaintCensus census(width, height);
            // A picture in another state is not decoded, so its census reports no painted index.
            if (plan.State == PictureJudgement::Ok) {
                const int number = static_cast<int>(i) + 1;
                if (plan.Pixels) {
                    // One decoding feeds both the census and the kept surface, which spares a
                    // second pass when the file is written.
                    CensusAndSurface both(census, *plan.Pixels);
                    reader_.Decode(number, plan.Header, both);
                } else {
                    reader_.Decode(number, plan.Header, census);
                }
            }
            plan.Painted = census.Result();
        }
    }

    // The entry's transparent index, and each file's kind and transparent index.
    std::optional<std::uint8_t> ChooseLayouts() {
        std::bitset<256> painted;
        for (const PicturePlan& plan : plans_) painted |= plan.Painted.Indices;
        const std::optional<std::uint8_t> entryTransparent = HighestUnpaintedIndex(painted);
        for (PicturePlan& plan : plans_) {
            if (!plan.WithFile) continue;
            PngLayout& layout = plan.Layout;
            layout.Width = plan.Header.Cols + 1;
            layout.Height = plan.Header.Rows + 1;
            layout.PaletteColours = palette_.Colours;
            if (!entryTransparent) plan.OwnTransparentIndex = HighestUnpaintedIndex(plan.Painted.Indices);
            const std::optional<std::uint8_t> transparent = entryTransparent ? entryTransparent : plan.OwnTransparentIndex;
            // Indexed needs a free index for unpainted pixels, or no such pixels. A picture that
            // paints all 256 indices and leaves a gap has neither, and becomes RGBA.
            const bool indexed = !job_.Rgba && (transparent || !plan.Painted.HasUnpainted);
            layout.Colours = indexed ? PngColours::Indexed : PngColours::Rgba;
            // A fully painted picture gets no transparent index in its PNG, although the manifest
            // still records the one chosen.
            if (indexed && plan.Painted.HasUnpainted) layout.TransparentIndex = transparent;
        }
        return entryTransparent;
    }

    // False when the picture was refused for want of memory.
    bool WriteFile(const std::string& path, int number, const PicturePlan& plan) {
        const PngLayout& layout = plan.Layout;
        // Declared before decoded, so that on leaving the pixels are freed first and the lease is
        // given back after them.
        std::optional<PixelBudget::Lease> lease;
        std::unique_ptr<IndexedSurface> decoded;
        const IndexedSurface* surface = plan.Pixels.get();
        if (!surface) {
            // The pictures that kept their pixels are written by now: no lease is held while
            // waiting for another, which could wait for ever.
            keptLease_.reset();
            // Waits before allocating, so the memory is not claimed ahead of the budget. Without a
            // budget there is no limit across exports.
            if (budget_) lease.emplace(budget_->Take(std::int64_t{layout.Width} * layout.Height));
            try {
                decoded = std::make_unique<IndexedSurface>(layout.Width, layout.Height);
            } catch (const std::bad_alloc&) {
                result_.Notes.push_back({PictureName(number) + ": not enough memory for its " +
                                             std::to_string(layout.Width) + " x " + std::to_string(layout.Height) +
                                             " pixels; no file written",
                                         true});
                return false;
            }
            // In any other state the surface is written as it was constructed, since there are no
            // codes to decode.
            if (plan.State == PictureJudgement::Ok) reader_.Decode(number, plan.Header, *decoded);
            surface = decoded.get();
        }
        // The 0 is never painted into a file: an indexed layout without a transparent index has no
        // unpainted pixels, and RGBA rows do not use it.
        const std::uint8_t transparent = layout.TransparentIndex.value_or(0);
        const Palette& colours = palette_.Colours;
        // The row source runs inside WritePng, so the surface and the locals it refers to are
        // still alive.
        WritePng(path, layout, [&](int row, std::span<std::uint8_t> pixels) {
            const std::uint8_t* indices = surface->IndexRow(row);
            const std::uint8_t* painted = surface->PaintedRow(row);
            if (layout.Colours == PngColours::Indexed) {
                FillIndexedRow(indices, painted, transparent, pixels);
                return;
            }
            for (int column = 0; column < layout.Width; ++column) {
                std::uint8_t* pixel = pixels.data() + 4 * static_cast<std::size_t>(column);
                const ColourValue colour = colours[indices[column]];
                const bool shown = painted[column] != 0;
                // Unpainted pixels get zero in all four bytes, so the colour behind their index
                // does not end up in the file.
                pixel[0] = shown ? static_cast<std::uint8_t>(RedOf(colour)) : 0;
                pixel[1] = shown ? static_cast<std::uint8_t>(GreenOf(colour)) : 0;
                pixel[2] = shown ? static_cast<std::uint8_t>(BlueOf(colour)) : 0;
                pixel[3] = shown ? 255 : 0;
            }
        });
        return true;
    }

    // The code bytes of a picture with format errors: up to the next picture's header or the entry's
    // end, and no more than decoding it would read.
    std::optional<std::vector<std::uint8_t>> KeptCodes(int number, const PicturePlan& plan) {
        const std::int64_t offset = reader_.TableEntry(number).PictureOffset;
        const std::int64_t codeStart = offset + kPictureHeaderSize;
        std::int64_t end = job_.Place.Size;
        // Looks at all table entries, as they need not be in offset order. With headers at 100,
        // 200, 500 and 800, the codes of the one at 200 end at 500. Pictures sharing this offset
        // are passed over, or the end would fall before the codes.
        for (int other = 1; other <= result_.PictureCount; ++other) {
            const std::int64_t start = reader_.TableEntry(other).PictureOffset;
            if (start > offset) end = std::min(end, start);
        }
        // Decodes only to learn how many bytes are read; the census has no pixels and its result
        // is dropped.
        PaintCensus nowhere(0, 0);
        const auto read = static_cast<std::int64_t>(reader_.Decode(number, plan.Header, nowhere).BytesRead);
        // The difference is negative when the next header starts inside this one, and then no
        // bytes are kept.
        const std::int64_t count = std::clamp<std::int64_t>(std::min(end - codeStart, read), 0, INT64_MAX);
        // A refused picture does not count towards the total, so a smaller one later may still be
        // kept. Its note is no failure, because the picture stays in the manifest.
        if (keptCodeBytes_ + count > kMaxKeptCodeBytes) {
            result_.Notes.push_back({PictureName(number) + ": its " + CountOf(count, "code byte", "code bytes") +
                                     " are beyond what a manifest keeps; import makes it without codes"});
            return std::nullopt;
        }
        keptCodeBytes_ += count;
        // Picture offsets count from the start of the entry, while ReadRange takes a position in
        // the archive.
        return archive_.ReadRange(job_.Place.Offset + codeStart, static_cast<std::size_t>(count));
    }

    // Called when planning reached the last picture, so plans_ has one plan for each picture and i
    // + 1 is its number.
    void WriteManifest(std::optional<std::uint8_t> entryTransparent) {
        SpriteManifest manifest;
        manifest.Name = job_.EntryName;
        manifest.Tag = reader_.Header().Tag;
        manifest.PaletteSource = palette_.Source;
        manifest.Colours = palette_.Colours;
        manifest.TransparentIndex = entryTransparent;
        for (std::size_t i = 0; i < plans_.size(); ++i) {
            const PicturePlan& plan = plans_[i];
            const int number = static_cast<int>(i) + 1;
            ManifestPicture& picture = manifest.Pictures.emplace_back();
            picture.Number = number;
            if (plan.WithFile) picture.File = PictureFileName(job_.Stem, number);
            picture.State = plan.State;
            SetPictureFields(picture, plan.Header, reader_.TableEntry(number).SecondOffset);
            if (plan.WithFile) picture.TransparentIndex = plan.OwnTransparentIndex;
            if (plan.State == PictureJudgement::FormatErrors) picture.Codes = KeptCodes(number, plan);
        }
        // The text is complete before the file is opened, and Commit puts it in place once it is
        // written.
        ReplacingFile file(result_.ManifestPath, ReplaceMode::ThroughTemporary);
        file.Write(ManifestText(manifest));
        file.Commit(false);
    }

    const InputFile& archive_;
    const SpritePalette& palette_;
    const SpriteExportJob& job_;
    PixelBudget* budget_;
    const ShpEntryReader reader_;
    std::vector<PicturePlan> plans_;
    std::optional<PixelBudget::Lease> keptLease_;  // for the pixels the plans keep
    SpriteExportResult result_;
    std::int64_t keptCodeBytes_ = 0;
};

}  // namespace

// The colours are archive.Palette in each case; the choice decides just the name of their source.
SpritePalette PaletteOf(const ArchiveState& archive) {
    const PaletteChoice& choice = archive.ChosenPalette;
    const DatDirectory& directory = archive.DatDirectory;
    // The last record is not accepted as a palette entry: with 10 records the indices 0 to 8 are.
    // An index outside that range falls through to the built-in name below.
    if (choice.Source == PaletteSource::Entry && choice.EntryIndex >= 0 && choice.EntryIndex + 1 < directory.RecordCount) {
        return {archive.Palette, Latin1ToUtf8(ListText(directory.Entries[static_cast<std::size_t>(choice.EntryIndex)]))};
    }
    const bool gamePal = choice.Source == PaletteSource::GamePal && (archive.PaletteOffset > 0 || archive.GamePaletteRead);
    return {archive.Palette, gamePal ? kArchivePaletteSource : kBuiltinPaletteSource};
}

SpriteExportJob ExportJobOf(const ArchiveState& archive, int entryIndex, const std::string& folder) {
    const DatDirectory& directory = archive.DatDirectory;
    SpriteExportJob job;
    // Comes first because it throws for an index that is no entry, before that index is used on
    // Entries below.
    job.Place = PlaceOfEntry(directory, entryIndex, archive.DatPath);
    const DatEntry& entry = directory.Entries[static_cast<std::size_t>(entryIndex)];
    job.EntryName = Latin1ToUtf8(ListText(entry));
    job.Description = ShownName(archive.DatPath) + ": " + ShownName(job.EntryName);
    job.Folder = folder;
    job.Stem = FileStem(entry);
    return job;
}

SpriteExportResult ExportSpriteEntry(const InputFile& archive, const SpritePalette& palette, const SpriteExportJob& job,
                                     const std::function<void(int, int)>& beforePicture, PixelBudget* budget) {
    return EntryExporter(archive, palette, job, budget).Run(beforePicture);
}

void ExportSpritePicture(const InputFile& archive, const SpritePalette& palette, const SpriteExportJob& job, int number,
                         const std::string& path) {
    // Without a budget WriteFile takes no lease and so does not wait for other exports.
    EntryExporter(archive, palette, job, nullptr).RunOne(number, path);
}

int SpriteExportResult::Failures() const {
    return static_cast<int>(std::count_if(Notes.begin(), Notes.end(), [](const PictureNote& note) { return note.Failure; }));
}

std::string PicturesNotWrittenMessage(const std::string& description, const SpriteExportResult& result) {
    const int count = result.Failures();
    // The verb follows the number of failures and the noun the total: "1 of 2 pictures was", "2 of
    // 5 pictures were".
    return description + ": " + std::to_string(count) + " of " + CountOf(result.PictureCount, "picture", "pictures") +
           (count == 1 ? " was" : " were") + " not written";
}

}  // namespace quilmark
