/*
 * Stops the making of an archive when a packed file no longer has its listed length.
 */
#include "tools/listed_file.h"

#include "shared/binary_file.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"

namespace quilmark {

void RequireListedSize(const InputFile& file, std::int64_t listed, std::int64_t copied, const std::string& archivePath) {
    // A differing copy already shows the change: 100 listed and 80 copied reports 80. Only after a
    // full copy is the file asked, which catches growth.
    const std::int64_t now = copied != listed ? copied : file.CurrentSize();
    if (now == listed) return;
    throw QuilmarkError(ShownName(file.Path()) + ": the file changed its size while the archive was being made (" +
                        CountOf(listed, "byte", "bytes") + " when listed, " + std::to_string(now) + " now); " +
                        ShownName(archivePath) + " was left as it was");
}

}  // namespace quilmark
