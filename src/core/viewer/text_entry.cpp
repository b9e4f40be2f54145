/*
 * Shows the selected entry as text: the box is emptied, the bytes are read whole and turned into
 * UTF-8, and the result goes in at once, so a read that fails leaves the box empty.
 */
#include "viewer/text_entry.h"

#include <new>
#include <vector>

#include "archive/entry_data.h"
#include "shared/binary_file.h"
#include "shared/latin1_text.h"
#include "shared/quilmark_error.h"

namespace quilmark {

std::string TextEntryText(std::span<const std::uint8_t> bytes) {
    std::string latin1(bytes.begin(), bytes.end());
    for (char& c : latin1) {
        // The bytes 41 00 42 come out as "A B".
        if (c == '\0') c = ' ';
    }
    return Latin1ToUtf8(latin1);
}

void ShowTextEntry(PictureView& view) {
    view.Controls.SetText6("");
    try {
        const InputFile archive(view.Archive().DatPath);
        ShowWorkingMessage(view.Progress);
        const std::vector<std::uint8_t> bytes =
            ReadEntryData(archive, view.Archive().DatDirectory, view.Sprite().SelectedEntry);
        view.Controls.SetText6(TextEntryText(bytes));
    } catch (const QuilmarkError& error) {
        view.Messages.ShowMessage(error.what());
    } catch (const std::bad_alloc&) {
        // Memory can run out as late as the handing over of the text, so the box is emptied again.
        view.Controls.SetText6("");
        view.Messages.ShowMessage(EntryNameInMessages(view.Archive().DatDirectory, view.Sprite().SelectedEntry) +
                                  ": not enough memory to show it as text");
    }
}

}  // namespace quilmark
