// Any bytes as a manifest: parsing refuses what is no manifest with a QuilmarkError and nothing
// else, and what it reads, written out again, reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "convert/sprite_manifest.h"
#include "shared/quilmark_error.h"
#include "require.h"

namespace {

using quilmark::fuzz::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quilmark;
    const std::string text(reinterpret_cast<const char*>(data), size);
    SpriteManifest manifest;
    try {
        manifest = ParseManifest(text, "fuzz.json");
    } catch (const QuilmarkError&) {
        return 0;
    }
    Require(!manifest.Pictures.empty() && manifest.Pictures.size() <= static_cast<std::size_t>(kMaxPictureCount));
    Require(ParseManifest(ManifestText(manifest), "again.json") == manifest);
    return 0;
}
