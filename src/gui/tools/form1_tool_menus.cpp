// The main window's Import/export and Reports menu items, and the dialogs they open.

#include <QDir>

#include "archive/form2.h"
#include "reports/file_list_report.h"
#include "reports/form6.h"
#include "shared/quilmark_error.h"
#include "shell/display_text.h"
#include "shell/drive_list.h"
#include "shell/form1.h"
#include "shell/form3.h"
#include "tools/form4.h"
#include "tools/form5.h"

namespace quilmark::gui {

namespace {

// The dialogs offer the drives the open dialog offers.
const std::vector<std::string>& Drives(const Form2& form2) { return form2.controls().Drive1->Drives(); }

}  // namespace

Form4& Form1::form4() {
    if (!form4_) {
        form4_ = std::make_unique<Form4>(module1_, messages_, form3(), Drives(*form2_), this);
        connect(form4_.get(), &Form4::dialogClosed, this, [this] { show(); });
    }
    return *form4_;
}

Form5& Form1::form5() {
    if (!form5_) {
        form5_ = std::make_unique<Form5>(module1_, messages_, form3(), Drives(*form2_), this);
        connect(form5_.get(), &Form5::dialogClosed, this, [this] { show(); });
    }
    return *form5_;
}

Form6& Form1::form6() {
    if (!form6_) {
        form6_ = std::make_unique<Form6>(module1_, messages_, Drives(*form2_), this);
        connect(form6_.get(), &Form6::dialogClosed, this, [this] {
            setEnabled(true);
            activateWindow();
            setFocus();
        });
    }
    return *form6_;
}

void Form1::mnu_ext_Click() {
    form4().ShowOverOwner();
    hide();
}

void Form1::mnu_make_Click() {
    hide();
    form5().ShowOverOwner();
}

void Form1::mnu_save_Click() {
    // A bare name, so the list lands in the working folder; the message names the whole path
    // when saving fails.
    const std::string path = ToUtf8(QDir::current().absoluteFilePath(kFileListName));
    try {
        SaveFileList(module1_.Archive.DatDirectory, path);
    } catch (const QuilmarkError& error) {
        messages_.ShowMessage(error.what());
        return;
    }
    messages_.ShowMessage(FileListSavedMessage());
}

void Form1::mnu_read_filelist_Click() {
    setEnabled(false);
    form6().ShowOverOwner();
}

}  // namespace quilmark::gui
