#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <ostream>

#include "archive/archive_state.h"
#include "archive/palette.h"
#include "cli/entry_argument.h"
#include "cli/output_folder.h"
#include "cli/png_writer.h"
#include "cli/verb.h"
#include "shared/binary_file.h"
#include "shared/file_system.h"
#include "shared/latin1_text.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"
#include "sprite/export_limit.h"
#include "sprite/indexed_surface.h"
#include "sprite/shp_entry_reader.h"

namespace quilmark::cli {

namespace {

struct ExportOptions {
    std::string Archive;
    std::string Entry;
    std::string OutDir;
};

void SetupExport(CLI::App& command, ExportOptions& options) {
    command.add_option("ARCHIVE", options.Archive, "The DAT archive")->required();
    command.add_option("ENTRY", options.Entry, "The sprite entry: its name, or #N for directory index N")->required();
    command.add_option("OUTDIR", options.OutDir, "The folder the PNG files go to; made when missing")->required();
}

// The entry's file name up to its first ".". A "/" in it would lead out of the output folder,
// so it becomes "_".
std::string FileStem(const DatEntry& entry) {
    std::string stem = Latin1ToUtf8(EntryFileName(entry));
    stem = stem.substr(0, stem.find('.'));
    for (char& c : stem) {
        if (c == '/') c = '_';
    }
    return stem;
}

std::string PictureFileName(const std::string& stem, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return stem + "_" + digits + ".png";
}

// Painted pixels in their palette colour, opaque; the rest fully transparent.
void WritePicturePng(const std::string& path, const IndexedSurface& picture, const Palette& palette) {
    WriteRgbaPng(path, picture.Width(), picture.Height(), [&](int row, std::span<std::uint8_t> rgba) {
        for (int column = 0; column < picture.Width(); ++column) {
            std::uint8_t* pixel = rgba.data() + 4 * static_cast<std::size_t>(column);
            if (!picture.Painted(column, row)) {
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
                continue;
            }
            const ColourValue colour = palette[picture.Index(column, row)];
            pixel[0] = static_cast<std::uint8_t>(RedOf(colour));
            pixel[1] = static_cast<std::uint8_t>(GreenOf(colour));
            pixel[2] = static_cast<std::uint8_t>(BlueOf(colour));
            pixel[3] = 255;
        }
    });
}

void RunExport(const ExportOptions& options, const VerbOutput& output) {
    ArchiveState archive;
    LoadBuiltinPalette(archive.Palette);
    OpenArchive(archive, options.Archive);
    const InputFile file(options.Archive);
    const ChosenEntry entry = ChooseEntry(options.Archive, archive.DatDirectory, options.Entry);
    const ShpEntryReader reader(file, entry.Place, entry.Description);
    MakeOutputFolder(options.OutDir);
    const std::string stem = FileStem(archive.DatDirectory.Entries[static_cast<std::size_t>(entry.Index)]);

    int notWritten = 0;  // pictures refused for their size or for want of memory
    for (int number = 1; number <= reader.PictureCount(); ++number) {
        const std::string picture = entry.Description + " picture " + std::to_string(number);
        const std::optional<PictureHeader> header = reader.Header(number);
        const PictureJudgement judgement = JudgementOf(header);
        if (judgement == PictureJudgement::InvalidPosition) {
            throw QuilmarkError(picture + ": its header at offset " +
                                std::to_string(reader.TableEntry(number).PictureOffset) + " lies outside the entry (" +
                                CountOf(entry.Place.Size, "byte", "bytes") + ")");
        }
        if (judgement == PictureJudgement::FormatErrors) {
            output.Err << kMessagePrefix << picture << ": format errors, no file written\n";
            continue;
        }
        const int width = header->Cols + 1;
        const int height = header->Rows + 1;
        if (width < 1 || height < 1) {
            output.Err << kMessagePrefix << picture << ": a size of " << width << " x " << height
                       << " pixels, no file written\n";
            continue;
        }
        if (PicturePixels(*header) > kMaxExportPixels) {
            output.Err << kMessagePrefix << picture << ": " << width << " x " << height << " pixels, more than the "
                       << kMaxExportPixels << " an exported picture may have; no file written\n";
            ++notWritten;
            continue;
        }
        const std::string path = WithTrailingSeparator(options.OutDir) + PictureFileName(stem, number);
        if (judgement == PictureJudgement::Empty) {
            WriteRgbaPng(path, width, height,
                         [](int, std::span<std::uint8_t> rgba) { std::fill(rgba.begin(), rgba.end(), 0); });
            continue;
        }
        std::optional<IndexedSurface> surface;
        try {
            surface.emplace(width, height);
        } catch (const std::bad_alloc&) {
            output.Err << kMessagePrefix << picture << ": not enough memory for its " << width << " x " << height
                       << " pixels; no file written\n";
            ++notWritten;
            continue;
        }
        reader.Decode(number, *header, *surface);
        WritePicturePng(path, *surface, archive.Palette);
    }
    if (notWritten > 0) {
        throw QuilmarkError(entry.Description + ": " + std::to_string(notWritten) + " of " +
                            CountOf(reader.PictureCount(), "picture", "pictures") + (notWritten == 1 ? " was" : " were") +
                            " not written");
    }
}

}  // namespace

Verb SetupExportVerb(CLI::App& program) {
    auto options = std::make_shared<ExportOptions>();
    CLI::App* command = program.add_subcommand(
        "export", "Every picture of a sprite entry as an RGBA PNG file <stem>_<NNNN>.png in OUTDIR");
    SetupExport(*command, *options);
    return {command, [options](const VerbOutput& output) { RunExport(*options, output); }};
}

}  // namespace quilmark::cli
